/*
 * Tests the game packs from the file format up to the manager, on packs built in memory by the
 * pack writer and written to a temporary tree. The fixture installs registry callbacks that note
 * each call as text in m_Events, so a test can compare what was registered, and in which order.
 * Damaged packs are made by changing a few bytes of a good one, and refusals are checked through
 * the captured log. The registry and the game-pack source outlive a single test, so both are reset
 * after use.
 */
#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/CGamePack.h"
#include "engine/fs/GamePackFormat.h"
#include "engine/fs/GamePackManager.h"

#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/gamepack/GamePackWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

using namespace ob::fs;

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A build error is reported but does not stop the test; the caller then goes on with whatever
// bytes were produced.
std::vector<uint8_t> Pack(const std::vector<ob::tools::GamePackFile>& files)
{
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(ob::tools::BuildGamePack(files, out, error)) << error;
    return out;
}

// The stored table is sorted and in lower case, whatever the order and spelling here: entry 0 is
// "gui/a.png", entry 1 "gui/main.pkg" and entry 2 "gui/sub/b.png". The malformed cases below rely
// on those positions.
std::vector<uint8_t> GuiPack()
{
    return Pack(
        {{"gui/main.pkg", Bytes("PKG")}, {"gui/a.png", Bytes("A")}, {"Gui\\Sub\\b.png", Bytes("BB")}});
}

// Also checks that each listed path has access point 0 and is not a folder.
std::vector<std::string> Names(const FileEntryList& list)
{
    std::vector<std::string> out;
    for (const auto& e : list)
    {
        EXPECT_EQ(e.m_Path.m_AccessPoint, 0);
        EXPECT_FALSE(e.IsFolder());
        out.push_back(e.m_Path.ToUtf8());
    }
    return out;
}

// Copied bytewise, since the offset need not be aligned. The caller has to make sure that four
// bytes exist there.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Two access points: the shared data folder first, then the working folder.
class GamePacks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_OldFolder = os::CurrentFolder();
        os::CreateFolders(m_Dir / "work");
        os::CreateFolders(m_Dir / "shared");
        ASSERT_TRUE(os::SetCurrentFolder(m_Dir / "work"));
        AccessPointFolders folders;
        folders.m_SharedFolder = CPath::FromUtf8(m_Dir / "shared");
        m_Points = std::make_unique<CFileAccessPoints>(folders);
        PackageRegistry registry;
        registry.registerBuffer = [this](const FileBuffer& buffer, ob::ShortString& name) -> uint32_t
        {
            // Notes the contents and the kind of the buffer: the package holding "PKG" gives
            // "register:PKG:3".
            m_Events.push_back(
                "register:" + std::string(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size) + ":" +
                std::to_string(buffer.m_Kind));
            name.Assign("main");
            return 0;
        };
        registry.unregister = [this](const ob::ShortString& name, bool force) -> uint32_t
        {
            // The suffix appears only for a forced call, so an event of plain "unregister:main"
            // also proves that force was false.
            m_Events.push_back("unregister:" + std::string(name.View()) + (force ? ":force" : ""));
            return 0;
        };
        GamePackManager::SetPackageRegistry(registry);
    }
    void TearDown() override
    {
        // The callbacks hold the address of this fixture, so they must be gone from the
        // process-wide registry before it is destroyed.
        GamePackManager::SetPackageRegistry({});
        os::SetCurrentFolder(m_OldFolder);
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(os::WriteWholeFile(m_Dir / relative, bytes.data(), bytes.size()));
    }

    testing_support::TempDir m_Dir;
    std::string m_OldFolder;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::unique_ptr<CFileAccessPoints> m_Points;
    std::vector<std::string> m_Events;
};

// Follows one pack through its whole life: found by Init, mapped by registration, queried, and
// unmapped again.
TEST_F(GamePacks, GamePackPackagesRegisterAndItsFilesAreFound)
{
    Write("work/game.pack", GuiPack());
    GamePackManager packs;
    packs.Init(*m_Points);
    CGamePack* pack = packs.FindPack(ob::ShortString("game.pack"));
    ASSERT_NE(pack, nullptr);
    EXPECT_FALSE(pack->IsMapped());
    EXPECT_FALSE(packs.FileExists(CPath(u"gui/a.png"))); // only mapped packs answer

    ASSERT_TRUE(packs.RegisterGamePackPackages());
    EXPECT_EQ(m_Events, std::vector<std::string>{"register:PKG:3"});
    // Stored names are in lower case with '/', so this hit shows that neither case nor the kind of
    // separator matters in a query.
    EXPECT_TRUE(packs.FileExists(CPath(u"Gui\\Main.PKG")));
    FileBuffer buffer;
    ASSERT_TRUE(packs.MapFile(CPath(u"gui\\sub\\b.png"), buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size), "BB");
    EXPECT_EQ(buffer.m_Kind, kFileBufferLent);
    EXPECT_FALSE(packs.MapFile(CPath(u"gui/none.png"), buffer));

    // Without recursion "gui/sub/b.png" is dropped, because its directory is "gui/sub". The
    // recursive call after it keeps the file and also accepts a trailing separator on the folder.
    EXPECT_EQ(Names(packs.Enumerate(CPath(u"gui"), u"*.png", false)), std::vector<std::string>{"gui/a.png"});
    EXPECT_EQ(Names(packs.Enumerate(CPath(u"gui\\"), u"*.png", true)),
              (std::vector<std::string>{"gui/a.png", "gui/sub/b.png"}));
    // "." stands for the root. The recursive listing returns all three files, while the flat one
    // is empty because each of them lies under "gui".
    EXPECT_EQ(Names(packs.Enumerate(CPath(u"."), u"*", true)).size(), 3u);
    EXPECT_TRUE(packs.Enumerate(CPath(u"."), u"*", false).empty()); // nothing at the root
    EXPECT_TRUE(packs.Enumerate(CPath(ob::WString(112, u'g')), u"*", true).empty());

    // The game-pack access point forwards to the registered manager.
    static GamePackManager* current = nullptr;
    // A static pointer lets the lambda reach the local manager without a capture. It would dangle
    // once the test ends, hence the reset of the source further down.
    current = &packs;
    CFapGamePackManager::SetSource([]() -> IGamePackAccess* { return current; });
    CFapGamePackManager point;
    EXPECT_TRUE(point.Exists(CPath(u"gui/a.png")));
    EXPECT_TRUE(point.Load(CPath(u"gui/a.png"), buffer));
    EXPECT_EQ(point.Enumerate(CPath(u"gui"), u"*.pkg", false).size(), 1u);
    CFapGamePackManager::SetSource(nullptr);
    EXPECT_FALSE(point.Exists(CPath(u"gui/a.png")));

    // Only the mapping goes away: the pack stays in the manager's table, so the pointer fetched at
    // the start can still be used.
    packs.UnregisterGamePackPackages();
    EXPECT_EQ(m_Events.back(), "unregister:main");
    EXPECT_FALSE(pack->IsMapped());
    EXPECT_FALSE(packs.FileExists(CPath(u"gui/a.png")));
}

// Tests both sides of the length limit: 2 + 109 = 111 characters are found, and one more makes
// 112, which the look-up and the writer both refuse.
TEST_F(GamePacks, PathsOf112CharactersAreNotFound)
{
    const std::string longest = "d/" + std::string(109, 'x'); // 111 characters: the most a pack holds
    Write("work/game.pack", Pack({{longest, Bytes("L")}}));
    GamePackManager packs;
    packs.Init(*m_Points);
    ASSERT_TRUE(packs.RegisterGamePackPackages());
    EXPECT_TRUE(packs.FileExists(CPath::FromUtf8(longest)));
    EXPECT_FALSE(packs.FileExists(CPath::FromUtf8(longest + "x")));
    FileBuffer buffer;
    EXPECT_FALSE(packs.MapFile(CPath::FromUtf8(longest + "x"), buffer));
    // A name past the last entry probes beyond the table and finds nothing.
    EXPECT_FALSE(packs.FileExists(CPath(u"zzz")));
    // Sorts before the only entry, as "zzz" sorts after it, so both ends of the search are
    // covered.
    EXPECT_FALSE(packs.FileExists(CPath(u"a")));
    std::string error;
    std::vector<uint8_t> out;
    EXPECT_FALSE(ob::tools::BuildGamePack({{longest + "x", {}}}, out, error));
}

// The header claims one byte more than the file has. The log must then show each header field with
// its expected value, including those that agree, such as the magic.
TEST_F(GamePacks, APackSizeOffByOneIsLoggedAndLeftOut)
{
    auto bytes = GuiPack();
    Put32(bytes, gamepack::Header::kPackSize, static_cast<uint32_t>(bytes.size() + 1));
    Write("work/game.pack", bytes);
    GamePackManager packs;
    packs.Init(*m_Points);
    EXPECT_TRUE(packs.Packs().empty());
    const std::string log = m_Log.Text();
    // The text takes 41 characters: two labels of 11 and 10, and two numbers of 10 each.
    char expected[64];
    std::snprintf(expected, sizeof expected, "pack_size: 0x%08X, expect: 0x%08X", unsigned(bytes.size() + 1),
                  unsigned(bytes.size()));
    EXPECT_NE(log.find("[gamepack][3]: ./game.pack is invalid"), std::string::npos) << log;
    EXPECT_NE(log.find("[gamepack][3]: magic: 0x0250424F, expect: 0x0250424F"), std::string::npos);
    EXPECT_NE(log.find(expected), std::string::npos);
    EXPECT_NE(log.find("[gamepack][3]: char_size: 0x00000002, expect: 0x00000002"), std::string::npos);
    EXPECT_NE(log.find("[GamePackManager][3]: can't init gamepack ./game.pack"), std::string::npos);
    EXPECT_FALSE(packs.RegisterGamePackPackages());
}

// The shared folder comes first in the search list, so its "game.pack" stays and the one in the
// working folder is logged. With "extra.pack" that leaves two packs.
TEST_F(GamePacks, TheFirstOfTwoPacksWithOneIdStays)
{
    Write("shared/game.pack", Pack({{"from_shared.txt", Bytes("s")}}));
    Write("work/game.pack", GuiPack());
    Write("work/extra.pack", Pack({{"x.txt", Bytes("x")}}));
    GamePackManager packs;
    packs.Init(*m_Points);
    EXPECT_EQ(packs.Packs().size(), 2u);
    EXPECT_EQ(m_Log.Count("[res][3]: Gamepack 'game.pack' has non unique id"), 1u);
    ASSERT_TRUE(packs.RegisterGamePackPackages());
    // Only the shared pack contains this file, so finding it tells which of the two was kept.
    EXPECT_TRUE(packs.FileExists(CPath(u"from_shared.txt")));
    EXPECT_TRUE(m_Events.empty());                   // it holds no package
    EXPECT_FALSE(packs.FileExists(CPath(u"x.txt"))); // other packs stay unmapped
}

TEST_F(GamePacks, MalformedPacksAreRefused)
{
    const auto good = GuiPack();
    using gamepack::EntryRecord;
    using gamepack::Header;
    // The entry table begins right behind the header, so entry n starts at entry0 + n *
    // EntryRecord::kSize.
    const size_t entry0 = Header::kSize;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto patched32 = [&](size_t at, uint32_t v)
    {
        auto b = good;
        Put32(b, at, v);
        return b;
    };
    auto patched16 = [&](size_t at, uint16_t v)
    {
        auto b = good;
        std::memcpy(b.data() + at, &v, 2);
        return b;
    };
    // Exchanges whole records, so each name keeps its own data and the order is the only thing
    // wrong.
    auto swapped = [&](size_t a, size_t b)
    {
        auto bytes = good;
        std::swap_ranges(bytes.begin() + entry0 + a * EntryRecord::kSize,
                         bytes.begin() + entry0 + (a + 1) * EntryRecord::kSize,
                         bytes.begin() + entry0 + b * EntryRecord::kSize);
        return bytes;
    };
    // Overwrites one record with another, which puts the same name into the table twice.
    auto copied = [&](size_t from, size_t to)
    {
        auto bytes = good;
        std::copy_n(good.begin() + entry0 + from * EntryRecord::kSize, EntryRecord::kSize,
                    bytes.begin() + entry0 + to * EntryRecord::kSize);
        return bytes;
    };
    // Each case breaks one rule. The size 0xFFFFFFF0 targets overflow: added to an offset of 1000
    // in 32 bits it wraps to 984, which would look as if it fitted. A length of 3 makes
    // "gui/a.png" end at its '/', where a terminating zero is required. A count of 1000 needs a
    // table far larger than this file.
    const Case kCases[] = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"magic", patched32(Header::kMagic, 0x0150424F)},
        {"char size", patched32(Header::kCharSize, 4)},
        {"count", patched32(Header::kCount, 1000)},
        {"data past the end", patched32(entry0 + EntryRecord::kDataSize, 0xFFFFFFF0u)},
        {"offset past the end",
         patched32(entry0 + EntryRecord::kDataOffset, static_cast<uint32_t>(good.size()))},
        {"name too long", patched16(entry0 + EntryRecord::kLength, 112)},
        {"no terminator", patched16(entry0 + EntryRecord::kLength, 3)},
        // Look-ups binary-search the names: an unsorted or upper-case table would hide files.
        {"upper case", patched16(entry0 + EntryRecord::kName, u'G')},
        {"out of order", swapped(0, 1)},
        {"duplicate", copied(0, 1)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        Write("work/game.pack", c.bytes);
        CGamePack pack;
        EXPECT_FALSE(pack.Open(CPath::FromUtf8(m_Dir / "work/game.pack")));
        EXPECT_FALSE(pack.IsMapped());
    }
    // One such line per case: no file is refused silently, and none is reported twice.
    EXPECT_EQ(m_Log.Count("is invalid"), std::size(kCases));
    // The entry named is the one that does not sort after its predecessor. Swapping puts
    // "gui/a.png" behind "gui/main.pkg"; the copy puts it behind itself, so equal names count as
    // out of order too.
    EXPECT_EQ(m_Log.Count("[gamepack][3]: entry 'Gui/a.png' is not in lower case"), 1u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("[gamepack][3]: entry 'gui/a.png' is out of order"), 2u); // swapped, duplicate
    // The unchanged bytes must open, which shows that the refusals above come from the changes and
    // not from the pack they started with.
    Write("work/game.pack", good);
    CGamePack pack;
    EXPECT_TRUE(pack.Open(CPath::FromUtf8(m_Dir / "work/game.pack")));
    EXPECT_EQ(pack.m_Id, "game.pack");
    // Open checks the file but leaves it unmapped, and FindEntry gives nullptr until EnsureMapped
    // has succeeded.
    EXPECT_EQ(pack.FindEntry(u"gui/a.png"), nullptr); // not mapped
    ASSERT_TRUE(pack.EnsureMapped());
    EXPECT_NE(pack.FindEntry(u"GUI/A.PNG"), nullptr);
}

TEST(GamePackMatcher, MatchesWithoutBacktracking)
{
    struct Case
    {
        const char16_t* wildcard;
        const char16_t* name;
        bool match;
    };
    const Case kCases[] = {
        {u"*.pkg", u"gui/main.pkg", true},
        {u"*.pkg", u"gui/main.old.pkg", false},
        {u"*", u"a", true},
        {u"*", u"gui/sub/b.png", true},
        {u"gui/*.png", u"gui/a.png", true},
        {u"gui/*.png", u"gui/sub/b.png", true},
        {u"gui/*", u"gui/", true},
        {u"*a", u"a", false},
        {u"?", u"a", true},
        {u"?", u"ab", false},
        {u"??", u"a", false},
        {u"a?c", u"abc", true},
        {u"gui\\a.png", u"gui/a.png", true},
        {u"gui/a.png", u"gui/a.pn", false},
        {u"gui/a.pn", u"gui/a.png", false},
        {u"", u"", true},
    };
    // Both strings are converted to UTF-8 so that a failure message shows them as readable text.
    for (const Case& c : kCases)
        EXPECT_EQ(MatchWildcard(c.wildcard, c.name), c.match)
            << ob::WideToUtf8(c.wildcard) << " / " << ob::WideToUtf8(c.name);
}

} // namespace
