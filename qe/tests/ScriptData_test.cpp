/*
 * Checks the binary script part of a level: its conversion from XML, its validation and its
 * reading through record views. The converter's output is compared with a part assembled by hand,
 * so the layout is written down twice and independently. The views follow the stored sizes, counts
 * and offsets, which is why WalkPart is run only on parts that ValidateScriptPart has accepted.
 * The ScriptPartLoad tests put such a part into a level file, damage it word by word and expect
 * the level load to fail with its message. The last test builds trees by hand to pin down the
 * greatest nesting depth.
 */
#include "qe/scripts/ScriptData.h"

#include "qe/tests/QuestFixture.h"
#include "qe/tests/ScriptBytes.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe::scripts;
using namespace qe::scripts::script_layout;
using namespace qe_test;

// Convert and Part put this in front of the level XML, so the tests write only the elements.
const std::string kProlog = "<?xml version=\"1.0\"?>\n";

// Has each of the ten block kinds at least once. Guids are written with digits and then letters,
// so "A" is 10 and "M" is 22, and the stored value is one greater: "1" becomes 2, "A" becomes 11,
// "M" becomes 23.
constexpr const char* kSceneXml = R"(<?xml version="1.0"?>
<scene id="s1" guid="A">
  <scripts>
    <action_block guid="1" id="act" object="img" active_object="key" ignored_by_hint="true">
      <condition_inputs><i guid="2"/></condition_inputs>
      <unblock_inputs><i guid="3"/><i guid="4"/></unblock_inputs>
      <incorrect_commands><sleep t="5"/><ignored/></incorrect_commands>
      <commands active_object="axe"><sequence/></commands>
      <commands active_object="saw"/>
    </action_block>
    <group guid="5" id="grp">
      <unblock_inputs/>
      <column><action_block guid="6" id="nested"/><m guid="7"/></column>
    </group>
    <environment_block guid="8" id="env" object="vid">
      <block_inputs><i guid="9"/></block_inputs>
      <commands active_object="x"><hide b="img"/></commands>
    </environment_block>
    <auto_action_block guid="B" id="auto">
      <commands><parallel><show a="img"/><sleep a="10"/></parallel></commands>
      <unblock_inputs><i guid="C"/></unblock_inputs>
    </auto_action_block>
    <scene_block guid="D" id="door" object="img" scene="s2">
      <postopen_commands><sleep a="1"/></postopen_commands>
    </scene_block>
    <minigame_block guid="E" id="mg" minigame="puzzle">
      <arguments><a key="k" value="v"/></arguments>
      <commands><sleep a="2"/></commands>
    </minigame_block>
    <scene_event_block guid="F" id="ev" event="open"><commands><stop_video a="vid"/></commands></scene_event_block>
    <cycle guid="G" id="cy"><loop_blocks><i guid="H"/></loop_blocks><column><m guid="I"/></column></cycle>
    <or_block guid="J" id="or"><inputs><i guid="K"/></inputs></or_block>
    <external_event_block guid="L" id="ext">
      <arguments><a key="e" value="1"/></arguments>
      <unblock_inputs><i guid="M"/></unblock_inputs>
    </external_event_block>
  </scripts>
</scene>
)";

// What kSceneXml and a missing second scene convert to, written by hand.
std::vector<uint8_t> ExpectedPart()
{
    // Sizes and offsets are known only after the content, so they are written as placeholders and
    // patched later. A text takes 96 bytes here, which the sums below rely on.
    ByteBuilder b;
    b.U32(kMagic);
    const size_t level = b.Size();
    Str(b, "sl");
    // Two scenes and 11 blocks in the whole level; the nested action block counts like the others.
    b.U32(2).U32(11);
    const size_t levelSize = b.Placeholder32();

    const size_t scene = b.Size();
    // The scene header is 88 bytes: the guid, ten counts and nine offsets in the 76 zero bytes,
    // and the size.
    b.U64(11).Zeros(76);
    const size_t sceneSize = b.Placeholder32();
    // Must be called right before the first block of a kind, since it takes the current end as
    // that kind's offset, counted from the scene's start. Kind 0 has no offset because its blocks
    // follow the header directly.
    auto kind = [&](size_t k, uint32_t count)
    {
        b.Patch32(scene + SceneKindCount(k), count);
        if (k != 0)
            b.Patch32(scene + SceneKindOffset(k), static_cast<uint32_t>(b.Size() - scene));
    };

    kind(0, 2);
    size_t at = BlockHead(b, 2, "act");
    Str(b, "img");
    Str(b, "key");
    // One condition guid, two unblock guids, the flags and two entries, then the three guids.
    // Flags 6 stand for the hint attribute and the incorrect tree.
    b.U32(1).U32(2).U32(6).U32(2).U64(3).U64(4).U64(5);
    // Only the first command below incorrect_commands is kept, so the second element leaves no
    // bytes.
    Named(b, "sleep", {{"t", "5"}});
    Str(b, "axe");
    // An entry is 104 bytes, a text and two words, plus its tree. The empty sequence adds 12; the
    // entry for "saw" has no tree and stays at 104.
    b.U32(104 + 12).U32(1).U32(12).U32(1).U32(0);
    Str(b, "saw");
    b.U32(104).U32(0);
    EndBlock(b, at);
    // The block sits inside a group in the XML, but is stored in the list of its own kind. The
    // group keeps only its guid, 7.
    at = BlockHead(b, 7, "nested");
    Str(b, "");
    Str(b, "");
    b.Zeros(16);
    EndBlock(b, at);

    kind(1, 1);
    at = BlockHead(b, 9, "env");
    Str(b, "vid");
    b.U32(0).U32(1).U32(1).U64(10);
    Str(b, "x");
    b.U32(104 + 300).U32(1);
    Named(b, "hide", {{"b", "img"}});
    EndBlock(b, at);

    kind(2, 1);
    at = BlockHead(b, 12, "auto");
    // The parallel record holds two commands of 300 bytes, so its size is 12 + 600 = 612.
    b.U32(1).U32(1).U32(12 + 600).U32(0).U32(2);
    Named(b, "show", {{"a", "img"}});
    Named(b, "sleep", {{"a", "10"}});
    // Here the guid list stands behind the tree, while an action block has its guids in front. A
    // reader must pass the tree's size to reach it.
    b.U64(13);
    EndBlock(b, at);

    kind(3, 1);
    at = BlockHead(b, 14, "door");
    Str(b, "img");
    Str(b, "s2");
    // Flag 2 means only the second tree is there. Its offset counts from the block's start: 108
    // for the head, 192 for two texts and 16 for four words make 316.
    b.U32(0).U32(2).U32(0).U32(316);
    Named(b, "sleep", {{"a", "1"}});
    EndBlock(b, at);

    kind(4, 1);
    at = BlockHead(b, 15, "mg");
    Str(b, "puzzle");
    // The block's fixed part is 224 bytes and one argument takes 192, so the tree begins at 416.
    b.U32(0).U32(0).U32(224 + 192).U32(1).U32(1);
    Str(b, "k");
    Str(b, "v");
    Named(b, "sleep", {{"a", "2"}});
    EndBlock(b, at);

    kind(5, 1);
    at = BlockHead(b, 16, "ev");
    Str(b, "");
    b.U32(0).U32(3);
    Named(b, "stop_video", {{"a", "vid"}});
    EndBlock(b, at);

    kind(6, 1);
    at = BlockHead(b, 6, "grp");
    // The column becomes a plain list of guids, the nested block's 7 and the 8 of the m element.
    b.U32(0).U32(0).U32(2).U64(7).U64(8);
    EndBlock(b, at);

    kind(7, 1);
    at = BlockHead(b, 17, "cy");
    b.U32(0).U32(0).U32(1).U32(1).U64(18).U64(19);
    EndBlock(b, at);

    kind(8, 1);
    at = BlockHead(b, 20, "or");
    b.U32(1).U64(21);
    EndBlock(b, at);

    kind(9, 1);
    at = BlockHead(b, 22, "ext");
    // This kind keeps its two counts in 16 bits each, where the blocks above use 32.
    b.U16(1).U16(1);
    Str(b, "e");
    Str(b, "1");
    b.U64(23);
    EndBlock(b, at);
    b.Patch32(sceneSize, static_cast<uint32_t>(b.Size() - scene));

    const size_t missing = b.Size();
    // A scene without a file of its own still gets a record, a bare header with guid 0 and size
    // 88, so the scene count matches the level.
    b.Zeros(84).U32(88);
    (void)missing;
    // The level's size covers its header and scenes, but not the four bytes of the magic in front.
    b.Patch32(levelSize, static_cast<uint32_t>(b.Size() - level));
    return b.Take();
}

// Reads every record of a validated part through the views, as the script readers will.
size_t WalkTree(const CommandRecord& command, int depth = 0)
{
    // Counts this record and those below it, so the result is at least 1.
    size_t visited = 1;
    if (command.Kind() == kCommandNamed)
    {
        (void)command.Name();
        // A named record has room for one argument even when its count is 0, so the first pair can
        // be read in either case. The comparison makes the result depend on the lengths read.
        for (uint32_t i = 0; i < std::max<uint32_t>(1, command.ArgumentCount()); ++i)
            visited += command.Key(i).Length() + command.Value(i).Length() > 9999 ? 1 : 0;
        (void)std::string(command.FirstValue());
        return visited;
    }
    // A child is found by adding the size of the one before it. The loop goes by the count, as
    // nothing marks the last child.
    CommandRecord child = command.FirstChild();
    for (uint32_t i = 0; i < command.ChildCount(); ++i, child = child.Next())
        visited += WalkTree(child, depth + 1);
    return visited;
}

// Goes through levels, scenes, kinds and blocks and adds at least 1 for each block. The part must
// have passed validation: a level size of 0, for example, would keep the outer loop at the same
// place for ever.
size_t WalkPart(const uint8_t* part, size_t size)
{
    size_t visited = 0;
    for (size_t at = kPartHeader; at < size;)
    {
        const LevelScriptRecord level(part, at);
        (void)level.LevelId();
        SceneScriptRecord scene = level.FirstScene();
        for (uint32_t s = 0; s < level.SceneCount(); ++s, scene = scene.Next())
        {
            for (size_t k = 0; k < kKindCount; ++k)
            {
                BlockRecord block = scene.First(static_cast<BlockKind>(k));
                for (uint32_t i = 0; i < scene.Count(static_cast<BlockKind>(k)); ++i, block = block.Next())
                {
                    ++visited;
                    (void)block.Id();
                    // GuidLists fills the array and returns how many lists the block's kind has;
                    // only those entries may be read.
                    BlockRecord::GuidList lists[4];
                    const size_t n = block.GuidLists(lists);
                    for (size_t l = 0; l < n; ++l)
                        for (uint32_t g = 0; g < lists[l].m_Count; ++g)
                            visited += block.ListGuid(lists[l], g) == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
                    const BlockRecord::Trees trees = block.TreeOffsets();
                    // Offset 0 stands for a tree that is not there, which is unambiguous because a
                    // block begins with its head.
                    for (size_t tree : {trees.m_First, trees.m_Second})
                        if (tree != 0)
                            visited += WalkTree(block.TreeAt(tree));
                    EntryRecord entry(part, block.Offset() + block.FirstEntryOffset());
                    for (uint32_t e = 0; e < block.EntryCount(); ++e, entry = entry.Next())
                    {
                        (void)entry.ActiveObject();
                        // An entry without a tree ends after its 104 bytes, so asking for the tree
                        // would read the record behind it.
                        if (entry.HasTree())
                            visited += WalkTree(entry.Tree());
                    }
                    for (uint32_t a = 0; a < block.ArgumentCount(); ++a)
                        (void)ScriptView(part, block.Offset() + block.ArgumentsOffset() + kArgument * a)
                            .Text(0);
                }
            }
        }
        at += level.Size();
    }
    return visited;
}

class ScriptData : public ::testing::Test
{
protected:
    // Converts a level given without the prolog. Its scene files have to be in the folder "lv"
    // before the call.
    std::vector<uint8_t> Convert(std::string levelXml)
    {
        levelXml = kProlog + levelXml;
        std::vector<uint8_t> out;
        EXPECT_TRUE(ConvertLevelScripts(levelXml.data(), levelXml.size(),
                                        ob::fs::CPath::FromUtf8(m_Dir / "lv/"), out));
        return out;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

TEST_F(ScriptData, ConvertsEveryBlockKindToTheBytesWrittenByHand)
{
    m_Dir.Write("lv/s1.xml", kSceneXml);
    // Scenes inside a group element count as well, whatever their element is called. There is no
    // file for s2, so its record is the bare header.
    const std::vector<uint8_t> part =
        Convert(R"(<level id="sl"><scenes><scene id="s1"/><group><x id="s2"/></group></scenes></level>)");
    EXPECT_EQ(part, ExpectedPart());
    ScriptPartError error;
    ASSERT_TRUE(ValidateScriptPart(part.data(), part.size(), &error))
        << error.m_Field << " " << error.m_Offset;

    // The views find what the readers need: the incorrect tree right behind the guid lists, the
    // entries behind it, the nested block second in the action list.
    const LevelScriptRecord level = FindLevelScript(part.data(), part.size(), ob::ShortString("sl"));
    ASSERT_FALSE(level.IsNull());
    const SceneScriptRecord scene = level.FirstScene();
    const BlockRecord act = scene.First(kActionBlock);
    EXPECT_EQ(act.TreeOffsets().m_First, 0u);
    // In numbers, 316 bytes of header and 24 for three guids: the tree begins at byte 340 of the
    // block.
    EXPECT_EQ(act.TreeOffsets().m_Second, kActionHeader + 3 * kGuid);
    EXPECT_EQ(act.TreeAt(act.TreeOffsets().m_Second).Name(), "sleep");
    const EntryRecord entry(part.data(), act.Offset() + act.FirstEntryOffset());
    EXPECT_EQ(entry.ActiveObject(), "axe");
    EXPECT_EQ(entry.Tree().Size(), 12u);
    EXPECT_EQ(entry.Next().ActiveObject(), "saw");
    // Next adds the block's own size, past its guids, tree and entries.
    EXPECT_EQ(act.Next().Id(), "nested");
    const BlockRecord autoBlock = scene.First(kAutoActionBlock);
    BlockRecord::GuidList lists[4];
    ASSERT_EQ(autoBlock.GuidLists(lists), 1u);
    EXPECT_EQ(autoBlock.ListGuid(lists[0], 0), 13u);
    EXPECT_EQ(scene.Next().GetGuid(), 0u);
    EXPECT_EQ(scene.Next().Size(), kSceneHeader);
    // The 11 blocks alone would give 11, so the walk must have entered the command trees too.
    EXPECT_GT(WalkPart(part.data(), part.size()), 11u);
}

TEST_F(ScriptData, CommandRecordsArgumentsAndCutTexts)
{
    // Three characters more than a stored text can hold, so the value has to be cut to 87.
    const std::string longValue(90, 'v');
    m_Dir.Write("lv/s1.xml", kProlog + R"(<scene id="s1"><scripts>
      <action_block id="a"><correct_commands><bare/></correct_commands></action_block>
      <action_block id="b"><correct_commands><sequence/></correct_commands></action_block>
      <action_block id="c"><correct_commands>
        <play_sound zz="snd" aa="2000"><x/><y b="2" a="1"/></play_sound></correct_commands></action_block>
      <action_block id="d"><correct_commands><say text=")" +
                                 longValue + R"("/></correct_commands></action_block>
    </scripts></scene>)");
    const std::vector<uint8_t> part = Convert(R"(<level id="sl"><scenes><scene id="s1"/></scenes></level>)");
    ASSERT_TRUE(ValidateScriptPart(part.data(), part.size()));
    BlockRecord block =
        FindLevelScript(part.data(), part.size(), ob::ShortString("sl")).FirstScene().First(kActionBlock);

    // Without attributes or children the record still has the full 300 bytes, with an empty
    // argument behind the count of 0.
    const CommandRecord bare = block.TreeAt(block.TreeOffsets().m_First);
    EXPECT_EQ(bare.Size(), 300u);
    EXPECT_EQ(bare.ArgumentCount(), 0u);
    block = block.Next();
    const CommandRecord sequence = block.TreeAt(block.TreeOffsets().m_First);
    EXPECT_EQ(sequence.Size(), 12u);
    EXPECT_EQ(sequence.Kind(), kCommandSequence);
    EXPECT_EQ(sequence.ChildCount(), 0u);

    // Attributes in ascending name order, then one argument per child: its smallest attribute.
    block = block.Next();
    // The four arguments are aa, zz, an empty pair for the child without attributes, and a from
    // the last child, whose b is dropped. Their order in the XML does not matter.
    const CommandRecord sound = block.TreeAt(block.TreeOffsets().m_First);
    EXPECT_EQ(sound.ArgumentCount(), 4u);
    EXPECT_EQ(sound.Size(), 300u + 3 * 192);
    EXPECT_STREQ(sound.FirstValue(), "2000");
    EXPECT_STREQ(sound.SecondValue(), "snd");
    EXPECT_EQ(sound.Key(2), "");
    EXPECT_EQ(sound.Key(3), "a");
    EXPECT_EQ(sound.Value(3), "1");

    block = block.Next();
    const CommandRecord say = block.TreeAt(block.TreeOffsets().m_First);
    const std::string cut(87, 'v');
    EXPECT_EQ(say.Value(0), cut.c_str());
    uint16_t stored = 0;
    // The hash follows the 16-bit length and capacity, hence the 4. It must belong to the cut
    // text, not to the full one, or comparisons by hash would fail.
    std::memcpy(&stored, part.data() + say.Offset() + kFirstValue + 4, 2);
    EXPECT_EQ(stored, ob::ShortString::Hash(cut.data(), cut.size()));
}

TEST_F(ScriptData, TheSecondLevelRecordIsFoundPastTheFirstsSize)
{
    std::vector<uint8_t> part = Convert(R"(<level id="one"><scenes><scene id="none"/></scenes></level>)");
    const std::vector<uint8_t> second = Convert(R"(<level id="two"/>)");
    const size_t firstSize = part.size() - kPartHeader;
    // A part has one magic at its front, so the second record is added without its own.
    part.insert(part.end(), second.begin() + kPartHeader, second.end());
    ASSERT_TRUE(ValidateScriptPart(part.data(), part.size()));
    const LevelScriptRecord two = FindLevelScript(part.data(), part.size(), ob::ShortString("two"));
    ASSERT_FALSE(two.IsNull());
    EXPECT_EQ(two.Offset(), kPartHeader + firstSize);
    EXPECT_TRUE(FindLevelScript(part.data(), part.size(), ob::ShortString("three")).IsNull());
    // Broken XML is reported by the return value.
    EXPECT_FALSE(ConvertLevelScripts("<level", 6, ob::fs::CPath::FromUtf8(m_Dir / "lv/"), part));
}

// Puts script parts into a whole level file and loads it, so that the loader's own checks run as
// well.
class ScriptPartLoad : public qe_test::QuestLevel
{
protected:
    std::vector<uint8_t> Part()
    {
        // Only s1 gets a file; s2 is stored as a bare header. The scene is therefore complete and
        // the part holds two scenes.
        m_Dir.Write("src/s1.xml", kSceneXml);
        const std::string xml =
            kProlog + R"(<level id="lv"><scenes><scene id="s1"/><scene id="s2"/></scenes></level>)";
        std::vector<uint8_t> part;
        EXPECT_TRUE(
            ConvertLevelScripts(xml.data(), xml.size(), ob::fs::CPath::FromUtf8(m_Dir / "src/"), part));
        return part;
    }
    bool LoadWith(const std::vector<uint8_t>& part)
    {
        // Each call writes the same file again and loads it anew. The level file is called "bad",
        // while the script record inside keeps the id "lv".
        const auto bytes = qe_test::QuestLevelBytes(part);
        m_Dir.Write("levels/level_bad.xml", std::string(bytes.begin(), bytes.end()));
        return m_Loader.LoadLevel(ob::ShortString("bad"));
    }
};

TEST_F(ScriptPartLoad, AStoredPartIsReadInPlaceAndFoundByLevelName)
{
    const std::vector<uint8_t> part = Part();
    ASSERT_TRUE(LoadWith(part)) << m_Log.Text();
    EXPECT_EQ(m_Loader.ScriptPartSize(), part.size());
    const LevelScriptRecord level = m_Loader.FindLevelScript(ob::ShortString("lv"));
    ASSERT_FALSE(level.IsNull());
    EXPECT_EQ(level.Block(), m_Loader.ScriptPart()); // a view over the held part, no copy
    EXPECT_EQ(level.BlockCount(), 11u);
    EXPECT_TRUE(m_Loader.FindLevelScript(ob::ShortString("other")).IsNull());
}

TEST_F(ScriptPartLoad, CorruptedPartsFailTheLevelLoadWithTheMessage)
{
    const char* const kMessage = "quest level script bindump is corrupted or has incompatible version. "
                                 "Supported version 2, version in bindump 2.";
    const std::vector<uint8_t> part = Part();
    // The offsets follow the nesting of the part: magic, level header, scene header, then the
    // action block "act", whose incorrect tree lies behind three guids.
    const size_t level = kPartHeader;
    const size_t scene = level + kLevelHeader;
    const size_t act = scene + kSceneHeader;
    const size_t actTree = act + kActionHeader + 3 * kGuid;
    // Each case changes one 32-bit word of a valid part. Some values are off by one, such as 3
    // scenes for 2, 12 blocks for 11 or a command of 299 bytes; others point far outside.
    struct Case
    {
        const char* what;
        // Counted from the start of the part, magic included.
        size_t at;
        // Some values aim at the arithmetic. 0x20000000 guids of 8 bytes make 2^32, which is 0 in
        // 32 bits, so the product must not be formed there. In a text's first word the low half is
        // the length and the high half the capacity: 0x00580058 claims 88 characters in 88 bytes,
        // leaving no room for the terminator.
        uint32_t value;
    } const cases[] = {
        {"level size", level + kLevelSize, 0xFFFFFF00u},
        {"level size below its header", level + kLevelSize, 10},
        {"scene count", level + kLevelSceneCount, 3},
        {"block total", level + kLevelBlockCount, 12},
        {"scene size", scene + kSceneSize, 0x7FFFFFFF},
        {"kind offset", scene + SceneKindOffset(kOrBlock), 0xFFFFFFF0u},
        {"kind count", scene + SceneKindCount(kCycleBlock), 9},
        {"block size", act + kBlockSize, 100},
        {"guid count", act + kActionUnblockCount, 0x20000000},
        {"entry count", act + kActionEntryCount, 5},
        {"flags pointing at a missing tree", act + kActionFlags, 3},
        {"command kind", actTree + kCommandKind, 7},
        {"command size", actTree + kCommandSize, 299},
        {"argument count", actTree + kCommandArgumentCount, 2},
        {"text length", act + kBlockId, 0x00580058},
        {"text capacity", act + kBlockId, 0x00200003},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bad = part;
        qe::level_write::PatchU32(bad.data() + c.at, c.value);
        EXPECT_FALSE(ValidateScriptPart(bad.data(), bad.size())) << c.what;
        // The log keeps growing over the cases, so the counts are taken before the load and must
        // each rise by exactly one.
        const size_t messages = m_Log.Count(kMessage);
        const size_t failures = m_Log.Count("Can not load script for level");
        EXPECT_FALSE(LoadWith(bad)) << c.what;
        EXPECT_EQ(m_Log.Count(kMessage), messages + 1) << c.what;
        EXPECT_EQ(m_Log.Count("Can not load script for level"), failures + 1) << c.what;
    }

    // A wrong version fails the level too.
    std::vector<uint8_t> version = part;
    // The version is the fourth byte of the magic, and the message shows what was found there.
    version[3] = 3;
    EXPECT_FALSE(LoadWith(version));
    EXPECT_NE(m_Log.Text().find("version in bindump 3."), std::string::npos);

    // Every truncation is refused; the level record's size then reaches past the part.
    for (size_t size = 0; size < part.size(); ++size)
        if (size != kPartHeader) // the magic alone is an empty part
        {
            // ASSERT ends the test at the first accepted size instead of repeating the failure for
            // the sizes after it.
            ASSERT_FALSE(ValidateScriptPart(part.data(), size)) << size;
        }
    EXPECT_FALSE(LoadWith(std::vector<uint8_t>(part.begin(), part.begin() + part.size() / 2)));
}

TEST_F(ScriptPartLoad, CorruptedWordsAreRefusedOrStayInsideThePart)
{
    const std::vector<uint8_t> part = Part();
    // Goes byte by byte, so a patch may also straddle two neighbouring fields. The bound at + 4
    // keeps the last patch inside the part.
    for (size_t at = 0; at + 4 <= part.size(); ++at)
        for (uint32_t value : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 88u, 300u})
        {
            std::vector<uint8_t> bad = part;
            qe::level_write::PatchU32(bad.data() + at, value);
            // A heap copy of exactly the part's size, so that AddressSanitizer sees any overrun.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[bad.size()]);
            std::memcpy(exact.get(), bad.data(), bad.size());
            // A changed word may be harmless, in a guid for instance, so acceptance is no failure.
            // What is accepted must then be readable to the end without leaving the buffer.
            if (ValidateScriptPart(exact.get(), bad.size()))
                WalkPart(exact.get(), bad.size());
        }
}

TEST(ScriptPart, TreesNestedTooDeeplyAreRefused)
{
    // One auto action block whose tree is `depth` sequences around a named command.
    auto part = [](uint32_t depth)
    {
        ByteBuilder b;
        b.U32(kMagic);
        const size_t level = b.Size();
        Str(b, "lv");
        b.U32(1).U32(1);
        const size_t levelSize = b.Placeholder32();
        const size_t scene = b.Size();
        // Leaves the guid and the other kinds at zero. Only the auto action kind is filled in
        // below, and its blocks begin directly behind the header.
        b.Zeros(84);
        const size_t sceneSize = b.Placeholder32();
        b.Patch32(scene + SceneKindCount(kAutoActionBlock), 1);
        b.Patch32(scene + SceneKindOffset(kAutoActionBlock), kSceneHeader);
        const size_t block = BlockHead(b, 0, "a");
        b.U32(0).U32(kTreePresent);
        // Each sequence has one child and includes the size of what it encloses. With depth 2 the
        // sizes are 324 and 312, around the command of 300.
        for (uint32_t i = 0; i < depth; ++i)
            b.U32(12 * (depth - i) + 300).U32(kCommandSequence).U32(1);
        Named(b, "sleep", {{"a", "1"}});
        EndBlock(b, block);
        b.Patch32(sceneSize, static_cast<uint32_t>(b.Size() - scene));
        b.Patch32(levelSize, static_cast<uint32_t>(b.Size() - level));
        return b.Take();
    };
    // The limit is tested from both sides: 64 sequences around a command pass, and one more is
    // refused.
    for (const auto& [depth, ok] : {std::pair{64u, true}, std::pair{65u, false}})
    {
        const std::vector<uint8_t> bytes = part(depth);
        ScriptPartError error;
        EXPECT_EQ(ValidateScriptPart(bytes.data(), bytes.size(), &error), ok) << depth;
        if (!ok)
        {
            // Shows that the depth caused the refusal and not a wrong size in the bytes built
            // above.
            EXPECT_EQ(error.m_Field, "command tree depth");
        }
    }
}

} // namespace
