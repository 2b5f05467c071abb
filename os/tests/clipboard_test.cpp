#include "os/clipboard.h"

#include <gtest/gtest.h>

namespace os
{
namespace
{

TEST(Clipboard, SdlRoundTripKeepsSurrogatePairs)
{
    SetClipboardBackend(nullptr);
    const std::u16string text = u"caf\u00e9 \U0001F600\nzwei";
    ASSERT_TRUE(Clipboard().SetText(text));
    std::u16string read = u"stale";
    ASSERT_TRUE(Clipboard().GetText(read));
    EXPECT_EQ(read, text);
}

TEST(Clipboard, SdlEmptyClipboardAnswersFalseWithEmptyText)
{
    SetClipboardBackend(nullptr);
    ASSERT_TRUE(Clipboard().SetText(u""));
    std::u16string read = u"stale";
    EXPECT_FALSE(Clipboard().GetText(read));
    EXPECT_TRUE(read.empty());
}

TEST(Clipboard, InstalledDoubleReplacesSdlAndCanFail)
{
    FakeClipboard fake;
    SetClipboardBackend(&fake);
    std::u16string read = u"stale";
    EXPECT_FALSE(Clipboard().GetText(read));
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(Clipboard().SetText(u"abc"));
    EXPECT_TRUE(Clipboard().GetText(read));
    EXPECT_EQ(read, u"abc");
    fake.m_FailGet = true;
    EXPECT_FALSE(Clipboard().GetText(read));
    EXPECT_TRUE(read.empty());
    SetClipboardBackend(nullptr);
    EXPECT_NE(&Clipboard(), &fake);
}

} // namespace
} // namespace os
