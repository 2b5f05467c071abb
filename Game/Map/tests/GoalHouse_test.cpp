// Goal houses: an upgrade paid, built, waiting for the tap that confirms it and its transition; the
// tutorial's confirmation at once; the minigame completing at its "complete_level"; the boost cost;
// the state objects of levels 1 to 7 only; an occupier in front of the upgrade window.

#include "Game/Map/CGoalHouse.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/tests/MapKindsFixture.h"

#include "Game/State/Classes/CMapState.h"
#include "qe/scripts/Blocks.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Drives one goal house, "goal_a", through its upgrades. SetUp only describes the scene and the
// configuration; a test then writes the saved state it wants, calls BuildMap and works the house
// with taps, window results and elapsed time. An upgrade passes from kUpdate to a pending
// confirmation and, after a tap, to kIdle, and the checks follow the state, the visible parts and
// the events fed on the way. The value here equals the "build_time" of the configured levels, so
// tests can stop exactly at its end or one millisecond past it.
constexpr int64_t kBuildMs = 60000;

class GoalHouses : public MapKindsTest
{
protected:
    // The map is not built here, so that each test can still change the saved state the house
    // starts from.
    void SetUp() override
    {
        MapKindsTest::SetUp();
        MapObject goal = MapBuilding("goal_a", "GoalHouse", 100, 100, {true, true, false, true});
        for (const char* clip : {"goal_a_start", "goal_a_loop", "goal_a_end"})
            goal.Child(HiddenClip(clip));
        // Makes parts such as "update_01" and clips such as "update_tr_01". Level 8 gets them too,
        // so a hidden "idle_08" shows that the house leaves it alone, not that the part is absent.
        for (int level = 1; level <= 8; ++level)
            for (const char* state : {"update", "idle"})
            {
                const std::string digit = "_0" + std::to_string(level);
                goal.Child(HiddenPart(state + digit));
                goal.Child(HiddenClip(std::string(state) + "_tr" + digit));
            }
        // The "2x" is deliberately not a clean number: the minigame test expects it to count as
        // level 2.
        MapScene()
            .Add(goal)
            .Add(MapObject::Group("troll", "Occupier").Flags(qe::kFlagHidden))
            .Block({"goal_block", "building", {{"id", "goal_a"}, {"complete_level", "2x"}}});
        // The eight levels are alike: 60000 ms to build, a full boost cost of 10 and a price of 5
        // wood.
        std::string levels;
        for (int level = 1; level <= 8; ++level)
            levels += "<Level id=\"" + std::to_string(level) +
                      R"(" build_time="60000" boost_cost="10"><Requirements><Resource type="wood" value="5"/>
                      </Requirements></Level>)";
        // "goal_a" uses "list_a", so it can offer "ruby" and "hammer". "ruby" stands in both
        // lists, "hammer" in this one alone.
        Config(R"(<Map><S><Buildings><GoalHouse id="goal_a"/></Buildings></S></Map>
            <StoreArtefacts><ArtefactsList id="list_a"><A id="ruby"/><A id="hammer"/></ArtefactsList>
              <ArtefactsList id="list_b"><A id="ruby"/></ArtefactsList></StoreArtefacts>
            <GoalHouses><GoalHouse id="goal_a" name_id="20" artefacts_list="list_a">)" +
               levels + R"(</GoalHouse></GoalHouses>
            <Occupiers><Occupier id="troll" name="Troll"/></Occupiers>)");
        State().m_Enabled.Set(true);
    }
    game::CGoalHouseState& State() { return m_State.GetGoalHouseState(ob::ShortString("goal_a")); }
    // Looks the house up on each call, so that a test which builds the map again gets the current
    // object. The building must exist, as the result is dereferenced.
    game::CGoalHouse& Goal()
    {
        auto* goal = dynamic_cast<game::CGoalHouse*>(Find("goal_a"));
        EXPECT_NE(goal, nullptr);
        return *goal;
    }
    void Tap() { Goal().OnClick({0, 0}); }
    // An upgrade to the level under way, started `ago` ms before now.
    void Upgrading(int level, int64_t ago)
    {
        State().m_Level.Set(level);
        State().m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kUpdate));
        State().m_Active.Set(true);
        // Cleared so that the house has to find out from the start time that the upgrade is over,
        // even when `ago` is longer than the build.
        State().m_ConfirmUpgrade.Set(false);
        State().m_StartProgress.Set(Now() - ago);
    }
    // Counts the recorded calls that begin with "ScrollTo"; rfind with position 0 matches at the
    // start of the string only.
    size_t Scrolls() const
    {
        return static_cast<size_t>(
            std::count_if(m_World.m_Screen->m_Calls.begin(), m_World.m_Screen->m_Calls.end(),
                          [](const std::string& c) { return c.rfind("ScrollTo", 0) == 0; }));
    }
};

// Follows the whole path from level 0 to 1: payment, building, the pending confirmation, the tap
// and the transition clip, with the completion event last.
TEST_F(GoalHouses, AFinishedUpgradeWaitsForTheTapThenPlaysItsTransition)
{
    Own("wood", 12);
    BuildMap();
    Frame();
    game::CGoalHouse& goal = Goal();
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kEnabled);
    Tap();
    // Result 1 accepts the upgrade. The level's 5 wood are taken from 12, and the level rises at
    // once, while building is still going on.
    ASSERT_TRUE(m_World.m_Screen->CloseWindow("upgrade_goal_house", 1));
    EXPECT_EQ(Owned("wood"), 7);
    EXPECT_EQ(goal.GetLevel(), 1);
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kUpdate);
    EXPECT_TRUE(Fed("start_upgrade_house goal_a 1"));
    EXPECT_EQ(m_World.m_SaveManager->m_Stores, 1);
    EXPECT_TRUE(Shown(goal.GetProgressBar()));

    // The end is strict: at exactly 60000 ms the house is still building, and one more millisecond
    // makes the confirmation pending.
    After(kBuildMs);
    EXPECT_FALSE(goal.IsConfirmPending());
    // Taken as a baseline because earlier steps may have scrolled too.
    const size_t scrolls = Scrolls();
    After(1);
    EXPECT_TRUE(goal.IsConfirmPending());
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kUpdate);
    EXPECT_FALSE(Shown(goal.GetProgressBar()));
    EXPECT_TRUE(Shown("goal_a", "goal_a_start")) << "the attention clips play";
    EXPECT_GT(Scrolls(), scrolls);
    After(1000);
    EXPECT_TRUE(goal.IsConfirmPending()) << "no tap, no completion";

    Tap();
    EXPECT_FALSE(goal.IsConfirmPending());
    // The state changes at the tap, but the picture lags behind: until the transition clip ends,
    // neither "idle_01" nor "update_01" may show.
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kIdle);
    EXPECT_TRUE(Shown("goal_a", "idle_tr_01"));
    EXPECT_FALSE(Shown("goal_a", "idle_01"));
    EXPECT_FALSE(Shown("goal_a", "update_01"));
    EXPECT_FALSE(Fed("upgrade_house goal_a 1")) << "only once the transition is over";
    // Three frames on top of the clip's length leave room for the steps at which its end is
    // noticed.
    Run(kClipMs + 3 * m_Time.FrameMs());
    EXPECT_FALSE(Shown("goal_a", "idle_tr_01"));
    EXPECT_TRUE(Shown("goal_a", "idle_01"));
    EXPECT_TRUE(Fed("upgrade_house goal_a 1"));
}

// Level 8 has no state object in use, so there is no transition to wait for and the completion
// must come with the tap itself.
TEST_F(GoalHouses, AnUpgradePastTheSeventhLevelCompletesAtTheTapWithoutAStateObject)
{
    Own("wood", 12);
    State().m_Level.Set(7);
    State().m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kIdle));
    State().m_Active.Set(true);
    BuildMap();
    Frame();
    game::CGoalHouse& goal = Goal();
    Tap();
    ASSERT_TRUE(m_World.m_Screen->CloseWindow("upgrade_goal_house", 1));
    EXPECT_EQ(goal.GetLevel(), 8);
    EXPECT_TRUE(Fed("start_upgrade_house goal_a 8"));
    After(kBuildMs + 1);
    ASSERT_TRUE(goal.IsConfirmPending());

    // The tap must announce changed funds exactly once. The count is checked again after a clip's
    // length, to catch a second completion arriving late.
    const int announced = m_World.m_Funds->m_FundsChanged;
    Tap();
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kIdle);
    EXPECT_TRUE(Fed("upgrade_house goal_a 8"));
    EXPECT_EQ(m_World.m_Funds->m_FundsChanged, announced + 1);
    Run(kClipMs + 3 * m_Time.FrameMs());
    EXPECT_EQ(m_World.m_Funds->m_FundsChanged, announced + 1) << "once";
}

TEST_F(GoalHouses, ARunningTutorialConfirmsAtOnceAndTheMinigameCompletesAtItsLevel)
{
    m_World.m_Tutorial->m_Step = "step_03";
    // The build is already over when the map is loaded, so the running tutorial should confirm it
    // without any tap.
    Upgrading(1, kBuildMs + 1);
    BuildMap();
    m_Map->Update(); // the scripts start the block, which binds the goal house
    Frame();
    game::CGoalHouse& goal = Goal();
    ASSERT_NE(goal.GetMinigame(), nullptr);
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kIdle);
    EXPECT_FALSE(goal.IsConfirmPending());
    const auto* block = m_Map->FindScriptBlock(ob::ShortString("goal_block"));
    // The goal house is bound to the block and has completed level 1, yet the minigame must stay
    // open.
    EXPECT_FALSE(block->Has(qe::scripts::CBlockBase::kBit2)) << "level 1 is below \"complete_level\" 2";

    // Started directly, without the window. It raises level 1 to 2, which is where the block
    // completes.
    goal.StartUpgrade();
    After(kBuildMs + 1);
    EXPECT_EQ(goal.GetLevel(), 2);
    EXPECT_EQ(goal.GetGoalState(), game::CGoalHouse::kIdle);
    EXPECT_TRUE(block->Has(qe::scripts::CBlockBase::kBit2)) << "not only at the last level (8)";
}

TEST_F(GoalHouses, TheBoostCostAndTheStateObjectsOfTheLevels)
{
    struct Case
    {
        int64_t elapsed;
        int cost;
    };
    // The cost is the remaining share of 10, but at least 1. Half left gives 5; 5 % left would be
    // 0.5 and gives 1; at twice the build time nothing is left, and it is still 1.
    for (const Case c : {Case{kBuildMs / 2, 5}, Case{kBuildMs * 95 / 100, 1}, Case{2 * kBuildMs, 1}})
    {
        Upgrading(1, c.elapsed);
        BuildMap();
        EXPECT_EQ(Goal().GetBoostCost(), c.cost) << c.elapsed;
    }

    for (int level : {7, 8})
    {
        SCOPED_TRACE(level);
        State().m_Level.Set(level);
        State().m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kIdle));
        BuildMap();
        // Level 7 shows its part. Level 8 shows neither its own nor the one of level 7.
        EXPECT_EQ(Shown("goal_a", "idle_07"), level == 7);
        EXPECT_FALSE(Shown("goal_a", "idle_08"));
        EXPECT_FALSE(Shown("goal_a", "idle_tr_07")) << "an unchanged state is not replayed";
    }

    // At the last level (8) it offers its list's artefacts, except while it builds.
    Frame();
    EXPECT_TRUE(Goal().OffersArtefact("hammer"));
    EXPECT_FALSE(Goal().OffersArtefact("saw"));
    EXPECT_EQ(m_Map->FindArtefactSources("hammer", true), std::vector<game::Building*>{&Goal()});
    EXPECT_EQ(Goal().GetHighlightedArtefact(), "hammer");
    // Written to the saved state without building the map again: the offer must follow the state
    // as it is now.
    State().m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kUpdate));
    EXPECT_FALSE(Goal().OffersArtefact("hammer"));
}

TEST_F(GoalHouses, AtTheLastLevelATapOpensTheStoreAtTheGoalArtefact)
{
    State().m_Level.Set(8);
    State().m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kIdle));
    BuildMap();
    Frame();
    // Without this the test could not tell the wanted artefact from a default choice.
    Goal().SetGoalArtefact("hammer");
    Tap();
    // "ruby" comes first, but its collection waits for a quest: the store opens for "hammer"'s.
    ASSERT_TRUE(m_World.m_Screen->IsOpen("store_artefacts"));
    EXPECT_EQ(m_World.m_Screen->m_Open.back().m_Building, &Goal());
    EXPECT_EQ(m_World.m_Screen->m_Open.back().m_Text, "hammer");
    EXPECT_FALSE(game::IsArtefactCollectionAvailable("ruby"));
    EXPECT_TRUE(game::IsArtefactCollectionAvailable("hammer"));
}

TEST_F(GoalHouses, AnOccupierComesBeforeTheUpgradeWindowAndTheBoostWindowBeforeTheBoost)
{
    BuildMap();
    Frame();
    m_Map->OccupyBuilding(&Goal(), "troll");
    Tap();
    auto& screen = *m_World.m_Screen;
    // Result 0 leaves the occupier in place and goes on to the upgrade window; result 1, further
    // down, drives it away.
    ASSERT_TRUE(screen.CloseWindow("occupation", 0));
    EXPECT_TRUE(screen.IsOpen("upgrade_goal_house")) << "kept: on to the upgrade";
    EXPECT_NE(Goal().GetOccupier(), nullptr);
    screen.CloseWindow("upgrade_goal_house", 0);
    Tap();
    screen.CloseWindow("occupation", 1);
    EXPECT_EQ(Goal().GetOccupier(), nullptr);

    Upgrading(1, kBuildMs / 2);
    m_World.m_Funds->m_Gems = 10;
    // With this setting off, the boost window's answer pays directly, and no purchase confirmation
    // has to be closed.
    m_World.m_LocalSettings->m_ProofPurchase = false;
    Tap();
    ASSERT_TRUE(screen.CloseWindow("boost", 1));
    // Half of the build is left, so the boost costs 5 of the 10 gems.
    EXPECT_EQ(m_World.m_Funds->GetGems(), 5);
    // The boost brings the upgrade to its end, and as the end is strict, one more millisecond has
    // to pass before it is noticed.
    After(1);
    EXPECT_TRUE(Goal().IsConfirmPending());
}

} // namespace
