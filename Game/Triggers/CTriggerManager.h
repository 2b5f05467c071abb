#pragma once
// game::CTriggerManager: the hub every game event flows through. A subsystem that notices something
// (resources added, a house upgraded, a zoom gesture) calls one of the feeders; the feeder passes
// the event, in a fixed order, to every trigger, to every quest and then every quest line
// (`ITriggerQuestSink`), and to the tutorial's script runners (`ITriggerTutorialSink`), and some then
// save the game. Quest completion and availability reach the listeners one frame late, through the
// deferred queue that the map window drains each frame.
//
// The walks hold the triggers and quests they visit (shared), so a trigger or quest dropped by its
// owner during an event stays valid until the walk is over; a trigger removed during a walk is not
// visited again. Main thread only.

#include "Game/Services/TriggerQuestSink.h"
#include "Game/Services/TriggerTutorialSink.h"
#include "Game/Triggers/CTrigger.h"
#include "Game/Triggers/ConditionIndex.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string_view>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CTriggersState;

inline constexpr char kTriggersPath[] = "properties/triggers.xml";

class CTriggerManager
{
public:
    static CTriggerManager& Instance();

    // Reads kTriggersPath into the game state's "triggers_state" (run once by the game data load,
    // before the quests). A missing file or game state gives no triggers, logged once.
    void LoadTriggers();
    // The same from a document: each "trigger" child of its root "triggers", in order.
    void LoadTriggers(const ob::core::CSettingsGroup& document, CTriggersState& state);
    // CheckConditions of every incomplete trigger (after the map window and the quests started).
    void CheckAll();
    // Other owners construct their trigger, check it and connect to it before adding it.
    void AddTrigger(std::shared_ptr<CTrigger> trigger);
    // Every entry holding that trigger; the others keep their order.
    void RemoveTrigger(const std::shared_ptr<CTrigger>& trigger);
    // The first trigger of id "event_trigger"; empty when none.
    std::shared_ptr<CTrigger> FindEventTrigger() const;
    const std::list<std::shared_ptr<CTrigger>>& GetTriggers() const { return m_Triggers; }

    // To every trigger, in list order.
    void FeedStringEvent(std::string_view name, std::string_view id);
    void FeedAmountEvent(std::string_view name, std::string_view id, int32_t amount);
    void FeedValueEvent(std::string_view name, std::string_view id, int32_t value);

    // The feeders.
    void OnHogSearch(std::string_view placeId);
    void OnOpenCluster(std::string_view cluster);
    void OnGetResource(std::string_view resource, int32_t amount);
    // "get_artifact", then "spend_artifact", then the goal check.
    void OnGetArtifact(std::string_view artefact, int32_t amount);
    // "get_artifact" and "spend_artifact" with 1 (no goal check), then the active quests' collect
    // conditions.
    void OnArtefactCollected(std::string_view artefact);
    void OnUseGoal(std::string_view objectId, std::string_view artefact);
    void OnPassBlocker(std::string_view blocker);
    void OnUpgradeHouse(std::string_view buildingType, int32_t level);
    void OnUpgradeHouseNamed(std::string_view objectId, std::string_view buildingType, int32_t level);
    void OnStartUpgradeHouse(std::string_view buildingType, int32_t level);
    void OnUnlockHouse(std::string_view objectId, std::string_view enemy);
    void OnBoostHouse(std::string_view buildingType, std::string_view objectId);
    void OnUseHint(std::string_view hint, bool upgraded);
    void OnFriendHint();
    void OnStartHog(std::string_view placeId, int32_t searchMode);
    void OnZoomDoubleClick();
    void OnZoomScroll();
    void OnEventRating(int32_t rating);
    void OnTutorialStepComplete(std::string_view step);
    // Deferred: only queue the call; the drain fans the quest's id out, then sends its statistics.
    void QueueQuestCompleted(std::shared_ptr<ITriggerQuest> quest);
    void QueueQuestAvailable(std::shared_ptr<ITriggerQuest> quest);

    // The deferred queue: oldest first, including calls queued while it drains.
    void Queue(std::function<void()> call);
    void RunDeferredCalls();
    size_t GetDeferredCount() const { return m_Deferred.size(); }

    // Drops every trigger and deferred call (shutdown of the game, tests).
    void Clear();

private:
    CTriggerManager() = default;

    using Kind = ConditionEventKind;
    struct Event
    {
        Kind kind;
        std::string_view name;
        std::string_view id;
        int32_t number = 0;
    };

    void ToTriggers(const Event& event);
    // Every quest, then every quest line.
    void ToQuests(const Event& event);
    // The message is built only when the tutorial has a script runner to hear it.
    template <class MakeMessage> void FanOut(const Event& event, MakeMessage makeMessage);
    void FeedGotArtifact(std::string_view artefact, int32_t amount);
    void GoalCheck(std::string_view artefact, int32_t amount);
    void CollectRefresh();
    void QueueQuestEvent(std::shared_ptr<ITriggerQuest> quest, bool available);
    static void Save();

    std::list<std::shared_ptr<CTrigger>> m_Triggers;
    // Rebuilt on the first event after the list changed.
    CConditionIndex<CTrigger> m_Index;
    std::deque<std::function<void()>> m_Deferred;
};

} // namespace game
