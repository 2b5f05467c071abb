#include "os/clock.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(OsClock, MillisecondsSince1970AgreeWithSeconds)
{
    const int64_t before = os::UnixTimeSeconds();
    const int64_t ms = os::UnixTimeMs();
    const int64_t after = os::UnixTimeSeconds();
    EXPECT_GE(ms / 1000, before);
    EXPECT_LE(ms / 1000, after);
}

TEST(OsClock, ASwappedSourceContinuesWithoutAJumpAndNeverGoesBack)
{
    os::FakeClock fallback(50000);
    os::SwitchableClock clock(fallback);
    EXPECT_EQ(clock.NowMs(), 50000u);

    // A fake far behind the fallback: the answers go on from 50000 and move with the fake.
    os::FakeClock fake(10);
    clock.SetSource(&fake);
    EXPECT_EQ(clock.NowMs(), 50000u);
    fake.Advance(16);
    EXPECT_EQ(clock.NowMs(), 50016u);
    fake.Set(0); // a source that goes back is held at the last answer
    EXPECT_EQ(clock.NowMs(), 50016u);
    fake.Set(26);
    EXPECT_EQ(clock.NowMs(), 50016u);
    fake.Set(30);
    EXPECT_EQ(clock.NowMs(), 50020u);

    // Back to the fallback, which has not moved: still no jump.
    clock.SetSource(nullptr);
    EXPECT_EQ(clock.NowMs(), 50020u);
    fallback.Advance(5);
    EXPECT_EQ(clock.NowMs(), 50025u);
}
