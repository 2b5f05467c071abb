// Image handles, fonts and labels that outlive the package of their images: drawing them, reading
// their sizes and the eviction pass stay on live memory, and the texture budget is given back once
// the last handle lets go.

#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/FontTable.h"
#include "engine/graphics/tests/FontTestSupport.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "testing/RendererTestSupport.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace ob::res;
using ob::ShortString;
using ob::graphics::CImage;
using ob::graphics::CSurface;
using ob::gui::CLabelWidget;

uint32_t Pattern(uint32_t x, uint32_t y)
{
    return 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | 0x40;
}

class PackageUnload : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_EQ(m_Manager.Init(ShortString("profile1")), kResOk);
        CFontsFactory::SetTextureSource([this](const ShortString& id) { return m_Graphics.GetImage(id); });
        WriteImages();
        WriteFonts();
    }
    void TearDown() override
    {
        CFontsFactory::SetTextureSource(nullptr);
        RendererTest::TearDown();
    }

    // "img" (8 x 4), "atlas" (16 x 16) with "sub" cut from it, and "font_tex" (64 x 32).
    void WriteImages()
    {
        using graphics_test::ImageDesc;
        using graphics_test::Png;
        ob::tools::PackageBuilder builder("images", {"profile1"});
        std::string error;
        ASSERT_TRUE(builder.AddAsset(ImageDesc("Image", "img", "img.png"), {Png(8, 4, Pattern)}, error))
            << error;
        ASSERT_TRUE(
            builder.AddAsset(ImageDesc("Atlas", "atlas", "atlas.png", 16, 16), {Png(16, 16, Pattern)}, error))
            << error;
        CImageAssetDesc sub = ImageDesc("Image", "sub", "");
        sub.m_File2 = "atlas";
        sub.m_LogicalSize.m_Width = sub.m_InitialSize.m_Width = 4;
        sub.m_LogicalSize.m_Height = sub.m_InitialSize.m_Height = 4;
        ASSERT_TRUE(builder.AddAsset(sub, {}, error)) << error;
        ASSERT_TRUE(
            builder.AddAsset(ImageDesc("Image", "font_tex", "font.png"), {Png(64, 32, Pattern)}, error))
            << error;
        ASSERT_TRUE(builder.WriteFile(m_Dir / "images.pkg", error)) << error;
    }

    // "font" over "font_tex": the letters a to e, advance 10, line height 16. "packed": a packaged
    // glyph table of a to c over the same texture, "font" searched for the rest.
    void WriteFonts()
    {
        std::string body = "<Font PixHeight=\"16\"/>";
        for (char c = 'a'; c <= 'e'; ++c)
            body += std::string("<Char Code=\"") + c + "\" Rect=\"" + std::to_string((c - 'a') * 8) +
                    " 0 8 16\" Width=\"10\"/>";
        const std::string document = font_test::Document(body);
        std::unique_ptr<CFontAssetDescV3> font(font_test::Declaration("font", "font.xml", "font_tex"));
        ob::tools::PackageBuilder builder("fonts", {"profile1"});
        std::string error;
        ASSERT_TRUE(builder.AddAsset(*font, {graphics_test::Bytes(document.begin(), document.end())}, error))
            << error;
        ob::graphics::FontMetrics metrics;
        metrics.m_PixHeight = 16;
        std::vector<ob::graphics::GlyphSource> glyphs;
        for (char c = 'a'; c <= 'c'; ++c)
        {
            ob::graphics::GlyphSource g;
            g.m_Glyph.m_Code = uint16_t(c);
            g.m_Glyph.m_Advance = 10;
            g.m_Glyph.m_X = int16_t((c - 'a') * 8);
            g.m_Glyph.m_Width = 8;
            g.m_Glyph.m_Height = 16;
            g.m_Glyph.m_U1 = 0.125f;
            g.m_Glyph.m_V1 = 0.5f;
            glyphs.push_back(g);
        }
        std::unique_ptr<CFontAssetDescV3> packed(
            font_test::Declaration("packed", "_b_packed.xml", "font_tex"));
        packed->m_ExtraFontsText.Assign("font");
        const std::vector<uint8_t> table = ob::graphics::WriteFontTable(metrics, glyphs);
        ASSERT_TRUE(builder.AddAsset(*packed, {graphics_test::Bytes(table.begin(), table.end())}, error))
            << error;
        ASSERT_TRUE(builder.WriteFile(m_Dir / "fonts.pkg", error)) << error;
    }

    ShortString Register(const char* file)
    {
        ShortString name;
        EXPECT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / file), name, true), kResOk)
            << m_Log.Text();
        return name;
    }

    // Draws every handle of the frame and answers how many textured quads reached the device.
    size_t DrawAll(const CImage& image, const CImage& sub, CLabelWidget& label)
    {
        Begin();
        image.Draw(*m_Renderer, {0, 0, 8, 4}, {});
        sub.Draw(*m_Renderer, {10, 0, 4, 4}, {});
        label.Render(*m_Renderer);
        return EndFrame();
    }
    size_t DrawLabel(CLabelWidget& label)
    {
        Begin();
        label.Render(*m_Renderer);
        return EndFrame();
    }
    size_t EndFrame()
    {
        m_Renderer->Device().Flush();
        size_t textured = 0;
        for (const auto& draw : m_Fake.m_Draws)
            textured += draw.texture0 != 0 ? draw.vertices.size() / 6 : 0;
        m_Renderer->Device().Present();
        return textured;
    }

    // A texture that takes the total over the high mark, so the eviction pass walks every surface.
    void CrossTheHighMark()
    {
        ob::graphics::TextureBudget& budget = m_Graphics.Budget();
        budget.m_LowMark = 0;
        budget.m_HighMark = budget.m_Total + 1;
        auto* big = new CSurface(64, 64, 0);
        ASSERT_EQ(big->CreateTexture(), kResOk);
        big->Destroy();
        budget = ob::graphics::TextureBudget{0x6000000, 0x8000000, budget.m_Total};
    }

    CResourceManager m_Manager;
    CGraphicsFactory m_Graphics;
    CFontsFactory m_Fonts;
};

TEST_F(PackageUnload, HandlesOutliveTheirImagesPackage)
{
    const uint32_t before = m_Graphics.Budget().m_Total;
    const ShortString images = Register("images.pkg");
    const ShortString fonts = Register("fonts.pkg");
    {
        CImage image(ShortString("img"));
        CImage sub(ShortString("sub"));
        auto font = m_Fonts.FindFont(ShortString("font"));
        ASSERT_NE(font, nullptr) << m_Log.Text();
        auto label = ob::misc::MakeRef<CLabelWidget>(font, ob::WString(u"abc"), ShortString("label"));
        label->SetSize(100, 20);
        EXPECT_EQ(DrawAll(image, sub, *label), 5u); // the image, the sub-image, three glyphs

        ASSERT_EQ(m_Manager.UnregisterPackage(images, true), kResOk);
        EXPECT_FALSE(m_Graphics.IsLoaded(ShortString("img")));

        // The handles keep their resources and descriptions.
        EXPECT_EQ(image.Resource()->GetWidth(), 8u);
        EXPECT_EQ(image.Resource()->GetHeight(), 4u);
        EXPECT_EQ(sub.Resource()->GetWidth(), 4u);
        EXPECT_EQ(font->m_Texture->GetWidth(), 64u);
        std::vector<ShortString> names;
        EXPECT_EQ(label->CollectDependencies(names, ShortString()), kResOk);
        EXPECT_EQ(DrawAll(image, sub, *label), 5u);

        // The pass reads every surface's name; the textures whose package is gone cannot come back.
        CrossTheHighMark();
        EXPECT_EQ(image.Resource()->m_Surface->m_Texture, 0u);
        EXPECT_EQ(DrawAll(image, sub, *label), 0u);
        EXPECT_NE(m_Log.Text().find("Cannot restore surface data: \"img\""), std::string::npos)
            << m_Log.Text();
        EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 30.0f);
    }
    ASSERT_EQ(m_Manager.UnregisterPackage(fonts, true), kResOk);
    m_Graphics.Update();
    EXPECT_EQ(m_Graphics.Budget().m_Total, before);
    EXPECT_EQ(CSurface::Newest(), nullptr);
}

// A font and the labels using it outlive the font's own package: its glyph table, its extra fonts
// and its texture stay with the handle, and the factory forgets it.
TEST_F(PackageUnload, FontsOutliveTheirOwnPackage)
{
    const ShortString images = Register("images.pkg");
    const ShortString fonts = Register("fonts.pkg");
    {
        auto font = m_Fonts.FindFont(ShortString("packed"));
        ASSERT_NE(font, nullptr) << m_Log.Text();
        auto label = ob::misc::MakeRef<CLabelWidget>(font, ob::WString(u"abd"), ShortString("label"));
        label->SetSize(100, 20);
        EXPECT_EQ(DrawLabel(*label), 3u); // "d" comes from the extra font

        ASSERT_EQ(m_Manager.UnregisterPackage(fonts, true), kResOk);
        EXPECT_FALSE(m_Fonts.IsLoaded(ShortString("packed")));
        EXPECT_FALSE(m_Fonts.IsLoaded(ShortString("font")));
        EXPECT_EQ(DrawLabel(*label), 3u);
        EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 30.0f);
        EXPECT_EQ(font->GetStringWidth(u"abc"), 30u);
        EXPECT_TRUE(font->FindGlyph(u'd').m_Found);
        std::vector<ShortString> names;
        EXPECT_EQ(label->CollectDependencies(names, ShortString()), kResOk);

        // Loading the package again makes new fonts; the old handle keeps drawing.
        const ShortString again = Register("fonts.pkg");
        auto reloaded = m_Fonts.FindFont(ShortString("packed"));
        ASSERT_NE(reloaded, nullptr);
        EXPECT_NE(reloaded, font);
        EXPECT_EQ(DrawLabel(*label), 3u);
        ASSERT_EQ(m_Manager.UnregisterPackage(again, true), kResOk);
        ASSERT_EQ(m_Manager.UnregisterPackage(images, true), kResOk);
        EXPECT_EQ(DrawLabel(*label), 3u);
    }
    m_Graphics.Update();
    EXPECT_EQ(CSurface::Newest(), nullptr);
}

// The game loads and unloads packages all the time: every cycle's handles draw, outlive the unload
// of their images' package and their font's, and give their textures back.
TEST_F(PackageUnload, TwoHundredLoadUnloadCycles)
{
    const uint32_t before = m_Graphics.Budget().m_Total;
    for (int cycle = 0; cycle < 200; ++cycle)
    {
        const ShortString images = Register("images.pkg");
        const ShortString fonts = Register("fonts.pkg");
        CImage image(ShortString("img"));
        CImage sub(ShortString("sub"));
        auto font = m_Fonts.FindFont(ShortString(cycle % 2 == 0 ? "font" : "packed"));
        ASSERT_NE(font, nullptr);
        auto label = ob::misc::MakeRef<CLabelWidget>(font, ob::WString(u"abd"), ShortString("label"));
        label->SetSize(100, 20);
        ASSERT_EQ(DrawAll(image, sub, *label), 5u) << "cycle " << cycle;
        ASSERT_EQ(m_Manager.UnregisterPackage(fonts, true), kResOk);
        ASSERT_EQ(DrawAll(image, sub, *label), 5u) << "cycle " << cycle;
        ASSERT_EQ(m_Manager.UnregisterPackage(images, true), kResOk);
        ASSERT_EQ(DrawAll(image, sub, *label), 5u) << "cycle " << cycle;
        ASSERT_FLOAT_EQ(label->MeasureText(1.0f).x, 30.0f) << "cycle " << cycle;
        if (cycle % 50 == 49)
            CrossTheHighMark();
        m_Graphics.Update();
    }
    EXPECT_EQ(m_Fonts.Count(), 0u);
    m_Graphics.Update();
    EXPECT_EQ(m_Graphics.Budget().m_Total, before);
    EXPECT_EQ(CSurface::Newest(), nullptr);
}

} // namespace
