#include "os/file_space.h"
#include "os/folders.h"
#include "os/net_adapters.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

class OsFileSpace : public testing_support::TempTreeTest
{
};

TEST_F(OsFileSpace, PathKindFollowsLinks)
{
    m_Dir.Write("f", "x");
    m_Dir.MakeFolder("d");
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "d", m_Dir / "to-d"));
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "f", m_Dir / "to-f"));
    ASSERT_TRUE(os::CreateSymbolicLink(m_Dir / "none", m_Dir / "dangling"));
    EXPECT_EQ(os::GetPathKind(m_Dir / "f"), os::PathKind::Other);
    EXPECT_EQ(os::GetPathKind(m_Dir / "d"), os::PathKind::Folder);
    EXPECT_EQ(os::GetPathKind(m_Dir / "to-d"), os::PathKind::Folder);
    EXPECT_EQ(os::GetPathKind(m_Dir / "to-f"), os::PathKind::Other);
    EXPECT_EQ(os::GetPathKind(m_Dir / "dangling"), os::PathKind::None);
    EXPECT_EQ(os::GetPathKind(""), os::PathKind::None);
    EXPECT_TRUE(os::IsSameFile(m_Dir / "f", m_Dir / "to-f"));
    EXPECT_FALSE(os::IsSameFile(m_Dir / "f", m_Dir / "d"));
    EXPECT_FALSE(os::IsSameFile(m_Dir / "f", m_Dir / "none"));
}

TEST_F(OsFileSpace, CreateFolderMakesOneLevel)
{
    EXPECT_TRUE(os::CreateFolder(m_Dir / "one"));
    EXPECT_FALSE(os::CreateFolder(m_Dir / "one"));
    EXPECT_FALSE(os::CreateFolder(m_Dir / "a/b"));
}

TEST_F(OsFileSpace, AllocateGivesTheSizeAndTellsTheFailedStep)
{
    m_Dir.Write("big", "old content");
    os::AllocateStep step = os::AllocateStep::Open;
    ASSERT_TRUE(os::AllocateFileSpace(m_Dir / "big", 100000, &step));
    EXPECT_EQ(step, os::AllocateStep::None);
    EXPECT_EQ(os::FileSize(m_Dir / "big"), 100000);
    EXPECT_EQ(m_Dir.Read("big"), std::string(100000, '\0'));
    ASSERT_TRUE(os::AllocateFileSpace(m_Dir / "big", 0));
    EXPECT_EQ(os::FileSize(m_Dir / "big"), 0);
    EXPECT_FALSE(os::AllocateFileSpace(m_Dir / "missing/x", 10, &step));
    EXPECT_EQ(step, os::AllocateStep::Open);
}

TEST_F(OsFileSpace, FreeBytes)
{
    uint64_t bytes = 0;
    EXPECT_TRUE(os::FreeDiskBytes(m_Dir.Path(), bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(os::FreeDiskBytes(m_Dir / "missing", bytes));
}

TEST(OsNetworkAdapters, ListsNoLoopbackAndNoZeroAddressInIndexOrder)
{
    std::vector<os::NetworkAdapter> adapters;
    ASSERT_TRUE(os::ListNetworkAdapters(adapters));
    for (size_t i = 0; i < adapters.size(); ++i)
    {
        EXPECT_NE(adapters[i].name, "lo");
        EXPECT_TRUE(std::any_of(adapters[i].address.begin(), adapters[i].address.end(),
                                [](uint8_t b) { return b != 0; }));
        if (i > 0)
        {
            EXPECT_LE(adapters[i - 1].index, adapters[i].index);
        }
    }
}

} // namespace
