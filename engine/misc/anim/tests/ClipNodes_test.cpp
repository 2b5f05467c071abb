// The image and text objects: cached quads, flips, frames, localised texts, growing boxes about
// their anchors and drawing state left as found.

#include "engine/TextConv.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/tests/FontTestSupport.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/misc/anim/CTextObject.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsAssetDesc.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/ResultCodes.h"
#include "testing/RendererTestSupport.h"

#include "ClipTestSupport.h"

#include <gtest/gtest.h>

using namespace clip_test;
using ob::ShortString;

namespace
{

// Corners run around the square: index 0 is (-half, -half) and index 2 the opposite (half, half).
// The tests rely on this order when they read corner 2 as the half size and (i + 2) % 4 as the
// opposite corner.
Corners Square(float half)
{
    return {FloatVector{-half, -half}, FloatVector{half, -half}, FloatVector{half, half},
            FloatVector{-half, half}};
}

std::shared_ptr<ob::graphics::CTexture> Animated()
{
    auto* d = new ob::res::CAnimImageAssetDescV3();
    d->m_Id = "anim";
    d->m_ImageSize.m_Width = 64;
    d->m_ImageSize.m_Height = 16;
    // Each part is 16 wide in a 64 wide surface and so covers 16 / 64 = 0.25 of u. Part 2 starts
    // at x 32 and spans u 0.5 to 0.75; the last quarter stays unused.
    d->m_Parts.m_Count = 3;
    for (uint16_t i = 0; i < 3; ++i)
    {
        d->m_Parts.m_Parts[i].m_X = static_cast<uint16_t>(i * 16);
        d->m_Parts.m_Parts[i].m_Width = 16;
        d->m_Parts.m_Parts[i].m_Height = 16;
        d->m_Parts.m_PartUV[i] = {i * 0.25f, 0.0f, i * 0.25f + 0.25f, 1.0f};
        d->m_Sequence.m_Items[i].m_Number = i;
        d->m_Sequence.m_Items[i].m_Delay = 100;
    }
    // The frame height of 12 differs from the 16 of the parts and the surface, so a size taken
    // from either of those would give a half height of 8 instead of 6.
    d->m_Parts.m_FrameSize.m_Width = d->m_Parts.m_InitialFrameSize.m_Width = 16;
    d->m_Parts.m_FrameSize.m_Height = d->m_Parts.m_InitialFrameSize.m_Height = 12;
    d->m_Sequence.m_ItemCount = 3;
    d->m_Sequence.m_SequenceType = ob::res::CXmlAnimSequence::kLoop;
    d->m_Sequence.m_TotalTime = 300;
    return std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(64, 16, 0), nullptr, d);
}

} // namespace

class ImageObjectTest : public ::testing::Test
{
protected:
    // Sets its fake clock as the time system of the clip objects when the fixture is built and
    // takes it away when the fixture goes, which is after the objects local to a test body.
    ClipTime m_Time;
};

TEST_F(ImageObjectTest, SmallMovesKeepTheCachedQuadAndFlipsTurnIt)
{
    CImageObject image;
    image.SetCorners(Square(10));
    image.SetPositionRaw({100, 100});
    const Corners first = image.WorldQuad();
    EXPECT_EQ(first[0].x, 90.0f);

    // The quad has already been computed above, so equal results show that these three small
    // changes left it as it was.
    image.SetPositionRaw({100.05f, 99.95f});
    image.SetCorners(Square(10.05f));
    image.SetRotation(0.0005f);
    EXPECT_EQ(image.GetPosition().x, 100.0f); // under the tolerances nothing is stored
    EXPECT_EQ(image.WorldQuad()[0].x, first[0].x);

    // A full unit is stored. The result is 101 - 10 = 91; had the half size 10.05 been taken over
    // earlier, it would be 90.95.
    image.SetPositionRaw({101, 100});
    EXPECT_EQ(image.WorldQuad()[0].x, 91.0f);

    // Both mirrors: half a turn, each corner where the opposite one was.
    const Corners plain = image.WorldQuad();
    image.SetFlipFlags(3);
    const Corners flipped = image.WorldQuad();
    // Plain corner 0 is (91, 90) and plain corner 2 is (111, 110), so flipped corner 0 has to be
    // (111, 110). The modulo wraps corners 2 and 3 to 0 and 1.
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(flipped[i].x, plain[(i + 2) % 4].x);
        EXPECT_EQ(flipped[i].y, plain[(i + 2) % 4].y);
    }
}

TEST_F(ImageObjectTest, FramesRunOnTheFrameTimeAndResetSizeUsesTheFrame)
{
    CImageObject image;
    EXPECT_TRUE(image.GetResourceName().Empty());
    image.SetImage(Animated());
    image.ResetSize();
    EXPECT_EQ(image.GetCorners()[2].x, 8.0f); // the 16 x 12 frame, not the 64 x 16 atlas
    EXPECT_EQ(image.GetCorners()[2].y, 6.0f);
    EXPECT_EQ(image.GetResourceName().View(), "anim");

    // At 100 ms per frame, 150 ms lies in frame 1, which runs from 100 up to 200.
    m_Time.Step(150);
    image.UpdateFrame();
    EXPECT_EQ(image.GetFrameTime(), 150);
    EXPECT_EQ(image.CurrentFrame(), 1);
    // The clock does not move here: Resume itself puts the frame time back to zero, so the
    // sequence starts over.
    image.Resume();
    EXPECT_EQ(image.GetFrameTime(), 0);
    EXPECT_EQ(image.CurrentFrame(), 0);

    std::unique_ptr<CClipObject> copy(image.Clone());
    EXPECT_EQ(copy->GetResourceName().View(), "anim");
}

namespace
{

class TextObjectTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_Shelf.Add("tex", 64, 64);
        // Every glyph 8 wide, lines 10 high.
        const std::string doc =
            font_test::Document("<Font PixHeight=\"10\"/><Char Code=\"a\" Rect=\"0 0 8 10\" Width=\"8\"/>"
                                "<Char Code=\"b\" Rect=\"8 0 16 10\" Width=\"8\"/><Char Code=\" \" Rect=\"16 "
                                "0 24 10\" Width=\"8\"/>"
                                "<Char Code=\"$\" Rect=\"24 0 32 10\" Width=\"8\"/>");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // count on the font and the strings being loaded.
        ASSERT_EQ(m_Fonts.OnNewResource(font_test::Declaration("f", "f.xml", "tex"), font_test::Data(doc)),
                  ob::res::kResOk);
        auto* strings =
            new ob::res::CStringsAssetDesc(ob::res::kTypeStrings, ShortString("s"), ShortString("p"));
        strings->ReleaseProfile();
        strings->m_File.Assign("s.xml");
        ASSERT_EQ(
            m_Strings.OnNewResource(strings, font_test::Data("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                                             "<strings><s id=\"12\">ab</s></strings>")),
            ob::res::kResOk);
    }

    // A text object on the square (-5, -5)..(5, 5) at the origin with a 10 x 10 box.
    void Place(CTextObject& text, int32_t flags)
    {
        text.SetFont(ShortString("f"));
        ASSERT_NE(text.GetFont(), nullptr);
        text.SetTextFlags(flags);
        text.SetCorners(Square(5));
        text.SetPositionRaw({0, 0});
        // Box and quad are both 10 wide, so one box unit is one world unit. The tests set their
        // text after this call, so a box grows from 10 x 10.
        text.SetBounds({0, 0, 10, 10});
    }
    static FloatVector World(const CTextObject& text, size_t corner)
    {
        return text.GetTransform().GetCorners()[corner];
    }

    ClipTime m_Time;
    // Members are destroyed in reverse order: both factories and the shelf go before the resource
    // manager, and the clock goes last.
    ob::res::CResourceManager m_Manager;
    font_test::TextureShelf m_Shelf;
    ob::res::CFontsFactory m_Fonts;
    ob::res::CStringsFactory m_Strings{false};
};

} // namespace

TEST(TextFlags, RendererBitsOfTheTextFlags)
{
    // 0x1492 is 0x1000 | 0x400 | 0x80 | 0x10 | 0x02. The low six flags match a shift left by five:
    // 0x12 becomes 0x240 here, 0x09 becomes 0x120 and 0x24 becomes 0x480 below. The remaining 0x8
    // has to come from the flags above them.
    EXPECT_EQ(TextRendererFlags(0x1492), 0x40u | 0x200u | 0x8u);
    EXPECT_EQ(TextRendererFlags(0x01 | 0x08), 0x20u | 0x100u);
    EXPECT_EQ(TextRendererFlags(0x04 | 0x20), 0x80u | 0x400u);
    EXPECT_EQ(TextRendererFlags(0x40 | 0x800), 0u);
}

TEST_F(TextObjectTest, DollarTextsComeFromTheStrings)
{
    CTextObject text;
    Place(text, 0x40 | 0x200);
    // The digits after the dollar are the id of the string loaded in SetUp. The key itself is kept
    // as the source text.
    text.SetTextAnsi("$12");
    EXPECT_EQ(ob::WideToUtf8(text.GetDisplayText()), "ab");
    EXPECT_EQ(text.GetSourceText(), "$12");
    // A doubled dollar stands for a literal one and looks nothing up, so the source text left by
    // "$12" has to be cleared.
    text.SetText(u"$$");
    EXPECT_EQ(ob::WideToUtf8(text.GetDisplayText()), "$");
    EXPECT_TRUE(text.GetSourceText().empty());

    text.SetFont(ShortString("no_such_font"));
    EXPECT_NE(text.GetFont(), nullptr); // kept
}

TEST_F(TextObjectTest, BoxGrowsAboutItsAnchorAndNeverShrinks)
{
    struct Case
    {
        int32_t flags;
        size_t fixedCorner;
        FloatVector where;
    };
    const Case kCases[] = {
        {0x40 | 0x200, 0, {-5, -5}}, // top-left stays
        {0x100 | 0x800, 2, {5, 5}},  // bottom-right stays
    };
    for (const Case& c : kCases)
    {
        CTextObject text;
        Place(text, c.flags);
        // Four glyphs of 8 outgrow the box of 10. With the top-left corner held at -5 the right
        // edge moves to 27; with the bottom-right held at 5 the left edge moves to -27. The world
        // width must match the box width, or the text would be drawn scaled.
        text.SetTextAnsi("aaaa"); // 32 wide
        EXPECT_EQ(text.GetBounds()[2], 32.0f) << c.flags;
        EXPECT_NEAR(World(text, c.fixedCorner).x, c.where.x, 1e-3f) << c.flags;
        EXPECT_NEAR(World(text, c.fixedCorner).y, c.where.y, 1e-3f) << c.flags;
        EXPECT_NEAR(World(text, 2).x - World(text, 0).x, 32.0f, 1e-3f) << c.flags;
        text.SetTextAnsi("a");
        EXPECT_EQ(text.GetBounds()[2], 32.0f) << c.flags; // the larger box stays
    }
}

TEST_F(TextObjectTest, WrapKeepsTheWidthAndGrowsTheHeight)
{
    CTextObject text;
    // On one line the eight glyphs would take 64 units against a width of 10, so the text needs
    // several lines, each 10 high, and only the height can give way.
    Place(text, 0x1000 | 0x40 | 0x200);
    text.SetTextAnsi("ab ab ab");
    EXPECT_EQ(text.GetBounds()[2], 10.0f);
    EXPECT_GT(text.GetBounds()[3], 10.0f);
}

TEST_F(TextObjectTest, SetBoundsResizesTheOwnKeysAndLeavesTheClipDataAlone)
{
    // NodeWithKeys puts each key at x equal to its time, so key 1 sits at 100 and its quad spans
    // 95 to 105. Doubling the width with the left edge at 95 gives 95 to 115, whose middle is 105.
    ClipNode node = NodeWithKeys({0, 100});
    node.m_Kind = kClipNodeText;
    for (KeyPoint& k : node.m_Keys)
        k.m_Corners = Square(5);
    node.m_TextFlags = 0x40 | 0x200;
    node.m_Bounds = {0, 0, 10, 10};
    const OneNodeClip data(node);
    CTextObject text;
    text.Load(data.record, nullptr);
    text.SetBounds({0, 0, 20, 10});
    // Twice as wide with the left edge fixed: the world right edge at 100 + 15, the position still
    // in the middle.
    EXPECT_NEAR(text.GetKeys()[1].m_Position.x, 105.0f, 1e-3f);
    EXPECT_NEAR(text.GetKeys()[1].m_Corners[0].x, -10.0f, 1e-3f);
    EXPECT_NEAR(text.GetKeys()[1].m_Corners[2].x, 10.0f, 1e-3f);
    // Reading the record again shows that the resize went to the object's own keys: the packed
    // bytes still hold the old half width of 5.
    ClipNode stored;
    ASSERT_TRUE(data.record.Read(stored));
    EXPECT_EQ(stored.m_Keys[1].m_Corners[2].x, 5.0f);
}

TEST_F(TextObjectTest, DrawLeavesTheStateAsFoundAndZeroBoundsDrawNothing)
{
    CTextObject text;
    Place(text, 0x40 | 0x200);
    // Additive drawing gives Draw a blend mode to change, so the comparison afterwards tests that
    // it is put back.
    text.SetAdditive(true);
    text.SetTextAnsi("ab");
    Begin();
    const int32_t blend = m_Renderer->StateStack().GetBlendMode();
    const int32_t depth = m_Renderer->StateStack().TransformDepth();
    text.Draw(*m_Renderer);
    EXPECT_EQ(m_Renderer->StateStack().GetBlendMode(), blend);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);

    // Zero bounds would scale by infinity: nothing is drawn and nothing is pushed.
    CTextObject empty;
    // This object gets a font and a quad but no SetBounds call, so its bounds are still those it
    // was built with.
    empty.SetFontObject(text.GetFont());
    empty.SetCorners(Square(5));
    empty.Draw(*m_Renderer);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), depth);
}
