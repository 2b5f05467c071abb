// The quest files read as the game reads them. First byte even: "properties/quests/quests.xml" into
// a fresh "quests_state"; odd: "properties/quests/quest_givers.xml".
//
// Quests: one per "quest" and one line per "quest_line" child of the root of a distinct id (a second
// of an id is skipped), each list sorted by id;
// at most four plain quests active after the load's promotion, every active quest available and
// every waiting one unlocked and not enabled; a line's done children never pass its total and its
// pending children are its own. Feeding every condition its own event, promoting and starting keeps
// all of that true. Givers: each entry is filed under its own id, one per child at most.

#include "Game/Quests/CQuestManager.h"
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/QuestState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/SkipCosts.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

// The children of that name with distinct ids: a second of an id is skipped.
size_t CountRoot(const ob::core::CSettingsGroup& document, std::string_view name)
{
    const ob::core::CSettingsGroup* root = document.FindGroup(ob::ShortString("quests"));
    std::set<std::string> ids;
    if (root != nullptr)
        for (const auto& child : root->GetChildren())
            if (child->GetName().View() == name)
                ids.insert(std::string(child->GetFixedString(ob::ShortString("id")).View()));
    return ids.size();
}

void CheckLists(const game::CQuestManager& manager)
{
    const auto& quests = manager.GetQuests();
    FUZZ_CHECK(std::is_sorted(quests.begin(), quests.end(),
                              [](const auto& a, const auto& b)
                              { return std::strcmp(a->GetQuestId().c_str(), b->GetQuestId().c_str()) < 0; }));
    for (const auto& line : manager.GetQuestLines())
    {
        FUZZ_CHECK(line->GetChildrenDone() <= line->GetChildrenTotal());
        FUZZ_CHECK(static_cast<size_t>(line->GetChildrenTotal()) == line->GetChildren().size());
        for (const game::CQuest* pending : line->GetPendingChildren())
            FUZZ_CHECK(std::any_of(line->GetChildren().begin(), line->GetChildren().end(),
                                   [&](const auto& child) { return child.get() == pending; }));
    }
    for (const auto& waiting : manager.GetWaitingQuests())
        FUZZ_CHECK(waiting->IsUnlocked());
}

size_t CountPlainActive(const game::CQuestManager& manager)
{
    return static_cast<size_t>(std::count_if(manager.GetActiveQuests().begin(),
                                             manager.GetActiveQuests().end(),
                                             [](const auto& quest) { return !quest->IsQuestLine(); }));
}

void Feed(const game::CQuest& quest)
{
    game::CTriggerManager& triggers = game::CTriggerManager::Instance();
    for (const auto* list : {&quest.GetUnlockConditions(), &quest.game::CQuest::GetCompleteConditions()})
        for (const auto& condition : *list)
        {
            const std::string type(condition->GetType().View());
            const std::string id(condition->GetId().View());
            triggers.FeedStringEvent(type, id);
            game::CQuestManager::Instance().OnEvent(type, id, 1);
        }
}

void Quests(const ob::core::CSettingsGroup& document)
{
    game::CQuestManager& manager = game::CQuestManager::Instance();
    manager.Clear();
    game::CQuestsListState states(nullptr, ob::ShortString("quests_state"));
    manager.LoadQuests(document, states);
    FUZZ_CHECK(manager.GetQuests().size() == CountRoot(document, "quest"));
    FUZZ_CHECK(manager.GetQuestLines().size() == CountRoot(document, "quest_line"));
    CheckLists(manager);
    FUZZ_CHECK(CountPlainActive(manager) <= 4 || manager.GetWaitingQuests().empty());
    for (const auto& waiting : manager.GetWaitingQuests())
        FUZZ_CHECK(!waiting->IsAvailable());

    // Copies: events change the lists.
    const auto quests = manager.GetQuests();
    const auto lines = manager.GetQuestLines();
    for (const auto& quest : quests)
        Feed(*quest);
    for (const auto& line : lines)
    {
        Feed(*line);
        for (const auto& child : line->GetChildren())
            Feed(*child);
    }
    manager.PromoteWaitingQuests();
    manager.Start();
    CheckLists(manager);
    (void)manager.GetCurrentStoryQuestId();
    (void)manager.GetEarnedHearts();
    for (const auto& quest : quests)
        for (const game::BalanceModeRule& rule : quest->GetBalanceModeRules())
        {
            FUZZ_CHECK(rule.m_ConditionNumber >= -1);
            FUZZ_CHECK(!rule.m_HogId.Empty());
            manager.CountBalanceModeRound(rule.m_HogId);
            (void)manager.CollectBalanceModeLoot(rule.m_HogId);
        }
    game::CTriggerManager::Instance().RunDeferredCalls();
    manager.Clear();
    game::CTriggerManager::Instance().Clear();
}

void Givers(const ob::core::CSettingsGroup& document)
{
    const game::QuestGiverTable table = game::CQuest::ReadQuestGivers(document);
    for (const auto& [id, giver] : table)
        FUZZ_CHECK(id == giver.id);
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
        // Empty tables keep the file system out: conditions price themselves, quests look up givers.
        game::CSkipCosts::Set(game::CSkipCosts());
        game::CQuest::SetQuestGivers({{ob::ShortString("giver"), {ob::ShortString("giver"), u"Giver"}}});
        Quests(*document);
        game::CQuest::SetQuestGivers({});
        game::CSkipCosts::Reset();
    }
    else
        Givers(*document);
    return 0;
}
