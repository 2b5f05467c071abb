/*
 * Tests how a level gets into the loader: converted from XML sources, read from a bindump file, or
 * taken in place from a loaded asset. The good paths compare the held bytes with the hand-built
 * block and read them back through the record views. The bad paths damage, cut or misname the
 * input, with checks on the failed load, the emptied loader and the logged reason. The last test
 * covers the text helpers for colours, guids, asset names and paths without a loader.
 */
#include "qe/CLevelLoader.h"
#include "qe/tests/LevelFixture.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/core/CTimeSystem.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CResourceManager.h"
#include "os/file.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using qe::CLevelLoader;
using qe_test::TestLevelBytes;

std::vector<uint8_t> Held(const CLevelLoader& loader)
{
    return std::vector<uint8_t>(loader.Data(), loader.Data() + loader.Size());
}

class LevelLoader : public ::testing::Test
{
protected:
    std::string WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes)
    {
        return m_Dir.Write(relative, std::string(bytes.begin(), bytes.end()));
    }

    // Must stay the first member: the log and the loader take their paths from it when they are
    // constructed, and members are destroyed in reverse, so the directory goes last.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CLevelLoader m_Loader{ob::fs::CPath::FromUtf8(m_Dir / "levels")};
};

TEST_F(LevelLoader, ConvertsTheXmlSourcesToTheBlockWrittenByHand)
{
    qe_test::WriteTestLevelXml(m_Dir);
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("test"))) << m_Log.Text();
    EXPECT_TRUE(m_Loader.OwnsData());
    // The level part as written by hand; the script part that follows is the scripts' (their tests).
    const std::vector<uint8_t> expected = TestLevelBytes();
    const std::vector<uint8_t> held = Held(m_Loader);
    ASSERT_GE(held.size(), expected.size());
    // The last four bytes of the hand-built block stand where the script part begins. The
    // converter puts a real script part there, so both ranges stop four bytes before the
    // hand-built end.
    EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.begin() + (expected.size() - 4)),
              std::vector<uint8_t>(expected.begin(), expected.end() - 4));
    EXPECT_NE(ob::core::CTimeSystem::Instance().FindTimeGroup("qe_actions"), nullptr);

    // The views read what was written.
    const qe::LevelRecord level = m_Loader.Level();
    EXPECT_EQ(level.Name(), "test");
    EXPECT_EQ(level.PackageList(), "pkg_a pkg_b");
    const qe::SceneRecord hall = level.FirstScene();
    EXPECT_EQ(hall.GetGuid(), 129u);
    const qe::ObjectRecord pair = hall.FirstObject();
    EXPECT_STREQ(pair.Label(), "door");
    // The size counts the terminator and the padding to a multiple of 4: "door" takes 5 bytes,
    // rounded up to 8.
    EXPECT_EQ(pair.LabelSize(), 8u);
    EXPECT_EQ(pair.PropertyValue(0), "open me");
    EXPECT_EQ(pair.FirstChild().Image().GetColor(), (ob::misc::Color{10, 20, 30, 128}));
    const qe::ObjectRecord bird = pair.Next();
    EXPECT_EQ(bird.Clip().ClipId(), "clip_bird");
    EXPECT_EQ(bird.Next().Video().VideoId(), "vid_tv");
    EXPECT_EQ(hall.Next().FirstObject().Area().Point(2).y, 10.0f);

    m_Loader.Clear();
    EXPECT_FALSE(m_Loader.HasData());
}

TEST_F(LevelLoader, ReadsABindumpFileAndAnAssetInPlace)
{
    const std::vector<uint8_t> bytes = TestLevelBytes();
    // The file carries the .xml ending but holds binary bytes; the loader takes it for a bindump
    // and keeps them unchanged.
    WriteBytes("levels/level_test.xml", bytes);
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_EQ(Held(m_Loader), bytes);
    EXPECT_TRUE(m_Loader.OwnsData());

    ob::res::CResourceManager manager;
    ob::res::CFilesFactory files;
    auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("File"), ob::ShortString("level_test"),
                                               ob::ShortString("p"));
    desc->ReleaseProfile();
    // The "_b_" in front of the file name is what lets the asset pass as a bindump. The next test
    // registers the same bytes without it and the load fails on the format.
    desc->m_File.Assign("_b_level_test.xml");
    auto* data = new ob::res::CAssetData();
    // The buffer is lent: the vector keeps ownership and must outlive the asset and the loader's
    // use of it. It is declared before the factory, so it is destroyed after it, and the Clear
    // below ends the loader's use in time.
    data->m_Buffers[0] = {bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    data->m_Count = 1;
    ASSERT_EQ(files.OnNewResource(desc, data), 0u);

    // The bindump file is still on disk, so the pointer check below also shows that a loaded asset
    // comes before the file.
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_EQ(m_Loader.Data(), bytes.data()); // no copy
    EXPECT_FALSE(m_Loader.OwnsData());
    m_Loader.Clear();
    EXPECT_EQ(files.IsLoaded(ob::ShortString("level_test")), true);
}

TEST_F(LevelLoader, AnAssetOfAnotherFormatFailsWithoutTryingTheDisk)
{
    const std::vector<uint8_t> bytes = TestLevelBytes();
    // A valid file lies on disk, so a loader that fell back to it would succeed and the test would
    // notice.
    WriteBytes("levels/level_test.xml", bytes);
    ob::res::CResourceManager manager;
    ob::res::CFilesFactory files;
    auto* desc = new ob::res::CCommonAssetDesc(ob::ShortString("File"), ob::ShortString("level_test"),
                                               ob::ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign("level_test.xml");
    auto* data = new ob::res::CAssetData();
    data->m_Buffers[0] = {bytes.data(), static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferLent};
    data->m_Count = 1;
    ASSERT_EQ(files.OnNewResource(desc, data), 0u);

    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_FALSE(m_Loader.HasData());
    const std::string log = m_Log.Text();
    EXPECT_NE(log.find("[qe][3]: Can not load quest data. Asset data has wrong format.\n"),
              std::string::npos);
    EXPECT_NE(log.find("[qe][3]: Can not load data for level 'test'\n"), std::string::npos);
}

TEST_F(LevelLoader, AnotherVersionIsRefusedWithTheVersionMessage)
{
    std::vector<uint8_t> bytes = TestLevelBytes();
    // Byte 3 of the block holds the version the loader compares, so 2 becomes 3 while the rest
    // stays valid.
    bytes[3] = 3;
    WriteBytes("levels/level_test.xml", bytes);
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_FALSE(m_Loader.HasData());
    const std::string log = m_Log.Text();
    EXPECT_NE(
        log.find(
            "[message][1]: caption: Error\nmessage: quest level bindump is corrupted or has incompatible "
            "version. Supported version 2, version in bindump 3.\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Can not load data for level 'test'"), std::string::npos);
}

// Offsets of the fields a corruption must be caught in, found through the views of the good block.
struct Field
{
    size_t at;
    uint32_t value;
    const char* what;
};

// Walks a valid block with the record views and returns plain offsets, so the result also fits a
// copy of the block. The entries must keep their order, because a test below picks one by its
// index.
std::vector<Field> CorruptibleFields(const std::vector<uint8_t>& block)
{
    using namespace qe::level_layout;
    const qe::LevelRecord level = qe::LevelRecord::OfBlock(block.data());
    const qe::SceneRecord hall = level.FirstScene();
    const qe::ObjectRecord pair = hall.FirstObject();
    const qe::ObjectRecord left = pair.FirstChild();
    const qe::SceneRecord yard = hall.Next();
    const qe::ObjectRecord pond = yard.FirstObject();
    const size_t group = pair.SectionOffset();
    // Some values pass a simpler check and have to be caught by the intended one. 0xFFFFFFFC is a
    // multiple of 4, so the label fails on its size and not on its alignment. 0x20000000 points of
    // 8 bytes make 2^32, which wraps to 0 in 32-bit arithmetic. The "too many" entries are one
    // above the real number: 3 scenes for 2, 4 objects for 3, 3 children for 2.
    return {
        {kContainerScriptOffset, 0xFFFFFFF0u, "script offset beyond the block"},
        {kContainerScriptOffset, 16, "script offset inside the level record"},
        {kContainerHeader + kLevelSceneCount, 3, "one scene too many"},
        {kContainerHeader + kLevelScenesSize, 0xFFFFFF00u, "scenes size beyond the block"},
        {kContainerHeader + kLevelId, 88, "level id length"},
        {hall.Offset() + kSceneSize, 0xFFFFFFF0u, "scene size"},
        {hall.Offset() + kSceneSize, 10, "scene size below its header"},
        {hall.Offset() + kSceneObjectCount, 4, "one object too many"},
        {hall.Offset() + kScenePackages + 2, 88, "package capacity"},
        {pair.Offset() + kObjectPropertyCount, 0x01000000u, "property count"},
        {pair.Offset() + kObjectLabelSize, 3, "label not a multiple of 4"},
        {pair.Offset() + kObjectLabelSize, 0xFFFFFFFCu, "label size"},
        {pair.Offset() + kObjectKind, 6, "kind 6"},
        {pair.Offset() + kObjectKind, 0, "kind 0"},
        {group + kGroupSize, 0xFFFFFFF0u, "group size"},
        {group + kGroupSize, 4, "group size below its header"},
        {group + kGroupChildCount, 3, "one child too many"},
        {left.Offset() + kObjectId, 0x00FF0000u | 4, "object id capacity"},
        {left.SectionOffset() + kImageId, 87 | (88u << 16), "image id without its terminator"},
        {pond.SectionOffset() + kAreaPointCount, 0x20000000u, "point count"},
        {pond.Offset() + kObjectHeader - 4, 1, "a property running into the section"},
    };
}

TEST_F(LevelLoader, EveryCorruptedSizeCountOrOffsetIsRefused)
{
    const std::vector<uint8_t> good = TestLevelBytes();
    ASSERT_TRUE(qe::ValidateLevelBlock(good.data(), good.size()));
    for (const Field& f : CorruptibleFields(good))
    {
        SCOPED_TRACE(f.what);
        std::vector<uint8_t> bad = good;
        // memcpy is used because a field's offset need not be aligned for a 32-bit write.
        std::memcpy(bad.data() + f.at, &f.value, 4);
        qe::LevelBlockError error;
        EXPECT_FALSE(qe::ValidateLevelBlock(bad.data(), bad.size(), &error));
        EXPECT_FALSE(error.m_Field.empty());
    }

    // Through the loader: the three lines, and nothing held.
    std::vector<uint8_t> bad = good;
    // Index 12 is the "kind 6" entry; an entry added or removed before it shifts this choice.
    const Field kind = CorruptibleFields(good)[12];
    std::memcpy(bad.data() + kind.at, &kind.value, 4);
    WriteBytes("levels/level_test.xml", bad);
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_FALSE(m_Loader.HasData());
    const std::string log = m_Log.Text();
    // The version line appears although the version matches, since the loader prints the same
    // message for a corrupted block.
    EXPECT_NE(log.find("Supported version 2, version in bindump 2.\n"), std::string::npos);
    EXPECT_NE(log.find("[qe][3]: level bindump: bad object kind at offset " + std::to_string(kind.at) + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Can not load data for level 'test'"), std::string::npos);
}

TEST_F(LevelLoader, EveryTruncationIsRefused)
{
    const std::vector<uint8_t> good = TestLevelBytes();
    uint32_t scriptOffset = 0;
    // The container stores the script offset in its bytes 4 to 7. Prefixes shorter than that
    // offset cut the level part itself.
    std::memcpy(&scriptOffset, good.data() + 4, 4);
    // Each prefix in a buffer of exactly its size, so that a read beyond it shows under AddressSanitizer.
    for (size_t size = 0; size < scriptOffset; ++size)
    {
        std::unique_ptr<uint8_t[]> prefix(new uint8_t[size == 0 ? 1 : size]);
        std::memcpy(prefix.get(), good.data(), size);
        EXPECT_FALSE(qe::ValidateLevelBlock(size == 0 ? nullptr : prefix.get(), size)) << size;
    }
    // A block cut inside the script part passes the level part but not the script's magic.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    // Losing one byte leaves the script offset and the level records whole, so the validator
    // accepts the block and the refusal comes later, when the loader reads the script part.
    EXPECT_TRUE(qe::ValidateLevelBlock(cut.data(), cut.size()));
    WriteBytes("levels/level_test.xml", cut);
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("test")));
    EXPECT_FALSE(m_Loader.HasData());
    EXPECT_NE(m_Log.Text().find("[qe][3]: Can not load script for level\n"), std::string::npos);
}

TEST_F(LevelLoader, NamesThatAreNotPlainOpenNoFile)
{
    // Each of these would find a valid level if the name reached a path.
    qe_test::WriteTestLevelXml(m_Dir);
    // The copies sit where "../x", "a/b" and "a\b" would lead from the levels directory, so the
    // names have to be refused for their form and not for a missing file.
    for (const char* folder : {"x", "levels/a/b", "levels/a\\b"})
        for (const char* file : {"level.xml", "hall.xml", "yard.xml"})
            m_Dir.Write(std::string(folder) + "/" + file, m_Dir.Read(std::string("levels/test/") + file));
    for (const char* name : {"../x", "a/b", "a\\b", "", ".."})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString(name)));
        EXPECT_FALSE(m_Loader.HasData());
    }

    // A scene id with a path in it fails the level too.
    m_Dir.Write(
        "levels/bad/level.xml",
        R"(<?xml version="1.0"?><level id="bad"><scenes><scene id="../test/hall"/></scenes></level>)");
    // From levels/bad this id would lead to levels/test/hall.xml, which exists, so it is the check
    // on the id that stops the load.
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("bad")));
    EXPECT_NE(m_Log.Text().find("scene id is not a plain file name: '../test/hall'"), std::string::npos);
}

TEST_F(LevelLoader, OddXmlSources)
{
    // No "scenes" (or no "level"): a level without scenes.
    m_Dir.Write("levels/empty/level.xml", R"(<?xml version="1.0"?><level id="empty"/>)");
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("empty")));
    EXPECT_EQ(m_Loader.Level().SceneCount(), 0u);
    EXPECT_EQ(m_Loader.Level().Name(), "empty");
    m_Dir.Write("levels/none/level.xml", R"(<?xml version="1.0"?><other/>)");
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("none")));
    EXPECT_EQ(m_Loader.Level().SceneCount(), 0u);

    // Unknown objects and non-"property" children are skipped, uncounted, with a line.
    m_Dir.Write("levels/odd/level.xml",
                R"(<?xml version="1.0"?><level id="odd"><scenes><scene id="s"/></scenes></level>)");
    m_Dir.Write("levels/odd/s.xml", R"(<?xml version="1.0"?>
<scene id="s"><objects>
  <sprite id="x"/>
  <group id="g"><properties><property key="k" value="v"/><comment/></properties><sprite/>
    <image id="i" image_id="a"/></group>
</objects></scene>)");
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("odd"))) << m_Log.Text();
    const qe::ObjectRecord g = m_Loader.Level().FirstScene().FirstObject();
    EXPECT_EQ(m_Loader.Level().FirstScene().ObjectCount(), 1u);
    EXPECT_EQ(g.PropertyCount(), 1u);
    EXPECT_EQ(g.GroupChildCount(), 1u);
    EXPECT_EQ(g.FirstChild().Name(), "i");
    // One sprite stands among the scene's objects and one inside the group.
    EXPECT_EQ(m_Log.Count("level data: skipped element 'sprite'"), 2u);
    EXPECT_EQ(m_Log.Count("level data: skipped element 'comment'"), 1u);

    // A scene file without its element or its "objects" fails the level, naming file and id.
    m_Dir.Write("levels/odd/s.xml", R"(<?xml version="1.0"?><scene id="other"><objects/></scene>)");
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("odd")));
    EXPECT_NE(m_Log.Text().find("s.xml' has no scene element for scene 's'"), std::string::npos);
    m_Dir.Write("levels/odd/s.xml", R"(<?xml version="1.0"?><scene id="s"/>)");
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("odd")));
    EXPECT_NE(m_Log.Text().find("s.xml' has no objects for scene 's'"), std::string::npos);
    // The odd level had loaded before, so this shows that a failed load also drops the level held
    // until then.
    EXPECT_FALSE(m_Loader.HasData());

    // A missing or malformed level.xml fails.
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("missing")));
    m_Dir.Write("levels/broken/level.xml", "<level");
    EXPECT_FALSE(m_Loader.LoadLevel(ob::ShortString("broken")));
}

TEST_F(LevelLoader, TheWriteBufferGrowsForLargeRecords)
{
    // 20000 points of two floats make 160000 bytes in a single record.
    std::string points;
    for (int i = 0; i < 20000; ++i)
        points += "<point offset=\"" + std::to_string(i) + " 1\"/>";
    m_Dir.Write("levels/big/level.xml",
                R"(<?xml version="1.0"?><level id="big"><scenes><scene id="s"/></scenes></level>)");
    m_Dir.Write("levels/big/s.xml", "<?xml version=\"1.0\"?><scene id=\"s\"><objects><area id=\"a\">" +
                                        points + "</area></objects></scene>");
    ASSERT_TRUE(m_Loader.LoadLevel(ob::ShortString("big")));
    const qe::AreaSection area = m_Loader.Level().FirstScene().FirstObject().Area();
    EXPECT_EQ(area.PointCount(), 20000u);
    EXPECT_EQ(area.Point(19999).x, 19999.0f);
}

TEST(LevelText, ColoursGuidsAndNames)
{
    struct ColorCase
    {
        const char* text;
        ob::misc::Color color;
    };
    // With '#' the first number is alpha and the others are red, green and blue; a bare '#' gives
    // 255 in all four. Without it a lone 255 lands in blue and leaves alpha at 0.
    const ColorCase kColors[] = {
        {"#128 10 20 30", {10, 20, 30, 128}},
        {"#", {255, 255, 255, 255}},
        {"255", {0, 0, 255, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const ColorCase& c : kColors)
    {
        ob::core::CSettingsGroup element;
        element.AddAttributeText("color", c.text);
        EXPECT_EQ(qe::ReadColorAttribute(element, "color"), c.color) << c.text;
    }
    ob::core::CSettingsGroup none;
    EXPECT_EQ(qe::ReadColorAttribute(none, "color"), (ob::misc::Color{0, 0, 0, 0}));

    struct GuidCase
    {
        const char* text;
        uint64_t guid;
    };
    // Digits run 0-9, A-Z, a-z, + with the values 1 to 63, and the first character is the lowest
    // six bits. "Az" is 11 + 62 * 64 = 3979. An empty text and "-" give 0.
    const GuidCase kGuids[] = {
        {"0", 1}, {"+", 63}, {"01", 129}, {"", 0}, {"-", 0}, {"Az", 11 + (62ull << 6)},
    };
    for (const GuidCase& c : kGuids)
        EXPECT_EQ(qe::DecodeGuid(c.text), c.guid) << c.text;
    // From the twelfth character on the shift reaches 64 bits: nothing more counts.
    EXPECT_EQ(qe::DecodeGuid("000000000000"), qe::DecodeGuid("00000000000z"));
    // The eleventh digit sits at bit 60 and still counts, so ten and eleven zeros differ.
    EXPECT_NE(qe::DecodeGuid("0000000000"), qe::DecodeGuid("00000000000"));

    EXPECT_EQ(qe::MakeLevelAssetName(ob::ShortString("main_level")), "level_main_level");
    EXPECT_EQ(qe::AppendToPath(ob::fs::CPath(u"levels/a/"), "b.xml").m_Path, u"levels/a/b.xml");
}

} // namespace
