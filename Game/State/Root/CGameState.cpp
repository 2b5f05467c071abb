#include "Game/State/Root/CGameState.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "Game/Services/GameClock.h"
#include "Game/State/Root/GameStateLinks.h"
#include "Game/State/RootText.h"
#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/GenerateGuidString.h"
#include "kesh/common/GZipUtils.h"
#include "os/message_box.h"
#include "os/system_version.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace game
{

namespace
{

const char kStateKey[] = "state.save";

GameStateLinks& Links()
{
    static GameStateLinks links;
    return links;
}

CGameState*& TheInstance()
{
    static CGameState* instance = nullptr;
    return instance;
}

// The one writer of the stored game: stores the newest text it has been given, one store at a time,
// so an older text never lands after a newer one.
class SaveWriter
{
public:
    static SaveWriter& Get()
    {
        static SaveWriter* writer = new SaveWriter; // joined by FinishSaving, never by a static destructor
        return *writer;
    }

    // The number of the text, for Wait.
    uint64_t Submit(std::string text)
    {
        std::lock_guard lock(m_Mutex);
        m_Text = std::move(text);
        ++m_Latest;
        if (!m_Thread.joinable())
        {
            m_Stop = false;
            m_Thread = std::thread([this] { Run(); });
        }
        m_Wake.notify_all();
        return m_Latest;
    }

    // Until a store of text number, or of a newer one, was tried; whether that store was taken.
    bool Wait(uint64_t number)
    {
        std::unique_lock lock(m_Mutex);
        m_Tried.wait(lock, [&] { return m_TriedNumber >= number; });
        return m_LastStored;
    }

    // Whether a store failed since the last call that answered true.
    bool TakeUntoldFailure()
    {
        std::lock_guard lock(m_Mutex);
        const bool untold = m_Failures > m_ToldFailures;
        m_ToldFailures = m_Failures;
        return untold;
    }

    void Finish()
    {
        std::thread thread;
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
            thread = std::move(m_Thread);
        }
        m_Wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

private:
    void Run()
    {
        std::unique_lock lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [&] { return m_Stop || m_Latest > m_TriedNumber; });
            if (m_Latest <= m_TriedNumber)
                return; // stopped with nothing left to store
            const uint64_t number = m_Latest;
            const std::string text = m_Text;
            lock.unlock();
            const bool stored = Store(text);
            lock.lock();
            m_LastStored = stored;
            if (!stored)
                ++m_Failures;
            m_TriedNumber = number;
            m_Tried.notify_all();
        }
    }

    // False when the shell did not take a save it should have.
    static bool Store(const std::string& text)
    {
        vestra::InitClientSDK();
        if (text.empty())
            return true;
        ob::diag::CLog& log = ob::diag::CLog::Instance();
        vestra::CallStatus status = vestra::CallStatus::Done;
        if (!vestra::AppStorage::IsAvailable(&status))
        {
            // Only a game played without any shell is meant to go unstored.
            if (status == vestra::CallStatus::NoClient)
                return true;
            log.Write("game", 3,
                      status == vestra::CallStatus::Failed
                          ? "Saved game not stored: the shell does not answer"
                          : "Saved game not stored: the shell's storage is not available");
            return false;
        }
        const kesh::common::gzip::Result packed =
            kesh::common::gzip::Compress(text.data(), static_cast<unsigned>(text.size()), 9);
        if (!packed.success)
        {
            log.Write("game", 3, "Saved game not stored: compression failed");
            return false;
        }
        log.Write("game", 1, "Storing the saved game (%u bytes)", static_cast<unsigned>(packed.size));
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(packed.data.get());
        const int code =
            vestra::AppStorage::SetLargeData(kStateKey, vestra::Bytes(bytes, bytes + packed.size));
        if (code != 0)
            log.Write("game", 3, "Saved game not stored: the shell answered %d", code);
        return code == 0;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Tried;
    std::string m_Text;
    uint64_t m_Latest = 0;
    uint64_t m_TriedNumber = 0;
    bool m_LastStored = true;
    uint64_t m_Failures = 0;
    uint64_t m_ToldFailures = 0;
    bool m_Stop = false;
    std::thread m_Thread;
};

} // namespace

void SetGameStateLinks(GameStateLinks links)
{
    Links() = std::move(links);
}

const GameStateLinks& GetGameStateLinks()
{
    return Links();
}

CGameState::CGameState(Source source)
    : gamestate::CSavableGameState(nullptr, "game_state"), m_IntroPlayed(this, "intro_played"),
      m_CommunityReward(this, "community_reward"), m_LaunchCount(this, "launch_count"),
      m_SessionCount(this, "session_count"), m_SessionSaveId(this, "session_save_id"),
      m_InstallationGuid(this, "installation_guid"), m_SavedTime(this, "saved_time"),
      m_MapState(this, "map_state"), m_FundsState(this, "funds_state"), m_QuestsState(this, "quests_state"),
      m_TriggersState(this, "triggers_state"), m_TutorialState(this, "tutorial_state"),
      m_AllianceState(this, "alliance_state"), m_NetworkState(this, "network_state"),
      m_DownloadingState(this, "downloading_state"), m_Sales(this, "sales"),
      m_CrossQuests(this, "crossquests"), m_EventState(this, "eventstate"), m_OsVersion(this, "os_version"),
      m_DeviceName(this, "device_name"), m_Stores(source == Source::Shell)
{
    if (source == Source::Shell)
        ReadStored();
}

CGameState::~CGameState() = default;

void CGameState::ReadStored()
{
    vestra::InitClientSDK();
    vestra::CallStatus status = vestra::CallStatus::Done;
    const bool available = vestra::AppStorage::IsAvailable(&status);
    // A shell that does not answer may still hold a game: never start fresh over it.
    if (status == vestra::CallStatus::Failed)
    {
        SetLoadError("the shell does not answer");
        return;
    }
    if (!available)
        return;
    vestra::Bytes bytes;
    const int code = vestra::AppStorage::GetLargeData(kStateKey, bytes);
    if (code == vestra::AppStorage::kFailed)
    {
        SetLoadError("the shell did not answer its read");
        return;
    }
    if (code == 1 || bytes.empty())
    {
        bytes = vestra::AppStorage::GetData(kStateKey, &status);
        if (status == vestra::CallStatus::Failed)
        {
            SetLoadError("the shell did not answer its read");
            return;
        }
    }
    if (bytes.empty())
        return;
    const kesh::common::gzip::Result text =
        kesh::common::gzip::Decompress(bytes.data(), static_cast<unsigned>(bytes.size()));
    if (!text.success)
    {
        SetLoadError("the stored bytes do not unpack");
        return;
    }
    m_PendingText.assign(text.data.get(), text.size);
}

void CGameState::Instance()
{
    if (!TheInstance())
        TheInstance() = new CGameState;
}

CGameState* CGameState::Get()
{
    return TheInstance();
}

void CGameState::Destroy()
{
    delete TheInstance();
    TheInstance() = nullptr;
}

void CGameState::SetLoadError(const char* cause)
{
    m_LoadError = true;
    m_LoadErrorCause = cause;
}

void CGameState::ReportLoadError(const char* cause)
{
    SetLoadError(cause);
    ob::diag::CLog::Instance().Write("game", 3, "The saved game cannot be read: %s", cause);
    os::ShowMessageBox(ob::res::LocalizedUtf8("$796"), ob::res::LocalizedUtf8("$3693"),
                       os::MessageBoxKind::Error);
    // Copies: the close handler may replace the links.
    const std::shared_ptr<IApplicationControl> application = Links().application;
    if (application)
    {
        application->OnClose();
        application->Quit();
    }
}

void CGameState::ApplyLoadedState()
{
    if (m_LoadError)
    {
        ReportLoadError(m_LoadErrorCause);
        return;
    }
    if (!m_PendingText.empty())
    {
        const std::string text = m_PendingText;
        if (!LoadFromText(text.data(), text.data() + text.size()))
        {
            ReportLoadError("the stored text is no saved game of this version");
            return;
        }
        if (m_InstallationGuid.Get().empty())
            GenerateInstallationGuid();
        return;
    }
    GenerateInstallationGuid();
    StampSavedTime();
}

bool CGameState::LoadFromText(const char* begin, const char* end)
{
    // The copy alone, never a mix: it loads into defaults first, and only a copy that read replaces
    // every member here (a member it has no value for gets its default).
    CGameState loaded(Source::Text);
    if (!gamestate::ReadRootText(loaded, begin, end))
        return false;
    Json::Value whole;
    static_cast<const gamestate::CSavableGameState&>(loaded).Save(whole);
    gamestate::CSavableGameState::Load(whole);
    if (m_InstallationGuid.Get().empty())
        GenerateInstallationGuid();
    return true;
}

std::string CGameState::ToJsonText() const
{
    return gamestate::WriteRootText(*this);
}

bool CGameState::Save(bool wait)
{
    if (!m_Stores || m_LoadError)
    {
        if (m_LoadError)
            ob::diag::CLog::Instance().Write("game", 3,
                                             "Saved game not stored: the stored game could not be read");
        return false;
    }
    m_OsVersion.Set(ob::ShortString(os::SystemVersion().c_str()));
    if (m_Live)
    {
        const GameStateLinks links = Links();
        if (links.map)
            links.map->WriteState(m_MapState);
        if (links.funds)
            links.funds->WriteState(m_FundsState);
        StampSavedTime();
    }
    SaveWriter& writer = SaveWriter::Get();
    const uint64_t number = writer.Submit(ToJsonText());
    // The player hears once that play is not being stored, and again when the last save failed.
    const bool failed = wait ? !writer.Wait(number) : false;
    if (writer.TakeUntoldFailure() || failed)
        os::ShowMessageBox(ob::res::LocalizedUtf8("$796"), ob::res::LocalizedUtf8("$3694"),
                           os::MessageBoxKind::Error);
    return !failed;
}

bool CGameState::SaveIfAllowed(bool wait)
{
    const std::shared_ptr<ITutorialGate> tutorial = Links().tutorial;
    if (!tutorial)
    {
        static bool logged = false;
        if (!logged)
            ob::diag::CLog::Instance().Write("game", 3, "Saved game not stored: no tutorial to allow it");
        logged = true;
        return false;
    }
    if (tutorial->IsActive() || !tutorial->IsIntroQuestComplete() || m_LoadError || !m_Stores)
        return false;
    return Save(wait);
}

void CGameState::CheckEarlyState()
{
    Instance();
    CGameState& state = *Get();
    CTutorialState& tutorial = state.m_TutorialState;
    const int version = tutorial.m_Version.Get();
    bool keep = version >= 3 || tutorial.m_Cancelled.Get() || tutorial.m_CompleteSteps.Size() == 0;
    if (!keep && version == 2)
        keep = state.m_QuestsState.GetQuestLineState("cluster02_mill")
                   .GetChildQuestState("q00_orange")
                   .m_Confirmed.Get() != 0;
    else if (!keep)
        keep = state.m_MapState.GetClusterState("cluster_02").m_Enabled.Get();
    if (keep)
        return;
    Destroy();
    Instance();
    // The new instance asked the shell again: a read that failed now refuses every later save, so
    // the player hears of it as of a first read that failed.
    if (Get()->m_LoadError)
    {
        Get()->ReportLoadError(Get()->m_LoadErrorCause);
        return;
    }
    // A fresh start is a new installation, not one without an id.
    Get()->GenerateInstallationGuid();
    Get()->StampSavedTime();
}

CEventState& CGameState::GetEventState(const char* name)
{
    return game::GetEventState(m_EventState, name);
}

void CGameState::GenerateInstallationGuid()
{
    m_InstallationGuid.Set(ob::misc::GenerateGuidString());
}

void CGameState::StampSavedTime()
{
    // The game's clock, so that a replayed run stamps the time its first run did.
    m_SavedTime.Set(std::to_string(WallClockSeconds()));
}

void CGameState::FinishSaving()
{
    SaveWriter::Get().Finish();
}

std::map<std::string, std::shared_ptr<CGameState>> LoadedStateCache::s_States;
std::deque<std::string> LoadedStateCache::s_Order;

std::shared_ptr<CGameState> LoadedStateCache::Find(const std::string& id)
{
    const auto found = s_States.find(id);
    return found == s_States.end() ? nullptr : found->second;
}

std::shared_ptr<CGameState> LoadedStateCache::Add(const std::string& id, const std::string& text)
{
    // A text that is not a game state is no state: it neither enters the cache nor evicts one.
    auto state = std::make_shared<CGameState>(CGameState::Source::Text);
    if (!state->LoadFromText(text.data(), text.data() + text.size()))
        return nullptr;
    if (s_States.erase(id) != 0)
        s_Order.erase(std::find(s_Order.begin(), s_Order.end(), id));
    while (s_States.size() >= kCapacity)
    {
        s_States.erase(s_Order.front());
        s_Order.pop_front();
    }
    s_States[id] = state;
    s_Order.push_back(id);
    return state;
}

void LoadedStateCache::Clear()
{
    s_States.clear();
    s_Order.clear();
}

} // namespace game
