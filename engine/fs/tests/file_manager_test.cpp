/*
 * Checks path joining and the engine's CRC by themselves, then drives CFileManager against real
 * files and folders in a temporary tree. The TEST_F cases share a fixture that adds a log capture
 * and a manager to that tree. gtest builds a new fixture for each test, so the record pools start
 * full and log lines can be counted exactly. Failures are checked by return value and, in several
 * tests, by the logged text with its error number. Tests that move the working folder put it back,
 * because it belongs to the whole process.
 */
#include "engine/fs/CFileManager.h"
#include "engine/fs/Crc.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{

using ob::fs::CFileManager;
using ob::fs::CPath;
using ob::fs::FileBuffer;
using ob::fs::FileEntryList;

TEST(JoinPath, Cases)
{
    struct Case
    {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* expected;
    };
    // One trailing separator of the folder is dropped, then a slash is added unless the rest is
    // empty or still ends in a separator. So `C:\a\` shrinks to `C:\a` and gains the slash,
    // `C:\a\\` keeps its other backslash and gains none, and `/` shrinks to nothing and leaves the
    // bare name.
    const Case cases[] = {
        {u"C:\\a\\", u"b", u"C:\\a/b"},
        {u"C:\\a\\\\", u"b", u"C:\\a\\b"},
        {u"", u"b", u"b"},
        {u"/", u"b", u"b"},
        {u"data", u"x.xml", u"data/x.xml"},
        {u"data/", u"x.xml", u"data/x.xml"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::fs::JoinPath(CPath(c.folder), c.name).m_Path, c.expected)
            << std::string(ob::WideToUtf8(c.folder));
    EXPECT_EQ(ob::fs::JoinPath(CPath(u"dir", 4), u"f").m_AccessPoint, 4);
}

TEST(Crc, EngineCrcOfBytes)
{
    // These values pin a CRC that starts at 0 and has no final inversion, so it differs from the
    // common zlib CRC-32: `123456789` gives 2DFD2D88 here and CBF43926 there.
    EXPECT_EQ(ob::fs::ComputeCrc32("abc", 3), 0xCA6598D0u);
    EXPECT_EQ(ob::fs::ComputeCrc32("123456789", 9), 0x2DFD2D88u);
    EXPECT_EQ(ob::fs::ComputeCrc32("\xFF\xFF\xFF\xFF", 4), 0xDEBB20E3u);
    EXPECT_EQ(ob::fs::ComputeCrc32("\0", 1), 0u);
    // With no bytes the start value 0 comes back, and a null pointer is allowed as long as the
    // length is 0.
    EXPECT_EQ(ob::fs::ComputeCrc32("", 0), 0u);
    EXPECT_EQ(ob::fs::ComputeCrc32(nullptr, 0), 0u);
}

// The checksum a bit at a time, as the stored checksums were made: every length and alignment the
// word-at-a-time paths split differently, and a buffer of several MiB, give the same value.
TEST(Crc, SameAsTheBitwiseCrcOnEveryLengthAndAlignment)
{
    auto bitwise = [](const uint8_t* p, size_t n)
    {
        uint32_t crc = 0;
        for (size_t i = 0; i < n; ++i)
        {
            // The byte enters at the low end and bits leave from there, the reflected form of the
            // CRC; EDB88320 is the polynomial with its bits reversed.
            crc ^= p[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        return crc;
    };
    // The 7 extra bytes leave a tail after the last whole 4-byte or 8-byte word of the long run.
    std::vector<uint8_t> bytes((5u << 20) + 7);
    uint32_t seed = 0x12345678u;
    for (uint8_t& b : bytes)
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated. The top
        // byte is used because the low bits of such a generator repeat after short cycles.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    // Eight neighbouring offsets reach each alignment within an 8-byte word wherever the vector
    // starts. Lengths up to 80 cover no bytes, less than one word, and several words with each
    // possible tail.
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; length <= 80; ++length)
            ASSERT_EQ(ob::fs::ComputeCrc32(bytes.data() + offset, length),
                      bitwise(bytes.data() + offset, length))
                << "offset " << offset << ", length " << length;
    EXPECT_EQ(ob::fs::ComputeCrc32(bytes.data(), bytes.size()), bitwise(bytes.data(), bytes.size()));
    const std::vector<uint8_t> zeros(1u << 20, 0);
    EXPECT_EQ(ob::fs::ComputeCrc32(zeros.data(), zeros.size()), 0u) << "a zero start stays zero over zeros";
}

class FileManager : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Log = std::make_unique<testing_support::LogCapture>(m_Dir / "test.oblog");
    }
    CPath P(const std::string& relative) { return CPath::FromUtf8(m_Dir / relative); }
    // Cuts off the tree's root and the slash after it and marks folders with a final slash, so
    // expectations do not depend on the temporary folder's name. The order is left as Enumerate
    // gave it, so the comparisons check the sorting too.
    std::vector<std::string> Names(const FileEntryList& list)
    {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.m_Path.ToUtf8().substr(m_Dir.Path().size() + 1) + (e.IsFolder() ? "/" : ""));
        return out;
    }

    // Declared before m_Files and so destroyed after it: the capture is still there while the
    // manager shuts down.
    std::unique_ptr<testing_support::LogCapture> m_Log;
    CFileManager m_Files;
};

TEST_F(FileManager, OpenReadWriteSeekAndSize)
{
    CPath path = CPath::FromUtf8(m_Dir.Path() + "\\new.bin");
    ob::fs::FileDescription* file = m_Files.Open(path, ob::fs::kOpenWrite | ob::fs::kOpenCreate);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(path.ToUtf8(), m_Dir / "new.bin"); // the caller's separators were turned
    EXPECT_EQ(m_Files.Write(file, "hello world", 11), 11u);
    // Five back from the end of 11 bytes is position 6, so the request for 8 bytes gets only the 5
    // of `world`. The zeroed buffer supplies the terminator.
    EXPECT_TRUE(m_Files.Seek(file, -5, ob::fs::kSeekEnd));
    char buffer[8] = {};
    EXPECT_EQ(m_Files.Read(file, buffer, 8), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(m_Files.Size(file), 11u);
    // A position before the start is refused and logged once with error 22, EINVAL.
    EXPECT_FALSE(m_Files.Seek(file, -100, ob::fs::kSeekBegin));
    m_Files.Close(file);
    EXPECT_EQ(m_Files.SizeByPath(P("new.bin")), 11u);

    // Read, Size and Close accept a null file, so the result of a failed Open can be passed on to
    // them.
    EXPECT_EQ(m_Files.Read(nullptr, buffer, 1), 0u);
    EXPECT_EQ(m_Files.Size(nullptr), 0u);
    m_Files.Close(nullptr);

    // Without the create bit the file must exist.
    EXPECT_EQ(m_Files.Open(P("missing.bin"), ob::fs::kOpenWrite), nullptr);
    EXPECT_EQ(
        m_Log->Count("][CFileManager][3]: open \"" + (m_Dir / "missing.bin") + "\". GetLastError = 2\n"), 1u);
    EXPECT_EQ(m_Log->Count("seek. GetLastError = 22"), 1u);
}

TEST_F(FileManager, ExistenceOfFilesAndFolders)
{
    m_Dir.Write("dir/file.txt", "x");
    CPath file = CPath::FromUtf8(m_Dir.Path() + "\\dir\\file.txt");
    EXPECT_TRUE(m_Files.FileExists(file));
    EXPECT_EQ(file.ToUtf8(), m_Dir / "dir/file.txt");
    EXPECT_FALSE(m_Files.DirectoryExists(file));
    // FileExists is true for a folder as well; DirectoryExists is the call that tells the two
    // apart.
    EXPECT_TRUE(m_Files.FileExists(P("dir")));
    EXPECT_TRUE(m_Files.DirectoryExists(P("dir")));
    EXPECT_FALSE(m_Files.DirectoryExists(P("nothing")));
    EXPECT_FALSE(m_Files.FileExists(P("nothing")));
}

TEST_F(FileManager, MapsBytesAndRefusesEmptyFiles)
{
    // The zero byte in the middle shows that the size, not a terminator, bounds the mapped data.
    m_Dir.Write("data.bin", std::string("a\0bc", 4));
    FileBuffer buffer;
    ASSERT_TRUE(m_Files.Map(P("data.bin"), buffer));
    EXPECT_EQ(buffer.m_Kind, ob::fs::kFileBufferMapping);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size),
              std::string("a\0bc", 4));
    // A live mapping holds one of 256 records, and Unmap gives it back.
    EXPECT_EQ(m_Files.FreeMappingRecords(), 255u);
    m_Files.Unmap(buffer);
    EXPECT_EQ(buffer.m_Data, nullptr);
    EXPECT_EQ(buffer.m_Kind, 0u);
    EXPECT_EQ(m_Files.FreeMappingRecords(), 256u);
    EXPECT_EQ(m_Files.FreeFileRecords(), 1024u);

    // A mapping of length zero fails with error 22, EINVAL. Both failed calls must return the
    // records they took, or the counts below would come out short.
    m_Dir.Write("empty.bin", "");
    EXPECT_FALSE(m_Files.Map(P("empty.bin"), buffer));
    EXPECT_EQ(m_Log->Count("mmap CreateFileMapping. GetLastError = 22"), 1u);
    EXPECT_FALSE(m_Files.Map(P("missing.bin"), buffer));
    EXPECT_EQ(m_Files.FreeMappingRecords(), 256u);
    EXPECT_EQ(m_Files.FreeFileRecords(), 1024u);

    FileBuffer other{reinterpret_cast<const uint8_t*>("x"), 1, ob::fs::kFileBufferLent};
    m_Files.Unmap(other); // not a mapping: left alone
    EXPECT_EQ(other.m_Size, 1u);
}

TEST_F(FileManager, FileCrc)
{
    m_Dir.Write("abc.txt", "abc");
    m_Dir.Write("empty.txt", "");
    EXPECT_EQ(ob::fs::ComputeFileCrc(P("abc.txt").m_Path.c_str()), 0xCA6598D0u);
    // An empty file gives the same value as a missing one, not the 0 that ComputeCrc32 gives for
    // no bytes, so a caller cannot tell the two cases apart by it.
    EXPECT_EQ(ob::fs::ComputeFileCrc(P("empty.txt").m_Path.c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(ob::fs::ComputeFileCrc(P("missing.txt").m_Path.c_str()), 0xFFFFFFFFu);
}

TEST_F(FileManager, ListingSkipsHiddenEntriesAndRecurses)
{
    m_Dir.Write("tree/b.xml", "1");
    m_Dir.Write("tree/A.XML", "1");
    m_Dir.Write("tree/.hidden.xml", "1");
    m_Dir.Write("tree/notes.txt", "1");
    m_Dir.Write("tree/sub/c.xml", "1");
    m_Dir.Write("tree/sub/deeper/d.xml", "1");
    m_Dir.Write("tree/.git/e.xml", "1");
    m_Dir.Write("outside/loop.xml", "1");
    // The link leads to a folder with a matching file, so following it would add loop.xml to the
    // recursive lists.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "outside", m_Dir / "tree/link"));

    // The third argument turns on recursion and the fourth keeps folders out of the result. The
    // mask ignores case, as A.XML shows.
    EXPECT_EQ(Names(m_Files.Enumerate(P("tree"), u"*.xml", false, true)),
              (std::vector<std::string>{"tree/A.XML", "tree/b.xml"}));
    EXPECT_EQ(
        Names(m_Files.Enumerate(P("tree"), u"*", false, false)),
        (std::vector<std::string>{"tree/A.XML", "tree/b.xml", "tree/link/", "tree/notes.txt", "tree/sub/"}));
    // Subfolders are entered although `*.xml` does not match their names.
    EXPECT_EQ(
        Names(m_Files.Enumerate(P("tree/"), u"*.xml", true, true)),
        (std::vector<std::string>{"tree/A.XML", "tree/b.xml", "tree/sub/c.xml", "tree/sub/deeper/d.xml"}));
    EXPECT_EQ(Names(m_Files.Enumerate(P("tree"), u"?.xml", true, false)).size(), 4u);
    const FileEntryList withPoint = m_Files.Enumerate(CPath(P("tree").m_Path, 3), u"b.*", false, true);
    ASSERT_EQ(withPoint.size(), 1u);
    EXPECT_EQ(withPoint[0].m_Path.m_AccessPoint, 3);

    // For a missing folder the recursive search logs two failed lookups, one with the caller's
    // mask and one with `*`.
    EXPECT_TRUE(m_Files.Enumerate(P("none"), u"*.xml", true, true).empty());
    EXPECT_EQ(
        m_Log->Count("FindFirstFileW for path and mask \"" + (m_Dir / "none") + "/*.xml\". GetLastError = 2"),
        1u);
    EXPECT_EQ(
        m_Log->Count("FindFirstFileW for path and mask \"" + (m_Dir / "none") + "/*\". GetLastError = 2"),
        1u);
}

TEST_F(FileManager, EmptyFolderListsTheWorkingFolder)
{
    m_Dir.Write("work/here.txt", "1");
    const std::string old = os::CurrentFolder();
    ASSERT_TRUE(m_Files.SetCurrentDirectory(P("work")));
    const FileEntryList list = m_Files.Enumerate(CPath(), u"*", false, true);
    EXPECT_EQ(m_Files.GetCurrentDirectory().ToUtf8(), m_Dir / "work");
    // Restored before the list is asserted on, since a failing ASSERT leaves the test at once and
    // would strand later tests in this folder.
    ASSERT_TRUE(os::SetCurrentFolder(old));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Path.m_Path, u"./here.txt");

    EXPECT_FALSE(m_Files.SetCurrentDirectory(P("missing")));
    EXPECT_EQ(m_Log->Count("SetCurrentDirectoryW for path \"" + (m_Dir / "missing") + "\". GetLastError = 2"),
              1u);
}

TEST_F(FileManager, PoolGrowsPastItsSizeWithOneWarning)
{
    // The loop keeps 1025 files open together, which a process limit of 1024 would not allow; 1200
    // leaves room for the other open files.
    ASSERT_TRUE(os::RaiseOpenFileLimit(1200));
    const std::string path = m_Dir.Write("shared.txt", "x");
    std::vector<ob::fs::FileDescription*> open;
    // One more than the pool's 1024 records, so only the last Open finds the pool empty.
    for (int i = 0; i < 1025; ++i)
    {
        open.push_back(m_Files.Open(CPath::FromUtf8(path), ob::fs::kOpenRead));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    EXPECT_EQ(
        m_Log->Count("[StaticElementContainer][2]: no free element for type \"FileDescription\", consider "
                     "resize StaticElementContainer for this type. Now creating element manually\n"),
        1u);
    for (auto* file : open)
        m_Files.Close(file);
    // The record made by hand joins the pool on Close, so the pool ends one larger than it began.
    EXPECT_EQ(m_Files.FreeFileRecords(), 1025u);
}

TEST_F(FileManager, KnownFoldersFollowTheEnvironment)
{
    EXPECT_EQ(m_Files.AppDataFolder().ToUtf8(), m_AppData);
    EXPECT_EQ(m_Files.CommonAppDataFolder().ToUtf8(), m_Shared);
    // The temporary and module folders end in a slash, the two data folders do not.
    EXPECT_EQ(m_Files.TempFolder().ToUtf8(), m_Temp + "/");
    const std::string module = m_Files.ModuleFolder().ToUtf8();
    EXPECT_EQ(module.back(), '/');
    EXPECT_TRUE(os::IsFile(module + "ob_fs_tests"));
}

TEST_F(FileManager, CreatedFoldersGiveOthersNoWriteAndGrantAccessWidensNothing)
{
    CPath deep = CPath::FromUtf8(m_AppData + "\\Company\\Product");
    ASSERT_TRUE(m_Files.CreateDirectories(deep));
    EXPECT_EQ(deep.ToUtf8(), m_AppData + "/Company/Product");
    EXPECT_TRUE(m_Files.CreateDirectories(deep)); // already there
    CPath company = CPath::FromUtf8(m_AppData + "/Company");
    const unsigned before = os::GetMode(company.ToUtf8());
    // Octal 002 is the write permission for others.
    EXPECT_EQ(before & 002, 0u);
    m_Files.GrantAccess(company, true);
    EXPECT_EQ(os::GetMode(company.ToUtf8()), before);
    EXPECT_EQ(os::GetMode(deep.ToUtf8()) & 002, 0u);

    // A relative path is taken from the working folder.
    const std::string old = os::CurrentFolder();
    ASSERT_TRUE(os::SetCurrentFolder(m_Dir.Path()));
    // The result is kept so that the working folder is back in place before it is checked.
    const bool made = m_Files.CreateDirectories(CPath(u"rel\\a"));
    ASSERT_TRUE(os::SetCurrentFolder(old));
    EXPECT_TRUE(made);
    EXPECT_TRUE(os::IsFolder(m_Dir / "rel/a"));

    m_Dir.Write("blocker", "file");
    EXPECT_FALSE(m_Files.CreateDirectories(P("blocker/sub")));
}

TEST_F(FileManager, DeleteTreeRemovesEverythingButHiddenEntriesAndNeverFollowsLinks)
{
    m_Dir.Write("a/b/c/file", "1");
    m_Dir.Write("a/top.txt", "1");
    m_Dir.Write("outside/keep.txt", "keep");
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "outside", m_Dir / "a/b/link"));
    EXPECT_TRUE(m_Files.DeleteDirectoryTree(P("a")));
    EXPECT_FALSE(os::PathExists(m_Dir / "a"));
    EXPECT_EQ(m_Dir.Read("outside/keep.txt"), "keep");

    // A link given as the tree itself is removed, its target kept.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "outside", m_Dir / "alias"));
    EXPECT_TRUE(m_Files.DeleteDirectoryTree(P("alias")));
    EXPECT_EQ(m_Dir.Read("outside/keep.txt"), "keep");

    m_Dir.Write("h/visible", "1");
    m_Dir.Write("h/.hidden", "1");
    // The hidden file stays, so its folder is not empty and cannot be removed. A false result can
    // therefore mean a partly deleted tree: the visible file is already gone.
    EXPECT_FALSE(m_Files.DeleteDirectoryTree(P("h")));
    EXPECT_FALSE(os::PathExists(m_Dir / "h/visible"));
    EXPECT_TRUE(os::PathExists(m_Dir / "h/.hidden"));

    m_Dir.Write("single.txt", "1");
    EXPECT_TRUE(m_Files.DeleteDirectoryTree(P("single.txt")));
    EXPECT_FALSE(m_Files.DeleteDirectoryTree(P("single.txt")));
}

TEST_F(FileManager, PackageSlotsAnswerNothing)
{
    FileBuffer buffer;
    EXPECT_TRUE(m_Files.EnumerateInPackage(CPath(u"x"), u"*", true, 0).empty());
    EXPECT_FALSE(m_Files.ExistsInPackage(CPath(u"x"), 1));
    EXPECT_FALSE(m_Files.LoadFromPackage(CPath(u"x"), buffer, 2));
    m_Files.ReleasePlatformBuffer(buffer);
    EXPECT_EQ(&CFileManager::Instance(), &CFileManager::Instance());
}

} // namespace
