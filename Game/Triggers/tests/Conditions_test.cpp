#include "TriggerFixture.h"

#include "Game/State/Classes/CTriggerState.h"

#include "os/text.h"

#include <climits>
#include <typeinfo>

namespace triggers_test
{
namespace
{

using game::CCondition;

struct SignalCount
{
    int changed = 0;
    int completed = 0;
};

// The handlers keep a reference to count, so it must live for as long as the condition can signal.
// Signals sent before this call are not counted.
SignalCount& Watch(CCondition& condition, SignalCount& count)
{
    condition.changed.Connect([&count](const CCondition*) { ++count.changed; });
    condition.completed.Connect([&count](const CCondition*) { ++count.completed; });
    return count;
}

class ConditionsTest : public TriggersTest
{
};

TEST_F(ConditionsTest, ProgressMovesAndSignalsAsTheTableSays)
{
    enum Op
    {
        kAdd,
        kSet,
        kComplete,
        kSpent,
    };
    struct Case
    {
        const char* name;
        int start;
        Op op;
        int arg;
        int val;
        // The trailing underscore is needed: compl is a reserved word in C++, the alternative
        // spelling of the ~ operator.
        bool compl_;
        int changed;
        int completed;
    };
    // Adding 4 to 3 gives 7, which is cut to the amount 5; changed fires once for the progress and
    // once more for the completion. SetProgress and Complete skip the first of these, so they fire
    // it once. Zero and negative steps leave both the value and the signals alone.
    const Case kCases[] = {
        {"add past the amount: added, then completed", 3, kAdd, 4, 5, true, 2, 1},
        {"add below the amount", 1, kAdd, 2, 3, false, 1, 0},
        {"add zero", 3, kAdd, 0, 3, false, 0, 0},
        {"add negative", 3, kAdd, -1, 3, false, 0, 0},
        {"set below the amount is silent", 0, kSet, 2, 2, false, 0, 0},
        {"set past the amount completes at the amount", 0, kSet, 9, 5, true, 1, 1},
        {"complete", 1, kComplete, 0, 5, true, 1, 1},
        {"spent artefacts add as progress", 0, kSpent, 5, 5, true, 2, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        game::CTriggerState owner(nullptr, ob::ShortString("owner"));
        // This type is served by the plain CCondition, so the table shows the base rules without
        // an override in the way.
        auto condition =
            game::CreateCondition(owner, *Element(R"(<c type="open_cluster" id="01" amount="5"/>)"));
        // The start value goes straight into the state and before Watch, so it neither completes
        // the condition nor adds to the counts.
        condition->GetState()->m_Val.Set(c.start);
        SignalCount count;
        Watch(*condition, count);
        switch (c.op)
        {
        case kAdd:
            condition->AddProgress(c.arg);
            break;
        case kSet:
            condition->SetProgress(c.arg);
            break;
        case kComplete:
            condition->Complete();
            break;
        case kSpent:
            condition->AddSpentArtefacts(c.arg);
            break;
        }
        EXPECT_EQ(condition->GetProgress(), c.val);
        EXPECT_EQ(condition->IsComplete(), c.compl_);
        EXPECT_EQ(count.changed, c.changed);
        EXPECT_EQ(count.completed, c.completed);
    }
}

TEST_F(ConditionsTest, ACompleteConditionTakesNoMoreProgressAndCompletesOnce)
{
    auto condition = Condition(R"(<c type="get_resource" id="wood" amount="2"/>)");
    SignalCount count;
    Watch(*condition, count);
    // Reaches the amount of 2 at once, which gives two changed signals and one completed. The four
    // calls after it must add nothing to either count.
    condition->AddProgress(2);
    condition->AddProgress(3);
    condition->SetProgress(7);
    condition->Complete();
    condition->AddSpentArtefacts(1);
    EXPECT_EQ(condition->GetProgress(), 2);
    EXPECT_EQ(count.completed, 1);
    EXPECT_EQ(count.changed, 2);
}

TEST_F(ConditionsTest, AttributesAndTypesBuildTheNamedClassWithItsJoinedId)
{
    struct Case
    {
        const char* xml;
        // A reference is fine here, since type_info objects live until the program ends and cannot
        // be copied.
        const std::type_info& type;
        const char* id;
        int amount;
        bool inventory;
        bool collect;
    };
    // A missing amount is 1 but an empty one is 0. Flags are on only for the exact text "true", so
    // "True" and "yes" are off. A get_artifact condition is an inventory one unless told
    // otherwise, while spend_artifact and use_goal ignore the attribute. Types with a second key
    // join it to the id, as "well" and "bucket" give "wellbucket"; the level is not part of it.
    const Case kCases[] = {
        {R"(<c type="get_resource" id="wood"/>)", typeid(game::CGetResourceCondition), "wood", 1, false,
         false},
        {R"(<c type="get_resource" id="wood" amount="" inv="true" collect="true"/>)",
         typeid(game::CGetResourceCondition), "wood", 0, true, true},
        {R"(<c type="get_resource" id="wood" inv="True" collect="yes"/>)",
         typeid(game::CGetResourceCondition), "wood", 1, false, false},
        {R"(<c type="get_artifact" id="hammer" amount="3"/>)", typeid(game::CGetArtifactCondition), "hammer",
         3, true, false},
        {R"(<c type="get_artifact" id="hammer" inv="false"/>)", typeid(game::CGetArtifactCondition), "hammer",
         1, false, false},
        {R"(<c type="spend_artifact" id="hammer" inv="true"/>)", typeid(game::CSpendArtifactCondition),
         "hammer", 1, false, false},
        {R"(<c type="use_goal" id="well" artefact="bucket" inv="false"/>)", typeid(game::CUseGoalCondition),
         "wellbucket", 1, true, false},
        {R"(<c type="boost_house" id="h1" house_type="mill"/>)", typeid(game::CBoostHouseCondition), "h1mill",
         1, false, false},
        {R"(<c type="unlock_house" id="h1" enemy="troll"/>)", typeid(game::CUnlockHouseCondition), "h1troll",
         1, false, false},
        {R"(<c type="upgrade_house" id="" house_type="mill" lvl="2"/>)", typeid(game::CUpgradeHouseCondition),
         "mill", 1, false, false},
        {R"(<c type="hog_level" id="hog1" lvl="2"/>)", typeid(game::CHogLevelCondition), "hog1", 1, false,
         false},
        {R"(<c type="zoom_scroll" id=""/>)", typeid(game::CZoomScrollCondition), "", 1, false, false},
        {R"(<c type="complete_quest" id="q1"/>)", typeid(game::CQuestCompleteCondition), "q1", 1, false,
         false},
        {R"(<c type="open_cluster" id="02"/>)", typeid(game::CCondition), "02", 1, false, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.xml);
        auto condition = Condition(c.xml);
        // Through a reference to a polymorphic class, typeid names the class of the object itself
        // and not CCondition.
        const CCondition& built = *condition;
        EXPECT_EQ(typeid(built), c.type);
        EXPECT_EQ(condition->GetId().View(), c.id);
        EXPECT_EQ(condition->GetAmount(), c.amount);
        EXPECT_EQ(condition->IsInventory(), c.inventory);
        EXPECT_EQ(condition->IsCollect(), c.collect);
    }
}

TEST_F(ConditionsTest, AMalformedAmountOrLevelIsLoggedAndReadsAsAbsent)
{
    // The number is not read up to the bad character: "5x" gives the default 1 and not 5.
    auto amount = Condition(R"(<c type="get_resource" id="wood" amount="5x"/>)");
    EXPECT_EQ(amount->GetAmount(), 1);
    EXPECT_EQ(m_Log.Count("condition 'wood' of type 'get_resource': 'amount' is not a whole number: '5x'"),
              1u);

    // Without a level, no value event matches.
    for (const char* xml :
         {R"(<c type="upgrade_house" id="h" house_type="mill" lvl="three"/>)",
          R"(<c type="upgrade_house" id="h" house_type="mill"/>)", R"(<c type="hog_level" id="hog1"/>)"})
    {
        SCOPED_TRACE(xml);
        auto condition = Condition(xml);
        // Includes 0 and INT_MAX, so that a missing level which quietly became the lowest or the
        // highest number would be noticed.
        for (int v : {0, 1, 3, INT_MAX})
            condition->SetProgress(v);
        EXPECT_EQ(condition->GetProgress(), 0);
    }
    EXPECT_EQ(m_Log.Count("'lvl' is not a whole number: 'three'"), 1u);
}

TEST_F(ConditionsTest, LevelConditionsCountOnlyTheValuesTheirLevelAccepts)
{
    // For this type the argument of SetProgress is a level, not a count. Of 2, 4 and 3 only the
    // exact match 3 counts, and it adds one step. The amount of 2 keeps the condition open, so
    // that single step stays visible.
    auto upgrade = Condition(R"(<c type="upgrade_house" id="" house_type="mill" lvl="3" amount="2"/>)");
    for (int level : {2, 4, 3})
        upgrade->SetProgress(level);
    EXPECT_EQ(upgrade->GetProgress(), 1);

    // Here the level is a minimum: 1 is too low, while 5 passes for a wanted 2 and again adds just
    // one.
    auto hog = Condition(R"(<c type="hog_level" id="hog1" lvl="2" amount="2"/>)");
    hog->SetProgress(1);
    EXPECT_EQ(hog->GetProgress(), 0);
    hog->SetProgress(5);
    EXPECT_EQ(hog->GetProgress(), 1);
}

TEST_F(ConditionsTest, SpendArtifactCountsOnlyHandedOverArtefacts)
{
    auto condition = Condition(R"(<c type="spend_artifact" id="idol" amount="5"/>)");
    // Ordinary progress is ignored by this type; only AddSpentArtefacts moves it.
    condition->AddProgress(4);
    EXPECT_EQ(condition->GetProgress(), 0);
    EXPECT_TRUE(condition->MatchesArtefact(ob::ShortString("idol")));
    EXPECT_FALSE(condition->MatchesArtefact(ob::ShortString("saw")));
    condition->AddSpentArtefacts(3);
    EXPECT_EQ(condition->GetProgress(), 3);
    condition->AddSpentArtefacts(2);
    EXPECT_TRUE(condition->IsComplete());
    // The id still fits, but a complete condition no longer matches, so further artefacts are not
    // claimed for it.
    EXPECT_FALSE(condition->MatchesArtefact(ob::ShortString("idol")));
}

TEST_F(ConditionsTest, ResourceConditionsReopenOrCloseAgainstTheAmountAtLoad)
{
    struct Case
    {
        int savedVal;
        bool savedCompl;
        int amount;
        int val;
        bool compl_;
    };
    // A saved 15 of 10 is cut to 10 and completed. A saved 5 marked complete is opened again when
    // the amount is now 10, with its progress kept. A saved 10 of 10 that was not marked gets
    // completed.
    const Case kCases[] = {{15, false, 10, 10, true}, {5, true, 10, 5, false}, {10, false, 10, 10, true}};
    for (const Case& c : kCases)
    {
        game::CTriggerState owner(nullptr, ob::ShortString("owner"));
        // The key is the id followed by the type without a separator. The record must exist before
        // the condition is created, since the saved values are checked against the amount at that
        // point.
        game::ConditionState& saved = owner.AddConditionState(ob::ShortString("woodget_resource"));
        saved.m_Val.Set(c.savedVal);
        saved.m_Compl.Set(c.savedCompl);
        auto condition =
            game::CreateCondition(owner, *Element(R"(<c type="get_resource" id="wood" amount=")" +
                                                  std::to_string(c.amount) + R"("/>)"));
        // The condition works on the saved record itself and not on a copy, so the corrected
        // values can be read back through saved.
        EXPECT_EQ(condition->GetState(), &saved);
        EXPECT_FALSE(condition->IsStateNew());
        EXPECT_EQ(saved.m_Val.Get(), c.val);
        EXPECT_EQ(saved.m_Compl.Get(), c.compl_);
    }
}

TEST_F(ConditionsTest, ConditionsOfOneOwnerWithTheSameIdAndTypeShareOneState)
{
    auto first = Condition(R"(<c type="get_resource" id="wood" amount="5"/>)");
    // The amount is not part of the key, so 5 and 7 meet in one record; another type with the same
    // id gets its own.
    auto second = Condition(R"(<c type="get_resource" id="wood" amount="7"/>)");
    auto other = Condition(R"(<c type="get_artifact" id="wood"/>)");
    EXPECT_EQ(first->GetState(), second->GetState());
    EXPECT_NE(first->GetState(), other->GetState());
    EXPECT_TRUE(first->IsStateNew());
    // Only the condition that caused the record to be made sees it as new.
    EXPECT_FALSE(second->IsStateNew());
    ASSERT_EQ(m_Owner.m_Conditions.Size(), 2u);
    EXPECT_EQ(m_Owner.FindConditionState(ob::ShortString("woodget_resource")), first->GetState());
}

TEST_F(ConditionsTest, SkipPricesFollowTheTable)
{
    // Set before any condition of this test is built, because the table is otherwise read from the
    // file at that moment.
    SetSkipCosts(R"(<skip_costs><group>
        <skip type="open_cluster" price="2.5" discount="20"/>
        <skip type="use_hint" price="0.5"/>
        <skip type="zoom_scroll" price="3" discount="100"/>
        <skip type="hog_search" price=""/>
        <skip type="event_hog" price="nan"/>
        <skip type="use_hint_upgr" price="1e30"/>
        <skip type="get_resource" price="1"/>
        <skip type="get_resource" price="9"/>
        <skip id="gold" price="4" discount="50"/>
        </group></skip_costs>)");
    struct Case
    {
        const char* xml;
        int progress;
        int price;
    };
    // With 4 of 10 done, 6 units at 2.5 make 15, and 20 percent off leaves 12. A result of 0.5, or
    // of 0 after a full discount, still costs 1. An empty, unreadable or missing price gives 0,
    // and a huge one stops at INT_MAX. For wood the first of the two type entries counts, so 3
    // units cost 3. Gold has an entry by id, which goes before the type: 2 units at 4, half off,
    // make 4. A complete condition costs nothing.
    const Case kCases[] = {
        {R"(<c type="open_cluster" id="01" amount="10"/>)", 4, 12},
        {R"(<c type="use_hint" id="h" amount="1"/>)", 0, 1},
        {R"(<c type="zoom_scroll" id="" amount="40"/>)", 0, 1},
        {R"(<c type="hog_search" id="hog1" amount="3"/>)", 0, 0},
        {R"(<c type="event_hog" id="e" amount="3"/>)", 0, 0},
        {R"(<c type="use_hint_upgr" id="" amount="3"/>)", 0, INT_MAX},
        {R"(<c type="pass_blocker" id="b" amount="3"/>)", 0, 0},
        {R"(<c type="get_resource" id="wood" amount="3"/>)", 0, 3},
        {R"(<c type="get_resource" id="gold" amount="3"/>)", 1, 4},
        {R"(<c type="open_cluster" id="01" amount="10"/>)", 10, 0},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.xml);
        game::CTriggerState owner(nullptr, ob::ShortString("owner"));
        auto condition = game::CreateCondition(owner, *Element(c.xml));
        condition->SetProgress(c.progress);
        EXPECT_EQ(condition->GetSkipPrice(), c.price);
    }
    // The text "nan" is refused as a price although float parsers commonly accept it, so it cannot
    // spread through the sum.
    EXPECT_EQ(m_Log.Count("'price' of a \"skip\" entry is not a number: 'nan'"), 1u);
}

TEST_F(ConditionsTest, WhileATutorialStepRunsOnlyArtefactPricesRemain)
{
    SetSkipCosts(
        R"(<skip_costs><skip type="get_resource" price="2"/><skip type="get_artifact" price="9"/></skip_costs>)");
    // The player holds one hammer, yet the price below is for all 3: holdings count only after
    // RefreshFromInventory, which this test does not call.
    Holder(R"(<Artefact type="hammer" value="1"/>)");
    auto resource = Condition(R"(<c type="get_resource" id="wood" amount="3"/>)");
    auto artefact = Condition(R"(<c type="get_artifact" id="hammer" amount="3"/>)");
    auto unknown = Condition(R"(<c type="get_artifact" id="nothing" amount="3"/>)");
    EXPECT_EQ(resource->GetSkipPrice(), 6);
    // The artefact's own price (2 per unit), not the table's.
    EXPECT_EQ(artefact->GetSkipPrice(), 6);
    // An artefact the holder does not know costs 0; the table's 9 is not used in its place.
    EXPECT_EQ(unknown->GetSkipPrice(), 0);

    // The same conditions are asked again, so the step is looked at for each price and not once
    // when the condition is built.
    m_Sinks.tutorial->active = true;
    EXPECT_EQ(resource->GetSkipPrice(), 0);
    EXPECT_EQ(artefact->GetSkipPrice(), 6);
    artefact->SetProgress(3);
    EXPECT_EQ(artefact->GetSkipPrice(), 0);
}

TEST_F(ConditionsTest, InventoryConditionsMirrorThePlayersCounts)
{
    Holder(R"(<Resource type="wood" value="30"/><Artefact type="hammer" value="2"/>)");
    struct Case
    {
        const char* xml;
        int val;
        bool compl_;
    };
    // The count is cut to the amount: 30 wood fill 20 of 20, but 30 of 50. Things the player does
    // not have count as 0. A use_goal condition counts its artefact and not the joined id. The
    // resource rows have no inv attribute and are still refreshed, so the method itself does not
    // depend on that flag.
    const Case kCases[] = {
        {R"(<c type="get_resource" id="wood" amount="50"/>)", 30, false},
        {R"(<c type="get_resource" id="wood" amount="20"/>)", 20, true},
        {R"(<c type="get_resource" id="gold" amount="5"/>)", 0, false},
        {R"(<c type="get_artifact" id="hammer" amount="5"/>)", 2, false},
        {R"(<c type="get_artifact" id="hammer" amount="2"/>)", 2, true},
        {R"(<c type="get_artifact" id="unknown" amount="2"/>)", 0, false},
        {R"(<c type="use_goal" id="well" artefact="hammer" amount="1"/>)", 1, true},
        {R"(<c type="use_goal" id="well" artefact="saw" amount="4"/>)", 0, false},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.xml);
        game::CTriggerState owner(nullptr, ob::ShortString("owner"));
        auto condition = game::CreateCondition(owner, *Element(c.xml));
        condition->RefreshFromInventory();
        EXPECT_EQ(condition->GetProgress(), c.val);
        EXPECT_EQ(condition->IsComplete(), c.compl_);
    }
    auto goal = Condition(R"(<c type="use_goal" id="well" artefact="hammer"/>)");
    ASSERT_NE(goal->GetArtefact(), nullptr);
    EXPECT_EQ(goal->GetArtefact()->GetName().View(), "hammer");
}

TEST_F(ConditionsTest, UpgradeHouseCollectCountsTheHousesThatReachedTheLevel)
{
    auto& map = *m_Sinks.map;
    // The last two values are the level and the upgrade state, where 0 means that no upgrade is
    // running. A house still upgrading does not count at the wanted level itself, only above it:
    // mill_2 is out and mill_3 is in.
    map.houses = {
        {"mill_1", "mill", true, 2, 0},  // reached
        {"mill_2", "mill", true, 2, 2},  // still upgrading to 2
        {"mill_3", "mill", true, 3, 2},  // above while upgrading
        {"mill_4", "mill", false, 5, 0}, // cluster closed
        {"bakery", "bakery", true, 5, 0},
    };
    // Goal houses are matched by type as well, so "tower" counts as a mill while "tower2" does
    // not, despite its level.
    map.goalHouses = {{"tower", "mill", true, 2, 0}, {"tower2", "tower", true, 9, 0}};

    auto condition =
        Condition(R"(<c type="upgrade_house" id="" house_type="mill" lvl="2" amount="5" collect="true"/>)");
    SignalCount count;
    Watch(*condition, count);
    condition->CheckNow();
    EXPECT_EQ(condition->GetProgress(), 3); // mill_1, mill_3 and the goal house of type "mill"
    // CheckNow sets the number found, and a value below the amount is set silently.
    EXPECT_EQ(count.changed, 0);

    map.houses[1].state = 0;
    condition->CheckNow();
    EXPECT_EQ(condition->GetProgress(), 4);
    // With mill_4 reachable the count is 5, equal to the amount, so this check completes the
    // condition and sends the first signals.
    map.houses[3].clusterOpen = true;
    condition->CheckNow();
    EXPECT_TRUE(condition->IsComplete());
    EXPECT_EQ(condition->GetProgress(), 5);
    EXPECT_EQ(count.changed, 1);
    EXPECT_EQ(count.completed, 1);

    auto named =
        Condition(R"(<c type="upgrade_house" id="mill_1" house_type="mill" lvl="2" collect="true"/>)");
    named->CheckNow();
    EXPECT_TRUE(named->IsComplete());
    // The bakery is at level 5 and in an open cluster, yet without collect="true" existing houses
    // are not looked at.
    auto notCollect = Condition(R"(<c type="upgrade_house" id="" house_type="bakery" lvl="2"/>)");
    notCollect->CheckNow();
    EXPECT_EQ(notCollect->GetProgress(), 0);
}

TEST_F(ConditionsTest, CheckNowSeesPassedBlockersAndQuests)
{
    m_Sinks.map->unblocked = {"gate"};
    auto passed = Condition(R"(<c type="pass_blocker" id="gate"/>)");
    auto closed = Condition(R"(<c type="pass_blocker" id="wall"/>)");
    passed->CheckNow();
    closed->CheckNow();
    EXPECT_TRUE(passed->IsComplete());
    EXPECT_FALSE(closed->IsComplete());

    auto quest = m_Sinks.quests->AddQuest("q1");
    auto available = Condition(R"(<c type="quest_available" id="q1"/>)");
    auto complete = Condition(R"(<c type="complete_quest" id="q1"/>)");
    auto missing = Condition(R"(<c type="complete_quest" id="q9"/>)");
    available->CheckNow();
    complete->CheckNow();
    EXPECT_FALSE(available->IsComplete());
    quest->available = true;
    available->CheckNow();
    complete->CheckNow();
    // A quest that cannot be found leaves the condition open and is no error.
    missing->CheckNow();
    EXPECT_TRUE(available->IsComplete());
    EXPECT_FALSE(complete->IsComplete());
    quest->complete = true;
    complete->CheckNow();
    EXPECT_TRUE(complete->IsComplete());
    EXPECT_FALSE(missing->IsComplete());
}

TEST_F(ConditionsTest, ADescriptionUsedAsAFormatTakesOnlyItsOneArgument)
{
    struct Case
    {
        const char* xml;
        const char* description;
    };
    // The first %s takes the sub-description and the other format marks are dropped, so none of
    // them reads an argument that was never passed. Without a sub-description the text is not
    // treated as a format and stays as written. An empty description stays empty even when there
    // is a sub-description.
    const Case kCases[] = {
        {R"(<c type="get_resource" id="wood" descr="Collect %s%n%s%d!" subdescr="wood"/>)", "Collect wood!"},
        {R"(<c type="get_resource" id="wood" descr="Raw %s %n"/>)", "Raw %s %n"},
        {R"(<c type="get_resource" id="wood" descr="" subdescr="x"/>)", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(os::Utf16ToUtf8(Condition(c.xml)->GetDescription()), c.description);
    }
}

} // namespace
} // namespace triggers_test
