/*
 * Holds one settings object in a function-static slot and moves its values between memory and a
 * text file. Instance has to run before Get returns an object, and CGamePaths needs its root
 * before Load or Save, which take the file's path from it. Load only fills in the values;
 * ApplyVolumes hands the volumes to the audio manager as a separate step.
 */
#include "Game/App/CLocalState.h"

#include "Game/App/CGamePaths.h"
#include "Game/State/ByteBlob.h"
#include "Game/State/RootText.h"

#include "engine/fs/CFileManager.h"
#include "engine/sound/CAudioManager.h"
#include "os/file.h"

#include <memory>

namespace game
{

namespace
{

std::unique_ptr<CLocalState>& Slot()
{
    static std::unique_ptr<CLocalState> state;
    return state;
}

} // namespace

CLocalState::CLocalState()
    : CSavableGameState(nullptr, "local_state"), m_Sound(this, "sound", 0.7f), m_Music(this, "music", 0.7f),
      m_ScreenMode(this, "screen_mode", false), m_ProofPurchase(this, "proof_purchase", true),
      m_SessionSaveId(this, "session_save_id"), m_WindowsState(this, "windows_state"),
      m_DownloaderState(this, "downloader_state"), m_AuthWinShowingCount(this, "auth_win_showing_count", 0)
{
}

CLocalState::~CLocalState() = default;

void CLocalState::Instance()
{
    if (!Slot())
        Slot() = std::make_unique<CLocalState>();
}

CLocalState* CLocalState::Get()
{
    return Slot().get();
}

void CLocalState::Destroy()
{
    // Pointers obtained from Get dangle after this; a later Instance call creates a new object
    // with the defaults.
    Slot().reset();
}

void CLocalState::Load()
{
    if (!LocalStateFileExists())
        return;
    const gamestate::ByteBlob blob(CGamePaths::Instance().GetLocalStateFile());
    // An empty blob is skipped, so the current values stay.
    if (!blob.Empty())
        LoadFromData(blob.Begin(), blob.Size());
}

void CLocalState::LoadFromData(const char* data, size_t size)
{
    gamestate::ReadRootText(*this, data, data + size);
}

bool CLocalState::Save()
{
    return WriteTextFile(CGamePaths::Instance().GetLocalStateFile(), gamestate::WriteRootText(*this));
}

void CLocalState::ApplyVolumes()
{
    ob::sound::CAudioManager* audio = ob::sound::CAudioManager::Instance();
    if (audio == nullptr)
        return;
    // The default 0.7 is passed as 70; "event_sound" has no setting of its own and follows
    // m_Sound.
    audio->SetGroupVolume(ob::ShortString("sound"), m_Sound.Get() * 100.0f);
    audio->SetGroupVolume(ob::ShortString("event_sound"), m_Sound.Get() * 100.0f);
    audio->SetGroupVolume(ob::ShortString("music"), m_Music.Get() * 100.0f);
}

bool LocalStateFileExists()
{
    ob::fs::CFileManager& files = ob::fs::CFileManager::Instance();
    const ob::fs::CPath path = CGamePaths::Instance().GetLocalStateFile();
    // Asked first so that a first start does not log a failed open.
    if (!files.FileExists(path))
        return false;
    // The mapping is only a probe, released at once: a file that exists but cannot be mapped
    // counts as absent, and Load then changes nothing.
    ob::fs::FileBuffer buffer;
    if (!files.Map(path, buffer))
        return false;
    files.Unmap(buffer);
    return true;
}

bool WriteTextFile(const ob::fs::CPath& path, const std::string& text)
{
    // The player's own settings: readable by the player alone.
    return os::WriteFileAtomic(path.ToUtf8(), text.data(), text.size(), os::kPrivateFileMode);
}

} // namespace game
