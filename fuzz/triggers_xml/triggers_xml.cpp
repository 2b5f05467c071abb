// The trigger files read as the game reads them. First byte even: "properties/triggers.xml" into a
// fresh "triggers_state"; odd: "properties/quests/skip_costs.xml", then a condition of every type
// priced with it.
//
// Triggers: one per "trigger" child of the root; every condition bound to the state its trigger's
// state keeps under its id and type; the done counts are those of the complete states; a second read
// over the same states makes no new state and loads the same progress; feeding every condition its
// own event and checking them all keeps the counts true. Skip costs: no price is negative, a complete
// condition costs nothing, and one that can be skipped costs at least 1.

#include "Game/State/Classes/CTriggerState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/Conditions.h"
#include "Game/Triggers/SkipCosts.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

namespace
{

using Conditions = std::vector<std::unique_ptr<game::CCondition>>;

uint32_t Done(const Conditions& conditions)
{
    uint32_t done = 0;
    for (const auto& condition : conditions)
        done += condition->IsComplete() ? 1 : 0;
    return done;
}

void CheckCounts(const game::CTrigger& trigger)
{
    FUZZ_CHECK(trigger.GetUnlockDone() == Done(trigger.GetUnlockConditions()));
    FUZZ_CHECK(trigger.GetCompleteDone() == Done(trigger.GetCompleteConditions()));
}

size_t CountRootTriggers(const ob::core::CSettingsGroup& document)
{
    const ob::core::CSettingsGroup* root = document.FindGroup(ob::ShortString("triggers"));
    size_t count = 0;
    if (root != nullptr)
        for (const auto& child : root->GetChildren())
            count += child->GetName().View() == "trigger" ? 1 : 0;
    return count;
}

void Triggers(const ob::core::CSettingsGroup& document)
{
    game::CTriggerManager& manager = game::CTriggerManager::Instance();
    manager.Clear();
    game::CTriggersState states(nullptr, ob::ShortString("triggers_state"));
    manager.LoadTriggers(document, states);
    FUZZ_CHECK(manager.GetTriggers().size() == CountRootTriggers(document));

    size_t conditionStates = 0;
    for (const auto& trigger : states.m_Triggers)
        conditionStates += trigger->m_Conditions.Size();
    std::vector<bool> complete;
    for (const auto& trigger : manager.GetTriggers())
    {
        CheckCounts(*trigger);
        complete.push_back(trigger->IsComplete());
        for (const auto* list : {&trigger->GetUnlockConditions(), &trigger->GetCompleteConditions()})
            for (const auto& condition : *list)
            {
                const game::ConditionState* state = trigger->GetState().FindConditionState(
                    game::JoinIds(condition->GetId().View(), condition->GetType().View()));
                FUZZ_CHECK(state == condition->GetState());
            }
    }

    // The same document over the states it wrote: nothing new, the same progress.
    manager.Clear();
    manager.LoadTriggers(document, states);
    size_t again = 0;
    for (const auto& trigger : states.m_Triggers)
        again += trigger->m_Conditions.Size();
    FUZZ_CHECK(again == conditionStates);
    size_t index = 0;
    for (const auto& trigger : manager.GetTriggers())
        FUZZ_CHECK(trigger->IsComplete() == complete[index++]);

    for (const auto& trigger : manager.GetTriggers())
        for (const auto* list : {&trigger->GetUnlockConditions(), &trigger->GetCompleteConditions()})
            for (const auto& condition : *list)
            {
                const std::string type(condition->GetType().View());
                const std::string id(condition->GetId().View());
                manager.FeedStringEvent(type, id);
                manager.FeedAmountEvent(type, id, 1);
                manager.FeedValueEvent(type, id, condition->GetAmount());
            }
    manager.CheckAll();
    for (const auto& trigger : manager.GetTriggers())
        CheckCounts(*trigger);
    manager.Clear();
}

void SkipCosts(const ob::core::CSettingsGroup& document)
{
    game::CSkipCosts::Set(game::CSkipCosts::Read(document));
    std::vector<ob::ShortString> ids{ob::ShortString()};
    // A few ids are enough to reach every entry kind; all of a large file would take quadratic time.
    for (const game::SkipCostEntry& entry : game::CSkipCosts::Get().Entries())
        if (ids.size() < 32)
            ids.push_back(entry.id);
    for (const char* type : {"boost_house", "get_artifact", "get_resource", "event_hog", "hog_search",
                             "hog_level", "pass_blocker", "spend_artifact", "unlock_house", "upgrade_house",
                             "use_goal", "use_hint", "quest_available", "complete_quest", "upgrade_hint",
                             "use_hint_upgr", "zoom_double_click", "zoom_scroll", "open_cluster"})
        for (const ob::ShortString& id : ids)
        {
            auto element = ob::core::CSettingsGroup::MakeEmpty();
            element->AddAttribute(ob::ShortString("type"), type);
            element->AddAttribute(ob::ShortString("id"), id.View());
            element->AddAttribute(ob::ShortString("amount"), "1000000");
            game::CTriggerState owner(nullptr, ob::ShortString("owner"));
            auto condition = game::CreateCondition(owner, *element);
            const int32_t price = condition->GetSkipPrice();
            FUZZ_CHECK(price >= 0);
            if (condition->GetSkipPricePerUnit() > 0.0f && std::string_view(type) != "get_artifact" &&
                std::string_view(type) != "spend_artifact")
                FUZZ_CHECK(price >= 1);
            condition->Complete();
            FUZZ_CHECK(condition->GetSkipPrice() == 0);
        }
    game::CSkipCosts::Reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<char> text(data + 1, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    if (data[0] % 2 == 0)
    {
        // Conditions price themselves when built: an empty table keeps the file system out of it.
        game::CSkipCosts::Set(game::CSkipCosts());
        Triggers(*document);
        game::CSkipCosts::Reset();
    }
    else
        SkipCosts(*document);
    return 0;
}
