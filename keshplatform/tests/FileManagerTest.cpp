/*
 * Tests the file manager against real folders: mount names, opening and seeking, whole-file calls,
 * recursive creation and deletion, and searching. Each test builds its tree through m_Dir, acts
 * through m_Fm with paths made by At, and then checks the result with os calls or m_Dir, so that
 * the file manager isn't its own witness. Failures are read from the captured log.
 */
#include "kesh/filesystem/FileManager.h"
#include "kesh/filesystem/detail/FileManagerPosix.h"

#include "kesh/log/Level.h"
#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "testing/KeshLogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace
{

using kesh::filesystem::DirEntry;
using kesh::filesystem::File;
using kesh::filesystem::FileManager;
using kesh::filesystem::FileManagerGeneric;
using kesh::filesystem::Path;
using testing_support::KeshLogCapture;
using namespace kesh::filesystem;

// The internal form of a system path.
std::string Internal(const std::string& system)
{
    // Path turns "/" into "\", so an expected value must pass through it before it is compared
    // with a result.
    return Path(system).GetUtf8();
}

bool HasText(const std::vector<std::string>& texts, const std::string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

class KeshFileManager : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Fm = std::make_unique<FileManager<1>>();
    }

    std::string At(const std::string& relative) const { return Internal(m_Dir / relative); }

    std::unique_ptr<FileManager<1>> m_Fm;
};

TEST_F(KeshFileManager, MountNamesResolveToTheUserFolders)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // ":win32/tmp" leads to the same folder as ":tmp". Paths without a leading colon come back
    // unchanged, whether relative or absolute.
    const Case cases[] = {
        {":tmp\\x.txt", Internal(m_Temp) + "\\x.txt"},
        {":tmp/x.txt", Internal(m_Temp) + "\\x.txt"},
        {":tmp", Internal(m_Temp)},
        {":win32/tmp\\a\\b", Internal(m_Temp) + "\\a\\b"},
        {":appdata\\game\\config.xml", Internal(m_AppData) + "\\game\\config.xml"},
        {"relative\\x", "relative\\x"},
        {"\\abs\\x", "\\abs\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Fm->GetUnmappedPath(Path(c.in)).GetUtf8(), c.out) << c.in;
}

TEST_F(KeshFileManager, OpenInTheTempMountCreatesTheFileThere)
{
    auto file = m_Fm->Open(Path(":tmp\\x.txt"), WRITE | CREATE);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("abc", 3), 3u);
    // Closes the file, so that the bytes are on disk before they are read back by other means.
    file.reset();
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(m_Temp + "/x.txt", text));
    EXPECT_EQ(text, "abc");
}

TEST_F(KeshFileManager, UnknownMountNamesFailWithTheFailedCheck)
{
    // Neither may reach the system: there ":foo\y" would be made in the current folder.
    for (const char* path : {":tmpx\\y", ":foo\\y", ":tmpfile"})
    {
        KeshLogCapture capture;
        EXPECT_FALSE(m_Fm->Open(Path(path), WRITE | CREATE)) << path;
        EXPECT_TRUE(HasText(capture.Texts(kesh::log::kFailedCheck),
                            "Not found any appliable mapped path for: " + Path(path).GetUtf8() +
                                " (Expected: foundMappedPathLength)"))
            << path;
        EXPECT_FALSE(m_Fm->CreateDirRecursively(Path(path), true));
        EXPECT_FALSE(m_Fm->Exists(Path(path)));
    }
    EXPECT_FALSE(os::PathExists(":foo/y"));
    EXPECT_FALSE(os::PathExists(":foo"));
}

TEST_F(KeshFileManager, OpenOfAMissingFileLogsPathAndMode)
{
    KeshLogCapture capture;
    EXPECT_FALSE(m_Fm->Open(Path(At("missing.bin")), READ));
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, kesh::log::kError);
    EXPECT_EQ(records[0].Attr("path"), At("missing.bin"));
    EXPECT_EQ(records[0].Attr("mode"), "READ");
    // The mode is a bit mask and keeps no order, so the names come out in a fixed one: APPEND |
    // WRITE reads "WRITE | APPEND".
    EXPECT_EQ(OpenModeToString(READ | WRITE | CREATE | APPEND), "READ | WRITE | CREATE | APPEND");
    EXPECT_EQ(OpenModeToString(APPEND | WRITE), "WRITE | APPEND");
}

TEST_F(KeshFileManager, FileReadsWritesSeeksAndSizes)
{
    auto file = m_Fm->Open(Path(At("f.bin")), READ | WRITE | CREATE);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Write("0123456789", 10), 10u);
    EXPECT_EQ(file->GetSize(), 10u);
    // Origin 0 is the start, 1 the current position and 2 the end; without an origin the offset
    // counts from the start.
    ASSERT_TRUE(file->Seek(2, 0));
    char buffer[16] = {};
    EXPECT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    EXPECT_EQ(file->GetSize(), 10u) << "the size leaves the position";
    // The first read ended at 5 and this one ends at 8, which leaves two bytes for the oversized
    // read that follows.
    EXPECT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "567");

    // Past the end: fewer bytes, and the stream still seeks and reads.
    EXPECT_EQ(file->Read(buffer, 16), 2u);
    EXPECT_EQ(file->Read(buffer, 16), 0u);
    ASSERT_TRUE(file->Seek(0));
    EXPECT_EQ(file->Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "01");
    // One byte before the end, so a request for five gives just the "9".
    ASSERT_TRUE(file->Seek(-1, 2));
    EXPECT_EQ(file->Read(buffer, 5), 1u);
    EXPECT_EQ(buffer[0], '9');
    EXPECT_FALSE(file->Seek(0, 7));

    // Each seek moves the one position once, whatever the origin; reads and writes follow it.
    struct SeekCase
    {
        int64_t offset;
        int origin;
        char at;
    };
    // Each case starts again from position 4 in a file of 10 bytes: 4 + 3 = 7, 4 - 2 = 2, 4 + 0 =
    // 4, 5 from the start, and 10 - 3 = 7 from the end.
    for (const SeekCase c : {SeekCase{3, 1, '7'}, SeekCase{-2, 1, '2'}, SeekCase{0, 1, '4'},
                             SeekCase{5, 0, '5'}, SeekCase{-3, 2, '7'}})
    {
        ASSERT_TRUE(file->Seek(4, 0));
        ASSERT_TRUE(file->Seek(c.offset, c.origin)) << c.offset << " from " << c.origin;
        EXPECT_EQ(file->Read(buffer, 1), 1u);
        EXPECT_EQ(buffer[0], c.at) << c.offset << " from " << c.origin;
    }
    // 4 and then 2 further on is 6, so "w" replaces the "6" and nothing else.
    ASSERT_TRUE(file->Seek(4, 0));
    ASSERT_TRUE(file->Seek(2, 1));
    EXPECT_EQ(file->Write("w", 1), 1u);
    ASSERT_TRUE(file->Seek(0));
    EXPECT_EQ(file->Read(buffer, 10), 10u);
    EXPECT_EQ(std::string(buffer, 10), "012345w789");

    // In place from the start, then appended.
    ASSERT_TRUE(file->Seek(0));
    EXPECT_EQ(file->Write("ab", 2), 2u);
    file->Close();
    auto append = m_Fm->Open(Path(At("f.bin")), WRITE | APPEND);
    ASSERT_TRUE(append);
    EXPECT_EQ(append->Write("XYZ", 3), 3u);
    append.reset();
    // "ab" overwrote the first two bytes without shortening the file, and the appended three went
    // to its end.
    EXPECT_EQ(m_Dir.Read("f.bin"), "ab2345w789XYZ");

    // READ with WRITE keeps an existing file; WRITE with CREATE empties it; READ does not write.
    auto readOnly = m_Fm->Open(Path(At("f.bin")), READ);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->Write("q", 1), 0u);
    readOnly.reset();
    // The returned file is a temporary that is closed at the end of the statement, so the next
    // line sees the final content.
    ASSERT_TRUE(m_Fm->Open(Path(At("f.bin")), READ | WRITE));
    EXPECT_EQ(m_Dir.Read("f.bin"), "ab2345w789XYZ");
    ASSERT_TRUE(m_Fm->Open(Path(At("f.bin")), WRITE | CREATE));
    EXPECT_EQ(m_Dir.Read("f.bin"), "");
}

TEST_F(KeshFileManager, WholeFilesSizesAndExistence)
{
    // The length is given because the zero byte would otherwise end the text after "a".
    m_Dir.Write("data.bin", std::string("a\0b", 3));
    m_Dir.Write("empty.bin", "");
    m_Dir.MakeFolder("folder");
    const auto data = m_Fm->ReadWholeFile(Path(At("data.bin")));
    EXPECT_EQ(std::string(data.begin(), data.end()), std::string("a\0b", 3));
    // An empty file and one that doesn't exist give the same empty result, so a caller who needs
    // to tell them apart must ask Exists.
    EXPECT_TRUE(m_Fm->ReadWholeFile(Path(At("empty.bin"))).empty());
    EXPECT_TRUE(m_Fm->ReadWholeFile(Path(At("missing.bin"))).empty());

    EXPECT_EQ(m_Fm->GetFileSize(Path(At("data.bin"))), 3u);
    EXPECT_EQ(m_Fm->GetFileSize(Path(At("missing.bin"))), 0u);
    EXPECT_EQ(m_Fm->GetFileSize(Path(At("folder"))), 0u);
    EXPECT_FALSE(m_Fm->Open(Path(At("folder")), READ)) << "a folder is not a file";

    EXPECT_TRUE(m_Fm->Exists(Path(At("folder"))));
    EXPECT_TRUE(m_Fm->Exists(Path(At("data.bin"))));
    EXPECT_FALSE(m_Fm->Exists(Path(At("missing.bin"))));
    EXPECT_FALSE(m_Fm->Exists(Path()));
    EXPECT_EQ(m_Fm->GetPathType(Path(At("folder"))), DirEntry::kDirectory);
    EXPECT_EQ(m_Fm->GetPathType(Path(At("data.bin"))), DirEntry::kFile);

    // Links count as what they point to; a dangling one is nothing.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "folder", m_Dir / "folder-link"));
    // The target "gone" is never created, which makes this link dangle.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "gone", m_Dir / "dangling"));
    EXPECT_EQ(m_Fm->GetPathType(Path(At("folder-link"))), DirEntry::kDirectory);
    EXPECT_EQ(m_Fm->GetPathType(Path(At("dangling"))), DirEntry::kNone);
}

TEST_F(KeshFileManager, AllocateFileGivesTheSize)
{
    // Size 0 must drop the old content, and 40000 must not let it show through: every byte has to
    // read as zero.
    for (uint64_t size : {uint64_t(0), uint64_t(40000)})
    {
        m_Dir.Write("alloc.bin", "previous content");
        ASSERT_TRUE(m_Fm->AllocateFile(Path(At("alloc.bin")), size)) << size;
        EXPECT_EQ(m_Fm->GetFileSize(Path(At("alloc.bin"))), size);
        const auto data = m_Fm->ReadWholeFile(Path(At("alloc.bin")));
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](uint8_t b) { return b == 0; }));
    }
    // Parent folders are not created on the way.
    EXPECT_FALSE(m_Fm->AllocateFile(Path(At("no/such/folder/x.bin")), 10));
}

TEST_F(KeshFileManager, GenericClassAllocatesThroughStreamsAndReportsTheRest)
{
    // The base class used directly: it allocates by itself, with a warning, and refuses what it
    // has no implementation for.
    FileManagerGeneric generic;
    KeshLogCapture capture;
    ASSERT_TRUE(generic.AllocateFile(Path(At("g.bin")), 40000));
    EXPECT_EQ(os::FileSize(m_Dir / "g.bin"), 40000);
    EXPECT_TRUE(HasText(capture.Texts(kesh::log::kWarning), "Using generic AllocateFile"));
    EXPECT_FALSE(generic.AllocateFile(Path(At("no/such/g.bin")), 1));
    EXPECT_TRUE(HasText(capture.Texts(kesh::log::kError), "Can't open file to allocate"));

    capture.Clear();
    // This and the next three calls give neutral results (false, an empty list, 0 and an empty
    // path) and leave four failed checks in all.
    EXPECT_FALSE(generic.CreateDir(Path(At("d"))));
    EXPECT_TRUE(generic.Search(Path(At("")), Path("*"), false, false).empty());
    EXPECT_EQ(generic.GetDiskFreeSpace(Path(At(""))), 0u);
    EXPECT_TRUE(generic.GetCurrentDir().IsEmpty());
    EXPECT_EQ(capture.Texts(kesh::log::kFailedCheck).size(), 4u);
    EXPECT_TRUE(HasText(capture.Texts(kesh::log::kFailedCheck), "Not implemented"));
    // Without a mount table a mount name resolves to nothing.
    EXPECT_FALSE(generic.Open(Path(":tmp\\x"), WRITE | CREATE));
}

TEST_F(KeshFileManager, CreateDirRecursively)
{
    EXPECT_TRUE(m_Fm->CreateDirRecursively(Path(At("a/b/c")), false));
    EXPECT_TRUE(os::IsFolder(m_Dir / "a/b/c"));
    EXPECT_TRUE(m_Fm->CreateDirRecursively(Path(At("a/b/c")), false)) << "existing";
    EXPECT_TRUE(m_Fm->CreateDirRecursively(Path(":tmp\\made\\here"), false));
    EXPECT_TRUE(os::IsFolder(m_Temp + "/made/here"));

    m_Dir.Write("x/file", "keep");
    {
        KeshLogCapture capture;
        EXPECT_FALSE(m_Fm->CreateDirRecursively(Path(At("x/file/y")), false));
        const auto records = capture.Records();
        // Looks for the one message that matters, as further records may surround it. Its path
        // names the file in the way, "x/file", and not the folder asked for.
        const auto it = std::find_if(
            records.begin(), records.end(),
            [](const auto& r) { return r.text == "Can't create directory because file exists on path"; });
        ASSERT_NE(it, records.end());
        EXPECT_EQ(it->Attr("path"), At("x/file"));
        EXPECT_EQ(m_Dir.Read("x/file"), "keep");
    }
    // With true as the second argument the file in the way gives place to a folder.
    EXPECT_TRUE(m_Fm->CreateDirRecursively(Path(At("x/file/y")), true));
    EXPECT_TRUE(os::IsFolder(m_Dir / "x/file/y"));
}

// Records the deletions, then does them.
class RecordingFileManager : public FileManager<1>
{
public:
    bool DeleteDir(const Path& path) override
    {
        // Noted before the attempt, so a failed deletion would be listed too. This relies on
        // DeleteDirRecursively calling the virtual DeleteDir.
        deleted.push_back(path.GetUtf8());
        return FileManager<1>::DeleteDir(path);
    }
    std::vector<std::string> deleted;
};

TEST_F(KeshFileManager, DeleteDirRecursivelyDeletesDeepestFoldersFirst)
{
    m_Dir.Write("tree/a/b/c/f1", "1");
    m_Dir.Write("tree/a/f2", "2");
    m_Dir.Write("tree/d/f3", "3");
    m_Dir.MakeFolder("tree/a/b/empty");
    RecordingFileManager fm;
    EXPECT_TRUE(fm.DeleteDirRecursively(Path(At("tree"))));
    EXPECT_FALSE(os::PathExists(m_Dir / "tree"));
    // The six are tree, a, a/b, a/b/c, a/b/empty and d.
    ASSERT_EQ(fm.deleted.size(), 6u);
    // A folder's path is longer than its parent's, so lengths that never grow put each child
    // before its parent.
    for (size_t i = 1; i < fm.deleted.size(); ++i)
        EXPECT_GE(fm.deleted[i - 1].size(), fm.deleted[i].size()) << fm.deleted[i];
    EXPECT_EQ(fm.deleted.back(), At("tree"));
}

TEST_F(KeshFileManager, DeleteDirRecursivelyKeepsHiddenFilesAndNeverFollowsLinks)
{
    // The dot file is left alone, so its folders can't be removed and the call fails. The deletion
    // isn't undone or held back by that: the plain file is gone afterwards.
    m_Dir.Write("hidden/sub/.dot", "x");
    m_Dir.Write("hidden/plain", "y");
    EXPECT_FALSE(m_Fm->DeleteDirRecursively(Path(At("hidden"))));
    EXPECT_EQ(m_Dir.Read("hidden/sub/.dot"), "x");
    EXPECT_FALSE(os::PathExists(m_Dir / "hidden/plain"));

    m_Dir.Write("outside/keep.txt", "keep");
    m_Dir.Write("tree/f", "f");
    // Deleting the tree must remove the link itself and leave the folder behind it untouched.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "outside", m_Dir / "tree/link"));
    EXPECT_TRUE(m_Fm->DeleteDirRecursively(Path(At("tree"))));
    EXPECT_FALSE(os::PathExists(m_Dir / "tree"));
    EXPECT_EQ(m_Dir.Read("outside/keep.txt"), "keep");

    // The folder given may itself be a link: the link goes, the folder it names stays.
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "outside", m_Dir / "top-link"));
    EXPECT_TRUE(m_Fm->DeleteDirRecursively(Path(At("top-link"))));
    EXPECT_FALSE(os::IsSymbolicLink(m_Dir / "top-link"));
    EXPECT_EQ(m_Dir.Read("outside/keep.txt"), "keep");
}

std::vector<std::string> Names(const std::vector<DirEntry>& entries, const std::string& base)
{
    std::vector<std::string> out;
    for (const auto& e : entries)
    {
        std::string p = e.path.GetUtf8();
        // Cuts off the base folder where it is present and marks folders with a final slash, so
        // "sub/" is a folder and "link" is not reported as one.
        if (p.compare(0, base.size(), base) == 0)
            p = p.substr(base.size());
        out.push_back(p + (e.type == DirEntry::kDirectory ? "/" : ""));
    }
    return out;
}

std::set<std::string> AsSet(const std::vector<std::string>& v)
{
    // For results whose order within a folder the tests don't rely on.
    return {v.begin(), v.end()};
}

TEST_F(KeshFileManager, SearchMatchesWindowsMasksAndSkipsHiddenEntries)
{
    m_Dir.Write("s/README", "");
    m_Dir.Write("s/a.txt", "");
    m_Dir.Write("s/b.dat", "");
    m_Dir.Write("s/.hidden", "");
    m_Dir.Write("s/.hiddendir/x.txt", "");
    m_Dir.Write("s/sub/c.txt", "");
    m_Dir.Write("s/sub/deeper/d.txt", "");
    m_Dir.Write("elsewhere/e.txt", "");
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "elsewhere", m_Dir / "s/link"));
    const std::string base = At("s") + "\\";

    // "*.*" also matches README, which has no dot. The link points to a folder but isn't listed as
    // one, unlike in GetPathType, which follows links.
    EXPECT_EQ(AsSet(Names(m_Fm->Search(Path(At("s")), Path("*.*"), false, false), base)),
              (std::set<std::string>{"README", "a.txt", "b.dat", "sub/", "link"}));
    // The last argument leaves folders out; the link stays.
    EXPECT_EQ(AsSet(Names(m_Fm->Search(Path(At("s")), Path("*"), false, true), base)),
              (std::set<std::string>{"README", "a.txt", "b.dat", "link"}));

    // Depth-first: a folder's own matches come before those of its subfolders; links not entered.
    const auto deep = Names(m_Fm->Search(Path(At("s")), Path("*.txt"), true, false), base);
    // Compared in order, which is possible because each folder has a single match. The text files
    // behind the link and in the hidden folder don't appear.
    EXPECT_EQ(deep, (std::vector<std::string>{"a.txt", "sub\\c.txt", "sub\\deeper\\d.txt"}));
    EXPECT_TRUE(m_Fm->Search(Path(At("missing")), Path("*"), true, false).empty());

    struct Case
    {
        const char* name;
        const char* mask;
        bool match;
    };
    // "file.*" matches a name without an extension, "?" takes exactly one character, so "ab.txt"
    // fails, and letter case counts, so "A.TXT" doesn't match "*.txt".
    const Case cases[] = {
        {"README", "*.*", true},   {"a.txt", "*", true},       {"a.txt", "*.txt", true},
        {"a.txt", "?.txt", true},  {"ab.txt", "?.txt", false}, {"a.txt", "*.dat", false},
        {"file", "file.*", true},  {"file.x", "file.*", true}, {"a.txt.fdstate", "*.fdstate", true},
        {"A.TXT", "*.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileManager<1>::MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST_F(KeshFileManager, SearchOfAnEmptyPathListsTheCurrentFolder)
{
    m_Dir.Write("cwd/one.txt", "");
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const Path saved = m_Fm->GetCurrentDir();
    ASSERT_FALSE(saved.IsEmpty());
    ASSERT_TRUE(m_Fm->SetCurrentDir(Path(At("cwd"))));
    // The expected path is resolved first, since the temporary folder may itself be reached
    // through a link.
    EXPECT_EQ(m_Fm->GetCurrentDir().GetUtf8(), Internal(os::ResolvedPath(m_Dir / "cwd")));
    KeshLogCapture capture;
    // The empty path is logged as a failed check, yet the search goes on with "." as its folder.
    const auto entries = m_Fm->Search(Path(), Path("*"), false, false);
    EXPECT_TRUE(HasText(capture.Texts(kesh::log::kFailedCheck),
                        "Path and mask must be set (Expected: !_path.IsEmpty() && !_mask.IsEmpty())"));
    // Restored before the count is asserted, because a failing ASSERT leaves the test at once.
    ASSERT_TRUE(m_Fm->SetCurrentDir(saved));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path.GetUtf8(), ".\\one.txt");
    EXPECT_FALSE(m_Fm->SetCurrentDir(Path(At("missing"))));
}

TEST_F(KeshFileManager, IsDirEmptyIgnoresHiddenFiles)
{
    m_Dir.Write("onlyhidden/.a", "");
    m_Dir.MakeFolder("empty");
    m_Dir.Write("full/x", "");
    // Hidden files don't count, so true is no promise that the folder can be deleted.
    EXPECT_TRUE(m_Fm->IsDirEmpty(Path(At("onlyhidden"))));
    EXPECT_TRUE(m_Fm->IsDirEmpty(Path(At("empty"))));
    EXPECT_FALSE(m_Fm->IsDirEmpty(Path(At("full"))));
}

TEST_F(KeshFileManager, CopyMoveAndDelete)
{
    m_Dir.Write("src.txt", "source");
    m_Dir.Write("dst.txt", "old");
    // An existing target is replaced.
    EXPECT_TRUE(m_Fm->CopyFile(Path(At("src.txt")), Path(At("dst.txt"))));
    EXPECT_EQ(m_Dir.Read("dst.txt"), "source");
    EXPECT_FALSE(m_Fm->CopyFile(Path(At("missing")), Path(At("dst.txt"))));
    // Onto itself, under another name: refused, and the file keeps its content.
    EXPECT_FALSE(m_Fm->CopyFile(Path(At("src.txt")), Path(At("./src.txt"))));
    EXPECT_EQ(m_Dir.Read("src.txt"), "source");

    m_Dir.Write("moved.txt", "older");
    EXPECT_TRUE(m_Fm->MoveFile(Path(At("dst.txt")), Path(At("moved.txt"))));
    EXPECT_EQ(m_Dir.Read("moved.txt"), "source");
    EXPECT_FALSE(os::PathExists(m_Dir / "dst.txt"));
    // The source went away with the first move, so the second one fails.
    EXPECT_FALSE(m_Fm->MoveFile(Path(At("dst.txt")), Path(At("moved.txt"))));

    EXPECT_TRUE(m_Fm->DeleteFile(Path(At("moved.txt"))));
    EXPECT_FALSE(m_Fm->DeleteFile(Path(At("moved.txt"))));
    EXPECT_TRUE(m_Fm->CreateDir(Path(At("d"))));
    // Unlike CreateDirRecursively, this fails when the folder already exists.
    EXPECT_FALSE(m_Fm->CreateDir(Path(At("d"))));
    m_Dir.Write("d/x", "");
    // A folder with content is refused; it goes once the file in it has been deleted.
    EXPECT_FALSE(m_Fm->DeleteDir(Path(At("d"))));
    EXPECT_TRUE(m_Fm->DeleteFile(Path(At("d/x"))));
    EXPECT_TRUE(m_Fm->DeleteDir(Path(At("d"))));

    // Starts after the earlier failed deletions, so exactly one record is expected.
    KeshLogCapture capture;
    EXPECT_FALSE(m_Fm->DeleteFile(Path(At("d/x"))));
    const auto records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Attr("deleteResult"), "0");
    // Despite the attribute's name, the value is an errno code.
    EXPECT_EQ(records[0].Attr("GetLastError()"), std::to_string(ENOENT));
}

TEST_F(KeshFileManager, DiskFreeSpace)
{
    // A mount name works here as well, while a path that doesn't exist gives 0.
    EXPECT_GT(m_Fm->GetDiskFreeSpace(Path(":tmp")), 0u);
    EXPECT_EQ(m_Fm->GetDiskFreeSpace(Path(At("missing"))), 0u);
}

} // namespace
