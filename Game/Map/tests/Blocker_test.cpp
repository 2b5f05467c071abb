// Blockers: the locked window while the unlock trigger is incomplete, the dialog that pays and
// starts the wait, the tap that passes it after the wait, the attention clips under decor mode, the
// boost cost and a wait of 0.

#include "Game/Map/CBlocker.h"
#include "Game/Map/tests/MapKindsFixture.h"

#include "Game/State/Classes/CMapState.h"
#include "qe/scripts/Blocks.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Must equal build_time of blocker_a in the configuration below, since the tests derive their
// waits and saved start times from it.
constexpr int64_t kBuildMs = 60000;

// Sets up two blockers: blocker_a has a price, a wait, an unlock trigger and a script block, while
// blocker_z has only its building entry and so shows the behaviour without settings.
class Blockers : public MapKindsTest
{
protected:
    void SetUp() override
    {
        MapKindsTest::SetUp();
        MapObject blocker = MapBuilding("blocker_a", "Blocker", 100, 100, {true, true, false, true});
        // The clips start hidden, so a later Shown() proves that the blocker itself revealed them.
        for (const char* clip :
             {"blocker_a_start", "blocker_a_loop", "blocker_a_end", "update_tr", "work_tr"})
            blocker.Child(HiddenClip(clip));
        blocker.Child(HiddenPart("update")).Child(HiddenPart("work"));
        MapScene()
            .Add(blocker)
            .Add(MapBuilding("blocker_z", "Blocker", 300, 100))
            .Block({"blocker_block", "building", {{"id", "blocker_a"}}});
        Config(R"(<Map><S><Buildings><Blocker id="blocker_a"/><Blocker id="blocker_z"/></Buildings></S></Map>
            <Blockers><Blocker id="blocker_a" name_id="30" descr="31" build_time="60000" boost_cost="10"
              hearts="2"><Requirements><Resource type="wood" value="5"/></Requirements>
              <unlock_trigger id="u"/></Blocker></Blockers>)");
        // Saved state is written before a test builds the map. With blocker_a already enabled, its
        // unlock trigger is what still keeps it locked.
        State().m_Enabled.Set(true);
    }
    game::CBlockerState& State(const char* name = "blocker_a")
    {
        return m_State.GetBlockerState(ob::ShortString(name));
    }
    game::CBlocker& Blocker(const char* name = "blocker_a")
    {
        auto* blocker = dynamic_cast<game::CBlocker*>(Find(name));
        EXPECT_NE(blocker, nullptr);
        return *blocker;
    }
    void Tap() { Blocker().OnClick({0, 0}); }
    // rfind with position 0 matches only at the start of the recorded call, so its arguments don't
    // matter. The count runs over the whole test, so compare it with a running total or an earlier
    // value.
    size_t Scrolls() const
    {
        const auto& calls = m_World.m_Screen->m_Calls;
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("ScrollTo", 0) == 0; }));
    }
    // Valid only after BuildMap(), because back() needs a created trigger. The configuration holds
    // a single unlock_trigger, the one of blocker_a.
    game_test::CScriptedTrigger& Trigger() { return *m_World.m_Triggers->m_Created.back(); }
};

TEST_F(Blockers, LockedThenPaidThenWaitedThenPassedWithATap)
{
    BuildMap();
    m_Map->Update(); // the block binds the blocker
    Frame();
    game::CBlocker& blocker = Blocker();
    ASSERT_NE(blocker.GetMinigame(), nullptr);
    auto& screen = *m_World.m_Screen;

    Tap();
    EXPECT_EQ(screen.Opened(), std::vector<std::string>{"blocker_locked"}) << "never the dialog";
    EXPECT_FALSE(Shown("blocker_a", "blocker_a_start"));

    // The trigger completes: the clips draw the eye to the blocker.
    Trigger().Complete();
    EXPECT_TRUE(Shown("blocker_a", "blocker_a_start"));
    EXPECT_EQ(Scrolls(), 1u);

    Own("wood", 8);
    Tap();
    ASSERT_TRUE(screen.IsOpen("blocker_dialog"));
    // The text comes from name_id="30", not from descr="31".
    EXPECT_EQ(screen.m_Open.back().m_Text, "$30");
    EXPECT_EQ(screen.m_Open.back().m_Value, 0) << "the requirements are covered";
    // Result 1 confirms the dialog and takes the price: 8 wood owned minus 5 leaves 3. Result 0
    // cancels.
    screen.CloseWindow("blocker_dialog", 1);
    EXPECT_EQ(Owned("wood"), 3);
    EXPECT_EQ(blocker.GetBlockerState(), game::CBlocker::kUpdate);
    EXPECT_TRUE(Shown("blocker_a", "update_tr")) << "the change plays";
    EXPECT_TRUE(Shown(blocker.GetProgressBar()));
    EXPECT_FALSE(Shown("blocker_a", "blocker_a_start"));

    // The end of the wait is exclusive: at exactly 60000 ms it still runs, and one millisecond
    // more ends it.
    After(kBuildMs);
    EXPECT_FALSE(blocker.IsWaitingConfirm());
    After(1);
    EXPECT_TRUE(blocker.IsWaitingConfirm());
    EXPECT_FALSE(Shown(blocker.GetProgressBar()));
    // The first scroll came with the completed trigger, the second with the end of the wait.
    EXPECT_EQ(Scrolls(), 2u);

    // Elapsed time alone doesn't pass the blocker. This tap does, feeding both trigger events and
    // setting bit 2 on the bound script block.
    Tap();
    EXPECT_FALSE(blocker.IsWaitingConfirm());
    EXPECT_TRUE(blocker.IsUnblocked());
    EXPECT_EQ(blocker.GetBlockerState(), game::CBlocker::kWork);
    EXPECT_TRUE(Fed("pass_blocker blocker_a"));
    EXPECT_TRUE(Fed("upgrade_house blocker_a 1"));
    EXPECT_TRUE(
        m_Map->FindScriptBlock(ob::ShortString("blocker_block"))->Has(qe::scripts::CBlockBase::kBit2));
    // The change clip has to finish before "work" replaces "update"; the three extra frames leave
    // room for the switch.
    Run(kClipMs + 3 * m_Time.FrameMs());
    EXPECT_TRUE(Shown("blocker_a", "work"));
    EXPECT_FALSE(Shown("blocker_a", "update"));

    // Passed without an "artefacts_list": a tap opens nothing more.
    const size_t opened = screen.Opened().size();
    Tap();
    EXPECT_EQ(screen.Opened().size(), opened);
}

TEST_F(Blockers, TheDialogOfUncoveredRequirementsPaysNothingOnCancel)
{
    // Set before BuildMap(), which creates the triggers, so that the blocker is already unlocked
    // when tapped.
    m_World.m_Triggers->m_NewTriggersComplete = true;
    BuildMap();
    Frame();
    Tap();
    ASSERT_TRUE(m_World.m_Screen->IsOpen("blocker_dialog"));
    // No wood is owned against a price of 5, so the dialog opens with 1 instead of 0.
    EXPECT_EQ(m_World.m_Screen->m_Open.back().m_Value, 1) << "not covered";
    m_World.m_Screen->CloseWindow("blocker_dialog", 0);
    EXPECT_EQ(Blocker().GetBlockerState(), game::CBlocker::kEnabled);
}

TEST_F(Blockers, DecorModeHidesTheAttentionClipsAndTheyReturnWithoutScrolling)
{
    m_World.m_Triggers->m_NewTriggersComplete = true;
    BuildMap();
    Frame();
    ASSERT_TRUE(Shown("blocker_a", "blocker_a_start"));
    // Taken after the first appearance of the clips, so only a scroll caused by leaving decor mode
    // would change the count.
    const size_t scrolls = Scrolls();
    m_World.m_Screen->m_DecorMode = true;
    Frame();
    EXPECT_FALSE(Shown("blocker_a", "blocker_a_start"));
    // Three clip lengths are long enough for the start clip to give way to the loop, so this also
    // catches a sequence that keeps running under decor mode.
    Run(3 * kClipMs);
    EXPECT_FALSE(Shown("blocker_a", "blocker_a_start"));
    EXPECT_FALSE(Shown("blocker_a", "blocker_a_loop"));
    m_World.m_Screen->m_DecorMode = false;
    Frame();
    EXPECT_TRUE(Shown("blocker_a", "blocker_a_start"));
    EXPECT_EQ(Scrolls(), scrolls);
}

TEST_F(Blockers, TheBoostCostAndAWaitOfZero)
{
    // Restores a blocker in the middle of its wait, without going through the dialog.
    State().m_BlockerState.Set(static_cast<game::BlockerStateValue>(game::CBlocker::kUpdate));
    State().m_Active.Set(true);
    State().m_StartProgress.Set(Now() - kBuildMs / 2);
    BuildMap();
    // The cost follows the time left: 30000 of 60000 ms remain, so half of 10 is 5.
    EXPECT_EQ(Blocker().GetBoostCost(), 5);
    // With 120000 ms gone nothing remains of the wait, yet the cost stops at 1 instead of reaching
    // 0. The new start time counts without rebuilding the map.
    State().m_StartProgress.Set(Now() - 2 * kBuildMs);
    EXPECT_EQ(Blocker().GetBoostCost(), 1);

    // No "Blocker" element: no wait.
    game::CBlocker& bare = Blocker("blocker_z");
    State("blocker_z").m_Enabled.Set(true);
    bare.PayAndStart();
    EXPECT_EQ(bare.GetBuildTime(), 0);
    // A wait of 0 must give a plain 0, not the result of dividing by the build time.
    EXPECT_EQ(bare.GetProgress(), 0.0f);
    After(1);
    EXPECT_TRUE(bare.IsWaitingConfirm()) << "the wait ends on the next frame";
}

} // namespace
