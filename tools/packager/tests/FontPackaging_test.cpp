/*
 * Packs a small font from XML twice and demands byte-identical packages, then loads the result
 * through the engine's own font factory and checks the numbers that survived the trip. The two
 * halves are kept apart by scope: the packaging factories are gone before the runtime factory
 * exists. The runtime half also needs a texture source installed before the package is registered,
 * because the font names its image only by asset id.
 */
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ob::res;

TEST(FontPackaging, FontsPackReproduciblyAndLoadFromThePackage)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    dir.Write(
        "src/fonts/main.xml",
        "<?xml version=\"1.0\"?><Font PixHeight=\"16\" Space=\"5\"/>"
        "<Char Code=\"A\" Rect=\"0 0 8 15\" Width=\"9\"/><Char Code=\"V\" Rect=\"8 0 16 15\" Width=\"9\"/>"
        "<Pair Chars=\"AV\" Value=\"-1\"/>");
    dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="fonts">
  <profile name="profile1"/>
  <asset id="main_font" type="Font.3"><Font id="profile1" file="fonts/main.xml" image_asset_id="font_tex"
     tex_width="64" tex_height="32" scale="2 3" color="#255 10 20 30"/></asset>
</package>)");
    CResourceManager manager;
    std::string error;
    std::string first, second;
    for (std::string* out : {&first, &second})
    {
        // A fresh set of factories per round means that state kept in them cannot be what makes
        // the two outputs equal.
        const auto factories = ob::tools::CreatePackagerFactories();
        ASSERT_TRUE(ob::tools::PackFromList(dir / "src/list.xml", dir / "out/fonts.pkg", "", error)) << error;
        ASSERT_TRUE(os::ReadWholeFile(dir / "out/fonts.pkg", *out));
    }
    EXPECT_EQ(first, second);

    auto texture =
        std::make_shared<ob::graphics::CTexture>(new ob::graphics::CSurface(64, 32, 0), nullptr, nullptr);
    // The lambda holds the local texture by reference, so the source is cleared at the end, before
    // that local goes out of scope.
    CFontsFactory::SetTextureSource([&](const ob::ShortString& id)
                                    { return id.View() == "font_tex" ? texture : nullptr; });
    {
        CFontsFactory fonts;
        ASSERT_EQ(manager.Init(ob::ShortString("profile1")), kResOk);
        ob::ShortString name;
        ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(dir / "out/fonts.pkg"), name, true),
                  kResOk);
        const std::shared_ptr<ob::graphics::CFont> font = fonts.FindFont(ob::ShortString("main_font"));
        ASSERT_NE(font, nullptr) << log.Text();
        EXPECT_EQ(font->m_OwnsTable, 1); // copied out of the package
        EXPECT_EQ(font->m_PixHeight, 16);
        EXPECT_FLOAT_EQ(font->m_ScaleX, 2.0f);
        EXPECT_FLOAT_EQ(font->m_ScaleY, 3.0f);
        EXPECT_EQ(font->m_Color.r, 10);
        // Two advances of 9 plus the pair value of -1 for "AV" give 9 + 9 - 1 = 17.
        EXPECT_EQ(font->GetStringWidth(u"AV"), 17u);
        ob::graphics::Glyph v;
        ASSERT_TRUE(ob::graphics::FindTableGlyph(font->m_Table, 'V', v));
        // The left edge of the V rectangle, 8, is divided by the listed tex_width of 64.
        EXPECT_FLOAT_EQ(v.m_U0, 8.0f / 64);
        EXPECT_EQ(v.m_Height, 16);
        EXPECT_EQ(manager.UnregisterPackage(name, true), kResOk);
    }
    CFontsFactory::SetTextureSource(nullptr);
}

} // namespace
