// The wall-clock countdown: whole seconds of the game clock, one elapsed signal per run.

#include "Game/Windows/Common/CClockCountdown.h"

#include "testing/GameWorldClock.h"

#include <gtest/gtest.h>

namespace
{

TEST(ClockCountdown, CountsWholeWallClockSecondsAndElapsesOnce)
{
    auto clock = std::make_shared<game_test::CFakeGameClock>(1700000000000);
    game::CScopedService<game::IGameClock> service(clock);
    game::CClockCountdown countdown(5000);
    int elapsed = 0;
    countdown.elapsed.Connect([&] { ++elapsed; });

    countdown.Update();
    EXPECT_FALSE(countdown.IsRunning()) << "made stopped";
    countdown.Restart();
    // The fake clock starts on a whole second, so 1999 ms later only one full second has passed:
    // 5000 - 1000 = 4000.
    clock->Advance(1999);
    countdown.Update();
    EXPECT_EQ(countdown.GetRemaining(), 4000) << "the clock is read in whole seconds";
    clock->Advance(-60000);
    countdown.Update();
    EXPECT_EQ(countdown.GetRemaining(), 4000) << "a clock set back adds no time";
    // Makes up for the step back and adds 10 s, well past the 4 s left. The second update shows
    // that the signal is not sent again.
    clock->Advance(60000 + 10000);
    countdown.Update();
    countdown.Update();
    EXPECT_EQ(elapsed, 1);
    EXPECT_FALSE(countdown.IsRunning());
    EXPECT_EQ(countdown.GetRemaining(), 0);

    countdown.Start(300000);
    EXPECT_EQ(countdown.GetInitial(), 300000);
    // One second of the 300 is still left, so no signal is due yet.
    clock->Advance(299000);
    countdown.Update();
    EXPECT_EQ(elapsed, 1);
    countdown.Stop();
    // Would pass the end of the run if Stop() had not come first.
    clock->Advance(5000);
    countdown.Update();
    EXPECT_EQ(elapsed, 1) << "a stopped countdown never elapses";

    countdown.Start(-3000);
    countdown.Update();
    EXPECT_EQ(elapsed, 2) << "a duration already over elapses on the next update";
    EXPECT_EQ(countdown.GetRemaining(), 0) << "the remaining time never goes below 0";
}

} // namespace
