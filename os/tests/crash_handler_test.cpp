#include "os/crash_handler.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{

TEST(CrashDumpPath, StampsLocalTimeAndUsesForwardSlashesOnly)
{
    struct Case
    {
        std::string folder;
        int64_t seconds;
        std::string expected;
    };
    const Case cases[] = {
        {"/home/u/game", 1394010420, "/home/u/game/crashdump-2014-03-05-09-07.dmp"}, // 5 March 2014 09:07
        {"C:\\Users\\u\\game", 0, "C:/Users/u/game/crashdump-1970-01-01-00-00.dmp"},
        {"/x", 951782400 + 86399, "/x/crashdump-2000-02-29-23-59.dmp"}, // leap day, last minute
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::CrashDumpPath(c.folder, c.seconds), c.expected) << c.folder;
    // Two crashes within one minute name the same file (it is then overwritten).
    EXPECT_EQ(os::CrashDumpPath("/x", 1394010420), os::CrashDumpPath("/x", 1394010479));
}

__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteThroughBadPointer()
{
    volatile int* bad = reinterpret_cast<volatile int*>(uintptr_t(0x10));
// The write is meant to fault: the compiler rightly sees that no object lies at that address.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    *bad = 1;
#pragma GCC diagnostic pop
}

std::vector<std::string> Dumps(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("crashdump-", 0) == 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

TEST(CrashHandlerDeathTest, SegfaultWritesTheDumpAndDiesBySegfault)
{
    testing_support::TempDir temp;
    const std::string folder = temp.Path();
    EXPECT_EXIT(
        {
            os::InstallCrashHandler(folder);
            WriteThroughBadPointer();
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::vector<std::string> dumps = Dumps(folder);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(std::regex_match(dumps[0], std::regex(R"(crashdump-\d{4}-\d\d-\d\d-\d\d-\d\d\.dmp)")))
        << dumps[0];
    std::ifstream in(folder + "/" + dumps[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("signal 11 SIGSEGV"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("address 0x10"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("backtrace:\n"), std::string::npos);
    EXPECT_GT(text.str().size(), text.str().find("backtrace:\n") + 12) << "no backtrace line";
}

} // namespace
