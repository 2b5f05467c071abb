#include "Upkeeper/UpkeeperCommonFunk.h"

#include "testing/ZipFixture.h"

#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "os/process.h"
#include "testing/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using testing::UnorderedElementsAre;
using testing_support::TempDir;
using testing_support::WriteZip;
using testing_support::ZipEntry;

// Runs a test inside a folder and returns to the old current directory afterwards.
class InFolder
{
public:
    explicit InFolder(const std::string& folder) : m_Old(os::CurrentFolder())
    {
        os::SetCurrentFolder(folder);
    }
    ~InFolder() { os::SetCurrentFolder(m_Old); }

private:
    std::string m_Old;
};

TEST(UpkeeperFiles, ListExeFilesFindsProgramsOnly)
{
    TempDir dir;
    dir.Write("pkg/a.exe", "");
    dir.Write("pkg/b.dll", "");
    dir.Write("pkg/tools/c.exe", "");
    dir.Write("pkg/x.exe/d.exe", ""); // a folder with the ending is searched
    dir.Write("pkg/SETUP.EXE", "");
    os::SetMode(dir.Write("pkg/shell", ""), 0755);
    os::SetMode(dir.Write("pkg/readme", ""), 0644);
    EXPECT_THAT(ListExeFiles(ToWide(dir / "pkg")),
                UnorderedElementsAre(u"a.exe", u"d.exe", u"SETUP.EXE", u"shell"));
    EXPECT_TRUE(ListExeFiles(ToWide(dir / "missing")).empty());

    EXPECT_TRUE(FileExists(ToWide(dir / "pkg"), u"b.dll"));
    EXPECT_TRUE(FileExists(ToWide(dir / "pkg"), u"tools"));
    EXPECT_FALSE(FileExists(ToWide(dir / "pkg"), u"wrapper.dll"));
    EXPECT_FALSE(FileExists(ToWide(dir / "pkg"), u""));
}

TEST(UpkeeperFiles, MoveTreeReplacesFilesBelowTheCurrentFolder)
{
    TempDir dir;
    dir.Write("updater/CK/a.dll", "new a");
    dir.Write("updater/CK/data/b.txt", "new b");
    dir.Write("updater/CK/data/deeper/c.txt", "new c");
    dir.Write("a.dll", "old a");
    {
        InFolder in(dir.Path());
        MoveTree(u"updater/CK", u"");
    }
    EXPECT_EQ(dir.Read("a.dll"), "new a");
    EXPECT_EQ(dir.Read("data/b.txt"), "new b");
    EXPECT_EQ(dir.Read("data/deeper/c.txt"), "new c");
    std::vector<os::FolderEntry> left;
    ASSERT_TRUE(os::ListFolder(dir / "updater/CK", left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "data");
    ASSERT_TRUE(os::ListFolder(dir / "updater/CK/data", left));
    ASSERT_EQ(left.size(), 1u); // only the empty "deeper" folder
    EXPECT_TRUE(left[0].isFolder);

    // Into a named target; a failed move leaves the file in place.
    dir.Write("src/x.txt", "x");
    dir.MakeFolder("blocked/x.txt");
    dir.Write("src/y.txt", "y");
    MoveTree(ToWide(dir / "src"), ToWide(dir / "blocked"));
    EXPECT_EQ(dir.Read("src/x.txt"), "x");
    EXPECT_EQ(dir.Read("blocked/y.txt"), "y");
    MoveOneFile(ToWide(dir / "src/x.txt"), ToWide(dir.Path()), u"moved.txt");
    EXPECT_EQ(dir.Read("moved.txt"), "x");
}

TEST(UpkeeperFiles, KillProcessesStopsOnlyTheApplicationsOwnPrograms)
{
    TempDir dir;
    const std::string app = dir.MakeFolder("app");
    const std::string elsewhere = dir.MakeFolder("elsewhere");
    auto start = [](const std::string& program)
    {
        os::CopyFile("/bin/sleep", program);
        os::SetMode(program, 0755);
        return os::StartProcess(program, {"60"});
    };
    const os::ProcessId inApp = start(app + "/shell");
    const os::ProcessId outside = start(elsewhere + "/shell");
    ASSERT_GT(inApp, 0);
    ASSERT_GT(outside, 0);
    {
        InFolder in(app);
        EXPECT_FALSE(KillProcesses({u"Shell", u"shell.exe"}));
        EXPECT_FALSE(os::WaitForProcess(inApp, 200).has_value());
        EXPECT_TRUE(KillProcesses({u"other", u"shell"}));
    }
    EXPECT_EQ(os::WaitForProcess(inApp, 10000), 128 + 9);
    EXPECT_FALSE(os::WaitForProcess(outside, 0).has_value());
    os::TerminateProcess(outside);
    os::WaitForProcess(outside, 10000);
    EXPECT_FALSE(KillProcesses({}));
}

TEST(UpkeeperFiles, UnzipWritesEntriesInsideTheTargetOnly)
{
    TempDir dir;
    const std::string zip = dir / "pkg.zip";
    ASSERT_TRUE(WriteZip(zip, {
                                  {"../x.dll", "bad"},
                                  {"..\\y.dll", "bad"},
                                  {"/abs", "bad"},
                                  {"\\rooted", "bad"},
                                  {"C:/x", "bad"},
                                  {"C:x", "bad"},
                                  {"a\\..\\..\\z.dll", "bad"},
                                  {"data/", ""},
                                  {"data/a.txt", "A"},
                                  {"loose/sub/b.txt", "B"},
                                  {"win\\c.txt", "C"},
                                  {"shell", "#!", 0755},
                                  {"notes.txt", "N", 0600},
                                  {"empty/", "", 0755},
                              }));
    const std::string target = dir / "out/CK";
    ASSERT_TRUE(UnzipTo(zip, target));
    EXPECT_EQ(dir.Read("out/CK/data/a.txt"), "A");
    EXPECT_EQ(dir.Read("out/CK/loose/sub/b.txt"), "B");
    EXPECT_EQ(dir.Read("out/CK/win/c.txt"), "C");
    EXPECT_EQ(os::GetMode(dir / "out/CK/shell") & 0777, 0755u);
    EXPECT_EQ(os::GetMode(dir / "out/CK/notes.txt") & 0777, 0600u);
    EXPECT_TRUE(os::IsFolder(dir / "out/CK/empty"));
    for (const char* bad :
         {"out/x.dll", "out/y.dll", "x.dll", "z.dll", "out/z.dll", "out/CK/C:", "out/CK/C:x"})
        EXPECT_FALSE(os::PathExists(dir / bad)) << bad;
    EXPECT_FALSE(os::PathExists("/abs"));

    // A trailing slash on the target is not doubled.
    ASSERT_TRUE(UnzipTo(zip, dir / "out2/"));
    EXPECT_EQ(dir.Read("out2/data/a.txt"), "A");
}

TEST(UpkeeperFiles, UnzipFailures)
{
    TempDir dir;
    EXPECT_FALSE(UnzipTo(dir / "missing.zip", dir / "t1"));
    EXPECT_TRUE(os::IsFolder(dir / "t1"));
    std::vector<os::FolderEntry> entries;
    os::ListFolder(dir / "t1", entries);
    EXPECT_TRUE(entries.empty());

    EXPECT_FALSE(UnzipTo(dir.Write("junk.zip", std::string(300, 'j')), dir / "t2"));
    ASSERT_TRUE(WriteZip(dir / "ok.zip", {{"a.txt", "a"}}));
    EXPECT_FALSE(UnzipTo(dir / "ok.zip", ""));

    ASSERT_TRUE(WriteZip(dir / "long.zip", {{"first.txt", "1"}, {std::string(1500, 'n'), "x"}}));
    EXPECT_FALSE(UnzipTo(dir / "long.zip", dir / "t3"));
    EXPECT_EQ(dir.Read("t3/first.txt"), "1"); // what was written before stays

    // A damaged stored entry fails its checksum and is not left behind half right.
    const std::string payload = "the payload of the damaged entry";
    ASSERT_TRUE(
        WriteZip(dir / "bad.zip", {{"good.txt", "g"}, {"bad.txt", payload, 0, true}, {"after.txt", "a"}}));
    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile(dir / "bad.zip", bytes));
    const size_t at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 4] ^= 0x20;
    os::WriteWholeFile(dir / "bad.zip", bytes.data(), bytes.size());
    EXPECT_FALSE(UnzipTo(dir / "bad.zip", dir / "t4"));
    EXPECT_EQ(dir.Read("t4/good.txt"), "g");
    EXPECT_FALSE(os::PathExists(dir / "t4/bad.txt"));
    EXPECT_FALSE(os::PathExists(dir / "t4/after.txt"));

    // A target file that cannot be created.
    dir.MakeFolder("t5/a.txt");
    EXPECT_FALSE(UnzipTo(dir / "ok.zip", dir / "t5"));
}

} // namespace
