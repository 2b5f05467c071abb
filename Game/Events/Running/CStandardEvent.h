#pragma once
// game::CStandardEvent: the running event of the one kind the game knows. Beside what every game
// event keeps it holds four entities (scenes of the event map the player restores, each in a slot
// the server names), the event artefacts the player owns, the queue of stage rewards waiting to be
// shown, and the hog state of the round being prepared. The server keeps the event: nothing of it
// is saved.

#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/StandardEventData.h"
#include "Game/State/Classes/CHogState.h"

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

class CStandardEvent : public CGameEvent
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

private:
    void OnStartReply(int status, const Json::Value& reply);
    void AnnounceEntity(const CStandardEventEntity& entity);
    // The stage-reward window of the front entry; it lands with the entity flow.
    void ShowStageReward(const Json::Value& rewards);

    std::shared_ptr<const StandardEventData> m_StandardDescription;
    CHogState m_HogState;
    EventArtefactsCollection m_OwnedArtefacts;
    std::optional<EventArtefactsCollection> m_PendingArtefacts;
    std::shared_ptr<CEventHog> m_CurrentRound;
    std::vector<std::unique_ptr<CStandardEventEntity>> m_Entities;
    std::deque<Json::Value> m_StageRewards;
    bool m_Idle = false;
    bool m_DestroyPending = false;
};

} // namespace game
