#pragma once
// game::CLocalState: the settings that belong to this computer rather than to the saved game
// (volumes, full screen, purchase confirmation, the save session, window flags, downloads), kept as
// the JSON envelope {"local_state": {...}, "version": 1} in "local_state.save" in the saves folder.
// Read once during the start, written whenever the application saves. Main thread only.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/fs/CPath.h"

#include <cstddef>
#include <string>

namespace game
{

class CLocalState : public gamestate::CSavableGameState
{
public:
    CLocalState();
    ~CLocalState() override;

    // The process-wide instance: Instance creates it once with the defaults; Get is null before and
    // after Destroy.
    static void Instance();
    static CLocalState* Get();
    static void Destroy();

    // Loads "local_state.save" when it exists.
    void Load();
    // A text that does not parse, lacks "local_state" or "version", or has a version other than 1
    // changes nothing; members absent from it keep their values.
    void LoadFromData(const char* data, size_t size);
    // Writes the file; a write that fails leaves the previous file as it was.
    bool Save();
    // "sound" and "event_sound" at sound x 100, "music" at music x 100.
    void ApplyVolumes();

    gamestate::CSavable<float> m_Sound;               // "sound"
    gamestate::CSavable<float> m_Music;               // "music"
    gamestate::CSavable<bool> m_ScreenMode;           // "screen_mode": full screen
    gamestate::CSavable<bool> m_ProofPurchase;        // "proof_purchase"
    gamestate::CSavable<std::string> m_SessionSaveId; // "session_save_id"
    CWindowsState m_WindowsState;                     // "windows_state"
    CContentDownloaderState m_DownloaderState;        // "downloader_state"
    gamestate::CSavable<int> m_AuthWinShowingCount;   // "auth_win_showing_count"
};

// Whether "local_state.save" can be mapped.
bool LocalStateFileExists();

// Replaces the file's content with text: a temporary file beside it, flushed and renamed over it, so
// a crash or a full disk leaves the old content whole. False when the text was not stored.
bool WriteTextFile(const ob::fs::CPath& path, const std::string& text);

} // namespace game
