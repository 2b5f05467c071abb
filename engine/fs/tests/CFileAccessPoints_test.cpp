/*
 * Checks how CFileAccessPoints picks the place a file is read or listed from, and how
 * ReleaseBuffer treats each kind of buffer. The fixture builds a shared and a working folder in a
 * temporary tree and makes the second one current, because one access point reads relative to the
 * current folder. Tests write files with the same name but different text into both, so that the
 * loaded text tells which place answered. The source of the game-pack point is process-wide state,
 * so the test that sets it also clears it.
 */
#include "engine/fs/CFileAccessPoints.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using ob::fs::CFileAccessPoints;
using ob::fs::CPath;
using ob::fs::FileBuffer;

// A working folder and a shared data folder inside a temporary tree; the test runs in the first.
class AccessPoints : public ::testing::Test
{
protected:
    // The old folder is saved before the change, and TearDown returns to it before m_Dir is
    // destroyed, so the process is not left standing inside the temporary tree.
    void SetUp() override
    {
        m_OldFolder = os::CurrentFolder();
        m_Work = m_Dir.MakeFolder("work");
        m_Shared = m_Dir.MakeFolder("shared");
        ASSERT_TRUE(os::SetCurrentFolder(m_Work));
    }
    void TearDown() override { os::SetCurrentFolder(m_OldFolder); }

    // An empty string for shared gives a set of access points without a shared folder. The "user"
    // folder is passed on, but no test here puts files in it.
    CFileAccessPoints Points(const std::string& shared) const
    {
        return CFileAccessPoints({CPath::FromUtf8(m_Dir / "user"), CPath::FromUtf8(shared)});
    }
    // The size is needed because file data has no terminating zero.
    static std::string Text(const FileBuffer& b)
    {
        return std::string(reinterpret_cast<const char*>(b.m_Data), b.m_Size);
    }
    // The loaded text, or "-" when nothing loads.
    static std::string Load(CFileAccessPoints& points, const CPath& path, int index = -1)
    {
        FileBuffer buffer;
        if (!points.LoadFile(path, buffer, index))
            return "-";
        // The text is copied out before the release, which clears the buffer's pointer.
        std::string text = Text(buffer);
        EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&buffer), 0u);
        return text;
    }
    // Also checks that no listing contains a folder.
    static std::vector<std::string> Paths(const ob::fs::FileEntryList& entries)
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
        {
            EXPECT_FALSE(e.IsFolder());
            out.push_back(e.m_Path.ToUtf8());
        }
        return out;
    }

    // m_Dir has to be declared before m_Log, whose initialiser uses it; the log is then also
    // destroyed first.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::string m_OldFolder, m_Work, m_Shared;
};

// The table has nine fixed positions, while the search list holds just two of them: position 4,
// the shared folder, and then position 1, the working folder.
TEST_F(AccessPoints, TableAndSearchList)
{
    CFileAccessPoints points = Points(m_Shared);
    // Position 5 has kind 0 again, so a position in the table is not the same thing as a kind.
    const int kinds[] = {0, 1, 2, 3, 4, 0, 6, 7, 8};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(points.TablePoint(i)->m_Kind, kinds[i]) << i;
    ASSERT_EQ(points.Size(), 2u);
    EXPECT_EQ(points.GetAccessPoint(0), points.TablePoint(4));
    EXPECT_EQ(points.GetAccessPoint(1), points.TablePoint(1));
    EXPECT_FALSE(points.GetAccessPoint(2));
    EXPECT_FALSE(points.GetAccessPoint(-1));
}

// The cases fix an order of precedence: an absolute path first, then an index inside the list,
// then the path's own access point, and last a search through the list.
TEST_F(AccessPoints, LoadingChoosesByPathIndexAndAccessPoint)
{
    m_Dir.Write("shared/both.txt", "shared");
    m_Dir.Write("work/both.txt", "work");
    m_Dir.Write("work/only.txt", "work only");
    const std::string elsewhere = m_Dir.Write("elsewhere/both.txt", "absolute");
    CFileAccessPoints points = Points(m_Shared);

    struct Case
    {
        const char* what;
        CPath path;
        int index;
        std::string expected;
    };
    // Index 7 lies outside the two-entry list and counts as no index, so "only.txt" is still found
    // by searching. Access point 3 is just as far outside but gives a failure: a path that names
    // an access point never falls back to a search.
    const Case cases[] = {
        {"search: the shared data folder wins", CPath(u"both.txt"), -1, "shared"},
        {"search: found in the working folder", CPath(u"only.txt"), -1, "work only"},
        {"search: nowhere", CPath(u"missing.txt"), -1, "-"},
        {"absolute path only", CPath::FromUtf8(elsewhere), -1, "absolute"},
        {"absolute path wins over an index", CPath::FromUtf8(elsewhere), 1, "absolute"},
        {"index 1: the working folder only", CPath(u"both.txt"), 1, "work"},
        {"index 0: the shared folder only", CPath(u"only.txt"), 0, "-"},
        {"index outside the list: a search", CPath(u"only.txt"), 7, "work only"},
        {"access point 1", CPath(u"both.txt", 1), -1, "work"},
        {"access point 3: no such position, no search", CPath(u"only.txt", 3), -1, "-"},
        {"access point -1: no search either", CPath(u"only.txt", -1), -1, "-"},
        {"an index wins over the access point", CPath(u"both.txt", 1), 0, "shared"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(points, c.path, c.index), c.expected) << c.what;
}

// Without a shared folder, position 0 uses the path unchanged, which makes it relative to the
// working folder. Both positions then reach the same file, and the listing names it twice, as
// "data/a.txt" and "./data/a.txt".
TEST_F(AccessPoints, WithoutASharedFolderTheFirstPositionReadsTheWorkingFolder)
{
    m_Dir.Write("work/data/a.txt", "a");
    CFileAccessPoints points = Points("");
    EXPECT_EQ(Load(points, CPath(u"data/a.txt"), 0), "a");
    EXPECT_EQ(Load(points, CPath(u"data/a.txt"), 1), "a");
    EXPECT_EQ(Paths(points.Enumerate(CPath(u"data"), u"*", false)),
              (std::vector<std::string>{"data/a.txt", "./data/a.txt"}));
}

// "s1.pkg" exists in both folders and is listed for each: results are joined, not merged by name.
// "folder.pkg" fits the mask but is a folder, so it must not show up.
TEST_F(AccessPoints, ListingJoinsSharedThenWorkingWithoutFolders)
{
    m_Dir.Write("shared/packages/s1.pkg", "1");
    m_Dir.Write("shared/packages/sub/s2.pkg", "2");
    m_Dir.Write("shared/packages/skip.txt", "x");
    m_Dir.Write("work/packages/w1.pkg", "3");
    m_Dir.Write("work/packages/s1.pkg", "4");
    m_Dir.MakeFolder("work/packages/folder.pkg");
    CFileAccessPoints points = Points(m_Shared);

    const std::vector<std::string> all = Paths(points.Enumerate(CPath(u"packages"), u"*.pkg", true));
    // Within the working folder the order is by name, not by creation: "w1.pkg" was written before
    // "s1.pkg" but comes after it.
    const std::vector<std::string> expected = {m_Shared + "/packages/s1.pkg",
                                               m_Shared + "/packages/sub/s2.pkg", "./packages/s1.pkg",
                                               "./packages/w1.pkg"};
    EXPECT_EQ(all, expected);

    // The last argument limits the listing to position 1, so the shared files are missing.
    EXPECT_EQ(Paths(points.Enumerate(CPath(u"packages"), u"*.pkg", false, 1)),
              (std::vector<std::string>{"./packages/s1.pkg", "./packages/w1.pkg"}));
    EXPECT_TRUE(points.Enumerate(CPath(u"packages", 3), u"*.pkg", true).empty());
    // An absolute folder is listed once, not once per access point.
    EXPECT_EQ(Paths(points.Enumerate(CPath::FromUtf8(m_Shared + "/packages/sub"), u"*", false)),
              (std::vector<std::string>{m_Shared + "/packages/sub/s2.pkg"}));

    // The results follow the order of the given positions, working folder before shared, and
    // position 9, which does not exist, is passed over.
    EXPECT_EQ(Paths(points.EnumerateAt(CPath(u"packages"), u"*.pkg", false, {1, 9, 0})),
              (std::vector<std::string>{"./packages/s1.pkg", "./packages/w1.pkg",
                                        m_Shared + "/packages/s1.pkg", m_Shared + "/packages/sub/s2.pkg"}));
}

// Each block covers one kind of buffer and checks both the returned code and what is left in the
// buffer.
TEST_F(AccessPoints, ReleaseBufferCodes)
{
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(nullptr), 0x80000002u);

    static const uint8_t kStatic[] = {1, 2, 3};
    // An error leaves the buffer as it was, so data and size must still be there.
    FileBuffer kindZero{kStatic, 3, ob::fs::kFileBufferNone};
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&kindZero), 0x80000006u);
    EXPECT_EQ(kindZero.m_Data, kStatic);
    EXPECT_EQ(kindZero.m_Size, 3u);

    // With no data there is nothing to unmap, yet the call succeeds and still clears the stale
    // size of 5 and the kind.
    FileBuffer empty{nullptr, 5, ob::fs::kFileBufferMapping};
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&empty), 0u);
    EXPECT_EQ(empty.m_Size, 0u);
    EXPECT_EQ(empty.m_Kind, 0u);

    // Lent memory belongs to someone else: the pointer is dropped, and the static array must not
    // be freed.
    FileBuffer lent{kStatic, 3, ob::fs::kFileBufferLent};
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&lent), 0u);
    EXPECT_EQ(lent.m_Data, nullptr);

    // The kind selects the matching delete. This is a single object with the value 7, the next
    // buffer an array of 16 bytes; mixing the two up would be undefined behaviour.
    FileBuffer object{new uint8_t(7), 1, ob::fs::kFileBufferHeapObject};
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&object), 0u); // leak-checked by the sanitizer
    FileBuffer array{new uint8_t[16], 16, ob::fs::kFileBufferHeapArray};
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&array), 0u);

    m_Dir.Write("work/m.txt", "mapped");
    CFileAccessPoints points = Points(m_Shared);
    FileBuffer mapping;
    ASSERT_TRUE(points.LoadFile(CPath(u"m.txt"), mapping));
    EXPECT_EQ(mapping.m_Kind, ob::fs::kFileBufferMapping);
    // Counted while the mapping is still in use, so the release must raise the number of free
    // records by exactly one.
    const size_t freeBefore = ob::fs::CFileManager::Instance().FreeMappingRecords();
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&mapping), 0u);
    EXPECT_EQ(mapping.m_Data, nullptr);
    EXPECT_EQ(ob::fs::CFileManager::Instance().FreeMappingRecords(), freeBefore + 1);
}

// Position 2 answers false only while no game-pack source is set, so this test depends on other
// tests clearing theirs. The checks of positions 1 and 0 at the end prove that the file itself
// exists.
TEST_F(AccessPoints, PackagePointsAndGamePacksAnswerFalse)
{
    m_Dir.Write("work/f.txt", "f");
    CFileAccessPoints points = Points(m_Shared);
    for (size_t position : {size_t{2}, size_t{6}, size_t{7}, size_t{8}})
    {
        auto& point = *points.TablePoint(position);
        FileBuffer buffer;
        EXPECT_FALSE(point.Exists(CPath(u"f.txt"))) << position;
        EXPECT_FALSE(point.Load(CPath(u"f.txt"), buffer)) << position;
        EXPECT_EQ(buffer.m_Data, nullptr);
        EXPECT_TRUE(point.EnumerateFiles(CPath(u""), u"*", true).empty()) << position;
    }
    EXPECT_TRUE(points.TablePoint(1)->Exists(CPath(u"f.txt")));
    EXPECT_TRUE(points.TablePoint(0)->Exists(CPath(u"f.txt"))); // unchanged relative path
}

TEST_F(AccessPoints, TheGamePackPointForwardsOnceAManagerIsRegistered)
{
    struct FakePacks : ob::fs::IGamePackAccess
    {
        bool Exists(const CPath& p) override { return p.m_Path == u"in/pack.txt"; }
        bool Load(const CPath& p, FileBuffer& b) override
        {
            if (!Exists(p))
                return false;
            // Size 4 leaves out the literal's terminating zero. The literal is static memory,
            // which is why the kind has to be lent.
            b = FileBuffer{reinterpret_cast<const uint8_t*>("lent"), 4, ob::fs::kFileBufferLent};
            return true;
        }
        ob::fs::FileEntryList Enumerate(const CPath&, ob::WStringView, bool) override
        {
            return {ob::fs::FileEntry{CPath(u"in/pack.txt"), 0}};
        }
    };
    // Static, so that the lambda below can reach it without a capture.
    static FakePacks s_Packs;
    ob::fs::CFapGamePackManager::SetSource([]() -> ob::fs::IGamePackAccess* { return &s_Packs; });
    CFileAccessPoints points = Points(m_Shared);
    auto& point = *points.TablePoint(2);
    FileBuffer buffer;
    EXPECT_TRUE(point.Exists(CPath(u"in/pack.txt")));
    EXPECT_TRUE(point.Load(CPath(u"in/pack.txt"), buffer));
    EXPECT_EQ(Text(buffer), "lent");
    EXPECT_EQ(CFileAccessPoints::ReleaseBuffer(&buffer), 0u); // nothing is freed
    EXPECT_EQ(point.EnumerateFiles(CPath(u"in"), u"*", false).size(), 1u);
    // The same point object now answers false, which shows that the source is asked at each call
    // and not stored when the point is built. Clearing it also protects later tests.
    ob::fs::CFapGamePackManager::SetSource(nullptr);
    EXPECT_FALSE(point.Exists(CPath(u"in/pack.txt")));
}

} // namespace
