/*
 * Turns game happenings into events made of a kind, a type name, an id and a number, and gives
 * them to the triggers, then the quests, then, as a key-value message, to the tutorial; a few
 * feeders leave a receiver out. Triggers are reached through an index by type and id, built on the
 * first event after the list changed, so code that changes the list must also clear the index. The
 * count kept in a trigger tells a walk in progress whether the trigger is still listed. Quest
 * completion and availability wait in a queue and take the same path once RunDeferredCalls drains
 * it.
 */
#include "Game/Triggers/CTriggerManager.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerStatistics.h"
#include "Game/Services/TriggerTutorialSink.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Triggers/CCondition.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <string>
#include <vector>

namespace game
{
namespace
{

constexpr char kChannel[] = "game";

std::string Text(std::string_view text)
{
    return std::string(text);
}

std::string Joined(std::string_view first, std::string_view second)
{
    // The view comes from a temporary that ends with this statement, so the joined id has to be
    // copied into a string of its own.
    return Text(JoinIds(first, second).View());
}

// Most events reach no script runner: the message is not even built then.
template <class MakeMessage> void Post(MakeMessage makeMessage)
{
    // makeMessage runs at most once and before Post returns, which is why the feeders' lambdas may
    // capture parameters and locals by reference.
    const std::shared_ptr<ITriggerTutorialSink> tutorial = Service<ITriggerTutorialSink>();
    if (tutorial->HasListeners())
        tutorial->PostMessage(makeMessage());
}

} // namespace

CTriggerManager& CTriggerManager::Instance()
{
    static CTriggerManager manager;
    return manager;
}

// ---- the trigger list

void CTriggerManager::LoadTriggers()
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->LoadXml(ob::fs::CPath::FromUtf8(kTriggersPath)))
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "'%s' not loaded: no triggers", kTriggersPath);
        return;
    }
    // Asked for only after the document has loaded: when both are absent, the log names the file,
    // not the state.
    CGameState* state = CGameState::Get();
    if (state == nullptr)
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "'%s' not loaded: there is no game state",
                                         kTriggersPath);
        return;
    }
    LoadTriggers(*document, state->m_TriggersState);
}

void CTriggerManager::LoadTriggers(const ob::core::CSettingsGroup& document, CTriggersState& state)
{
    // Accepts a document that is itself the "triggers" group as well as one that holds it as a
    // child. With neither, nothing is added and nothing is logged.
    const ob::core::CSettingsGroup* root =
        document.GetName().View() == "triggers" ? &document : document.FindGroup(ob::ShortString("triggers"));
    if (root == nullptr)
        return;
    for (const ob::core::SettingsGroupPtr& child : root->GetChildren())
    {
        if (child->GetName().View() != "trigger")
            continue;
        // The state is looked up by id first because the trigger is constructed over it. Repeated
        // ids are not filtered: two "trigger" children with one id ask for the state of the same
        // id, and both are added.
        CTriggerState& triggerState = state.GetTriggerState(child->GetFixedString(ob::ShortString("id")));
        AddTrigger(std::make_shared<CTrigger>(*child, triggerState));
    }
}

void CTriggerManager::CheckAll()
{
    // Walks a copy, since checking a trigger may add or remove others and so change m_Triggers.
    // One added meanwhile waits for another check; one removed meanwhile is still held by the
    // copy, but its count of 0 makes the loop pass over it.
    const std::vector<std::shared_ptr<CTrigger>> walk(m_Triggers.begin(), m_Triggers.end());
    for (const std::shared_ptr<CTrigger>& trigger : walk)
        if (trigger->m_ManagerEntries > 0 && !trigger->IsComplete())
            trigger->CheckConditions();
}

void CTriggerManager::AddTrigger(std::shared_ptr<CTrigger> trigger)
{
    if (!trigger)
        return;
    // Must precede the move below, which leaves the pointer empty. The count is the number of list
    // entries: the same trigger added twice has 2.
    ++trigger->m_ManagerEntries;
    m_Triggers.push_back(std::move(trigger));
    m_Index.Clear();
}

void CTriggerManager::RemoveTrigger(const std::shared_ptr<CTrigger>& trigger)
{
    if (!trigger)
        return;
    // Takes out all entries of the trigger at once, so the count goes straight to 0 instead of
    // down by one. A walk that still holds the trigger sees the 0 and skips it.
    m_Triggers.remove(trigger);
    trigger->m_ManagerEntries = 0;
    m_Index.Clear();
}

std::shared_ptr<CTrigger> CTriggerManager::FindEventTrigger() const
{
    for (const std::shared_ptr<CTrigger>& trigger : m_Triggers)
        if (trigger->GetId() == "event_trigger")
            return trigger;
    return nullptr;
}

void CTriggerManager::Clear()
{
    // The list is emptied before any trigger is released: the local copy keeps them until the
    // function ends, so a destructor that calls back finds an empty list and a cleared index.
    // Zeroing the counts also stops a walk that is under way.
    std::list<std::shared_ptr<CTrigger>> triggers;
    triggers.swap(m_Triggers);
    m_Index.Clear();
    for (const std::shared_ptr<CTrigger>& trigger : triggers)
        trigger->m_ManagerEntries = 0;
    std::deque<std::function<void()>> deferred;
    // The swapped-out calls, and the quests they hold, are released at the end of the function
    // without being run.
    deferred.swap(m_Deferred);
}

// ---- giving events

void CTriggerManager::ToTriggers(const Event& event)
{
    // Built here and not on each list change, so loading many triggers in a row costs one build.
    if (!m_Index.IsBuilt())
    {
        for (const std::shared_ptr<CTrigger>& trigger : m_Triggers)
        {
            // The position numbers a trigger's conditions from 0 in the order ForEachConditionKey
            // gives them, and FeedAt uses it to reach the right ones. For a trigger with the keys
            // hog_search/a, use_goal/b and hog_search/a, the first key is recorded at positions 0
            // and 2, the second at 1. Both methods have to agree on that order.
            size_t position = 0;
            trigger->ForEachConditionKey([&](std::string_view type, std::string_view id)
                                         { m_Index.Add(type, id, trigger, position++); });
        }
        // Needed even when no key was added; otherwise an empty list would be walked again on the
        // next event.
        m_Index.MarkBuilt();
    }
    // Held for the walk: an action may add or remove triggers, or their owners drop them. Only the
    // triggers with a condition of the event's type and id can change, so only those are held.
    const CConditionIndex<CTrigger>::OwnersPtr walk = m_Index.Find(event.name, event.id);
    if (!walk)
        return;
    for (const CConditionIndex<CTrigger>::Entry& entry : *walk)
    {
        // Removed since the walk began. A trigger removed and added again has a count above 0 and
        // is still fed; a newly added one is not in the held entries and first hears the next
        // event.
        if (entry.owner->m_ManagerEntries == 0)
            continue;
        entry.owner->FeedAt(event.kind, entry.positions, event.name, event.id, event.number);
    }
}

void CTriggerManager::ToQuests(const Event& event)
{
    // Only the quests and lines holding a condition of the event's type and id, in the same order.
    Service<ITriggerQuestSink>()->ForEachQuestFor(
        event.name, event.id,
        [&event](ITriggerQuest& quest)
        {
            // The kind picks the quest's method. A String event has no number to pass on, so its
            // default of 0 goes unused.
            switch (event.kind)
            {
            case Kind::String:
                quest.OnEvent(event.name, event.id);
                break;
            case Kind::Amount:
                quest.OnEventAmount(event.name, event.id, event.number);
                break;
            case Kind::Value:
                quest.OnEventValue(event.name, event.id, event.number);
                break;
            }
        });
}

template <class MakeMessage> void CTriggerManager::FanOut(const Event& event, MakeMessage makeMessage)
{
    // The order is fixed: trigger actions have run before the quests see the event, and the
    // message is built after both. The event holds only views, so the texts behind name and id
    // must live until this returns.
    ToTriggers(event);
    ToQuests(event);
    Post(makeMessage);
}

void CTriggerManager::FeedStringEvent(std::string_view name, std::string_view id)
{
    // This and the two feeds below reach the triggers alone: no quest, no tutorial message, no
    // save.
    ToTriggers({Kind::String, name, id});
}

void CTriggerManager::FeedAmountEvent(std::string_view name, std::string_view id, int32_t amount)
{
    ToTriggers({Kind::Amount, name, id, amount});
}

void CTriggerManager::FeedValueEvent(std::string_view name, std::string_view id, int32_t value)
{
    ToTriggers({Kind::Value, name, id, value});
}

// Uses one way of saving, never both. With neither a save manager nor a game state it does
// nothing, so the feeders call it without a check of their own.
void CTriggerManager::Save()
{
    // The save manager stores the session's save id with the save; before it exists, the game
    // state's own gate.
    if (CServiceRegistry::Instance().IsInstalled<ISaveManager>())
        Service<ISaveManager>()->StoreSessionSaveId();
    else if (CGameState* state = CGameState::Get())
        state->SaveIfAllowed(false);
}

// ---- the feeders

void CTriggerManager::OnHogSearch(std::string_view placeId)
{
    FanOut({Kind::Amount, "hog_search", placeId, 1},
           [&] {
               return TriggerTutorialMessage{{"type", "hog_search"}, {"id", Text(placeId)}};
           });
}

void CTriggerManager::OnOpenCluster(std::string_view cluster)
{
    FanOut({Kind::String, "open_cluster", cluster},
           [&] {
               return TriggerTutorialMessage{{"type", "open_cluster"}, {"id", Text(cluster)}};
           });
}

void CTriggerManager::OnGetResource(std::string_view resource, int32_t amount)
{
    // Written out instead of using FanOut because the tutorial gets two messages, one with the
    // amount and one without. Triggers and quests hear a single event, so a gain of 50 is counted
    // once as 50.
    const Event event{Kind::Amount, "get_resource", resource, amount};
    ToTriggers(event);
    ToQuests(event);
    Post(
        [&]
        {
            return TriggerTutorialMessage{
                {"type", "get_resource"}, {"id", Text(resource)}, {"amount", std::to_string(amount)}};
        });
    Post([&] { return TriggerTutorialMessage{{"type", "get_resource"}, {"id", Text(resource)}}; });
}

void CTriggerManager::FeedGotArtifact(std::string_view artefact, int32_t amount)
{
    // "get_artifact" passes through triggers, quests and tutorial completely before
    // "spend_artifact" starts. The amount goes on as given, zero or negative included; only
    // GoalCheck tests it.
    for (const char* name : {"get_artifact", "spend_artifact"})
        FanOut({Kind::Amount, name, artefact, amount},
               [&]
               {
                   return TriggerTutorialMessage{
                       {"type", name}, {"id", Text(artefact)}, {"amount", std::to_string(amount)}};
               });
}

void CTriggerManager::OnGetArtifact(std::string_view artefact, int32_t amount)
{
    FeedGotArtifact(artefact, amount);
    GoalCheck(artefact, amount);
}

// Turns received artefacts into use_goal events for the map objects that require them, provided
// the artefact's collection is available.
void CTriggerManager::GoalCheck(std::string_view artefact, int32_t amount)
{
    if (amount <= 0)
        return;
    // Copies: the events below may change the map and the player's collections.
    const std::vector<TriggerArtefactRequirement> requirements =
        Service<ITriggerMapBuildings>()->GetArtefactRequirements();
    for (const TriggerArtefactRequirement& requirement : requirements)
        for (const std::string& needed : requirement.artefacts)
        {
            if (needed != artefact)
                continue;
            // Fetched anew for each match, because the OnUseGoal calls of an earlier match have
            // run listeners in between. Without a holder the whole check ends.
            const CFundsHolder* holder = CFundsHolder::Instance();
            if (holder == nullptr)
                return;
            const ob::ShortString name{std::string_view(needed)};
            const CArtefactCollections& collections = holder->GetCollections();
            const CArtefactsCollection* collection =
                CArtefactCollections::FindByArtefact(collections.GetRegular(), name);
            // Hint collections are searched only when no regular one has the artefact.
            if (collection == nullptr)
                collection = CArtefactCollections::FindByArtefact(collections.GetHints(), name);
            // Skips this match only; the other requirements are still examined.
            if (collection == nullptr || !collection->IsAvailable())
                continue;
            // One event for each unit, not one with the whole amount: 3 units needed by two
            // objects make 6 OnUseGoal calls, each of amount 1 and each ending in a save.
            for (int32_t unit = 0; unit < amount; ++unit)
                OnUseGoal(requirement.objectId, needed);
        }
}

void CTriggerManager::OnArtefactCollected(std::string_view artefact)
{
    // A collected member is used up by its assembly at once: no goal check.
    FeedGotArtifact(artefact, 1);
    CollectRefresh();
}

void CTriggerManager::CollectRefresh()
{
    const std::shared_ptr<ITriggerQuestSink> quests = Service<ITriggerQuestSink>();
    for (const std::shared_ptr<ITriggerQuest>& quest : quests->GetActiveQuests())
    {
        // The active list changed under the walk: the rest of this walk is stale.
        if (quests->IsActiveListChanged())
        {
            quests->SetActiveListChanged(false);
            // Leaves a pending promotion untouched as well; its flag stays set for a later call.
            return;
        }
        quest->RefreshCollectConditions();
    }
    if (quests->IsPromotionPending())
    {
        quests->PromoteWaitingQuests();
        quests->SetPromotionPending(false);
    }
}

void CTriggerManager::OnUseGoal(std::string_view objectId, std::string_view artefact)
{
    // Conditions can name the object with the artefact or the object alone, so each use is sent
    // under both ids. The joined text needs a local of its own because the events only view it.
    // Triggers hear both forms before the quests hear either.
    const std::string joined = Joined(objectId, artefact);
    ToTriggers({Kind::Amount, "use_goal", joined, 1});
    ToTriggers({Kind::Amount, "use_goal", objectId, 1});
    ToQuests({Kind::Amount, "use_goal", joined, 1});
    ToQuests({Kind::Amount, "use_goal", objectId, 1});
    Post(
        [&]
        {
            return TriggerTutorialMessage{
                {"type", "use_goal"}, {"id", Text(objectId)}, {"artefact", Text(artefact)}};
        });
    Save();
}

void CTriggerManager::OnPassBlocker(std::string_view blocker)
{
    FanOut({Kind::Amount, "pass_blocker", blocker, 1},
           [&] {
               return TriggerTutorialMessage{{"type", "pass_blocker"}, {"id", Text(blocker)}};
           });
}

void CTriggerManager::OnUpgradeHouse(std::string_view buildingType, int32_t level)
{
    // A Value event carries the level reached, not a step: an upgrade from 2 to 3 sends 3.
    FanOut({Kind::Value, "upgrade_house", buildingType, level},
           [&]
           {
               return TriggerTutorialMessage{{"type", "upgrade_house"},
                                             {"house_type", Text(buildingType)},
                                             {"lvl", std::to_string(level)}};
           });
    Save();
}

void CTriggerManager::OnUpgradeHouseNamed(std::string_view objectId, std::string_view buildingType,
                                          int32_t level)
{
    const std::string joined = Joined(objectId, buildingType);
    FanOut({Kind::Value, "upgrade_house", joined, level},
           [&]
           {
               return TriggerTutorialMessage{{"type", "upgrade_house"},
                                             {"id", Text(objectId)},
                                             {"house_type", Text(buildingType)},
                                             {"lvl", std::to_string(level)}};
           });
    // Sends the event again under the type alone, with a second tutorial message lacking the id.
    // It also saves, which is why there is no Save here.
    OnUpgradeHouse(buildingType, level);
}

void CTriggerManager::OnStartUpgradeHouse(std::string_view buildingType, int32_t level)
{
    FanOut({Kind::Value, "start_upgrade_house", buildingType, level},
           [&]
           {
               return TriggerTutorialMessage{{"type", "start_upgrade_house"},
                                             {"id", Text(buildingType)},
                                             {"value", std::to_string(level)}};
           });
    Save();
}

void CTriggerManager::OnUnlockHouse(std::string_view objectId, std::string_view enemy)
{
    // The joined string is a temporary, but it lives until the whole FanOut call has finished, so
    // the event's view of it holds throughout.
    FanOut({Kind::String, "unlock_house", Joined(objectId, enemy)},
           [&] {
               return TriggerTutorialMessage{
                   {"type", "unlock_house"}, {"id", Text(objectId)}, {"enemy", Text(enemy)}};
           });
    Save();
}

void CTriggerManager::OnBoostHouse(std::string_view buildingType, std::string_view objectId)
{
    const std::string joined = Joined(objectId, buildingType);
    // The exact house goes first, then its type. Unlike OnUseGoal, each id passes through triggers
    // and quests before the next one starts.
    for (std::string_view id : {std::string_view(joined), buildingType})
    {
        ToTriggers({Kind::String, "boost_house", id});
        ToQuests({Kind::String, "boost_house", id});
    }
    Post([&] { return TriggerTutorialMessage{{"type", "boost_house"}, {"house_type", Text(buildingType)}}; });
    Post(
        [&]
        {
            return TriggerTutorialMessage{
                {"type", "boost_house"}, {"house_type", Text(buildingType)}, {"id", Text(objectId)}};
        });
    Save();
}

void CTriggerManager::OnUseHint(std::string_view hint, bool upgraded)
{
    FanOut({Kind::Amount, "use_hint", hint, 1},
           [&] {
               return TriggerTutorialMessage{{"type", "use_hint"}, {"id", Text(hint)}};
           });
    if (!upgraded)
        return;
    // Sent on top of "use_hint", once with the hint's id and once with an empty id for conditions
    // that name no hint. The tutorial gets no message for these.
    for (std::string_view id : {hint, std::string_view()})
    {
        ToTriggers({Kind::Amount, "use_hint_upgr", id, 1});
        ToQuests({Kind::Amount, "use_hint_upgr", id, 1});
    }
}

void CTriggerManager::OnFriendHint()
{
    ToTriggers({Kind::Amount, "friend_hint", "", 1});
    ToQuests({Kind::Amount, "friend_hint", "", 1});
}

void CTriggerManager::OnStartHog(std::string_view placeId, int32_t searchMode)
{
    // Only the tutorial hears of a started search; triggers and quests are not told.
    Post(
        [&]
        {
            return TriggerTutorialMessage{
                {"type", "start_hog"}, {"id", Text(placeId)}, {"mode", std::to_string(searchMode)}};
        });
}

void CTriggerManager::OnZoomDoubleClick()
{
    // A trigger's zoom condition completes at once; a quest's counts each gesture.
    ToTriggers({Kind::String, "zoom_double_click", ""});
    ToQuests({Kind::Amount, "zoom_double_click", "", 1});
}

void CTriggerManager::OnZoomScroll()
{
    ToTriggers({Kind::String, "zoom_scroll", ""});
    ToQuests({Kind::Amount, "zoom_scroll", "", 1});
}

void CTriggerManager::OnEventRating(int32_t rating)
{
    // The rating becomes the id, so a condition has to match it exactly: a rating of 4 is sent as
    // "4" and does not serve a condition on "3".
    const std::string id = std::to_string(rating);
    FanOut({Kind::String, "event_rating", id},
           [&] {
               return TriggerTutorialMessage{{"type", "event_rating"}, {"id", id}};
           });
    Save();
}

void CTriggerManager::OnTutorialStepComplete(std::string_view step)
{
    FanOut({Kind::String, "tutorial_step_complete", step},
           [&] {
               return TriggerTutorialMessage{{"type", "tutorial_step_complete"}, {"id", Text(step)}};
           });
}

// ---- deferred calls

void CTriggerManager::QueueQuestCompleted(std::shared_ptr<ITriggerQuest> quest)
{
    QueueQuestEvent(std::move(quest), false);
}

void CTriggerManager::QueueQuestAvailable(std::shared_ptr<ITriggerQuest> quest)
{
    QueueQuestEvent(std::move(quest), true);
}

void CTriggerManager::QueueQuestEvent(std::shared_ptr<ITriggerQuest> quest, bool available)
{
    if (!quest)
        return;
    // The lambda shares ownership of the quest, which keeps it valid until the drain even if its
    // owner drops it. The id and line are read when the call runs, not when it is queued.
    Queue(
        [this, quest = std::move(quest), available]
        {
            const std::string id = quest->GetId();
            const char* name = available ? "quest_available" : "complete_quest";
            FanOut({Kind::String, name, id},
                   [&] {
                       return TriggerTutorialMessage{{"type", name}, {"id", id}};
                   });
            Service<ITriggerStatistics>()->SendQuestEvent(id, quest->GetLineId(), quest->IsQuestLine(),
                                                          available);
            // A quest confirmed or made available is progress of its own (and the first confirmed
            // one opens the save gate).
            Save();
        });
}

void CTriggerManager::Queue(std::function<void()> call)
{
    if (call)
        m_Deferred.push_back(std::move(call));
}

void CTriggerManager::RunDeferredCalls()
{
    while (!m_Deferred.empty())
    {
        // Taken out of the queue before it runs, as the call may queue more or clear the queue,
        // which would otherwise destroy it in mid-run. If A and B are queued and A queues C, one
        // drain runs A, B, C. A call that queues itself again each time would keep this loop from
        // ending.
        const std::function<void()> call = std::move(m_Deferred.front());
        m_Deferred.pop_front();
        call();
    }
}

} // namespace game
