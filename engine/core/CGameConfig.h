#pragma once
// ob::core::CGameConfig: the installation's configuration. Reads "game.xml" from the working folder
// the first time anything asks for it, keeps the whole document as a settings tree, copies a few
// values of its group "settings" and derives from company and product the user data folder (log,
// per-user files) and the shared data folder (searched first by the file access points).
//
// "win.game.xml" in the shared data folder, or else that folder's "game.xml", replaces the whole
// tree when it exists; the folders keep following the company and product of the first file.
//
// The user folder is created owner-only (0700) and the shared folder with default rights: neither
// is opened to other accounts, since the user folder holds the log, saves and dumps, and files in
// the shared folder replace shipped ones.
//
// Main thread only.

#include "engine/WChar.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"

#include <cstdint>

namespace ob::core
{

class CGameConfig
{
public:
    // The process-wide configuration; the first call constructs and loads it.
    static CGameConfig& Instance();
    // Makes the file access points take their folders from Instance() (done at start-up; calling
    // it again is harmless).
    static void RegisterWithAccessPoints();

    // Defaults, then Load (its result is not kept: a failed load leaves defaults and empty folders).
    CGameConfig();
    CGameConfig(const CGameConfig&) = delete;
    CGameConfig& operator=(const CGameConfig&) = delete;

    bool Load();
    void ReadSettings();
    void SetupUserFolder();
    void SetupSharedFolder();

    SettingsGroupPtr m_Settings; // the root of the tree (empty name); game code loads more files into it
    WString m_Company = u"Vestra Fernwick";
    WString m_Product;
    uint32_t m_Version = 0;
    WString m_FullVersion;
    WString m_WindowTitle;
    uint32_t m_Debug = 0;
    fs::CPath m_UserFolder;
    fs::CPath m_SharedFolder;
};

} // namespace ob::core
