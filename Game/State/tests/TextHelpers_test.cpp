/*
 * Checks URL escaping and unescaping byte by byte, with a round trip, and the local time format
 * under two zones that the test sets through the environment.
 */
#include "Game/State/TextHelpers.h"

#include "os/calendar.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

TEST(TextHelpers, UrlEncodeKeepsOnlyAsciiLettersAndDigits)
{
    EXPECT_EQ(game::UrlEncode("a b-c"), "a%20b%2Dc");
    EXPECT_EQ(game::UrlEncode("Az09._~"), "Az09%2E%5F%7E");
    EXPECT_EQ(game::UrlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(game::UrlEncode(std::string("\0", 1)), "%00");
    EXPECT_EQ(game::UrlEncode(""), "");
}

TEST(TextHelpers, UrlDecodeTurnsOnlyCompleteEscapesIntoBytes)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case kCases[] = {
        {"%41%4a%zz%", "AJ%zz%"}, {"name%4", "name%4"}, {"%4", "%4"},           {"%", "%"}, {"%41", "A"},
        {"%%41", "%A"},           {"a%2b%2B", "a++"},   {"%C3%A9", "\xC3\xA9"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(game::UrlDecode(c.in), c.out) << c.in;
    // A NUL ends a C string, so this case stays out of the table and passes its length: NUL and
    // 'x'.
    EXPECT_EQ(game::UrlDecode("%00x"), std::string("\0x", 2));
    EXPECT_EQ(game::UrlDecode(game::UrlEncode("a b-c/\xFF")), "a b-c/\xFF");
}

TEST(TextHelpers, FormatLocalTimeUsesTheLocalZone)
{
    {
        testing_support::EnvOverride env;
        env.Set("TZ", "UTC");
        os::ReloadTimeZone();
        EXPECT_EQ(game::FormatLocalTime(0), "1970-01-01 00:00:00");
        env.Set("TZ", "EST5");
        os::ReloadTimeZone();
        // 951782400 is 2000-02-29 00:00:00 UTC; 3661 seconds more give 01:01:01, and EST5 lies
        // five hours behind, on the day before.
        EXPECT_EQ(game::FormatLocalTime(951782400 + 3661), "2000-02-28 20:01:01");
    }
    // The override has ended with its scope, so the zone is loaded again.
    os::ReloadTimeZone();
}
