#pragma once
// game::CStandardEvent: the running event of the one kind the game knows. Beside what every game
// event keeps it holds four entities (scenes of the event map the player restores, each in a slot
// the server names), the event artefacts the player owns, the queue of stage rewards waiting to be
// shown, and the hog state of the round being prepared. The server keeps the event: nothing of it
// is saved.

#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/StandardEventData.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/State/Classes/CHogState.h"

#include "engine/misc/CRefCountedObj.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

// The event artefacts of "artifacts" (id -> count) in key order, merged by id; counts of 0 or less
// and ids of the player's own artefacts are skipped.
EventArtefactsCollection ReadArtefacts(const Json::Value& data, const EventData& description);
// A reward: the resources as ParseResources reads them and the ordinary artefacts of "artifacts".
CFund ReadRewardFund(const Json::Value& rewards);

// What a round of a hidden-object slot costs: the price to pay and the full price the start window
// shows beside it.
struct EventHogPrices
{
    CFundRates m_ToPay;
    CFundRates m_Full;
};
// The slot's prices from the event's hog requirements: with an active "hog_cost" booster of that
// percentage, each base resource's count becomes ceil(count x (1 - value x 0.01)) in single precision
// (never below 0); a slot already paid costs 0 of every base resource, and carries no artefacts.
EventHogPrices MakeEventHogPrices(const CFundRates& full, std::optional<int> hogCostValue, bool started);

// What the last round brought, as "finish-hog" told it.
struct EventRoundResult
{
    int32_t m_Score = 0;
    int32_t m_TimeBonus = 0;
    int32_t m_ComboBonus = 0;
    int32_t m_ScorePercents = 0;
    ResourceList m_Resources;
    EventArtefactsCollection m_Artefacts;
};

class CHogHint;
class CHogWindow;
struct EventRoundHold;

class CStandardEvent : public CGameEvent, public IHogObserver
{
public:
    // `element` is the event file's "standard_event" group.
    CStandardEvent(const ob::core::CSettingsGroup& element, const Json::Value& data, std::string scheduleId,
                   CEventClient& client);
    ~CStandardEvent() override;

    void Start() override;
    void OpenDescription(bool queued) override;
    void OnResponse(const Json::Value& response) override;
    bool ApplyPending() override;
    bool HasAction() override;
    void Update() override;
    void OnScoreChanged(int32_t oldScore, int32_t newScore) override;
    // The start window of the slot's round over the event window, with its prices; nothing while a
    // round is in progress or without an event window.
    void OpenHogStart(const std::shared_ptr<CEventHog>& hog) override;

    // IHogObserver: the round's end clips, then "finish-hog"; the closed window ends the round.
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t comboBonus) override;
    void OnHogFailed(int32_t score, int32_t timeBonus, int32_t comboBonus) override;
    void OnHogAborted() override;
    void OnHogWindowClosed(bool won) override;

    // Start was pressed in the slot's start window: the price is paid and the slot becomes the
    // round's. False, with nothing paid and no round, when the event holds too little.
    bool OnHogStartPressed(const std::shared_ptr<CEventHog>& slot, const CFundRates& price);
    // The start window closed after start was pressed: a non-zero result plays the round; 0 gives
    // the price back and frees the slot. `hold` carries the round's state and lent hint (made from
    // the event's when null).
    void OnHogStartClosed(const std::shared_ptr<CEventHog>& slot, const CFundRates& price, int result,
                          std::shared_ptr<EventRoundHold> hold = nullptr);
    // The artefacts of the hog's "hog_artefacts" entry that the present entities' current levels ask.
    EventArtefactsCollection FindHogArtefacts(const ob::ShortString& hogId) const;
    CHogWindow* GetRoundWindow() const { return m_RoundWindow; }

    std::vector<CStandardEventEntity*> GetEntities() const;
    std::vector<const StandardEntityData*> GetEntityDescriptions() const;
    const StandardEventData& GetStandardDescription() const { return *m_StandardDescription; }
    const EventArtefactsCollection& GetOwnedArtefacts() const { return m_OwnedArtefacts; }
    // Merges into the owned artefacts and raises resources-changed.
    void AddArtefact(const CEventArtefact& artefact);

    int GetDifficultyIndex() const;
    const StandardEntityLevelData* FindEntityLevel(const std::string& entityId) const;
    // The 1-based number of the first fire range holding the value; 0 when none does.
    int FindHogFireIndex(int32_t value) const;
    int CountOpenEntities() const;

    void ReadEntities(const Json::Value& data);
    // Stage rewards ("rewards" of replies) wait here until the player is idle on the event screen.
    void QueueStageReward(const Json::Value& rewards) { m_StageRewards.push_back(rewards); }
    size_t GetQueuedStageRewards() const { return m_StageRewards.size(); }
    void SetIdle(bool idle) { m_Idle = idle; }
    void SetDestroyPending(bool pending) { m_DestroyPending = pending; }
    bool IsDestroyPending() const { return m_DestroyPending; }
    CHogState& GetHogState() { return m_HogState; }
    bool IsIdle() const { return m_Idle; }
    bool IsRoundInProgress() const { return m_CurrentRound != nullptr; }

    // The entity's place was tapped: its info window, whose confirmation destroys the entity.
    void OnEntityTapped(IStandardEntityPlace* place, CStandardEventEntity* entity);
    // "destroy-entity", sent again without limit while the connection fails.
    void DestroyEntity(CStandardEventEntity& entity);
    // Takes the level's fire from the event resources and its event artefacts from the owned ones,
    // all or nothing: false, and nothing taken, when the event holds less of one of them. Raises
    // resources-changed when paid.
    bool PayEntityLevel(const StandardEntityLevelData& level);
    // The testing button's form: "destroy-entity-cheat", without retries or failure message.
    void DestroyEntityCheat(CStandardEventEntity& entity);
    // The first entity of that id whose current level record is `level`.
    void DestroyEntityByLevel(const std::string& entityId, const StandardEntityLevelData* level);
    // The stage-complete window for a stage reward; an empty reward shows nothing.
    void ShowStageRewards(const Json::Value& rewards);
    // Asks "start-event" again for the event resources and the owned artefacts only.
    void RefreshFunds();
    // Takes the price's base resources from the event resources, all or nothing: false, and nothing
    // taken, when the event holds less of one of them. Raises resources-changed when paid.
    bool PayHogPrice(const CFundRates& price);
    // Gives a paid price back (a round that did not start).
    void RefundHogPrice(const CFundRates& price);

    // The round of the slot starts: "event_sound" is muted and "start-hog" sent with the "hog_cost"
    // booster's value (0 without one). A refused reply leaves the event screen.
    void StartRound(const std::shared_ptr<CEventHog>& slot, int boosted);
    // The round ended: "event_sound" back to 100 and "finish-hog" with the sum of the three and the
    // slot's "unique" text.
    void FinishRound(int32_t score, int32_t timeBonus, int32_t comboBonus);
    // The round's window closed: a lost round refreshes the places; the round slot is cleared.
    void EndRound(bool won);
    // The last round's rewards drop from the named slot's place, else the scene's centre (one item
    // per "eventfire"); once all are collected the event resources and artefacts are asked again.
    void DropRoundRewards(const std::string& placeName = std::string());
    // The pointers of every slot's place; of those whose round can win the artefact.
    void PointAtHogPlaces();
    void PointAtHogPlacesFor(const CEventArtefact& artefact);
    // The pointer of every present entity's place.
    void PointAtEntityPlaces();
    // The round's slot was set but no round started after all.
    void CancelRound() { m_CurrentRound.reset(); }
    const std::shared_ptr<CEventHog>& GetCurrentRound() const { return m_CurrentRound; }
    const EventRoundResult& GetLastRoundResult() const { return m_LastRound; }
    // A round request was answered: the round's window takes it as its confirmation.
    CSignal<> roundConfirmed;

private:
    void OnStartReply(int status, const Json::Value& reply);
    void AnnounceEntity(const CStandardEventEntity& entity);
    void OnDestroyReply(int index, const Json::Value& reply);
    void DropEntityReward(CStandardEventEntity& entity, const Json::Value& data);
    void DropAtSceneCentre(const CFund& fund, uintptr_t tag);

    std::shared_ptr<const StandardEventData> m_StandardDescription;
    CHogState m_HogState;
    EventArtefactsCollection m_OwnedArtefacts;
    std::optional<EventArtefactsCollection> m_PendingArtefacts;
    std::shared_ptr<CEventHog> m_CurrentRound;
    std::vector<std::unique_ptr<CStandardEventEntity>> m_Entities;
    std::deque<Json::Value> m_StageRewards;
    bool m_Idle = false;
    bool m_DestroyPending = false;
    void OnStartHogReply(const std::shared_ptr<CEventHog>& slot, int status, const Json::Value& reply);
    void OnFinishHogReply(const EventRoundResult& result, int status, const Json::Value& reply);
    // The server answered a round request: the round's window may go on.
    void ConfirmRoundWindow();
    void EndRoundWithClip(const char* clip, int32_t score, int32_t timeBonus, int32_t comboBonus);
    void OpenFinishWindow(const std::string& placeName);
    // The event leaves its screen: the round's window reports to it no more.
    void DetachRoundWindow();
    // The running round's window, owned by the event window it shows over; cleared by its closed
    // signal (which comes from its destruction, so holding it here would keep it from ever closing).
    CHogWindow* m_RoundWindow = nullptr;
    // The round window's observer token, dropped on detaching.
    std::shared_ptr<char> m_RoundToken;
    EventRoundResult m_LastRound;
    // An entity's info window is open: further taps wait for it.
    bool m_EntityWindowOpen = false;
    // Drop batches of stage rewards, one tag each.
    std::vector<std::shared_ptr<char>> m_StageDropTags;
};

} // namespace game
