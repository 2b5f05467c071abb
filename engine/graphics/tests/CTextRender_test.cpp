/*
 * Checks how CTextRender lays out, draws, measures and hit-tests text, using a small font table
 * that the fixture builds in memory. Layout results come back as pixel numbers that follow from
 * the fixture's metrics, so the expected values can be worked out by hand. The drawing tests call
 * DrawText, flush the device and read the recorded vertices from the fake, where a quad takes six
 * vertices. Positions from GetCharPosition are compared with those quads, which ties the layout
 * path to the drawing path.
 */
#include "testing/RendererTestSupport.h"

#include "engine/graphics/CFont.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/FontTable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using graphics_test::RendererTest;
using ob::misc::Color;

// Letters a to z and the space, advance 10, line height 20, glyph rectangles 8 x 16 with top
// offset 3, left padding 2.
class Text : public RendererTest
{
protected:
    // Builds the font in dependency order: the base set-up and Begin come first, then the texture,
    // then the table bytes, and last the font that refers to both. The texture must really be
    // created, because the selection test tells glyph draws from plain fills by a non-zero
    // texture0.
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin();
        m_Texture = std::make_shared<CTexture>(new CSurface(256, 32, 0), nullptr, nullptr);
        ASSERT_EQ(m_Texture->m_Surface->CreateTexture(), 0u);
        FontMetrics m;
        m.m_PixHeight = 20;
        m.m_BelowBaseline = 4;
        m.m_Padding.left = 2;
        std::vector<GlyphSource> glyphs;
        for (uint16_t c = 'a'; c <= 'z'; ++c)
        {
            GlyphSource g;
            g.m_Glyph.m_Code = c;
            g.m_Glyph.m_Advance = 10;
            g.m_Glyph.m_TopOffset = 3;
            // Letters sit side by side in the 256 x 32 surface: 'c' starts at 2 * 8 = 16, so its U
            // range is 16/256 = 0.0625 to 24/256 = 0.09375. All 26 need 208 texels, which fits in
            // one row, and V1 = 0.5 covers 16 of the 32 rows.
            g.m_Glyph.m_X = static_cast<int16_t>((c - 'a') * 8);
            g.m_Glyph.m_Width = 8;
            g.m_Glyph.m_Height = 16;
            g.m_Glyph.m_U0 = g.m_Glyph.m_X / 256.0f;
            g.m_Glyph.m_U1 = (g.m_Glyph.m_X + 8) / 256.0f;
            g.m_Glyph.m_V1 = 0.5f;
            glyphs.push_back(g);
        }
        // The space moves the pen by 10 but has no rectangle set, so it yields an empty quad. The
        // line feed is entered as a glyph too, with no advance set.
        GlyphSource space;
        space.m_Glyph.m_Code = ' ';
        space.m_Glyph.m_Advance = 10;
        glyphs.push_back(space);
        GlyphSource lf;
        lf.m_Glyph.m_Code = 10;
        glyphs.push_back(lf);
        m_Table = WriteFontTable(m, glyphs);
        m_Font.m_Name = "test";
        m_Font.m_Texture = m_Texture;
        m_Font.m_ScaleX = m_Font.m_ScaleY = 1.0f;
        m_Font.SetTable(m_Table.data(), false);
    }

    // Declared before the font so that it is destroyed after it: the font is given a bare pointer
    // to these bytes.
    std::vector<uint8_t> m_Table;
    std::shared_ptr<CTexture> m_Texture;
    CFont m_Font;
    CTextRender& Txt() { return m_Renderer->TextRender(); }
    const Color m_White{255, 255, 255, 255};
    const Color m_None{0, 0, 0, 0};
};

// The seven characters need 70 pixels and the box has 50, so the line breaks at the space. "abc"
// gives the width of 30, while the count of 4 includes the space, which puts 'd' at the start of
// the second line, y = 20.
TEST_F(Text, WordWrapConsumesTheSpaceAndJustifies)
{
    const int32_t box[4] = {0, 0, 50, 100};
    CTextRender::LayoutContext c;
    c.font = &m_Font;
    c.text = u"abc def";
    c.length = 7;
    c.box = box;
    c.flags = kTextWordWrap;
    const CTextRender::LineMeasure first = Txt().MeasureLine(c, 0, 7);
    EXPECT_EQ(first.width, 30);
    EXPECT_EQ(first.characters, 4u);
    EXPECT_EQ(first.result, 1);
    int32_t r[4];
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"abc def", box, kTextWordWrap, 4, r));
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 20);

    // A box narrower than one letter still moves on.
    const int32_t narrow[4] = {0, 0, 5, 100};
    int32_t size[2];
    ASSERT_TRUE(Txt().MeasureText(&m_Font, u"abc", narrow, 0, size));
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"abc", narrow, kTextWordWrap, 2, r));
    // An advance of 10 never fits into 5 pixels, so each letter gets its own line and index 2
    // lands at 2 * 20 = 40. Without forced progress the layout would loop on the first letter.
    EXPECT_EQ(r[1], 40);

    const int32_t wide[4] = {0, 0, 100, 100};
    struct Case
    {
        const char16_t* text;
        int32_t index;
        int32_t x;
    };
    // "ab cd ef" is 80 wide in a box of 100, so its two spaces share 20 pixels: 'c' moves from 30
    // to 40 and 'e' from 60 to 80. "abc def" keeps its natural spacing, with 'd' at 4 * 10 = 40,
    // although 30 pixels are spare.
    const Case cases[] = {{u"ab cd ef", 3, 40}, {u"ab cd ef", 6, 80}, {u"abc def", 4, 40}};
    for (const Case& k : cases)
    {
        ASSERT_TRUE(Txt().GetCharPosition(&m_Font, k.text, wide, kTextAlignJustify, k.index, r));
        EXPECT_EQ(r[0], k.x) << static_cast<int>(k.index);
    }
}

TEST_F(Text, SelectionFillsOneRectanglePerLine)
{
    const int32_t box[4] = {10, 5, 1000, 1000};
    const Color selected{0, 255, 0, 255};
    const Color selection{0, 0, 255, 255};
    // The selection runs from index 2 to 4 with both ends included: 'c', the line feed and the
    // second 'a'. It crosses the line break, so two rectangles are expected.
    ASSERT_TRUE(Txt().DrawText(*m_Renderer, &m_Font, u"abc\nabc", box, 0, m_White, m_None, selected,
                               selection, 2, 4));
    m_Renderer->Device().Flush();
    size_t fills = 0;
    std::vector<os::RenderVertex> glyphs;
    for (const auto& d : m_Fake.m_Draws)
    {
        // Fills are drawn without a texture and glyphs with one, which is how the two are told
        // apart. Two rectangles of six vertices give the 12 checked below.
        if (d.texture0 == 0)
            fills += d.vertices.size();
        else
            glyphs.insert(glyphs.end(), d.vertices.begin(), d.vertices.end());
    }
    EXPECT_EQ(fills, 12u);
    // Every character with a texture gives a quad, the line feed an empty one.
    ASSERT_EQ(glyphs.size(), 42u);
    // Opaque green packs to 0xFF00FF00, with alpha in the top byte. The seven entries follow the
    // string, including the line feed at index 3.
    const uint32_t green = 0xFF00FF00u, white = 0xFFFFFFFFu;
    const uint32_t expected[7] = {white, white, green, green, green, white, white};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(glyphs[i * 6].diffuse, expected[i]) << i;
}

// Each drawn quad is shifted from its character cell by the left padding of 2, the top offset of 3
// and half a pixel. For the first 'a' the cell is at (10, 5) and the quad at (10 - 2 - 0.5, 5 + 3
// - 0.5) = (7.5, 7.5), so the checks undo these shifts.
TEST_F(Text, CharPositionsMatchTheDrawnQuads)
{
    const int32_t box[4] = {10, 5, 1000, 1000};
    const char16_t* text = u"ab c\nde";
    ASSERT_TRUE(Txt().DrawText(*m_Renderer, &m_Font, text, box, 0, m_White, m_None, m_None, m_None, -1, -1));
    m_Renderer->Device().Flush();
    std::vector<os::RenderVertex> quads;
    for (const auto& d : m_Fake.m_Draws)
        quads.insert(quads.end(), d.vertices.begin(), d.vertices.end());
    // Indexes of the visible letters only; the space at 2 and the line feed at 4 are left out
    // because an empty quad has no corner worth comparing.
    const int32_t letters[] = {0, 1, 3, 5, 6};
    ASSERT_EQ(quads.size(), 6u * 7); // the space and the line feed give empty quads
    for (size_t i = 0; i < 5; ++i)
    {
        int32_t r[4];
        ASSERT_TRUE(Txt().GetCharPosition(&m_Font, text, box, 0, letters[i], r));
        const os::RenderVertex& topLeft = quads[static_cast<size_t>(letters[i]) * 6];
        EXPECT_FLOAT_EQ(topLeft.x + 0.5f + 2, static_cast<float>(r[0])) << i;
        EXPECT_FLOAT_EQ(topLeft.y + 0.5f - 3, static_cast<float>(r[1])) << i;
        EXPECT_EQ(r[2], 10);
        EXPECT_EQ(r[3], 20);
    }
    int32_t r[4];
    // An index equal to the length is refused, yet index 0 of an empty string succeeds and gives a
    // cell of zero width at the left of the box, enough to place a caret.
    EXPECT_FALSE(Txt().GetCharPosition(&m_Font, text, box, 0, 7, r));
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"", box, 0, 0, r));
    EXPECT_EQ(r[0], 10);
    EXPECT_EQ(r[2], 0);
}

TEST_F(Text, HitTestsAndMeasures)
{
    const int32_t box[4] = {0, 0, 1000, 1000};
    struct Case
    {
        int32_t x, y;
        int32_t index;
        bool left;
    };
    // On the first line 'b' covers 10 to 20, so x = 12 is in its left half and 18 in its right. At
    // x = 45 the first line answers with its line feed, index 3, and the second with its last
    // letter, index 5. Points above or below the text give index -1, while the call itself still
    // returns true.
    const Case cases[] = {{12, 5, 1, true},   {18, 5, 1, false},  {45, 5, 3, false},
                          {45, 25, 5, false}, {5, -5, -1, false}, {5, 200, -1, false}};
    for (const Case& c : cases)
    {
        const int32_t point[2] = {c.x, c.y};
        // The start value 99 is no expected result, so an index that was not written would show
        // up.
        int32_t index = 99;
        bool left = false, upper = false;
        ASSERT_TRUE(Txt().HitTest(&m_Font, u"abc\nab", box, 0, point, index, left, upper));
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
        if (c.index >= 0)
        {
            EXPECT_EQ(left, c.left) << c.x << "," << c.y;
        }
    }

    // Right of the end of a line without a line feed: its last character, right half.
    const int32_t beyond[2] = {55, 5};
    int32_t index = -1;
    bool left = true, upper = false;
    ASSERT_TRUE(Txt().HitTest(&m_Font, u"abc", box, 0, beyond, index, left, upper));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(left);
    // With a line height of 20, y = 5 lies above the middle at 10.
    EXPECT_TRUE(upper);

    int32_t size[2];
    ASSERT_TRUE(Txt().MeasureText(&m_Font, u"abc\nab", box, kTextWordWrap, size));
    // The width is that of the widest line, 3 * 10, and the height is two lines of 20. The line
    // feed adds no width.
    EXPECT_EQ(size[0], 30);
    EXPECT_EQ(size[1], 40);
    ASSERT_TRUE(Txt().MeasureText(&m_Font, u"", box, 0, size));
    EXPECT_EQ(size[0], 0);
    EXPECT_EQ(size[1], 0);
    m_Font.m_ScaleX = m_Font.m_ScaleY = 2.0f;
    ASSERT_TRUE(Txt().MeasureText(&m_Font, u"abc\nab", box, 0, size));
    EXPECT_EQ(size[0], 60);
    EXPECT_EQ(size[1], 80);
    int32_t r[4];
    // Scale 2 is still set here, so 'b' starts at 100 + 1 * 20 = 120 and is 20 wide.
    const int32_t moved[4] = {100, 50, 1000, 1000};
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"abc", moved, 0, 1, r));
    EXPECT_EQ(r[0], 120);
    EXPECT_EQ(r[1], 50);
    EXPECT_EQ(r[2], 20);
}

// A font made in code (scale 0 by default) or one with the widest metrics a table may hold: the
// layout neither divides by zero nor overflows, and sizes saturate instead of wrapping.
TEST_F(Text, ZeroScalesAndHugeLayoutsStayDefined)
{
    const int32_t box[4] = {0, 0, 1000, 1000};
    int32_t size[2];
    // NaN is listed next to zero and a negative value because it compares false with everything,
    // so a plain "scale <= 0" test would let it through.
    for (const float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        m_Font.m_ScaleX = m_Font.m_ScaleY = scale;
        ASSERT_TRUE(Txt().MeasureText(&m_Font, u"abc\nab", box, 0, size));
        EXPECT_EQ(size[0], 30); // drawn unscaled
        EXPECT_EQ(size[1], 40);
    }
    m_Font.m_ScaleX = m_Font.m_ScaleY = 1.0f;

    FontMetrics wide;
    wide.m_PixHeight = kMaxFontMetric;
    wide.m_LineGap = kMaxFontMetric;
    wide.m_SymbolGap = kMaxFontMetric;
    GlyphSource a;
    a.m_Glyph.m_Code = 'a';
    a.m_Glyph.m_Advance = 255;
    GlyphSource lf;
    lf.m_Glyph.m_Code = 10;
    const std::vector<uint8_t> table = WriteFontTable(wide, {a, lf});
    m_Font.SetTable(table.data(), false);
    // The advances alone make 140000 * 255 = 35,700,000, far below 1 << 30, so it is the symbol
    // gap that drives the width to its limit. The two measurements saturate at different values:
    // MeasureText at 1 << 30, which leaves room below the int32_t maximum, and GetStringWidth at
    // UINT32_MAX.
    const std::u16string longLine(140000, u'a');
    ASSERT_TRUE(Txt().MeasureText(&m_Font, longLine.c_str(), box, kTextAlignRight, size));
    EXPECT_EQ(size[0], 1 << 30);
    EXPECT_EQ(m_Font.GetStringWidth(longLine), UINT32_MAX);
    std::u16string manyLines;
    for (int i = 0; i < 40000; ++i)
        manyLines += u"a\n";
    ASSERT_TRUE(Txt().MeasureText(&m_Font, manyLines.c_str(), box, kTextAlignBottom, size));
    EXPECT_GE(size[1], 1 << 30);
    // The local table is destroyed at the end of the test, so the font is pointed back at the
    // fixture's longer-lived bytes first.
    m_Font.SetTable(m_Table.data(), false);
}

// Flags that exclude each other make the call fail and log one message for the group concerned:
// horizontal, vertical or wrapping. Each count of 1 also shows that the earlier refusals did not
// log the same text.
TEST_F(Text, ValidationRefusesContradictoryFlags)
{
    const int32_t box[4] = {0, 0, 100, 100};
    int32_t size[2];
    EXPECT_FALSE(Txt().MeasureText(&m_Font, nullptr, box, 0, size));
    EXPECT_EQ(m_Log.Count("CTextRender::RenderText - invalid string pointer"), 1u);
    int32_t r[4];
    EXPECT_FALSE(Txt().GetCharPosition(&m_Font, u"ab", box, kTextAlignCenter | kTextAlignRight, 0, r));
    EXPECT_EQ(m_Log.Count("Invalid horizontal text alignment"), 1u);
    EXPECT_FALSE(Txt().GetCharPosition(&m_Font, u"ab", box, kTextAlignMiddle | kTextAlignBottom, 0, r));
    EXPECT_EQ(m_Log.Count("Invalid vertical text alignment"), 1u);
    EXPECT_FALSE(Txt().GetCharPosition(&m_Font, u"ab", box, kTextWordWrap | kTextNoWrap, 0, r));
    EXPECT_EQ(m_Log.Count("Invalid text wrapping flags"), 1u);
    // Measuring clears the alignment, so two of its bits pass there.
    EXPECT_TRUE(Txt().MeasureText(&m_Font, u"ab", box, kTextAlignCenter | kTextAlignRight, size));
    // Middle alignment trims the first line: text centred on 20 - 16 = 4 pixels.
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"ab", box, kTextAlignMiddle, 0, r));
    // The trimmed height is used both for the position, (100 - 4) / 2 = 48, and for the reported
    // cell height.
    EXPECT_EQ(r[1], (100 - 4) / 2);
    EXPECT_EQ(r[3], 4);
    // A closing line feed counts one more line for bottom alignment.
    int32_t withFeed[4];
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"ab", box, kTextAlignBottom, 0, r));
    ASSERT_TRUE(Txt().GetCharPosition(&m_Font, u"ab\n", box, kTextAlignBottom, 0, withFeed));
    // One line ends at the bottom of the box, 100 - 20 = 80; with the extra line the text starts
    // at 100 - 2 * 20 = 60.
    EXPECT_EQ(r[1], 80);
    EXPECT_EQ(withFeed[1], 60);
}

} // namespace
