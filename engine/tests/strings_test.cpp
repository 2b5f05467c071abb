/*
 * Pins down exact results of the fixed-capacity strings, the wide formatter and the text
 * conversions. The string tests read fields such as m_Hash directly, because the moment a hash is
 * computed, kept or dropped is part of the behaviour they check. Decoding and formatting cases are
 * rows of one table: each row runs the Utf32 or Format helper and yields UTF-32 text, so a single
 * loop can compare them. The tests share no state and can run in any order.
 */
#include "engine/ObString.h"
#include "engine/TextConv.h"
#include "engine/WideFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Narrow = ob::String<char, 88>;
using Wide = ob::String<ob::WChar, 124>;

TEST(ObString, HashValues)
{
    EXPECT_EQ(Narrow::Hash("abc", 3), 0xB193);
    // The length is given in bytes and not in units: three 16-bit characters are 6.
    EXPECT_EQ(Wide::Hash(u"abc", 6), 0x40AC);
    EXPECT_EQ(Narrow::Hash("", 0), 1);
    Narrow abc("abc");
    EXPECT_EQ(abc.UpdateHash(), 0xB193);
    Wide wabc(u"abc");
    EXPECT_EQ(wabc.UpdateHash(), 0x40AC);
    EXPECT_EQ(Narrow("").UpdateHash(), 1);
    // A sum that wraps to 0 is stored as 1, so 0 keeps meaning "not computed".
    const uint8_t zero[2] = {0, 0};
    EXPECT_EQ(Narrow::Hash(zero, 2), 1);
}

TEST(ObString, EqualityUsesLengthThenCachedHash)
{
    Narrow ab("ab"), abc("abc");
    // Lengths 2 and 3 already settle the answer, so neither hash is computed and both stay 0.
    EXPECT_FALSE(ab.Equals(abc));
    EXPECT_EQ(ab.m_Hash, 0);
    EXPECT_EQ(abc.m_Hash, 0);

    Narrow a("same id"), b("same id");
    a.m_Reserved = 7; // storing a hash clears it
    // With equal lengths the hashes are needed; the comparison computes them and leaves them
    // cached in both operands.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.m_Hash, Narrow::Hash("same id", 7));
    EXPECT_EQ(b.m_Hash, a.m_Hash);
    EXPECT_EQ(a.m_Reserved, 0);

    Narrow c("same ie");
    EXPECT_FALSE(a == c);
    // Strings of different capacity can be compared. Capacity 8 just holds these seven characters
    // and the terminator.
    EXPECT_TRUE(a.Equals(ob::String<char, 8>("same id")));
    EXPECT_FALSE(a.Equals(ob::String<char, 8>("same ie")));
    // Copies keep the cached hash; changing the text drops it.
    Narrow d(a);
    EXPECT_EQ(d.m_Hash, a.m_Hash);
    d.Assign("other");
    EXPECT_EQ(d.m_Hash, 0);
}

TEST(ObString, MakeLowerKeepsLengthAndRefreshesTheHash)
{
    ob::ShortString mixed("DE_de-Xy9");
    mixed.MakeLower();
    EXPECT_EQ(mixed.View(), "de_de-xy9");
    EXPECT_TRUE(mixed == ob::ShortString("de_de-xy9"));
    ob::WideShortString wide(u"AB\u0416");
    wide.MakeLower();
    // Only the ASCII letters change; the Cyrillic capital U+0416 stays as it is.
    EXPECT_EQ(wide.View(), u"ab\u0416");
}

TEST(ObString, OrderingIsByUnsignedUnit)
{
    // Compare returns exactly -1, 0 or 1, so callers may test for these values.
    EXPECT_EQ(Narrow("abc").Compare("abd"), -1);
    EXPECT_EQ(Narrow("abd").CompareCString("abc"), 1);
    EXPECT_EQ(Narrow("abc").CompareCString("abc"), 0);
    EXPECT_EQ(Narrow("ab").Compare("abc"), -1);
    // As an unsigned unit 0xE9 is 233 and sorts after "~" (126); as a signed char it would be -23
    // and sort before it.
    EXPECT_EQ(Narrow("\xE9").Compare("~"), 1);
    EXPECT_EQ(Narrow("\xE9").Compare("z"), 1);
    EXPECT_EQ(Wide(u"\u00E9").Compare(u"z"), 1);
}

TEST(ObString, TextsThatDoNotFitAreCutAtCapacityMinusOne)
{
    const std::string longText(200, 'x');
    Narrow s(longText.c_str());
    // Capacity 88 includes the terminator, so 87 of the 200 characters remain and index 87 holds
    // the zero.
    EXPECT_EQ(s.Length(), 87u);
    EXPECT_EQ(s.m_Chars[87], 0);
    EXPECT_EQ(s.m_Capacity, 88);

    Narrow t("ab");
    // Joining is cut in the same way: 2 characters plus 200 become "ab" and 85 times "x".
    const Narrow sum = t + longText.c_str();
    EXPECT_EQ(sum.Length(), 87u);
    EXPECT_EQ(std::string(sum.c_str()).substr(0, 3), "abx");

    ob::String<ob::WChar, 4> dots;
    // The first argument is the size of one source unit in bytes, 2 for UTF-16. Capacity 4 keeps
    // three dots and the terminator.
    dots.Assign(2, u"....");
    EXPECT_EQ(dots.Length(), 3u);
    EXPECT_EQ(std::u16string(dots.c_str()), u"...");
}

TEST(ObString, ConcatenationAndAssignWidths)
{
    Narrow ab("ab");
    ab.UpdateHash();
    // The sum must not take over the hash cached in ab, which would be wrong for the longer text.
    const Narrow abcd = ab + Narrow("cd");
    EXPECT_STREQ(abcd.c_str(), "abcd");
    EXPECT_EQ(abcd.m_Hash, 0);
    EXPECT_STREQ((ab + "x").c_str(), "abx");

    // Counts units up to the terminator for unit sizes 1, 2 and 4; an unsupported size such as 3
    // gives 0.
    EXPECT_EQ(Narrow::RawLength(1, "abc"), 3u);
    EXPECT_EQ(Narrow::RawLength(2, u"abcd"), 4u);
    EXPECT_EQ(Narrow::RawLength(4, U"ab"), 2u);
    EXPECT_EQ(Narrow::RawLength(3, "abc"), 0u);

    Wide w;
    // The 32-bit source is converted to 16-bit units, and the string keeps its own capacity.
    w.Assign(4, U"hi");
    EXPECT_EQ(std::u16string(w.c_str()), u"hi");
    EXPECT_EQ(w.m_Capacity, 124);
}

TEST(ObString, StoredFormRoundTripsAndRejectsBadRecords)
{
    Narrow id("mission_01");
    id.UpdateHash();
    uint8_t bytes[sizeof(Narrow)];
    id.WriteStored(bytes);
    // Byte 0 holds the length, 10 for "mission_01", and byte 2 the capacity, 88.
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[2], 88);
    Narrow back;
    ASSERT_TRUE(back.ReadStored(bytes, sizeof bytes));
    EXPECT_TRUE(back == id);
    EXPECT_EQ(back.m_Hash, id.m_Hash);

    uint8_t corrupt[sizeof(Narrow)];
    std::memcpy(corrupt, bytes, sizeof corrupt);
    corrupt[4] ^= 0x55; // a wrong stored hash is replaced, not trusted
    ASSERT_TRUE(back.ReadStored(corrupt, sizeof corrupt));
    EXPECT_EQ(back.m_Hash, id.m_Hash);

    corrupt[0] = 200; // length past the capacity
    EXPECT_FALSE(back.ReadStored(corrupt, sizeof corrupt));
    // A rejected record leaves the string empty, so the id read before does not survive a failed
    // read.
    EXPECT_TRUE(back.Empty());
    // One byte less than the full record is refused, although the text itself would fit.
    EXPECT_FALSE(back.ReadStored(bytes, sizeof bytes - 1));
}

std::u32string Utf32(const char* utf8)
{
    // Each code point takes at least one byte, so the byte count plus a terminator is always
    // enough room. The non-zero fill means that a terminator must have been written by the
    // decoder.
    std::vector<char32_t> buffer(std::char_traits<char>::length(utf8) + 1, 0x7777);
    ob::Utf8ToUtf32(buffer.data(), utf8);
    return std::u32string(buffer.data());
}

// The size must be at least 1, because the loop below runs to the terminator that WideFormat
// writes. Units are copied one by one, without joining surrogate pairs.
std::u32string Format(size_t size, const char16_t* format, ...)
{
    std::vector<ob::WChar> buffer(size + 1, u'#'); // one spare place shows that nothing is written past size
    va_list args;
    va_start(args, format);
    ob::WideFormat(buffer.data(), size, format, args);
    va_end(args);
    EXPECT_EQ(buffer[size], u'#');
    std::u32string out;
    for (size_t i = 0; buffer[i]; ++i)
        out.push_back(buffer[i]);
    return out;
}

// The work sits in a function so that each row can choose its helper and arguments; name
// identifies the row in a failure message.
struct TextCase
{
    const char* name;
    std::function<std::u32string()> run;
    std::u32string expected;
};

// This decoder keeps a bad byte as its own value: a lone 0x80 becomes U+0080. When the terminator
// cuts a sequence short, the lead byte is kept and the rest dropped, so "a", E2, 82 gives "a" and
// U+00E2.
TEST(ObText, DecodingAndFormattingCases)
{
    // In the formatting rows, 0.25 with one decimal rounds up to 0.3, and 0.999 with two carries
    // over to 1.00. A precision of 12 is capped at nine decimals, a width of -3 from a star means
    // left-aligned in three places, and an unknown directive such as %q vanishes while the text
    // after it stays.
    const TextCase cases[] = {
        {"utf32 two-byte", [] { return Utf32("\x41\xC3\xA9"); }, U"\x41\xE9"},
        {"utf32 three-byte", [] { return Utf32("\xE2\x82\xAC"); }, U"\x20AC"},
        {"utf32 four-byte", [] { return Utf32("\xF0\x9F\x98\x80"); }, U"\x1F600"},
        {"utf32 stray continuation", [] { return Utf32("\x80"); }, U"\x80"},
        {"utf32 0xFF", [] { return Utf32("\xFF"); }, U"\xFF"},
        {"utf32 cut by terminator", [] { return Utf32("a\xE2\x82"); }, U"a\xE2"},
        {"format cut to size", [] { return Format(4, u"abcdef"); }, U"abc"},
        {"format two-digit", [] { return Format(64, u"%02d:%02d", 5, 7); }, U"05:07"},
        {"format percent", [] { return Format(64, u"%%"); }, U"%"},
        {"format null string", [] { return Format(64, u"%s", static_cast<const char16_t*>(nullptr)); },
         U"<NULL>"},
        {"format e prints nothing", [] { return Format(64, u"%e %d", 1.5, 7); }, U" 7"},
        {"format .2f", [] { return Format(64, u"%.2f", 1.05); }, U"1.05"},
        {"format f default", [] { return Format(64, u"%f", 2.5); }, U"2.500000"},
        {"format f precision capped", [] { return Format(64, u"%.12f", 0.5); }, U"0.500000000"},
        {"format c low bits", [] { return Format(64, u"%c", 0x12340041); }, U"A"},
        {"format wide string", [] { return Format(64, u"[%-4s|%.2s]", u"ab", u"xyz"); }, U"[ab  |xy]"},
        {"format flags", [] { return Format(64, u"%+d % d %5.3d %-3d|", 4, 4, -7, 1); }, U"+4  4  -007 1  |"},
        {"format hex and octal", [] { return Format(64, u"%x %X %o %u", 255, 255, 8, 3000000000u); },
         U"ff FF 10 3000000000"},
        {"format h", [] { return Format(64, u"%hd %hu", 0x1FFFF, 0x1FFFF); }, U"-1 65535"},
        {"format star", [] { return Format(64, u"%*d|%.*f", -3, 1, 1, 0.25); }, U"1  |0.3"},
        {"format f carry", [] { return Format(64, u"%.2f %08.3f", 0.999, -3.14159); }, U"1.00 -003.142"},
        {"format unknown ends directive", [] { return Format(64, u"a%qb"); }, U"ab"},
        {"format full stops", [] { return Format(3, u"%d", 12345); }, U"12"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(ObText, PercentNAndSprintf)
{
    ob::WChar buffer[32];
    int count = -1;
    const int length = ob::WideSprintf(buffer, 32, u"abc%n%d", &count, 42);
    // %n stores the number of characters written before it, 3 for "abc", while the return value
    // covers the whole text, 5 for "abc42".
    EXPECT_EQ(count, 3);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::u16string(buffer), u"abc42");
    // With capacity 0 there is no room even for a terminator, and the result is 0.
    EXPECT_EQ(ob::WideSprintf(buffer, 0, u"x"), 0);
}

TEST(ObText, ConversionsSubstituteBadInput)
{
    EXPECT_EQ(ob::Utf8ToWide("h\xC3\xA9"), u"h\u00E9");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb"
    // would be read as one escape.
    EXPECT_EQ(ob::Utf8ToWide("a\xFF"
                             "b"),
              u"a\uFFFDb");
    // Each byte of a cut sequence is replaced on its own, so E2 and 82 give two U+FFFD.
    EXPECT_EQ(ob::Utf8ToWide("a\xE2\x82"), u"a\uFFFD\uFFFD");
    // A surrogate without its partner becomes U+FFFD, which is EF BF BD in UTF-8; the valid pair
    // on the next line is joined into one four-byte sequence.
    EXPECT_EQ(ob::WideToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(ob::WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // The conversion ends at the first zero byte, although the std::string holds five characters.
    EXPECT_EQ(ob::AnsiToWide(std::string("ab\0cd", 5)), u"ab");
    EXPECT_EQ(ob::Utf8ToAnsi("ok\xC0"), "ok\xEF\xBF\xBD");
    EXPECT_EQ(ob::WideToAnsi(u""), "");
    ob::WString target = u"old";
    // The target's old content is replaced, not extended.
    ob::AssignFromAnsi(target, "new");
    EXPECT_EQ(target, u"new");
}

} // namespace
