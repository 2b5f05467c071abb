/*
 * Tests the text conversions and the thread priority calls. Tables of inputs run through both the
 * Utf8 and the Ansi functions, which must agree, and KeshLogCapture shows which calls logged a
 * failed check.
 */
#include "kesh/unicode/Converters.h"
#include "kesh/common/ThreadPriority.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>

#include <future>

namespace
{

using namespace kesh::unicode;

TEST(KeshUnicode, Utf8ToUtf16Cases)
{
    struct Case
    {
        const char* in;
        std::u16string out;
    };
    // The four-byte sequence becomes a surrogate pair. A cut-off lead byte and a stray 0xFF each
    // become one U+FFFD, and the text after them is still converted.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xC3", u"\uFFFD"},
        {"a\xFFz", u"a\uFFFDz"},
    };
    testing_support::KeshLogCapture capture;
    for (const auto& c : cases)
    {
        // Starts with content, so a conversion that appended instead of replacing would show.
        std::u16string out = u"stale";
        Utf8ToWString(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
        AnsiToWString(c.in, out);
        EXPECT_EQ(out, c.out) << c.in;
    }
    EXPECT_TRUE(capture.Records().empty()) << "no conversion above failed";
}

TEST(KeshUnicode, Utf16ToUtf8Cases)
{
    struct Case
    {
        std::u16string in;
        std::string out;
    };
    // A surrogate without its partner becomes U+FFFD, written as EF BF BD, and its neighbours "a"
    // and "z" stay.
    const Case cases[] = {
        {u"", ""},
        {u"\u00E9", "\xC3\xA9"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"a\xD83Dz", "a\xEF\xBF\xBDz"},
        {u"\xDE00", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        std::string out = "stale";
        WStringToUtf8(c.in.c_str(), out);
        EXPECT_EQ(out, c.out);
        WStringToAnsi(c.in.c_str(), out);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(WStringToUtf8String(c.in.c_str()), c.out);
    }
}

TEST(KeshUnicode, AnsiToUtf8AndBack)
{
    EXPECT_EQ(AnsiToUtf8String("plain ascii 123"), "plain ascii 123");
    EXPECT_EQ(AnsiToUtf8String(std::string("caf\xC3\xA9")), "caf\xC3\xA9");
    std::string out;
    Utf8ToAnsi("caf\xC3\xA9", out);
    EXPECT_EQ(out, "caf\xC3\xA9");
    AnsiToUtf8("bad\xC3", out);
    EXPECT_EQ(out, "bad\xEF\xBF\xBD");
}

TEST(KeshUnicode, LongTextConvertsWhole)
{
    std::string text;
    // Even steps add a two-byte character and odd ones a single byte: 150,000 bytes that make
    // 100,000 UTF-16 units.
    for (int i = 0; i < 100000; ++i)
        text += i % 2 ? "a" : "\xC3\xA9";
    std::u16string wide;
    Utf8ToWString(text.c_str(), wide);
    ASSERT_EQ(wide.size(), 100000u);
    std::u16string longer = wide + wide;
    ASSERT_EQ(longer.size(), 200000u);
    std::string back;
    WStringToUtf8(longer.c_str(), back);
    EXPECT_EQ(back, text + text);
}

TEST(KeshUnicode, NullInputIsAFailedCheck)
{
    testing_support::KeshLogCapture capture;
    std::u16string wide = u"x";
    // Null text empties the output and fails the check, but the call still returns normally.
    Utf8ToWString(nullptr, wide);
    EXPECT_TRUE(wide.empty());
    std::string narrow = "x";
    WStringToUtf8(nullptr, narrow);
    EXPECT_TRUE(narrow.empty());
    EXPECT_EQ(
        capture.Texts(64),
        (std::vector<std::string>{
            "MultiByteToWideChar return must be greater than 0 (Expected: (res) > (0), actual: 0 vs 0)",
            "WideCharToMultiByte return must be greater than 0 (Expected: (res) > (0), actual: 0 vs 0)"}));
}

TEST(KeshThreadPriority, NotJoinableThreadIsAFailedCheck)
{
    testing_support::KeshLogCapture capture;
    // A default-constructed thread is not joinable, so both calls must refuse it with a failed
    // check and a neutral result.
    std::thread idle;
    EXPECT_EQ(kesh::common::GetThreadPriority(idle).value, 0);
    EXPECT_FALSE(kesh::common::SetThreadPriority(idle, {1}));
    EXPECT_EQ(capture.Texts(64),
              (std::vector<std::string>{
                  "Can't get thread priority when thread is not joinable (Expected: thread.joinable())",
                  "Can't set thread priority when thread is not joinable (Expected: thread.joinable())"}));
}

TEST(KeshThreadPriority, SetAndGetOnRunningThread)
{
    testing_support::KeshLogCapture capture;
    std::promise<void> stop;
    // The worker blocks until stop is set, so it is still running while its priority is read and
    // changed.
    std::thread worker([f = stop.get_future()]() mutable { f.wait(); });
    EXPECT_EQ(kesh::common::GetThreadPriority(worker).value, 0);
    EXPECT_TRUE(kesh::common::SetThreadPriority(worker, {-2}));
    EXPECT_EQ(kesh::common::GetThreadPriority(worker).value, -2);
    EXPECT_EQ(kesh::common::GetThreadPriority(worker.native_handle()).value, -2);
    EXPECT_FALSE(kesh::common::SetThreadPriority(worker, {5})) << "not a Windows priority value";
    EXPECT_EQ(capture.Texts(64), (std::vector<std::string>{"Can't set thread priority (Expected: res)"}));
    // Destroying a joinable std::thread ends the program, so this part must be reached. The checks
    // above are EXPECT and not ASSERT, which would return early.
    stop.set_value();
    worker.join();
}

} // namespace
