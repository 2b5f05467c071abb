// The chest's round over the map window: nothing opens without one, and the finish then lets the
// chest move on at once; with one, the chest start window opens as its modal child.

#include "Game/Chest/Windows/ChestRoundWindows.h"

#include "Game/Hog/Start/CHogStartChestWindow.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "testing/HogFinishServiceRecorders.h"

#include <gtest/gtest.h>

namespace
{

// Adds nothing to the window fixture; it gives these tests a suite name of their own.
class ChestRoundWindows : public window_test::WindowFixture
{
};

TEST_F(ChestRoundWindows, WithoutAMapWindowNothingOpensAndTheFinishMovesOnAtOnce)
{
    game::CChestRoundWindowsHost host;
    game::CHogState state(nullptr, ob::ShortString("hog_state"));
    const game::CFundRates price;
    game::ChestRoundArgs round;
    // The state and prices are filled in so that the missing map is the one reason left for
    // OpenChestRound to stop.
    round.m_State = &state;
    round.m_Price = &price;
    round.m_BasePrice = &price;
    host.OpenChestRound(round);
    int closed = 0;
    game::ChestFinishArgs finish;
    finish.m_State = &state;
    host.OpenFinishWindow(finish, [&] { ++closed; });
    // The count is read with no frame in between, so the callback must have run inside
    // OpenFinishWindow, and exactly once.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game::CChestScreenHost().GetMapWindow(), nullptr);
}

TEST_F(ChestRoundWindows, TheChestStartWindowOpensOverTheMapWindow)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    auto mapWindow = std::make_shared<hog_finish_test::CFixedMapWindow>();
    mapWindow->window = map;
    // MapWindow finds its window through this service, so the scope has to be in place before the
    // host is asked to open the round.
    game::CScopedService<game::IHogMapWindow> scope(mapWindow);
    EXPECT_EQ(game::CChestScreenHost().GetMapWindow(), map.get());

    game::CChestRoundWindowsHost host;
    game::CHogState state(nullptr, ob::ShortString("hog_state"));
    const game::CFundRates price;
    game::ChestRoundArgs round;
    round.m_State = &state;
    round.m_Price = &price;
    round.m_BasePrice = &price;
    round.m_ScoreForChest = 900;
    host.OpenChestRound(round);
    // The cast checks the type as well as the presence of the child: a different modal window
    // would give null too.
    auto* start = dynamic_cast<game::CHogStartChestWindow*>(map->GetModalChild().get());
    ASSERT_NE(start, nullptr);
    // The score of 900 set in the arguments has to reach the window through its constructor.
    EXPECT_EQ(start->GetRequiredScore(), 900);
}

} // namespace
