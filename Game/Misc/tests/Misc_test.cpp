// Clock texts, string functions, the capsule test, configuration queries, the splash clip's language
// and the UTC conversion under another zone.

#include "Game/Misc/Misc.h"

#include "engine/core/CSettingsGroup.h"
#include "os/calendar.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;
using ob::ShortString;

namespace
{

// 3725 is 3600 + 2 * 60 + 5. 90000 is one day and 3600 seconds, hence one hour; the 59 seconds
// beyond 12 days and 23 hours vanish from the text.
TEST(MiscTest, ClockTexts)
{
    EXPECT_EQ(FormatHms(3725), u"01:02:05");
    EXPECT_EQ(FormatHms(0), u"00:00:00");
    EXPECT_EQ(FormatHms(100 * 3600), u"100:00:00");
    EXPECT_EQ(FormatDaysHours(90000, u"d", u"h"), u"01d 01h");
    EXPECT_EQ(FormatDaysHours(3599, u"d", u"h"), u"00:59:59");
    EXPECT_EQ(FormatDaysHours(int64_t{12} * 86400 + 23 * 3600 + 59, u" days", u" hours"),
              u"12 days 23 hours");
}

TEST(MiscTest, StringFunctions)
{
    EXPECT_EQ(TruncateWithEllipsis(u"abcdef", 3), u"abc...");
    EXPECT_EQ(TruncateWithEllipsis(u"abc", 3), u"abc");
    EXPECT_EQ(TruncateWithEllipsis(u"abc", 0), u"...");
    EXPECT_EQ(ReplaceFirst(u"a-b-c", u"-", u"+"), u"a+b-c");
    EXPECT_EQ(ReplaceFirst(u"abc", u"x", u"y"), u"abc");

    // 81 + 6 characters is the longest result that fits. One more, and the name comes back without
    // any part of the suffix.
    const std::string longest(81, 'n');
    EXPECT_EQ(AddPhoneSuffix(ShortString("icon"), true).View(), "icon_phone");
    EXPECT_EQ(AddPhoneSuffix(ShortString("icon"), false).View(), "icon");
    EXPECT_EQ(AddPhoneSuffix(ShortString(longest.c_str()), true).View(), longest + "_phone");
    const std::string tooLong(82, 'n');
    EXPECT_EQ(AddPhoneSuffix(ShortString(tooLong.c_str()), true).View(), tooLong);
}

// The segment runs from 0 to 10 at height 10 with radius 2. (11.4, 11.4) is 1.4 off both ways,
// 3.92 <= 4, a hit; (11.5, 11.5) gives 4.5, a miss, although a plain box widened by 2 would
// contain it. Exactly 2 above the middle still counts.
TEST(MiscTest, NearHorizontalSegmentIsACapsule)
{
    struct Case
    {
        float px, py;
        bool near;
    };
    const Case cases[] = {
        {5, 12, true},        {5, 12.1f, false},     {-1.5f, 10, true},   {0 - 2.1f, 10, false},
        {11.4f, 11.4f, true}, {11.5f, 11.5f, false}, {-1.4f, 8.6f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearHorizontalSegment(0, 10, 10, {c.px, c.py}, 2), c.near) << c.px << "," << c.py;
}

// Missing settings mean no phone, no debugging and no log. The log needs the exact word "true", so
// "yes" leaves it off.
TEST(MiscTest, ConfigurationQueries)
{
    struct Case
    {
        const char* xml;
        bool notPhone, debugDisabled, log;
    };
    const Case cases[] = {
        {R"(<?xml version="1.0"?><settings/>)", true, true, false},
        {R"(<?xml version="1.0"?><settings profile_id="iphone" debug="2" log="true"/>)", false, false, true},
        {R"(<?xml version="1.0"?><settings profile_id="ipad" debug="0" log="yes"/>)", true, true, false},
        {R"(<?xml version="1.0"?><settings debug=""/>)", true, true, false},
        // No number: debugging stays off.
        {R"(<?xml version="1.0"?><settings debug="true"/>)", true, true, false},
        {R"(<?xml version="1.0"?><other debug="1"/>)", true, true, false},
    };
    for (const Case& c : cases)
    {
        // ReadXml puts the document's element under this group, which is why the queries find
        // "settings" below it and the document with "other" counts as having none.
        ob::core::CSettingsGroup root;
        ASSERT_TRUE(root.ReadXml(c.xml, std::char_traits<char>::length(c.xml))) << c.xml;
        EXPECT_EQ(IsNotPhoneProfile(&root), c.notPhone) << c.xml;
        EXPECT_EQ(IsDebugDisabled(&root), c.debugDisabled) << c.xml;
        EXPECT_EQ(IsLogEnabled(&root), c.log) << c.xml;
    }
    EXPECT_TRUE(IsNotPhoneProfile(nullptr));
}

TEST(MiscTest, SplashClipFollowsTheUiLanguage)
{
    struct Case
    {
        const char* lang;
        const char* language;
        const char* clip;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de", "clip_splash_de"},
        {"FR_fr", "fr", "clip_splash_fr"},
        {"en_GB.UTF-8", "en", "clip_splash"},
        {"es_ES.UTF-8", "", "clip_splash"},
        {"C", "", "clip_splash"},
    };
    for (const Case& c : cases)
    {
        testing_support::EnvOverride env;
        // LC_ALL and LC_MESSAGES take precedence over LANG, so values from the machine running the
        // test would hide the case's language.
        env.Unset("LC_ALL");
        env.Unset("LC_MESSAGES");
        env.Set("LANG", c.lang);
        EXPECT_EQ(GetSupportedUiLanguage().View(), c.language) << c.lang;
        EXPECT_EQ(GetSplashClipName().View(), c.clip) << c.lang;
    }
    // Stops the test on a wrong count, before the third entry is read.
    ASSERT_EQ(GetSupportedLanguages().size(), 4u);
    EXPECT_EQ(GetSupportedLanguages()[2].View(), "de");
}

// The time is noon on 1 July 2023 UTC. Berlin is two hours ahead then, so a conversion through the
// local zone would come out 7200 seconds too low.
TEST(MiscTest, MakeTimeUtcIgnoresTheLocalZone)
{
    // Locals are destroyed in reverse order, so this has to be declared before env for the reload
    // to see the restored zone.
    struct Reload
    {
        ~Reload() { os::ReloadTimeZone(); }
    } reload; // destroyed after env has put TZ back
    testing_support::EnvOverride env;
    env.Set("TZ", "Europe/Berlin");
    // The C library keeps the zone it has read, so changing TZ alone may not take effect.
    os::ReloadTimeZone();
    std::tm summer{};
    summer.tm_year = 123;
    summer.tm_mon = 6;
    summer.tm_mday = 1;
    summer.tm_hour = 12;
    summer.tm_isdst = -1;
    EXPECT_EQ(MakeTimeUtc(summer), 1688212800);
    // The daylight saving flag must not matter, as UTC has none.
    summer.tm_isdst = 0;
    EXPECT_EQ(MakeTimeUtc(summer), 1688212800);
    std::tm epoch{};
    epoch.tm_year = 70;
    epoch.tm_mday = 1;
    EXPECT_EQ(MakeTimeUtc(epoch), 0);
}

} // namespace
