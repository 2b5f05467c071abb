#include "os/calendar.h"

#include <gtest/gtest.h>

TEST(Calendar, UtcBreaksDownSecondsSince1970)
{
    std::tm tm{};
    ASSERT_TRUE(os::UtcCalendarTime(951782400 + 3661, tm)); // 2000-02-29 01:01:01
    EXPECT_EQ(tm.tm_year, 100);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_hour, 1);
    EXPECT_EQ(tm.tm_min, 1);
    EXPECT_EQ(tm.tm_sec, 1);
    EXPECT_EQ(tm.tm_wday, 2);
}

TEST(Calendar, LocalTimeMatchesUtcPlusTheZoneOffset)
{
    std::tm local{};
    ASSERT_TRUE(os::LocalCalendarTime(1700000000, local));
    std::tm utc{};
    ASSERT_TRUE(os::UtcCalendarTime(1700000000 + local.tm_gmtoff, utc));
    EXPECT_EQ(local.tm_hour, utc.tm_hour);
    EXPECT_EQ(local.tm_min, utc.tm_min);
    EXPECT_EQ(local.tm_mday, utc.tm_mday);
}
