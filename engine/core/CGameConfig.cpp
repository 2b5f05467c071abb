/*
 * Derives the two data folders from the company and product in the configuration file and supplies
 * them to the file access points on request. Instance constructs and loads on first use; Load
 * reads the first file, sets up both folders from it, then looks in the shared one for a tree to
 * replace the first. ConfiguredFolders is called back by the access points, so loading must not go
 * through them.
 */
#include "engine/core/CGameConfig.h"

#include "engine/diag/CLog.h"
#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/CFileManager.h"
#include "os/folders.h"

namespace ob::core
{
namespace
{

constexpr const WChar* kConfigFile = u"game.xml";
constexpr const WChar* kAdditionalFile = u"win.game.xml";
constexpr unsigned kOwnerOnly = 0700;

fs::AccessPointFolders ConfiguredFolders()
{
    const CGameConfig& config = CGameConfig::Instance();
    return {config.m_UserFolder, config.m_SharedFolder};
}

// Whenever the configuration is part of the program, the access points read their folders from it.
[[maybe_unused]] const bool s_Registered = (CGameConfig::RegisterWithAccessPoints(), true);

fs::CPath CompanyProductFolder(const fs::CPath& base, const WString& company, const WString& product)
{
    fs::CPath folder = fs::JoinPath(fs::JoinPath(base, company), product);
    folder.m_AccessPoint = 0;
    return folder;
}

} // namespace

CGameConfig& CGameConfig::Instance()
{
    // Allocated and not deleted, so destructors that run at exit can still use it.
    static CGameConfig* const s_Config = new CGameConfig;
    return *s_Config;
}

void CGameConfig::RegisterWithAccessPoints()
{
    // Passes the function without calling it here; the file is read when ConfiguredFolders first
    // runs, or earlier if something else calls Instance.
    fs::CFileAccessPoints::SetFolderSource(&ConfiguredFolders);
}

CGameConfig::CGameConfig() : m_Settings(CSettingsGroup::MakeEmpty())
{
    Load();
}

bool CGameConfig::Load()
{
    // Relative to the working folder, read directly: the access points depend on this configuration.
    if (!m_Settings->LoadXmlFile(fs::CPath(kConfigFile)))
        return false;
    // Both folders are built from m_Company and m_Product, so the values have to be read first.
    ReadSettings();
    SetupUserFolder();
    SetupSharedFolder();

    fs::CFileManager& files = fs::CFileManager::Instance();
    const fs::CPath additionalName(kAdditionalFile);
    fs::CPath additional = fs::IsSeparator(additionalName.m_Path.front())
                               ? additionalName
                               : fs::JoinPath(m_SharedFolder, additionalName.m_Path);
    if (!files.FileExists(additional))
        additional = fs::JoinPath(m_SharedFolder, kConfigFile);
    if (!files.FileExists(additional))
        return true;

    const std::string where = additional.ToUtf8();
    diag::CLog::Instance().Write("core", 1, "Loading additional game.xml from '%s'", where.c_str());
    // Read into a tree of its own, so a malformed file leaves m_Settings as the first file filled
    // it.
    SettingsGroupPtr replacement = CSettingsGroup::MakeEmpty();
    if (!replacement->LoadXmlFile(additional))
        return false;
    // Clone appends children: without the Clear, the first file's "settings" would stay in front
    // and FindGroup would return it again.
    m_Settings->Clear();
    replacement->Clone(*m_Settings);
    ReadSettings();
    return true;
}

void CGameConfig::ReadSettings()
{
    // Looks only at direct children of the root, so "settings" must be a top-level element. On the
    // second pass, values missing from the replacement keep what the first file gave.
    const CSettingsGroup* found = m_Settings->FindGroup("settings", false);
    const CSettingsGroup& settings = found != nullptr ? *found : CSettingsGroup::s_Empty;
    // Each only when present; a number that does not read leaves the member as it is.
    settings.ReadUInt("debug", m_Debug);
    settings.ReadAttributeWString("company", m_Company);
    settings.ReadAttributeWString("product", m_Product);
    settings.ReadAttributeWString("window_title", m_WindowTitle);
    settings.ReadUInt("version", m_Version);
    settings.ReadAttributeWString("full_version", m_FullVersion);
}

void CGameConfig::SetupUserFolder()
{
    fs::CFileManager& files = fs::CFileManager::Instance();
    m_UserFolder = CompanyProductFolder(files.AppDataFolder(), m_Company, m_Product);
    if (!files.FileExists(m_UserFolder))
        os::CreateFolders(m_UserFolder.ToUtf8(), kOwnerOnly); // the missing parents too
}

void CGameConfig::SetupSharedFolder()
{
    fs::CFileManager& files = fs::CFileManager::Instance();
    m_SharedFolder = CompanyProductFolder(files.CommonAppDataFolder(), m_Company, m_Product);
    if (!files.FileExists(m_SharedFolder))
        files.CreateDirectories(m_SharedFolder);
}

} // namespace ob::core
