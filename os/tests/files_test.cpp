#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    os::ListFolder(m_Dir.Path(), entries);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const os::FolderEntry& e)
                            { return e.name.find(".tmp") != std::string::npos; }),
              0);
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
    EXPECT_EQ(os::JoinPaths("a", "/b"), "/b");
    EXPECT_EQ(os::ParentFolder("/a/b/c"), "/a/b");
    EXPECT_EQ(os::ParentFolder("/a"), "/");
    EXPECT_EQ(os::ParentFolder("a"), "");
    EXPECT_EQ(os::FileNameOf("/a/b.txt"), "b.txt");
}

} // namespace
