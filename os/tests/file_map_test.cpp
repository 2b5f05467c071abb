#include "os/file.h"
#include "os/folders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{

TEST(OsFileMap, MapsAnOpenFileAndKeepsTheMappingAfterClose)
{
    testing_support::TempDir dir;
    os::File file;
    ASSERT_TRUE(file.Open(dir.Write("a.bin", "mapped"), os::OpenMode::Read));
    os::MappedFile map;
    ASSERT_TRUE(map.Map(file));
    file.Close();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()), map.Size()), "mapped");

    os::File empty;
    ASSERT_TRUE(empty.Open(dir.Write("empty.bin", ""), os::OpenMode::Read));
    EXPECT_FALSE(map.Map(empty));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(map.IsOpen());
}

TEST(OsFileMap, ReadWriteModesAndLinks)
{
    testing_support::TempDir dir;
    os::File file;
    EXPECT_FALSE(file.Open(dir / "missing", os::OpenMode::ReadWriteExisting));
    ASSERT_TRUE(file.Open(dir.Write("f", "old content"), os::OpenMode::ReadWriteTruncate));
    EXPECT_EQ(file.Size(), 0);
    ASSERT_TRUE(file.Write("new", 3));
    file.Close();
    ASSERT_TRUE(file.Open(dir / "f", os::OpenMode::ReadWriteExisting));
    EXPECT_EQ(file.Size(), 3);

    ASSERT_TRUE(os::CreateSymbolicLink(dir / "f", dir / "link"));
    EXPECT_TRUE(os::IsSymbolicLink(dir / "link"));
    EXPECT_FALSE(os::IsSymbolicLink(dir / "f"));
    EXPECT_TRUE(os::RaiseOpenFileLimit(64));
}

} // namespace
