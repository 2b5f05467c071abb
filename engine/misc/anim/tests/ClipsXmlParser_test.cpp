// Clip XML to clip data: the golden bytes of a clip with a node of every kind, value syntax, the
// limits, and the validator of blocks taken as read.

#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"

#include "testing/ByteBuilder.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ob::misc::anim;
using testing_support::ByteBuilder;

namespace
{

using MessageCapture = testing_support::MessageBoxCapture;

bool Parse(const std::string& xml, std::vector<uint8_t>& block)
{
    return ClipsXmlParser(xml.data(), xml.size(), block);
}

ClipDocument ParseDoc(const std::string& xml)
{
    // Stops at the parsed document, before any bytes are written. A failure is recorded together
    // with the XML, and the test goes on with the document as it is.
    ClipDocument doc;
    EXPECT_TRUE(ParseClipXml(xml.data(), xml.size(), doc)) << xml;
    return doc;
}

std::string Clip(const std::string& body)
{
    // Adds the prolog, without which the parser refuses the text. The root has no attributes, so
    // the header values stay at their defaults.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Clip>" + body + "</Clip>";
}

// ---- the expected bytes, built independently of the writer ----

void Str(ByteBuilder& b, std::string_view s, uint16_t capacity)
{
    // A string field is length, capacity, hash and a zero, 16 bits each, then the text in a fixed
    // area of the given capacity. With capacity 88 that is 8 + 88 = 96 bytes. An empty string
    // stores hash 0 instead of hashing nothing.
    b.U16(static_cast<uint16_t>(s.size())).U16(capacity);
    b.U16(s.empty() ? 0 : ob::ShortString::Hash(s.data(), s.size())).U16(0);
    b.FixedText(s, capacity);
}

void Col(ByteBuilder& b, int16_t r, int16_t g, int16_t bl, int16_t a)
{
    // Channels take 16 bits each in the order r, g, b, a. The casts keep the bit pattern of a
    // signed value.
    b.U16(static_cast<uint16_t>(r))
        .U16(static_cast<uint16_t>(g))
        .U16(static_cast<uint16_t>(bl))
        .U16(static_cast<uint16_t>(a));
}

void Floats(ByteBuilder& b, std::initializer_list<float> values)
{
    for (float v : values)
        b.F32(v);
}

// The 276 bytes a record of any kind starts with. The defaults are what a node gets for attributes
// it leaves out: opaque white, hidden, zeros elsewhere. Tests set just the fields their XML names.
struct Common
{
    // The size is given by hand, not computed from the counts, so a wrong record size in the
    // writer can't be repeated here.
    Common(uint32_t s, int32_t k, std::string i) : size(s), kind(k), id(std::move(i)) {}
    uint32_t size;
    int32_t kind;
    std::string id;
    std::vector<float> p = {0, 0};
    std::vector<float> py = std::vector<float>(8, 0.0f);
    float a = 0;
    int16_t c[4] = {255, 255, 255, 255};
    int32_t flip = 0, uflags = 0, at = 0, ad = 0;
    std::string path;
    uint8_t snap = 0, add = 0, vis = 0, keys = 0, sounds = 0, events = 0;
};

void WriteCommon(ByteBuilder& b, const Common& c)
{
    // Offsets within the record: size 0, kind 4, id 8, position 104, corners 112, angle 144,
    // colour 148, the four ints from 156, path name 172, flag and count bytes from 268. The
    // corruption tests patch the fields at 8 and 271, so a change of layout must be followed there
    // too.
    b.U32(c.size).I32(c.kind);
    Str(b, c.id, 88);
    for (float v : c.p)
        b.F32(v);
    for (float v : c.py)
        b.F32(v);
    b.F32(c.a);
    Col(b, c.c[0], c.c[1], c.c[2], c.c[3]);
    b.I32(c.flip).I32(c.uflags).I32(c.at).I32(c.ad);
    Str(b, c.path, 88);
    // Offsets 268 to 273, with the keypoint count at 271, then two bytes of padding to 276. The
    // counts are single bytes, hence the limit of 255 entries.
    b.U8(c.snap).U8(c.add).U8(c.vis).U8(c.keys).U8(c.sounds).U8(c.events).U16(0);
}

void Key(ByteBuilder& b, int32_t t, std::initializer_list<float> p, float k, std::initializer_list<float> py,
         float a, std::initializer_list<int16_t> c, int32_t fl, int32_t cf, uint8_t itpl)
{
    // A keypoint is 72 bytes: 4 time, 8 position, 4 path parameter, 32 corners, 4 angle, 8 colour,
    // 4 + 4 for the two ints, and the flag with three bytes of padding.
    b.I32(t);
    Floats(b, p);
    b.F32(k);
    Floats(b, py);
    b.F32(a);
    for (int16_t ch : c)
        b.U16(static_cast<uint16_t>(ch));
    b.I32(fl).I32(cf).U8(itpl).Zeros(3);
}

void Point(ByteBuilder& b, int32_t k, std::string_view id)
{
    // Sound points and event points share this form: a 4-byte time and a 96-byte string, 100 bytes
    // together.
    b.I32(k);
    Str(b, id, 88);
}

const std::vector<float> kZero8(8, 0.0f);

// Mixes full and sparse elements on purpose of coverage: the second "p" has no handles, the first
// image keypoint has no colour, and "bnd" has three numbers of four. The root's id has no field in
// the header and leaves no trace in the bytes.
const char* kEveryKind = R"(<?xml version="1.0" encoding="utf-8"?>
<Clip id="ignored" x="1.5" y="-2" w="100" h="50" absolute_transform="true">
  <path id="route" p="10 20" closed="1" vis="true">
    <p p1="0.1 0.2" p2="0.3 0.4" a="0.5 0.6"/>
    <p a="1 1"/>
    <kp t="0" k="0.25" itpl="true"/>
    <sd k="0" id="step"/>
  </path>
  <image id="hero" i_id="hero_png" p="3 4" py="-1 -2 1 -2 1 2 -1 2" a="0.5" c="-16777216" add_b="true" flip="2"
         uflags="7" vis="true" at="1" ad="1" path="route" snap="true">
    <kp t="0" p="1 2" itpl="1"/>
    <kp t="500" p="5 6" k="0.5" py="1 2 3 4 5 6 7 8" a="1.25" c="16711680" fl="1" cf="4" itpl="true"/>
    <sd k="500" id="boom"/>
    <kpid k="500" id="hit"/>
  </image>
  <particle id="sparks" p_id="fire" adv_time="250" fix_emit="true" scale="true"/>
  <clip id="inner" clip_id="walk" vis="false"/>
  <text id="label" ft="big_font" tx_fl="72" bnd="0 0 200" bk="panel" bk_c="-1" ins="1 2 3 4" tx="Grüße &amp; more"/>
</Clip>)";

std::vector<uint8_t> ExpectedEveryKind()
{
    ByteBuilder b;
    // Header, five records in document order, terminator: 2572 bytes. The path's 500, for example,
    // is 276 common + 4 for closed and count + 2 x 24 for points + 72 for one keypoint + 100 for
    // one sound point.
    const uint32_t total = 24 + 500 + 716 + 380 + 372 + 576 + 4;
    // The 24-byte header: total size, the absolute transform flag, then x, y, w and h.
    b.U32(total).I32(1).F32(1.5f).F32(-2.0f).F32(100.0f).F32(50.0f);

    Common path(500, 1, "route");
    path.p = {10, 20};
    path.vis = 1;
    path.keys = 1;
    path.sounds = 1;
    WriteCommon(b, path);
    b.U8(1).U8(2).U16(0); // closed, two points
    Floats(b, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    // Handles left out of the XML are (0, 0), not copies of the anchor. A point is stored as p1,
    // p2, anchor.
    Floats(b, {0, 0, 0, 0, 1, 1});
    EXPECT_EQ(b.Size(), 24u + 280 + 24 * 2) << "the path's keypoints start at 280 + 24 x points";
    Key(b, 0, {0, 0}, 0.25f, {0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0, 0, 1);
    Point(b, 0, "step");

    // 276 common + 96 for i_id + 2 x 72 for keypoints + 100 for the sound + 100 for the event =
    // 716. The order is fixed: keypoints, sounds, events.
    Common image(716, 2, "hero");
    image.p = {3, 4};
    image.py = {-1, -2, 1, -2, 1, 2, -1, 2};
    image.a = 0.5f;
    image.c[0] = image.c[1] = image.c[2] = 0; // -16777216: opaque black
    image.add = 1;
    image.flip = 2;
    image.uflags = 7;
    image.vis = 1;
    image.at = 1;
    image.ad = 1;
    image.path = "route";
    image.snap = 1;
    image.keys = 2;
    image.sounds = 1;
    image.events = 1;
    WriteCommon(b, image);
    Str(b, "hero_png", 88);
    // A keypoint's missing colour is all zeros, unlike a node's, which is opaque white.
    Key(b, 0, {1, 2}, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0}, 0, 0, 0); // "itpl"="1" is false
    Key(b, 500, {5, 6}, 0.5f, {1, 2, 3, 4, 5, 6, 7, 8}, 1.25f, {255, 0, 0, 0}, 1, 4, 1); // red, alpha 0
    Point(b, 500, "boom");
    Point(b, 500, "hit");

    // 276 + 96 for p_id + 4 for the time + two flag bytes and two of padding = 380.
    Common particle(380, 3, "sparks");
    WriteCommon(b, particle);
    Str(b, "fire", 88);
    b.I32(250).U8(1).U8(1).U16(0);

    Common clip(372, 4, "inner");
    WriteCommon(b, clip);
    Str(b, "walk", 88);

    // 276 + 96 font + 4 size + 16 bounds + 96 background + 8 colour + 16 insets + 64 text = 576.
    // The text's capacity is 56, so its field takes 8 + 56 bytes.
    Common text(576, 5, "label");
    WriteCommon(b, text);
    Str(b, "big_font", 88);
    b.I32(72);
    Floats(b, {0, 0, 200, 0});
    Str(b, "panel", 88);
    Col(b, 255, 255, 255, 255);
    Floats(b, {1, 2, 3, 4});
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would be read as part of \x9F. The length counts bytes, 14 here, with the entity already
    // decoded to "&".
    Str(b,
        "Gr\xC3\xBC\xC3\x9F"
        "e & more",
        56);

    // The terminator: a zero where the next record's size would stand.
    b.I32(0);
    EXPECT_EQ(b.Size(), total);
    return b.Take();
}

} // namespace

TEST(ClipsXmlParser, EveryKindGivesTheGoldenBytesAndTheSameBytesTwice)
{
    const std::string xml = kEveryKind;
    std::vector<uint8_t> first;
    std::vector<uint8_t> second;
    ASSERT_TRUE(Parse(xml, first));
    // A padding byte left unset by the writer could differ between two runs, so the same text is
    // converted twice.
    ASSERT_TRUE(Parse(xml, second));
    const std::vector<uint8_t> expected = ExpectedEveryKind();
    // The sizes must match before the loop indexes both vectors. Comparing byte by byte gives the
    // offset of the first difference, which can be looked up in the layout above.
    ASSERT_EQ(first.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(first[i], expected[i]) << "first difference at offset " << i;
    EXPECT_EQ(first, second);

    // The reader gives back what the XML says.
    ClipDocument doc;
    std::string error;
    ASSERT_TRUE(ReadClipData(first.data(), first.size(), doc, error)) << error;
    ASSERT_EQ(doc.m_Nodes.size(), 5u);
    EXPECT_TRUE(doc.m_AbsoluteTransform);
    const ClipNode& image = doc.m_Nodes[1];
    EXPECT_EQ(image.m_Color, (ob::misc::Color{0, 0, 0, 255}));
    EXPECT_EQ(image.m_Keys[1].m_Color, (ob::misc::Color{255, 0, 0, 0}));
    EXPECT_FALSE(image.m_Keys[0].m_Interpolate);
    EXPECT_TRUE(doc.m_Nodes[0].m_Closed);
    EXPECT_EQ(doc.m_Nodes[4].m_Text.View(), "Gr\xC3\xBC\xC3\x9F"
                                            "e & more");
    EXPECT_EQ(WriteClipData(doc), first) << "writer and reader are each other's inverse";
}

TEST(ClipsXmlParser, ValueSyntax)
{
    // An int is read up to the first character that doesn't fit: "-5x" gives -5, "12.9" gives 12,
    // and "junk" gives 0. Colours are 0xAARRGGBB, so 255 is blue with alpha 0. Flags are true for
    // the exact text "true"; "True", "TRUE" and "true " with a trailing space are false. "closed"
    // differs: any of these ints but 0 closes the path, -2 included.
    const ClipDocument doc =
        ParseDoc(Clip(R"(<image id="a" p="7" py="1 2 3" flip="+3" uflags="-5x" at="junk" c="4294967295"
        vis="True" snap="true "><kp t="12.9" p="1.5e1 -0.25" c="255" itpl="TRUE"/></image>
        <path closed="0"/><path closed="-2"/>)"));
    ASSERT_EQ(doc.m_Nodes.size(), 3u);
    const ClipNode& n = doc.m_Nodes[0];
    EXPECT_EQ(n.m_Position.x, 7.0f);
    EXPECT_EQ(n.m_Position.y, 0.0f) << "numbers missing at the end keep their default";
    EXPECT_EQ(n.m_Corners[1].x, 3.0f);
    EXPECT_EQ(n.m_Corners[1].y, 0.0f);
    EXPECT_EQ(n.m_Flip, 3);
    EXPECT_EQ(n.m_UserFlags, -5);
    EXPECT_EQ(n.m_RepeatMode, 0);
    EXPECT_EQ(n.m_Color, (ob::misc::Color{255, 255, 255, 255})) << "written unsigned, still 0xAARRGGBB";
    EXPECT_FALSE(n.m_Visible) << "only the exact text \"true\"";
    EXPECT_FALSE(n.m_Snap);
    ASSERT_EQ(n.m_Keys.size(), 1u);
    EXPECT_EQ(n.m_Keys[0].m_Time, 12);
    EXPECT_EQ(n.m_Keys[0].m_Position.x, 15.0f);
    EXPECT_EQ(n.m_Keys[0].m_Position.y, -0.25f);
    EXPECT_EQ(n.m_Keys[0].m_Color, (ob::misc::Color{0, 0, 255, 0}));
    EXPECT_FALSE(n.m_Keys[0].m_Interpolate);
    EXPECT_FALSE(doc.m_Nodes[1].m_Closed);
    EXPECT_TRUE(doc.m_Nodes[2].m_Closed) << "\"closed\" is an int";
}

TEST(ClipsXmlParser, TextsAreCutAtTheirCapacityOnACharacterBoundary)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    const std::string longId(120, 'i');
    // A capacity of 56 leaves 55 bytes of text before the terminating zero. The two-byte character
    // takes bytes 55 and 56, so a cut at 55 would split it and the text ends at 54. The id is
    // single-byte characters and fills its 87 bytes.
    const std::string tx = std::string(54, 'a') + "\xC3\xBC" + "tail"; // the 55th byte starts a character
    const ClipDocument doc = ParseDoc(Clip("<text id=\"" + longId + "\" tx=\"" + tx + "\"/>"));
    ASSERT_EQ(doc.m_Nodes.size(), 1u);
    EXPECT_EQ(doc.m_Nodes[0].m_Id.View(), longId.substr(0, 87));
    EXPECT_EQ(doc.m_Nodes[0].m_Text.View(), std::string(54, 'a'));
    EXPECT_EQ(log.Count("ClipsXmlParser - value of 'tx' cut to 54 bytes"), 1u);
}

TEST(ClipsXmlParser, ElementsOutOfPlaceChangeNoRecord)
{
    // What must survive is "outer" with the keypoint at 1, and "route" with the keypoint at 3 and
    // one point. The other times, 5, 9, 8 and 2, mark keypoints in wrong places, so a stray one
    // can be told by its time.
    const ClipDocument doc = ParseDoc(Clip(R"(<kp t="5"/><sd k="1" id="x"/>
        <image id="outer"><p a="0.5 0.5"/><image id="inner"><kp t="9"/></image><foo><kp t="8"/></foo>
          <kp t="1"><kp t="2"/></kp></image>
        <group><path id="deep"/></group>
        <path id="route"><kp t="3"/><p a="0.5 0.5"/></path>)"));
    ASSERT_EQ(doc.m_Nodes.size(), 2u);
    const ClipNode& outer = doc.m_Nodes[0];
    EXPECT_EQ(outer.m_Id.View(), "outer");
    EXPECT_TRUE(outer.m_Points.empty()) << "a \"p\" in a node that is not a path";
    ASSERT_EQ(outer.m_Keys.size(), 1u) << "a node inside a node and a keypoint inside a keypoint are ignored";
    EXPECT_EQ(outer.m_Keys[0].m_Time, 1);
    const ClipNode& route = doc.m_Nodes[1];
    EXPECT_EQ(route.m_Id.View(), "route") << "a path deeper in the document is ignored";
    ASSERT_EQ(route.m_Points.size(), 1u);
    ASSERT_EQ(route.m_Keys.size(), 1u);

    // Points after keypoints still go before them in the record.
    std::vector<uint8_t> block = WriteClipData(doc);
    ClipDocument back;
    std::string error;
    ASSERT_TRUE(ReadClipData(block.data(), block.size(), back, error)) << error;
    EXPECT_EQ(back.m_Nodes[1].m_Keys[0].m_Time, 3);
    EXPECT_EQ(back.m_Nodes[1].m_Points[0].m_Anchor.x, 0.5f);
}

TEST(ClipsXmlParser, RejectedTextsGiveNoData)
{
    // Filled beforehand, to show that a refused text leaves the caller's vector as it was.
    std::vector<uint8_t> block{1, 2, 3};
    struct Case
    {
        const char* what;
        std::string xml;
    } const cases[] = {
        {"empty", ""},
        {"no prolog", "<Clip></Clip>"},
        {"malformed", "<?xml version=\"1.0\"?><Clip><image id=\"a></Clip>"},
        {"no Clip element", "<?xml version=\"1.0\"?><Other/>"},
    };
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    for (const Case& c : cases)
        EXPECT_FALSE(Parse(c.xml, block)) << c.what;
    EXPECT_EQ(block, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ClipsXmlParser, A256thEntryShowsTheMessageAndFailsTheConversion)
{
    // The limit is per list, and these lists are counted apart: points, keypoints, sounds and
    // events.
    struct Case
    {
        const char* node;
        const char* child;
        const char* message;
    } const cases[] = {
        {"path", "<p/>", "ClipsXmlParser - path can't have more than 255 points, aborting"},
        {"image", "<kp/>", "ClipsXmlParser - clip can't have more than 255 keypoints, aborting"},
        {"image", "<sd id=\"s\"/>", "ClipsXmlParser - clip can't have more than 255 soundpoints, aborting"},
        {"text", "<kpid id=\"e\"/>", "ClipsXmlParser - clip can't have more than 255 soundpoints, aborting"},
    };
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    for (const Case& c : cases)
    {
        std::string children;
        for (int i = 0; i < 255; ++i)
            children += c.child;
        const std::string open = std::string("<") + c.node + ">";
        const std::string close = std::string("</") + c.node + ">";
        std::vector<uint8_t> block;
        // Made anew for each case, so the list starts empty. The 255 entries must show nothing,
        // and the 256th exactly one message.
        MessageCapture messages;
        EXPECT_TRUE(Parse(Clip(open + children + close), block)) << "255 fit";
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(Parse(Clip(open + children + c.child + close), block)) << c.child;
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], std::string("Error|") + c.message);
    }
}

TEST(ClipsXmlParser, OversizedBlocksAndValuesAreRefused)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    // A node can't hold more than 255 keypoints, so passing the limit takes many nodes. One is 372
    // + 255 x 72 = 18732 bytes; 55 of them still fit in 1048576, the 56th does not.
    std::string keys;
    for (int i = 0; i < 255; ++i)
        keys += "<kp/>";
    std::string nodes;
    for (int i = 0; i < 60; ++i) // 60 x (372 + 255 x 72) bytes pass 1 MiB
        nodes += "<image>" + keys + "</image>";
    std::vector<uint8_t> block;
    EXPECT_FALSE(Parse(Clip(nodes), block));
    EXPECT_EQ(log.Count("ClipsXmlParser - clip data would exceed 1048576 bytes"), 1u);

    // Two limits meet here. An id of 1023 characters is accepted although its field holds 87,
    // since longer text is cut; from 1024 on the conversion fails.
    EXPECT_TRUE(Parse(Clip("<image id=\"" + std::string(1023, 'v') + "\"/>"), block));
    EXPECT_FALSE(Parse(Clip("<image id=\"" + std::string(1024, 'v') + "\"/>"), block));
    EXPECT_EQ(log.Count("ClipsXmlParser - value of 'id' has 1024 characters"), 1u);
}

// ---- the validator ----

TEST(ClipData, TheValidatorAcceptsParsedDataAndListsItsRecords)
{
    std::vector<uint8_t> block;
    ASSERT_TRUE(Parse(kEveryKind, block));
    std::string error;
    std::vector<ClipRecordView> records;
    ASSERT_TRUE(ValidateClipData(block.data(), block.size(), error, &records)) << error;
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].Kind(), kClipNodePath);
    // The views point into the block instead of copying it, so the block must outlive the list and
    // stay unchanged while it is used.
    EXPECT_EQ(records[0].m_Data, block.data() + 24);
    EXPECT_EQ(records[4].Kind(), kClipNodeText);

    // A record of another kind with a consistent size is kept.
    ByteBuilder b;
    // Built by hand: 8 + 96 + 68 + 96 + 32 = 300 bytes for the record. The 68 zeros cover position
    // to the last int; the 32 cover the flag and count bytes and 24 bytes beyond the common part.
    // The earlier list is passed again, and the size of 1 shows that it is replaced, not added to.
    b.U32(24 + 300 + 4).Zeros(20);
    b.U32(300).I32(9);
    Str(b, "odd", 88);
    b.Zeros(68);
    Str(b, "", 88);
    b.Zeros(32);
    b.I32(0);
    ASSERT_TRUE(ValidateClipData(b.Data().data(), b.Size(), error, &records)) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind(), 9);
}

TEST(ClipData, CorruptBlocksAreRefused)
{
    std::vector<uint8_t> good;
    // One keypoint and one sound point, so that a count, a keypoint and a string behind the common
    // part can be damaged. The block is 572 bytes, its record 544.
    ASSERT_TRUE(Parse(Clip(R"(<image id="a"><kp t="0"/><sd k="0" id="s"/></image>)"), good));
    ASSERT_EQ(good.size(), 24u + 372 + 72 + 100 + 4);
    const auto patched = [&](size_t at, std::vector<uint8_t> bytes, size_t keep = 0)
    {
        // Writes the bytes into a copy without a range check, then cuts the copy to the given
        // length if that is not 0.
        std::vector<uint8_t> out = good;
        std::memcpy(out.data() + at, bytes.data(), bytes.size());
        if (keep != 0)
            out.resize(keep);
        return out;
    };
    const auto le32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    };
    const uint32_t size = static_cast<uint32_t>(good.size());
    // The cases try to break one rule at a time. 372 + 72 leaves out the sound point that the
    // counts call for. The cut block also gets the shorter header size, so that just the
    // terminator is at fault. Length 88 fills the sound id's capacity and leaves no room for the
    // terminating zero. A keypoint count of 2 would need 616 bytes, not 544.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> block;
    } const cases[] = {
        {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"header size past the buffer", patched(0, le32(size + 1))},
        {"header size below a header", patched(0, le32(8))},
        {"record size past the end", patched(24, le32(size))},
        {"record size smaller than the common part", patched(24, le32(100))},
        {"record size not its counts", patched(24, le32(372 + 72))},
        {"header size cutting the record", patched(0, le32(28))},
        {"no terminator", patched(size - 4, le32(0x12345678))},
        {"cut before the terminator", patched(0, le32(size - 4), size - 4)},
        {"a string length of 200", patched(24 + 8, {200, 0})},
        {"a string of another capacity", patched(24 + 8 + 2, {96, 0})},
        {"a sound id of length 88", patched(24 + 372 + 72 + 4, {88, 0})},
        {"a count past the record", patched(24 + 271, {2})},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a non-empty text comes from this call.
        std::string error;
        EXPECT_FALSE(ValidateClipData(c.block.data(), c.block.size(), error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A zero size is the terminator only at the block's end.
    std::vector<uint8_t> early = patched(24, le32(0));
    std::string error;
    EXPECT_FALSE(ValidateClipData(early.data(), early.size(), error));
    EXPECT_NE(error.find("size 0"), std::string::npos) << error;
}
