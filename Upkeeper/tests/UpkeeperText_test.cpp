#include "Upkeeper/UpkeeperCommonFunk.h"

#include <gtest/gtest.h>

namespace
{

TEST(UpkeeperText, WideAndNarrowConversions)
{
    EXPECT_EQ(ToWide("C_K 1.0"), u"C_K 1.0");
    EXPECT_EQ(ToWide("caf\xC3\xA9 \xF0\x9F\x98\x80"), u"caf\u00e9 \U0001F600");
    EXPECT_EQ(ToWide("\xEF\xBF\xBD"), u"\uFFFD"); // a real replacement character converts
    EXPECT_EQ(ToWide(""), u"");
    EXPECT_EQ(ToWide("bad \xC3"), u"");
    EXPECT_EQ(ToWide("bad \xFF x"), u"");

    EXPECT_EQ(ToNarrow(u"caf\u00e9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(ToNarrow(u""), "");
    EXPECT_EQ(ToNarrow(std::u16string(u"a") + char16_t(0xD800) + u"b"), "");
    EXPECT_EQ(ToNarrow(std::u16string(1, char16_t(0xDC00))), "");
}

TEST(UpkeeperText, DoublesWriteThreeDigitExponents)
{
    struct Case
    {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {16384, "16384"},
        {524288, "524288"},
        {1048576, "1.04858e+006"},
        {20971520, "2.09715e+007"},
        {1234567, "1.23457e+006"},
        {0.5, "0.5"},
        {0, "0"},
        {-1, "-1"},
        {1e-5, "1e-005"},
        {1e100, "1e+100"},
        {4e8, "4e+008"},
        {1.5e-300, "1.5e-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToText(c.value), c.text) << c.value;
}

} // namespace
