#include "engine/core/app/FramePacer.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::core;

TEST(FramePacer, StartsOnceRetunesAndStopsWithJoin)
{
    SetFrameRate(0); // while stopped: nothing happens
    EXPECT_FALSE(pacer::HasThread());
    EXPECT_FALSE(pacer::HasEvent());
    const unsigned started = pacer::ThreadsStarted();

    SetFrameRate(60);
    SetFrameRate(60);
    EXPECT_EQ(pacer::Interval(), 16u);
    EXPECT_EQ(pacer::ThreadsStarted(), started + 1); // one thread for both calls
    EXPECT_TRUE(pacer::HasEvent());
    pacer::WaitTick(); // ticks arrive

    SetFrameRate(1000);
    EXPECT_EQ(pacer::Interval(), 1u);
    pacer::WaitTick();
    EXPECT_EQ(pacer::ThreadsStarted(), started + 1);

    SetFrameRate(3000); // 1000 / 3000 is 0: stops
    EXPECT_EQ(pacer::Interval(), 0u);
    EXPECT_FALSE(pacer::HasThread());
    EXPECT_FALSE(pacer::HasEvent());
    pacer::WaitTick(); // returns at once when stopped
}

} // namespace
