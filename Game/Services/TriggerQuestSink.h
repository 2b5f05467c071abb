#pragma once
// What the trigger manager needs of the quests: each game event goes to every plain quest and then
// to every quest line, the collect refresh walks the active quests, and the condition checks ask a
// quest by id. The quest manager installs its sink when it exists; the inert default knows no quests
// and no list changes, so the events reach the triggers and the tutorial only.
//
// Quests are handed out shared: the deferred calls and the fan-out keep the quests they walk alive,
// whatever the quest manager does to its lists meanwhile.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// A quest or a quest line as the trigger manager sees it.
class ITriggerQuest
{
public:
    virtual ~ITriggerQuest() = default;
    virtual std::string GetId() const = 0;
    // The quest line this quest belongs to; empty for a quest line and for a background quest.
    virtual std::string GetLineId() const = 0;
    virtual bool IsQuestLine() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsComplete() const = 0;
    // A string event: the matching conditions complete.
    virtual void OnEvent(std::string_view name, std::string_view id) = 0;
    virtual void OnEventAmount(std::string_view name, std::string_view id, int amount) = 0;
    virtual void OnEventValue(std::string_view name, std::string_view id, int value) = 0;
    // The "collect" conditions re-read the player's inventory.
    virtual void RefreshCollectConditions() = 0;
};

using TriggerQuestList = std::vector<std::shared_ptr<ITriggerQuest>>;

class ITriggerQuestSink
{
public:
    virtual ~ITriggerQuestSink() = default;
    // The quest (or the quest inside a quest line) of that id; null when none.
    virtual std::shared_ptr<ITriggerQuest> FindQuest(std::string_view id) = 0;
    // The plain quests, then the quest lines, each in the quest manager's order.
    virtual TriggerQuestList GetQuests() = 0;
    virtual TriggerQuestList GetQuestLines() = 0;
    // Visits the plain quests, then the quest lines, that an event of that type and id can change:
    // those holding such a condition (a line: itself or one of its quests), in the same order, each
    // held for the walk. The others ignore the event, so visiting more is harmless, only slower.
    virtual void ForEachQuestFor(std::string_view type, std::string_view id,
                                 const std::function<void(ITriggerQuest& quest)>& visit) = 0;
    // The active quests, in order.
    virtual TriggerQuestList GetActiveQuests() = 0;
    // Set by the quest manager when its active list changed under a walk of it.
    virtual bool IsActiveListChanged() = 0;
    virtual void SetActiveListChanged(bool changed) = 0;
    // Set when waiting quests may be promoted to the active list.
    virtual bool IsPromotionPending() = 0;
    virtual void SetPromotionPending(bool pending) = 0;
    virtual void PromoteWaitingQuests() = 0;

    // No quests.
    static std::shared_ptr<ITriggerQuestSink> CreateDouble();
    inline static const CServiceDeclaration<ITriggerQuestSink> kServiceDeclaration{};
};

} // namespace game
