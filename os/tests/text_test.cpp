/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32, including malformed input, which is
 * replaced with U+FFFD rather than rejected.
 */
#include "os/text.h"

#include <gtest/gtest.h>

namespace
{

struct Utf8Case
{
    const char* name;
    std::string input;
    std::u16string expected;
};

// Each byte of a malformed sequence gets its own U+FFFD: the cut-off E2 82 gives two, the encoded
// surrogate ED A0 80 three.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "abc", u"abc"},
    {"two byte", "\xC3\xA9", u"\u00E9"},
    {"three byte", "\xE2\x82\xAC", u"\u20AC"},
    {"four byte to pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"lone continuation", "a\x80z", u"a\uFFFDz"},
    {"truncated at end", "a\xE2\x82", u"a\uFFFD\uFFFD"},
    {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    {"invalid lead", "\xFF", u"\uFFFD"},
};

TEST(OsText, Utf8ToUtf16Table)
{
    for (const auto& c : kUtf8Cases)
        EXPECT_EQ(os::Utf8ToUtf16(c.input), c.expected) << c.name;
}

TEST(OsText, Utf16UnpairedSurrogatesBecomeReplacement)
{
    const std::u16string lone = {u'a', char16_t(0xD800), u'b', char16_t(0xDC00)};
    // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
    // one.
    EXPECT_EQ(os::Utf16ToUtf8(lone), "a\xEF\xBF\xBD"
                                     "b\xEF\xBF\xBD");
}

TEST(OsText, RoundTripsEveryPlane)
{
    const std::u32string text = {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'};
    const std::string utf8 = os::Utf32ToUtf8(text);
    EXPECT_EQ(os::Utf8ToUtf32(utf8), text);
    EXPECT_EQ(os::Utf16ToUtf8(os::Utf8ToUtf16(utf8)), utf8);
}

} // namespace
