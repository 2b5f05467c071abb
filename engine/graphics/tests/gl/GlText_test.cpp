// A string in a generated font drawn through the renderer on the OpenGL device, headless: the
// glyphs are read back where the text walk puts them.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/ConnectRenderer.h"
#include "engine/graphics/FontTable.h"
#include "engine/res/CResourceManager.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace ob::graphics;

constexpr int kWidth = 64;
constexpr int kHeight = 32;

// With factories: the glyphs go through the shaders factory's default textured shader.
void DrawAndCheck(bool withFactories)
{
    // Declared outside the inner block, so the directory and the log outlive the renderer and the
    // factories.
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    CD3D9Context& context = CD3D9Context::Instance();
    context.SetBackend(nullptr);
    {
        CRenderer renderer(context);
        // Declared after the renderer, so these are destroyed before it, the shaders factory first
        // and then the manager.
        std::unique_ptr<ob::res::CResourceManager> manager;
        std::unique_ptr<ob::res::CShadersFactory> shaders;
        if (withFactories)
        {
            manager = std::make_unique<ob::res::CResourceManager>();
            shaders = std::make_unique<ob::res::CShadersFactory>();
            ConnectRenderer(renderer);
        }
        renderer.m_Width = kWidth;
        renderer.m_Height = kHeight;
        renderer.SetSourceSize(kWidth, kHeight);
        ASSERT_TRUE(renderer.InitGraphics());
        ASSERT_NE(context.m_Device, nullptr) << "no GL device";
        ASSERT_TRUE(renderer.BeginFrame());

        // Texture 16 x 8: 'A' a solid 4 x 8 block at x 0, 'B' a solid 6 x 8 block at x 8.
        auto texture = std::make_shared<CTexture>(new CSurface(16, 8, 0), nullptr, nullptr);
        // Columns 4 to 7 and 14 to 15 stay transparent, so sampling outside a glyph's cell leaves
        // the target black.
        std::vector<uint32_t> pixels(16 * 8, 0);
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 4; ++x)
                pixels[y * 16 + x] = 0xFFFFFFFF;
            for (int x = 8; x < 14; ++x)
                pixels[y * 16 + x] = 0xFFFFFFFF;
        }
        ASSERT_EQ(texture->m_Surface->CreateTexture(), 0u);
        ASSERT_TRUE(texture->m_Surface->UploadPixels(pixels.data()));

        FontMetrics m;
        m.m_PixHeight = 10;
        std::vector<GlyphSource> glyphs(2);
        // Texture coordinates are cell edges divided by the texture size: 'B' runs from column 8
        // to 14, so u goes from 8/16 to 14/16.
        glyphs[0].m_Glyph = {'A', 6, 1, 0, 0, 4, 8, 0.0f, 0.0f, 4 / 16.0f, 1.0f, 0, 0};
        glyphs[1].m_Glyph = {'B', 9, 2, 8, 0, 6, 8, 8 / 16.0f, 0.0f, 14 / 16.0f, 1.0f, 0, 0};
        // The kerning sits on the second glyph of the pair and is keyed by the character before
        // it.
        glyphs[1].m_Kerning = {{'A', 1}};
        const std::vector<uint8_t> table = WriteFontTable(m, glyphs);
        CFont font;
        font.m_Texture = texture;
        // At scale 1 one glyph texel covers one pixel, so the checks can use the glyph's width and
        // height directly.
        font.m_ScaleX = font.m_ScaleY = 1.0f;
        font.SetTable(table.data(), false);

        const char16_t* text = u"AB";
        // White glyph texels tinted red must read as red 255 and green 0, which the checks below
        // rely on.
        renderer.DrawText(&font, text, 10, 5, {255, 0, 0, 255}, {0, 0, 0, 0});
        // With the factories the default shader is still on the state stack after the draw;
        // without them there is none.
        EXPECT_EQ(renderer.StateStack().PeekShader() != nullptr, withFactories);
        renderer.Device().Flush();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(context.m_Device->ReadTarget(0, bgra, w, h));
        ASSERT_EQ(w, static_cast<uint32_t>(kWidth));
        auto red = [&](int x, int y) { return bgra[(static_cast<size_t>(y) * w + x) * 4 + 2]; };
        auto green = [&](int x, int y) { return bgra[(static_cast<size_t>(y) * w + x) * 4 + 1]; };

        // Left and top repeat the position given to DrawText. The far right and bottom edges leave
        // ample room for both characters.
        const int32_t box[4] = {10, 5, 1000, 1000};
        for (int32_t i = 0; i < 2; ++i)
        {
            int32_t r[4];
            ASSERT_TRUE(renderer.TextRender().GetCharPosition(&font, text, box, 0, i, r));
            // The index works for both the text and the table, because 'A' and 'B' are in the same
            // order in each.
            Glyph g = ReadGlyph(table.data(), static_cast<uint32_t>(i));
            const int left = r[0], top = r[1] + g.m_TopOffset;
            // Inside the glyph block: red; just outside on both sides: black.
            EXPECT_EQ(red(left + 1, top + 1), 255) << i;
            EXPECT_EQ(red(left + g.m_Width - 1, top + g.m_Height - 1), 255) << i;
            EXPECT_EQ(green(left + 1, top + 1), 0) << i;
            // 'A' fills columns 10 to 13 and 'B' starts at 17, so columns 14 to 16 are the gap.
            // This checks column 16 for 'B', and the width check below takes column 14 for 'A'.
            EXPECT_EQ(red(left - 1, top + 1), 0) << i;
            EXPECT_EQ(red(left + 1, top - 1), 0) << i;
            EXPECT_EQ(red(left + g.m_Width, top + 1), 0) << i;
        }
        // 'B' after 'A': advance 6, kerning 1 → x 10 + 7.
        int32_t r[4];
        ASSERT_TRUE(renderer.TextRender().GetCharPosition(&font, text, box, 0, 1, r));
        // The loop compares the drawing with GetCharPosition, so an error common to both would
        // pass it. This fixed number pins the walk itself.
        EXPECT_EQ(r[0], 17);
        renderer.Device().Present();
        texture.reset();
        renderer.ReleaseGraphics(false);
        if (withFactories)
            DisconnectRenderer();
    }
    // By now the inner block has destroyed the font, the texture it held, the factories and the
    // renderer.
    context.ReleaseDevice(true);
}

TEST(GlText, GlyphsLandWhereTheWalkPutsThem)
{
    // No shaders factory exists here, so the glyphs are drawn with no shader on the state stack.
    DrawAndCheck(false);
}

TEST(GlText, GlyphsThroughTheDefaultShader)
{
    DrawAndCheck(true);
}

} // namespace
