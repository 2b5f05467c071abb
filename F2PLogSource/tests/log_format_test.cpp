/*
 * Checks how a log record becomes a line of text and where that line ends up. Records from
 * SampleRecord go through CaptureListener, which takes a list of field numbers and optional
 * maxima, and through the console and file listeners with their own layouts. The expected texts
 * show the common form: a printed field brings its own leading space, and the line ends with a
 * newline. The listeners are called directly, without the log manager, so a result is checked as
 * soon as FormatMessage or OnMessage returns.
 */
#include "CaptureListener.h"
#include "F2PLogSource/F2PConsoleLogListener.h"
#include "F2PLogSource/F2PFileLogListener.h"
#include "os/calendar.h"
#include "os/folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

namespace
{

// Level 2 and verbosity 1 differ, so a swap of the two shows up: field 5 gives WARN from the
// level, field 4 gives lvl=1 from the verbosity.
F2PLogMessage SampleRecord()
{
    F2PLogMessage r;
    r.m_Clock = 12250;
    r.m_Time = 1700000000;
    r.m_Message = "hello";
    r.m_Location = "main.cpp:42";
    r.m_Function = "main";
    r.m_SourceName = "UnName_0";
    r.m_SourceFullName = "General->UnName_0";
    r.m_Level = 2;
    r.m_Id = 7;
    r.m_Verbosity = 1;
    return r;
}

// Formats in the local time zone, so the expected date and time hold on a machine in another zone
// too. strftime returns the length written, or 0 when the text does not fit in the buffer, which
// gives an empty string.
std::string LocalText(int64_t t, const char* format)
{
    std::tm tm{};
    os::LocalCalendarTime(t, tm);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, format, &tm));
}

TEST(F2PLogFormat, FieldListsGiveTheirTexts)
{
    struct Case
    {
        std::vector<int32_t> fields;
        std::string line;
    };
    // Field numbers select the text: 0 full source name, 1 location, 2 function, 3 source name, 4
    // verbosity, 5 level name, 6 date, 7 time, 8 milliseconds (clock 12250 gives 250), 9 message,
    // 10 id. A number outside this list, such as 42 or -1, adds nothing, not even a space; a
    // repeated one prints again.
    const Case cases[] = {
        {{0}, " General->UnName_0\n"},
        {{1, 2, 3}, " main.cpp:42 main UnName_0\n"},
        {{4, 10}, " lvl=1 ID=7\n"},
        {{5, 9}, " WARN hello\n"},
        {{8}, " ms:250\n"},
        {{42}, "\n"},
        {{9, 42, -1, 9}, " hello hello\n"},
        {{}, "\n"},
        {{6}, LocalText(1700000000, " %Y-%m-%d") + "\n"},
        {{5, 7, 0, 2, 9}, " WARN" + LocalText(1700000000, " %H:%M:%S") + " General->UnName_0 main hello\n"},
    };
    for (const Case& c : cases)
    {
        CaptureListener listener(c.fields);
        EXPECT_TRUE(listener.FormatMessage(SampleRecord()));
        EXPECT_EQ(listener.Line(), c.line);
    }
}

TEST(F2PLogFormat, LevelNames)
{
    const std::pair<int32_t, std::string> names[] = {
        {0, "CRIT"}, {1, "ERR"}, {2, "WARN"}, {3, "INFO"}, {4, "DEBUG"}, {5, "UNKNOWN"}, {-1, "UNKNOWN"}};
    CaptureListener listener({5}, 100, 100);
    for (const auto& [level, name] : names)
    {
        F2PLogMessage r = SampleRecord();
        r.m_Level = level;
        listener.FormatMessage(r);
        EXPECT_EQ(listener.Line(), " " + name + "\n");
    }
}

TEST(F2PLogFormat, LevelsAndVerbositiesAboveTheMaximumWriteNothing)
{
    struct Case
    {
        int32_t level, verbosity;
        bool written;
    };
    // Both values must be at most 3: 4/0 fails on the level, 3/4 on the verbosity. There is no
    // lower bound, so level -5 is written.
    const Case cases[] = {{3, 3, true},  {0, 0, true},  {4, 0, false},
                          {3, 4, false}, {4, 4, false}, {-5, 1, true}};
    for (const Case& c : cases)
    {
        CaptureListener listener({9}, 3, 3);
        F2PLogMessage r = SampleRecord();
        r.m_Level = c.level;
        r.m_Verbosity = c.verbosity;
        listener.OnMessage(r);
        EXPECT_EQ(listener.Lines().size(), c.written ? 1u : 0u) << c.level << " " << c.verbosity;
    }
}

TEST(F2PLogFormat, AFieldThatDoesNotFitIsCutAndTheLineIsStillWritten)
{
    CaptureListener listener({3, 9, 10});
    F2PLogMessage r = SampleRecord();
    r.m_Message.assign(300000, 'x');
    testing::internal::CaptureStdout();
    listener.OnMessage(r);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " WARNING on render message ");
    ASSERT_EQ(listener.Lines().size(), 1u);
    const std::string line = listener.Lines()[0];
    // The message is cut so that the newline still fits as the last character; the id field behind
    // it is left out whole.
    EXPECT_EQ(line.size(), F2PBaseLogListener::kLineBufferSize - 1);
    EXPECT_EQ(line.substr(0, 11), " UnName_0 x");
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find("ID="), std::string::npos);

    // The buffer is reused: a short line after the long one is whole again.
    EXPECT_TRUE(listener.FormatMessage(SampleRecord()));
    EXPECT_EQ(listener.Line(), " UnName_0 hello ID=7\n");
}

TEST(F2PLogFormat, ConsoleListenerPrintsTheLineUnchanged)
{
    F2PConsoleLogListener console;
    testing::internal::CaptureStdout();
    console.OnMessage(SampleRecord());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " ID=7 lvl=1 General->UnName_0 hello main.cpp:42\n");
}

TEST(F2PLogFormat, FileListenerStoresCrLfAndAnEmptyLineAfterEachEntry)
{
    testing_support::TempDir dir;
    const std::string path = dir.Write("wrapper.log", "old\r\n");
    {
        F2PFileLogListener kept(path, F2PFileLogListener::Start::Append);
        kept.OnMessage(SampleRecord());
    }
    EXPECT_EQ(dir.Read("wrapper.log"), "old\r\n UnName_0 WARN hello\r\n\r\n");

    F2PFileLogListener emptied(path, F2PFileLogListener::Start::Empty);
    // Start::Empty clears the file in the constructor, before the first record arrives.
    EXPECT_EQ(dir.Read("wrapper.log"), "");
    F2PLogMessage r = SampleRecord();
    r.m_Message = "two\nlines";
    emptied.OnMessage(r);
    emptied.OnMessage(SampleRecord());
    // Newlines inside a message become CR LF too, so one entry can span several lines. The file is
    // read while the listener still exists: an entry must be readable once OnMessage returns.
    EXPECT_EQ(dir.Read("wrapper.log"), " UnName_0 WARN two\r\nlines\r\n\r\n UnName_0 WARN hello\r\n\r\n");
}

TEST(F2PLogFormat, FileListenerLosesLinesItCannotStore)
{
    testing_support::TempDir dir;
    const std::string folder = dir.MakeFolder("log_is_a_folder");
    F2PFileLogListener listener(folder, F2PFileLogListener::Start::Empty);
    listener.OnMessage(SampleRecord());
    F2PFileLogListener missing(dir / "no/such/folder/file.log");
    missing.OnMessage(SampleRecord());
    // Nothing was made at either path: the folder stays an empty folder, the missing one stays missing.
    EXPECT_TRUE(os::IsFolder(folder));
    std::vector<os::FolderEntry> inside;
    ASSERT_TRUE(os::ListFolder(folder, inside));
    EXPECT_TRUE(inside.empty());
    EXPECT_FALSE(os::PathExists(dir / "no"));

    // Each line is tried on its own: once the folder exists the next line is stored.
    dir.MakeFolder("no/such/folder");
    missing.OnMessage(SampleRecord());
    EXPECT_EQ(dir.Read("no/such/folder/file.log"), " UnName_0 WARN hello\r\n\r\n");
}

} // namespace
