// The boost window: the time left in single precision, the price, the one-time switch to close-only
// when the work finishes while it is open, and its results.

#include "Game/Map/Windows/Buildings/CBoostWindow.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"

namespace
{

using namespace building_windows_test;

class BoostWindowTest : public BuildingWindowsTest
{
protected:
    // The blocker paid and waiting, started `ago` ms before now (its "build_time" is 7,200,000).
    void Upgrading(int64_t ago)
    {
        // Writes the saved state directly, so a test gets a running upgrade without paying for
        // one.
        game::CBlockerState& state = m_State.GetBlockerState(ob::ShortString("blocker_a"));
        state.m_BlockerState.Set(static_cast<game::BlockerStateValue>(game::CBlocker::kUpdate));
        state.m_StartProgress.Set(Now() - ago);
    }
};

TEST_F(BoostWindowTest, SecondsLeftInSinglePrecision)
{
    struct Case
    {
        int32_t buildMs;
        float progress;
        int32_t seconds;
    };
    // 7200000 ms half done leaves 3600 s. 1500 ms half done leaves 750 ms, which is cut to 0 whole
    // seconds. Progress 1.25 would give -15 s for 60000 ms, so the result must stop at 0.
    const Case kCases[] = {
        {7200000, 0.5f, 3600}, {90061000, 0.0f, 90061}, {1500, 0.5f, 0}, {1000, 1.0f, 0}, {60000, 1.25f, 0}};
    for (const Case& c : kCases)
        EXPECT_EQ(game::CBoostWindow::SecondsLeft(c.buildMs, c.progress), c.seconds) << c.buildMs;
}

TEST_F(BoostWindowTest, ShowsTheTimeLeftThenSwitchesToCloseOnlyOnce)
{
    // Half of the 7200000 ms has passed, which leaves 1 hour, 0 minutes and 0 seconds.
    Upgrading(3600000);
    auto& window = *game::OpenCenteredWindow<game::CBoostWindow>(*m_Parent, Blocker());
    // One frame is run before the labels are read.
    Tree();
    EXPECT_EQ(Text(window, "hours"), "1");
    EXPECT_EQ(Text(window, "minutes"), "0");
    EXPECT_EQ(Text(window, "seconds"), "0");
    EXPECT_EQ(Text(window, "price"), std::to_string(Blocker().GetBoostCost()));
    EXPECT_TRUE(Disabled(window, "close_button"));
    EXPECT_FALSE(window.IsCloseOnly());

    // One millisecond more than the 3600000 that were left, so the work is certainly finished in
    // the next frame.
    m_Time.Wall().Advance(3600001);
    Tree();
    EXPECT_TRUE(window.IsCloseOnly()) << "in the frame the work finished";
    EXPECT_FALSE(Disabled(window, "close_button"));
    EXPECT_FALSE(Hidden(window, "close_button"));
    EXPECT_TRUE(Hidden(window, "continue_button"));
    EXPECT_TRUE(Disabled(window, "continue_button"));
    EXPECT_TRUE(Hidden(window, "desc_1"));
    EXPECT_FALSE(Hidden(window, "desc_2"));
    EXPECT_EQ(m_Parent->GetModalChild().get(), &window) << "it stays open";

    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    Press(window, "close_button");
    Tree(200);
    // Closing after the work has finished answers 0, unlike the continue button, which answers 1.
    EXPECT_EQ(result, 0);
}

TEST_F(BoostWindowTest, ContinueAnswersOne)
{
    // Started just now, so the full time is left and the window still offers to continue.
    Upgrading(0);
    auto& window = *game::OpenCenteredWindow<game::CBoostWindow>(*m_Parent, Blocker());
    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    Press(window, "continue_button");
    Tree(200);
    EXPECT_EQ(result, 1);
}

} // namespace
