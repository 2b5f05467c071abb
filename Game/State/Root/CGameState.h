#pragma once
// game::CGameState: the root of the saved game, one process-wide instance. At construction it reads
// the stored bytes of "state.save" from the shell's storage and gunzips them into the pending text;
// ApplyLoadedState loads that text (or, when it cannot be read, tells the player and closes the
// game). Save writes the tree to JSON on the calling thread and hands the text to one writer thread,
// which gzips and stores the newest text it has been given; an older text never replaces a newer
// one. An instance whose stored game could not be read never stores, so such a game is never
// overwritten by a fresh one.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Classes/CAllianceState.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/State/Classes/CCrossQuestHolderState.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/Classes/CNetworkState.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Classes/CTutorialState.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace game
{

class CGameState : public gamestate::CSavableGameState
{
public:
    enum class Source
    {
        Shell, // reads "state.save" and may store
        Text   // an other player's state: never reads the shell, never stores
    };

    explicit CGameState(Source source = Source::Shell);
    ~CGameState() override;
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // The process-wide instance: Instance creates it once; Get is null before.
    static void Instance();
    static CGameState* Get();
    static void Destroy();

    // Before the game starts: tells the player and closes the game after a load error, else loads the
    // pending text, else starts fresh (a new GUID and saved time).
    void ApplyLoadedState();
    // Loads root text; when it loaded, makes sure an installation GUID exists.
    bool LoadFromText(const char* begin, const char* end);
    std::string ToJsonText() const;
    // The tree's own JSON form.
    using gamestate::CSavableGameState::Save;
    // Saves now; with wait, returns once a store of this text (or a newer one) was tried, and answers
    // whether the shell took it. Without wait it answers whether the text went to the shell at all.
    bool Save(bool wait);
    // Saves only when the tutorial allows it; as Save answers (false when not allowed).
    bool SaveIfAllowed(bool wait);
    // At game start: replaces the instance by a fresh one when its state was saved before the first
    // tutorial checkpoint.
    static void CheckEarlyState();
    CEventState& GetEventState(const char* name);
    void GenerateInstallationGuid();
    void StampSavedTime();

    bool IsLive() const { return m_Live; }
    // A save chosen during play was installed: the map and funds no longer write into this one.
    void ClearLive() { m_Live = false; }
    bool HasLoadError() const { return m_LoadError; }
    const std::string& PendingText() const { return m_PendingText; }

    // Waits for the writer thread's last store and ends it (the application's shutdown). A later
    // save starts a new one.
    static void FinishSaving();

    gamestate::CSavable<bool> m_IntroPlayed;                // "intro_played"
    gamestate::CSavable<bool> m_CommunityReward;            // "community_reward"
    gamestate::CSavable<int> m_LaunchCount;                 // "launch_count"
    gamestate::CSavable<int> m_SessionCount;                // "session_count"
    gamestate::CSavable<std::string> m_SessionSaveId;       // "session_save_id"
    gamestate::CSavable<std::string> m_InstallationGuid;    // "installation_guid"
    gamestate::CSavable<std::string> m_SavedTime;           // "saved_time": epoch seconds
    CMapState m_MapState;                                   // "map_state"
    CFundsState m_FundsState;                               // "funds_state"
    CQuestsListState m_QuestsState;                         // "quests_state"
    CTriggersState m_TriggersState;                         // "triggers_state"
    CTutorialState m_TutorialState;                         // "tutorial_state"
    CAllianceState m_AllianceState;                         // "alliance_state"
    CNetworkState m_NetworkState;                           // "network_state"
    CContentDownloaderSharedState m_DownloadingState;       // "downloading_state"
    CSalesManagerState m_Sales;                             // "sales"
    CCrossQuestHolderState m_CrossQuests;                   // "crossquests"
    gamestate::CSavableContainer<CEventState> m_EventState; // "eventstate"
    gamestate::CSavable<ob::ShortString> m_OsVersion;       // "os_version": "major.minor"
    gamestate::CSavable<ob::ShortString> m_DeviceName;      // "device_name"

private:
    void ReadStored();
    // cause: why the stored game cannot be read, for the log line beside the message.
    void ReportLoadError(const char* cause);
    void SetLoadError(const char* cause);

    bool m_Live = true;
    bool m_LoadError = false;
    const char* m_LoadErrorCause = "";
    bool m_Stores = true;
    std::string m_PendingText;
};

// Other players' states for friend visits: at most ten, the oldest dropped first. Holders keep a
// state alive after it is dropped; adding an id again replaces its entry. A text that does not load
// as a game state is not added (Add answers null) and changes nothing.
class LoadedStateCache
{
public:
    static constexpr size_t kCapacity = 10;

    // Null when the id is not cached.
    static std::shared_ptr<CGameState> Find(const std::string& id);
    static std::shared_ptr<CGameState> Add(const std::string& id, const std::string& text);
    static void Clear();

private:
    static std::map<std::string, std::shared_ptr<CGameState>> s_States;
    static std::deque<std::string> s_Order;
};

} // namespace game
