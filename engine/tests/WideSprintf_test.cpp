// The type-checked WideSprintf: well-formed calls write what WideFormat writes; a format that asks
// for more or other arguments than given writes nothing for those directives.

#include "engine/WideFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace
{

// Reference path for the comparisons: the arguments go through C varargs, where nothing checks
// their types, so the format has to match them exactly. The size must leave room for the
// terminator that c_str() relies on.
std::u16string ViaVaList(size_t size, const char16_t* format, ...)
{
    std::u16string buffer(size, u'#');
    va_list args;
    va_start(args, format);
    ob::WideFormat(buffer.data(), size, format, args);
    va_end(args);
    return std::u16string(buffer.c_str());
}

// Takes the arguments by reference with their types intact, so strings can be passed as objects.
// The buffer has one place more than WideSprintf is told about, and that place must keep its '#'.
template <typename... Args>
std::u16string Typed(size_t size, int* length, const char16_t* format, const Args&... args)
{
    std::u16string buffer(size + 1, u'#');
    *length = ob::WideSprintf(buffer.data(), size, format, args...);
    EXPECT_EQ(buffer[size], u'#') << "written past the capacity";
    return std::u16string(buffer.c_str());
}

TEST(WideSprintf, CasesFromTheHelpers)
{
    int length = -1;
    // The capacity includes the terminator, so 4 leaves room for "123". The length returned is
    // what was written, 3, and not the 5 that the full number needs.
    EXPECT_EQ(Typed(4, &length, u"%i", 12345), u"123");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(Typed(16, &length, u"%02d:%02d", 5, 7), u"05:07");
    EXPECT_EQ(length, 5);
    EXPECT_EQ(Typed(16, &length, u""), u"");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(Typed(32, &length, u"! string %i is not found !", 42), u"! string 42 is not found !");
    EXPECT_EQ(length, 26);
}

TEST(WideSprintf, WellFormedCallsMatchWideFormat)
{
    const char16_t text[] = u"xyz";
    const std::u16string wide = u"wide";
    int length = 0;
    // The typed call takes the string object itself, while varargs need c_str(). %hd keeps the low
    // 16 bits, so 0x1FFFF prints as -1.
    EXPECT_EQ(Typed(64, &length, u"%d|%u|%x|%hd|%c|%s|%.1s|%f|%5.2f", -3, 3000000000u, 255u, 0x1FFFF, u'A',
                    text, wide, 2.5, 1.005f),
              ViaVaList(64, u"%d|%u|%x|%hd|%c|%s|%.1s|%f|%5.2f", -3, 3000000000u, 255u, 0x1FFFF, u'A', text,
                        wide.c_str(), 2.5, static_cast<double>(1.005f)));
    // A star takes its width or precision from the arguments before the value: 4 and 1 give "1"
    // padded to four places, 3 and 2 give "2" left-aligned in three.
    EXPECT_EQ(Typed(64, &length, u"%*d|%-*d|%.*f", 4, 1, 3, 2, 2, 0.125),
              ViaVaList(64, u"%*d|%-*d|%.*f", 4, 1, 3, 2, 2, 0.125));
    EXPECT_EQ(Typed(64, &length, u"%s", nullptr), u"<NULL>");
    long long big = 5;
    // The type check asks for an integer and not for an exact width, so long long and bool are
    // both accepted by %d.
    EXPECT_EQ(Typed(64, &length, u"%d %d", big, true), u"5 1");
}

TEST(WideSprintf, MissingOrWrongArgumentsWriteNothing)
{
    int length = -1;
    EXPECT_EQ(Typed(16, &length, u"%s%n"), u"");
    EXPECT_EQ(length, 0);
    // A wrong argument is used up by its directive. If 1.5 were left over after %d, the later %f
    // would print it.
    EXPECT_EQ(Typed(32, &length, u"a%db%sc%fd", 1.5, 7, u"t"), u"abcd");
    // A number is no text, a text no number.
    EXPECT_EQ(Typed(32, &length, u"[%s|%d]", 3, "narrow"), u"[|]");
    // Too few: the later directives write nothing; the rest of the format stays.
    EXPECT_EQ(Typed(32, &length, u"%d/%d left", 3), u"3/ left");
    // A wrong width argument leaves the width unset.
    EXPECT_EQ(Typed(32, &length, u"%*d|", u"x", 42), u"42|");
}

// A store of another width would overwrite memory beside the variable or fill it only in part, so
// the pointer type has to fit exactly: int32_t for %n, int16_t for %hn.
TEST(WideSprintf, CountStoresOnlyThroughAPointerOfItsWidth)
{
    int32_t count32 = -1;
    int16_t count16 = -1;
    long long wide = -1;
    int length = 0;
    EXPECT_EQ(Typed(32, &length, u"ab%n%hn", &count32, &count16), u"ab");
    EXPECT_EQ(count32, 2);
    EXPECT_EQ(count16, 2);
    count32 = -1;
    count16 = -1;
    // Here each pointer meets a directive of another width, so all three variables keep -1.
    Typed(32, &length, u"ab%hn%n%n", &count32, &count16, &wide);
    EXPECT_EQ(count32, -1);
    EXPECT_EQ(count16, -1);
    EXPECT_EQ(wide, -1);
    // A pointer to const does not count as a target, even though its width fits.
    const int32_t* readOnly = &count32;
    Typed(32, &length, u"ab%n", readOnly);
    EXPECT_EQ(count32, -1);
}

TEST(WideSprintf, NarrowTextsAreWidenedAsUtf8)
{
    int length = 0;
    const std::string owned = "gr\xC3\xBC\xC3\x9F";
    // C3 BC and C3 9F each become one unit, U+00FC and U+00DF.
    EXPECT_EQ(Typed(32, &length, u"[%s|%s|%.2s]", "ab", owned, "xyz"), u"[ab|gr\u00FC\u00DF|xy]");
    EXPECT_EQ(Typed(32, &length, u"%s", static_cast<const char*>(nullptr)), u"<NULL>");
}

TEST(FormatPlaceholders, OutsideFormatsNeverStoreAndAreCutAtTheLimit)
{
    int32_t count = -1;
    // Inserted text is not scanned again, so a "%n" inside an argument stays plain text.
    EXPECT_EQ(ob::FormatPlaceholders(64, u"Got %s!", "%n"), u"Got %n!");
    // %n stores nothing but still uses up its argument, which is why %s receives u"c" and not the
    // pointer.
    EXPECT_EQ(ob::FormatPlaceholders(64, u"ab%n%s", &count, u"c"), u"abc");
    EXPECT_EQ(count, -1);
    EXPECT_EQ(ob::FormatPlaceholders(64, u"%d %s %s", 5), u"5  ");
    // The limit counts characters without a terminator: 4 yields "abcd", whereas a WideSprintf
    // capacity of 4 yields three characters.
    EXPECT_EQ(ob::FormatPlaceholders(4, u"%s", "abcdef"), u"abcd");
    EXPECT_EQ(ob::FormatPlaceholders(0, u"abc"), u"");
    EXPECT_EQ(ob::FormatPlaceholders(8, nullptr), u"");
}

} // namespace
