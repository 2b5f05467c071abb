/*
 * Checks the log's line format, error echo, one-time move, file privacy, UTF-8 output and locking,
 * then the logging and boxes of ShowMessage. The log tests build their own CLog on a file in the
 * fixture's temporary folder, write lines, and compare the file's text with exact expected lines.
 * A fake clock that moves only when a test advances it makes the stamps predictable. Output is
 * buffered below level 3, so a test calls Flush, or lets the log go out of scope, before it reads
 * the file back.
 */
#include "engine/diag/CLog.h"
#include "os/folders.h"
#include "os/message_box.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace
{

using ob::fs::CPath;
using testing_support::TempDir;

std::vector<std::string> Lines(const std::string& text)
{
    // getline drops each newline and adds nothing for the one that ends the text: "a\nb\n" gives
    // two elements, so counts equal the number of lines written.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Log : public ::testing::Test
{
protected:
    std::string Read(const std::string& name) { return m_Dir.Read(name); }
    CPath PathOf(const std::string& name) { return CPath::FromUtf8(m_Dir / name); }

    TempDir m_Dir;
    // Starting away from zero proves that stamps are relative: a log that printed the raw tick
    // would begin at 00:00:05:000 instead of 00:00:00:000.
    os::FakeClock m_Clock{5000};
};

TEST_F(Log, LinePrefixCountsTimeSinceTheClockStarted)
{
    ob::diag::CLog log(PathOf("startup.oblog"), m_Clock);
    m_Clock.Advance(1234);
    log.Write("core", 0, "%s", "text");
    // Advances are relative, so the time already passed is subtracted to reach a total of
    // 3,723,004 ms: 1 h (3,600,000) + 2 min (120,000) + 3 s (3,000) + 4 ms.
    m_Clock.Advance(3723004 - 1234);
    log.Write("core", 0, "x");
    // At exactly 100 hours the hour field grows to three digits rather than wrapping or being cut.
    m_Clock.Advance(100ull * 3600000 - 3723004);
    log.Write("game", 2, "late %d", 7);
    // Level -1 lies below the minimum level of 0, so the expected list has no fourth line.
    log.Write("core", -1, "dropped");
    log.Flush();
    EXPECT_EQ(Lines(Read("startup.oblog")),
              (std::vector<std::string>{"[00:00:01:234][core][0]: text", "[01:02:03:004][core][0]: x",
                                        "[100:00:00:000][game][2]: late 7"}));
}

TEST_F(Log, ErrorsAlsoReachStandardErrorFlushed)
{
    ob::diag::CLog log(PathOf("startup.oblog"), m_Clock);
    ::testing::internal::CaptureStderr();
    log.Write("res", 2, "warning only in the file");
    log.Write("res", 3, "broken %s", "pkg");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[00:00:00:000][res][3]: broken pkg\n");
    // Flushed without an explicit Flush: the error line and the one before it are on disk.
    EXPECT_EQ(Lines(Read("startup.oblog")).size(), 2u);
}

TEST_F(Log, MovesOnceAndRestartsItsClock)
{
    ob::diag::CLog log(PathOf("startup.oblog"), m_Clock);
    m_Clock.Advance(900);
    log.Write("app", 1, "before the move");
    // The move happens at 1,000 ms on the old count. The new file starts again at zero, so the
    // line written 25 ms later is stamped 025, not 1:025.
    m_Clock.Advance(100);
    ASSERT_TRUE(log.Open(PathOf("log.oblog")));
    m_Clock.Advance(25);
    log.Write("app", 1, "after the move");
    // The second move must fail without side effects: no other.oblog is created and Path still
    // names the first target.
    EXPECT_FALSE(log.Open(PathOf("other.oblog")));
    log.Flush();
    EXPECT_EQ(Lines(Read("startup.oblog")),
              (std::vector<std::string>{"[00:00:00:900][app][1]: before the move"}));
    EXPECT_EQ(Lines(Read("log.oblog")), (std::vector<std::string>{"[00:00:00:000][log][1]: log created",
                                                                  "[00:00:00:025][app][1]: after the move"}));
    EXPECT_FALSE(os::PathExists(m_Dir / "other.oblog"));
    EXPECT_EQ(log.Path(), PathOf("log.oblog"));
}

TEST_F(Log, FailedMoveDropsLinesUntilAMoveSucceeds)
{
    ob::diag::CLog log(PathOf("startup.oblog"), m_Clock);
    // The parent folder does not exist, so the open fails. That failure must not use up the single
    // permitted move, which the later Open relies on.
    EXPECT_FALSE(log.Open(PathOf("missing/log.oblog")));
    EXPECT_FALSE(log.HasFile());
    log.Write("app", 3, "nowhere to go");
    ASSERT_TRUE(log.Open(PathOf("log.oblog")));
    log.Flush();
    EXPECT_EQ(Lines(Read("log.oblog")), (std::vector<std::string>{"[00:00:00:000][log][1]: log created"}));
}

// The start-up log lies in a folder of the user's own and never writes through a planted link.
TEST_F(Log, StartupLogIsPrivate)
{
    testing_support::EnvOverride env;
    env.Set("XDG_RUNTIME_DIR", m_Dir.MakeFolder("run"));
    EXPECT_EQ(ob::diag::CLog::StartupLogPath().ToUtf8(), m_Dir / "run/startup.oblog");
    env.Unset("XDG_RUNTIME_DIR");
    env.Set("XDG_CACHE_HOME", m_Dir / "cache");
    EXPECT_EQ(ob::diag::CLog::StartupLogPath().ToUtf8(), m_Dir / "cache/startup.oblog");

    const std::string victim = m_Dir.Write("victim.save", "player data");
    // The link points at a file with known content, so following it would empty or overwrite that
    // content and show up in the comparison below.
    ASSERT_EQ(::symlink(victim.c_str(), (m_Dir / "planted.oblog").c_str()), 0);
    {
        ob::diag::CLog log(PathOf("planted.oblog"), m_Clock);
        EXPECT_FALSE(log.HasFile());
        log.Write("app", 1, "line");
        // A move to a link must be refused just as construction on one is.
        EXPECT_FALSE(log.Open(PathOf("planted.oblog")));
    }
    EXPECT_EQ(Read("victim.save"), "player data");
    {
        ob::diag::CLog log(PathOf("own.oblog"), m_Clock);
        log.Write("app", 1, "line");
    }
    // The mask keeps the set-id and sticky bits along with the permissions, so an extra bit among
    // those fails the test too.
    EXPECT_EQ(os::GetMode(m_Dir / "own.oblog") & 07777, 0600u);
}

TEST_F(Log, WideLinesAreWrittenAsUtf8)
{
    ob::diag::CLog log(PathOf("startup.oblog"), m_Clock);
    // The accented letter is one UTF-16 unit but two bytes in the file, C3 A9, which the expected
    // text spells out.
    log.WriteWide("CFileManager", 1, u"SetCurrentDirectoryW for path \"%s\". GetLastError = %d", u"caf\u00E9",
                  2);
    log.Flush();
    EXPECT_EQ(Read("startup.oblog"), "[00:00:00:000][CFileManager][1]: SetCurrentDirectoryW for path "
                                     "\"caf\xC3\xA9\". GetLastError = 2\n");
}

TEST_F(Log, ThreadsWriteWholeLines)
{
    // This log runs on the default system clock, so the stamps vary and the pattern below accepts
    // any digits.
    ob::diag::CLog log(PathOf("startup.oblog"));
    const auto writer = [&log](int id)
    {
        for (int i = 0; i < 10000; ++i)
            log.Write("mt", 0, "thread %d line %d of a longer text to widen the window", id, i);
    };
    std::thread a(writer, 1), b(writer, 2);
    a.join();
    b.join();
    log.Flush();
    const std::vector<std::string> lines = Lines(Read("startup.oblog"));
    ASSERT_EQ(lines.size(), 20000u);
    const std::regex whole(
        R"(\[\d\d:\d\d:\d\d:\d\d\d\]\[mt\]\[0\]: thread [12] line \d+ of a longer text to widen the window)");
    // regex_match must cover the entire line, so a line with another thread's text mixed in is not
    // counted, even when the total number of lines is right.
    size_t good = 0;
    for (const std::string& line : lines)
        good += std::regex_match(line, whole) ? 1 : 0;
    EXPECT_EQ(good, 20000u);
}

// Stands in for the real message box, so the tests neither open a window nor wait for a click, and
// keeps what would have been shown.
class RecordingBox : public os::IMessageBoxBackend
{
public:
    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        shown.push_back({caption, text});
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

class ShowMessageTest : public Log
{
protected:
    void SetUp() override { m_Previous = os::SetMessageBoxBackend(&m_Box); }
    // The backend points into this fixture, so the previous one must be back before m_Box is
    // destroyed.
    void TearDown() override { os::SetMessageBoxBackend(m_Previous); }

    RecordingBox m_Box;
    os::IMessageBoxBackend* m_Previous = nullptr;
};

TEST_F(ShowMessageTest, LogsAlwaysAndShowsFromLevelTwo)
{
    testing_support::LogCapture capture(m_Dir / "startup.oblog", m_Clock);
    ob::diag::ShowMessage(1, "Data", "bad value %d", 5);
    EXPECT_TRUE(m_Box.shown.empty());
    // One log entry spans two lines here because its text contains a newline; only the first
    // carries the stamp.
    EXPECT_EQ(Lines(capture.Text()), (std::vector<std::string>{"[00:00:00:000][message][1]: caption: Data",
                                                               "message: bad value 5"}));

    EXPECT_EQ(ob::diag::ShowMessage(2, "Warning", "disk %s", "full"), 1);
    ASSERT_EQ(m_Box.shown.size(), 1u);
    EXPECT_EQ(m_Box.shown[0], std::make_pair(std::string("Warning"), std::string("disk full")));
}

TEST_F(ShowMessageTest, LongTextsAreCut)
{
    testing_support::LogCapture capture(m_Dir / "startup.oblog", m_Clock);
    const std::string text(3000, 'm');
    ob::diag::ShowMessage(2, "Error", "%s", text.c_str());
    ASSERT_EQ(m_Box.shown.size(), 1u);
    EXPECT_EQ(m_Box.shown[0].second, std::string(2047, 'm'));
    // A run of 2,047 letters is found and one of 2,048 is not, so the logged text is cut to the
    // same length as the boxed one.
    EXPECT_EQ(capture.Count(std::string(2047, 'm')), 1u);
    EXPECT_EQ(capture.Count(std::string(2048, 'm')), 0u);
}

} // namespace
