/*
 * Exercises the os file and folder calls against real files in a temporary tree: mapping, listing,
 * deleting, folder creation, atomic writes, modes, private files and path handling. Fixture tests
 * put files in place through m_Dir, run one os call, then read the result back through m_Dir or a
 * second os call, so content, mode and leftovers are checked on disk rather than taken from the
 * return value. The environment tests compare folder lookups with the fixture's paths or with
 * variables they set themselves. The path and procfs tests need no fixture.
 */
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using testing_support::TempTreeTest;

class OsFiles : public TempTreeTest
{
};

TEST_F(OsFiles, MapsWholeFileAndRefusesEmptyOne)
{
    const std::string path = m_Dir.Write("a.bin", "hello");
    os::MappedFile map;
    ASSERT_TRUE(map.Open(path));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()), map.Size()), "hello");

    os::MappedFile empty;
    // An empty file is refused just like a missing one, so a caller of Open cannot tell the two
    // apart by the result.
    EXPECT_FALSE(empty.Open(m_Dir.Write("empty.bin", "")));
    EXPECT_FALSE(empty.Open(m_Dir / "missing.bin"));
}

TEST_F(OsFiles, ListingMarksDotFilesHidden)
{
    m_Dir.Write("list/visible.txt", "1");
    m_Dir.Write("list/.hidden", "2");
    m_Dir.MakeFolder("list/sub");
    std::vector<os::FolderEntry> entries;
    ASSERT_TRUE(os::ListFolder(m_Dir / "list", entries));
    // Two files and one folder make three entries, so "." and ".." must not be listed.
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& e : entries)
    {
        EXPECT_EQ(e.isHidden, e.name == ".hidden") << e.name;
        EXPECT_EQ(e.isFolder, e.name == "sub") << e.name;
    }
}

TEST_F(OsFiles, DeleteTreeDoesNotFollowLinks)
{
    m_Dir.Write("outside/keep.txt", "keep");
    m_Dir.Write("tree/a/b/file.txt", "x");
    // The link sits inside the tree but points out of it. A delete that descended through it would
    // take keep.txt along, so only the link itself may go.
    ASSERT_EQ(::symlink((m_Dir / "outside").c_str(), (m_Dir / "tree/a/link").c_str()), 0);
    EXPECT_TRUE(os::DeleteTree(m_Dir / "tree"));
    EXPECT_FALSE(os::PathExists(m_Dir / "tree"));
    EXPECT_EQ(m_Dir.Read("outside/keep.txt"), "keep");
}

TEST_F(OsFiles, CreateFoldersMakesParentsWithMode)
{
    const std::string deep = m_Dir / "x/y/z";
    ASSERT_TRUE(os::CreateFolders(deep, 0700));
    EXPECT_TRUE(os::IsFolder(deep));
    // 077 selects the group and other bits. For 0700 they are all clear, so a result of 0 means
    // nobody but the owner has access.
    EXPECT_EQ(os::GetMode(deep) & 077, 0u);
    EXPECT_TRUE(os::CreateFolders(deep)); // already there
}

TEST_F(OsFiles, AtomicWriteReplacesContentAndLeavesNoTemporary)
{
    const std::string path = m_Dir.Write("state.save", "old");
    const std::string fresh = "new content";
    ASSERT_TRUE(os::WriteFileAtomic(path, fresh.data(), fresh.size()));
    EXPECT_EQ(m_Dir.Read("state.save"), fresh);
    std::vector<os::FolderEntry> entries;
    // The listing covers the target's own folder because the temporary file is made beside the
    // target, named with the target's path plus ".tmp".
    os::ListFolder(m_Dir.Path(), entries);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const os::FolderEntry& e)
                            { return e.name.find(".tmp") != std::string::npos; }),
              0);
}

#ifdef OB_TEST_HOOKS
// The debug builds' hook runs once the temporary file holds the whole new content and the file still
// holds the old one: a program stopped there leaves both whole.
TEST_F(OsFiles, TheAtomicWriteHookRunsBetweenTheTemporarysContentAndTheRename)
{
    // Static storage lets the hook below use these strings without capturing anything.
    static std::string seenPath, seenTemp, tempText, fileText;
    const std::string path = m_Dir.Write("state.save", "old");
    os::SetAtomicWriteHook(
        [](const std::string& p, const std::string& temp)
        {
            seenPath = p;
            seenTemp = temp;
            os::ReadWholeFile(temp, tempText);
            os::ReadWholeFile(p, fileText);
        });
    const std::string fresh = "new content";
    const bool written = os::WriteFileAtomic(path, fresh.data(), fresh.size());
    // The hook is removed before the first ASSERT, since a failing ASSERT returns at once and
    // would leave the hook installed for later tests.
    os::SetAtomicWriteHook(nullptr);
    ASSERT_TRUE(written);
    EXPECT_EQ(seenPath, path);
    // rfind with position 0 can match only at the start, which makes this a prefix test: the
    // temporary's name begins with the full target path and ".tmp".
    EXPECT_EQ(seenTemp.rfind(path + ".tmp", 0), 0u) << seenTemp;
    EXPECT_EQ(tempText, fresh);
    EXPECT_EQ(fileText, "old");
    EXPECT_EQ(m_Dir.Read("state.save"), fresh);
    EXPECT_FALSE(os::PathExists(seenTemp));
}
#endif

// Distribution files keep the mode they had (or 0644 under the umask); a player's file asks for 0600.
TEST_F(OsFiles, AtomicWriteModes)
{
    // umask can only be read by setting it, so a value is put in and the old one restored straight
    // away. With a mask of 022 a new file is expected as 0644 & ~022 = 0644, with 077 as 0600.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    struct Case
    {
        const char* what;
        // The starting mode is applied with SetMode, so that it does not depend on the umask.
        int existing; // -1: no file before
        int asked;
        unsigned expected;
    };
    const Case cases[] = {
        {"new file", -1, os::kModeOfExistingFile, 0644u & ~mask},
        {"replacing a 0644 file", 0644, os::kModeOfExistingFile, 0644},
        {"replacing a 0600 file", 0600, os::kModeOfExistingFile, 0600},
        {"a player's file over a 0644 one", 0644, os::kPrivateFileMode, 0600},
        {"a new player's file", -1, os::kPrivateFileMode, 0600},
        {"asked 0640", 0600, 0640, 0640},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = m_Dir / ("mode" + std::to_string(n++));
        if (c.existing >= 0)
        {
            m_Dir.Write(os::FileNameOf(path), "old");
            ASSERT_TRUE(os::SetMode(path, static_cast<unsigned>(c.existing)));
        }
        ASSERT_TRUE(os::WriteFileAtomic(path, "new", 3, c.asked));
        // 07777 keeps the permission bits together with setuid, setgid and sticky, and drops the
        // file type.
        EXPECT_EQ(os::GetMode(path) & 07777, c.expected);
        EXPECT_EQ(m_Dir.Read(os::FileNameOf(path)), "new");
    }
}

// A log opened where another account could plant a name: never through a link, never a FIFO,
// always 0600.
TEST_F(OsFiles, PrivateFilesAreNeverOpenedThroughLinks)
{
    const std::string victim = m_Dir.Write("victim.txt", "precious");
    const std::string link = m_Dir / "startup.oblog";
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    EXPECT_EQ(os::OpenPrivateFileForWriting(link), nullptr);
    EXPECT_EQ(m_Dir.Read("victim.txt"), "precious");

    // A plain open of a FIFO for writing blocks until a reader appears. None ever does here, so
    // the call has to refuse it without waiting.
    const std::string fifo = m_Dir / "fifo.oblog";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(os::OpenPrivateFileForWriting(fifo), nullptr);

    // An existing file with looser rights is accepted, but must come out emptied and narrowed from
    // 0644 to 0600, the same as a new one.
    const std::string existing = m_Dir.Write("old.oblog", "old lines");
    ASSERT_TRUE(os::SetMode(existing, 0644));
    for (const std::string& path : {existing, m_Dir / "new.oblog"})
    {
        std::FILE* file = os::OpenPrivateFileForWriting(path);
        ASSERT_NE(file, nullptr) << path;
        std::fputs("line\n", file);
        std::fclose(file);
        EXPECT_EQ(os::GetMode(path) & 07777, 0600u) << path;
        EXPECT_EQ(m_Dir.Read(os::FileNameOf(path)), "line\n");
    }
}

TEST_F(OsFiles, PrivateRuntimeFolderIsTheUsersOwn)
{
    testing_support::EnvOverride env;
    const std::string run = m_Dir.MakeFolder("run");
    // The variables are taken away one by one to walk the fallback order: XDG_RUNTIME_DIR, then
    // XDG_CACHE_HOME, then .cache under HOME.
    env.Set("XDG_RUNTIME_DIR", run);
    EXPECT_EQ(os::PrivateRuntimeFolder(), run);
    env.Unset("XDG_RUNTIME_DIR");
    env.Set("XDG_CACHE_HOME", m_Dir / "cache");
    EXPECT_EQ(os::PrivateRuntimeFolder(), m_Dir / "cache");
    EXPECT_TRUE(os::IsFolder(m_Dir / "cache"));
    EXPECT_EQ(os::GetMode(m_Dir / "cache") & 077, 0u);
    env.Unset("XDG_CACHE_HOME");
    env.Set("HOME", m_Dir / "home");
    EXPECT_EQ(os::PrivateRuntimeFolder(), m_Dir / "home/.cache");
}

TEST_F(OsFiles, KnownFoldersFollowEnvironment)
{
    EXPECT_EQ(os::AppDataFolder(), m_AppData);
    EXPECT_EQ(os::CommonAppDataFolder(), m_Shared);
    EXPECT_EQ(os::TempFolder(), m_Temp);
    EXPECT_FALSE(os::ExecutablePath().empty());
}

TEST(OsPaths, JoinAndSplit)
{
    EXPECT_EQ(os::JoinPaths("a", "b"), "a/b");
    EXPECT_EQ(os::JoinPaths("a/", "b"), "a/b");
    // An absolute second part replaces the first instead of being appended to it.
    EXPECT_EQ(os::JoinPaths("a", "/b"), "/b");
    EXPECT_EQ(os::ParentFolder("/a/b/c"), "/a/b");
    EXPECT_EQ(os::ParentFolder("/a"), "/");
    // A bare name has no parent and gives an empty string, while "/a" above keeps the root.
    EXPECT_EQ(os::ParentFolder("a"), "");
    EXPECT_EQ(os::FileNameOf("/a/b.txt"), "b.txt");
    EXPECT_EQ(os::AbsolutePath("/a/b"), "/a/b");
    EXPECT_EQ(os::AbsolutePath("a/b"), os::CurrentFolder() + "/a/b");
}

// A file that states no size (procfs) or less than it holds is still read whole.
TEST(OsFilesRead, FilesThatStateNoSizeAreReadWhole)
{
    std::string status;
    ASSERT_TRUE(os::ReadWholeFile("/proc/self/status", status));
    EXPECT_NE(status.find("Pid:"), std::string::npos) << status;
    std::vector<uint8_t> stat;
    ASSERT_TRUE(os::ReadWholeFile("/proc/self/stat", stat));
    EXPECT_FALSE(stat.empty());
}

} // namespace
