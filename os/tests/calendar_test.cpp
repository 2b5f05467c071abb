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

TEST(Calendar, UtcSecondsInvertTheUtcBreakdown)
{
    for (const int64_t seconds : {int64_t{0}, int64_t{-1}, int64_t{951782400 + 3661}, int64_t{1688212800}})
    {
        std::tm utc{};
        ASSERT_TRUE(os::UtcCalendarTime(seconds, utc));
        utc.tm_isdst = 1; // ignored
        int64_t back = 7;
        ASSERT_TRUE(os::UtcCalendarSeconds(utc, back));
        EXPECT_EQ(back, seconds);
    }
    std::tm carried{};
    carried.tm_year = 123;
    carried.tm_mon = 5;
    carried.tm_mday = 31; // 31 June is 1 July
    carried.tm_hour = 12;
    int64_t seconds = 0;
    ASSERT_TRUE(os::UtcCalendarSeconds(carried, seconds));
    EXPECT_EQ(seconds, 1688212800);
}

TEST(Calendar, ParsesTextsWithAFormatWholly)
{
    std::tm tm{};
    ASSERT_TRUE(os::ParseCalendarTime("2014-05-01T10:00:00", "%Y-%m-%dT%H:%M:%S", tm));
    EXPECT_EQ(tm.tm_year, 114);
    EXPECT_EQ(tm.tm_mon, 4);
    EXPECT_EQ(tm.tm_mday, 1);
    EXPECT_EQ(tm.tm_hour, 10);
    int64_t seconds = 0;
    ASSERT_TRUE(os::UtcCalendarSeconds(tm, seconds));
    EXPECT_EQ(seconds, 1398938400);
    EXPECT_TRUE(os::ParseCalendarTime("2014-05-01T10:00:00 \n", "%Y-%m-%dT%H:%M:%S", tm));

    for (const char* bad : {"", "2014-05-01", "2014-05-01T10:00:00Z", "yesterday", "2014-13-01T10:00:00"})
    {
        tm.tm_year = 7;
        EXPECT_FALSE(os::ParseCalendarTime(bad, "%Y-%m-%dT%H:%M:%S", tm)) << bad;
        EXPECT_EQ(tm.tm_year, 0) << bad;
    }
    EXPECT_FALSE(os::ParseCalendarTime(nullptr, "%Y", tm));
}
