#include "os/clock.h"
#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "os/process.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{

using testing_support::TempDir;

TEST(OsProcess, StartedProgramIsListedAndTerminated)
{
    TempDir dir;
    const std::string program = dir / "napper";
    ASSERT_TRUE(os::CopyFile("/bin/sleep", program));
    ASSERT_TRUE(os::SetMode(program, 0755));
    const os::ProcessId id = os::StartProcess(program, {"30"});
    ASSERT_GT(id, 0);

    // The walk finds it under its resolved path, and never hands out id 0.
    bool found = false;
    for (const uint64_t end = os::MonotonicMs() + 60000; !found && os::MonotonicMs() < end; os::SleepMs(5))
    {
        const auto processes = os::ListProcesses();
        found = std::any_of(processes.begin(), processes.end(),
                            [&](const os::ProcessInfo& p)
                            { return p.id == id && p.executablePath == os::ResolvedPath(program); });
        EXPECT_TRUE(
            std::none_of(processes.begin(), processes.end(), [](const auto& p) { return p.id <= 0; }));
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(os::WaitForProcess(id, 0).has_value());

    // A removed program file is still reported under its own path.
    ASSERT_TRUE(os::RemoveFile(program));
    const auto processes = os::ListProcesses();
    EXPECT_TRUE(std::any_of(processes.begin(), processes.end(),
                            [&](const os::ProcessInfo& p) {
                                return p.id == id &&
                                       p.executablePath == os::ResolvedPath(dir.Path()) + "/napper";
                            }));

    ASSERT_TRUE(os::TerminateProcess(id));
    EXPECT_EQ(os::WaitForProcess(id, 60000), 128 + 9);
    EXPECT_FALSE(os::TerminateProcess(0));
}

TEST(OsProcess, ExitCodeAndMissingProgram)
{
    const os::ProcessId id = os::StartProcess("/bin/sh", {"-c", "exit 3"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(os::WaitForProcess(id, 60000), 3);
    EXPECT_EQ(os::StartProcess("/nonexistent/program"), -1);
}

// The descriptor numbers a process has open, sorted.
std::vector<std::string> DescriptorNames(const std::string& proc)
{
    std::vector<os::FolderEntry> fds;
    std::vector<std::string> names;
    if (!os::ListFolder(proc + "/fd", fds))
        return names;
    for (const os::FolderEntry& e : fds)
        names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OsProcess, DetachedProgramLeadsItsOwnSessionWithStandardDescriptorsOnly)
{
    // A descriptor of the starter that a child would inherit unless the start closes it.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 3);
    const os::ProcessId id = os::StartDetachedProcess("/bin/sleep", {"30"});
    ::close(inheritable);
    ASSERT_GT(id, 0);
    const std::string proc = "/proc/" + std::to_string(id);
    // The program may briefly hold descriptors of its own while it starts (locale files), and
    // until its image is replaced the list is still the starter's: wait for the list to settle on
    // the standard three, which an inherited descriptor would prevent for good.
    const std::vector<std::string> standard{"0", "1", "2"};
    std::vector<std::string> names;
    for (const uint64_t end = os::MonotonicMs() + 60000;
         (names = DescriptorNames(proc)) != standard && os::MonotonicMs() < end;)
        os::SleepMs(5);
    EXPECT_EQ(names, standard);
    std::string stat;
    ASSERT_TRUE(std::getline(std::ifstream(proc + "/stat"), stat)); // sized 0, so read as a stream
    // Fields after the command's closing parenthesis: state, parent, group, session.
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    std::string state;
    int parent = 0, group = 0, session = 0;
    rest >> state >> parent >> group >> session;
    EXPECT_EQ(session, id);
    EXPECT_EQ(group, id);
    ASSERT_TRUE(os::TerminateProcess(id));
    EXPECT_EQ(os::WaitForProcess(id, 60000), 128 + 9);
    EXPECT_EQ(os::StartDetachedProcess("/nonexistent/program"), -1);
}

TEST(OsFileOps, MoveReplacesTargetOnSameAndOtherFileSystem)
{
    TempDir dir;
    const std::string target = dir.Write("target.txt", "old");
    ASSERT_TRUE(os::MoveReplacing(dir.Write("a.txt", "new"), target));
    EXPECT_EQ(dir.Read("target.txt"), "new");
    EXPECT_FALSE(os::PathExists(dir / "a.txt"));
    EXPECT_FALSE(os::MoveReplacing(dir / "a.txt", target));
    EXPECT_EQ(dir.Read("target.txt"), "new");

    // /dev/shm is a separate file system where it exists: the copy keeps the execute bits.
    if (!os::IsFolder("/dev/shm"))
        GTEST_SKIP() << "no second file system";
    const std::string other = "/dev/shm/ob-move-" + std::to_string(os::CurrentProcessId());
    os::WriteWholeFile(other, "far", 3);
    os::SetMode(other, 0750);
    ASSERT_TRUE(os::MoveReplacing(other, target));
    EXPECT_EQ(dir.Read("target.txt"), "far");
    EXPECT_EQ(os::GetMode(target), 0750u);
    EXPECT_FALSE(os::PathExists(other));
    std::vector<os::FolderEntry> entries;
    ASSERT_TRUE(os::ListFolder(dir.Path(), entries));
    EXPECT_EQ(entries.size(), 1u); // no temporary left beside it
}

TEST(OsFileOps, ResolvedPathAndFreeSpace)
{
    TempDir dir;
    dir.MakeFolder("a/b");
    EXPECT_EQ(os::ResolvedPath(dir / "a/b/../b/."), os::ResolvedPath(dir / "a/b"));
    EXPECT_EQ(os::ResolvedPath(dir / "missing"), "");
    EXPECT_GT(os::FreeDiskSpace(dir.Path()), 0.0);
    EXPECT_EQ(os::FreeDiskSpace(dir / "missing"), -1.0);
}

} // namespace
