#pragma once
// A built content folder for the layout check's and the gallery's tests: content/packages/<name>.pkg,
// packed by the packager from files written under src/, holding the given GUI windows with the styles
// below, a font of 12 x 16 cells for capitals and digits ("main_font"), strings 1 in English and
// German, and pictures of one colour each: "button" (48 x 40, grey), "picture" (the map's landscape,
// blue) and "plate" (a dialog's background, 300 x 200, red).

#include "engine/misc/imagelib/PngWriter.h"
#include "engine/res/CResourceManager.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace layout_fixture
{

inline const char* const kStyles = R"(<?xml version="1.0"?>
<GUITemplates>
  <label_template id="text" font="main_font"/>
  <button_template id="button" image="button" states_mask="n" label_template="text" justification="center"/>
  <window_template id="dialog" background="plate"/>
</GUITemplates>
)";

inline std::string FontDocument()
{
    std::string text = R"(<?xml version="1.0"?><Font PixHeight="16" Space="12"/>)";
    const std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const int x = int(i % 16) * 12, y = int(i / 16) * 16;
        text += "<Char Code=\"" + std::string(1, glyphs[i]) + "\" Rect=\"" + std::to_string(x) + " " +
                std::to_string(y) + " " + std::to_string(x + 12) + " " + std::to_string(y + 15) +
                "\" Width=\"12\"/>";
    }
    return text;
}

inline ::testing::AssertionResult WritePicture(const testing_support::TempDir& dir,
                                               const std::string& relative, uint32_t width, uint32_t height,
                                               uint32_t rgb)
{
    dir.Write(relative, ""); // makes the folder
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
    {
        pixels[i] = uint8_t(rgb >> 16);
        pixels[i + 1] = uint8_t(rgb >> 8);
        pixels[i + 2] = uint8_t(rgb);
        pixels[i + 3] = 255;
    }
    if (!ob::misc::imagelib::WritePngFile(dir / relative, pixels.data(), pixels.size(), width, height,
                                          ob::misc::imagelib::PixelOrder::Rgba))
        return ::testing::AssertionFailure() << relative << " was not written";
    return ::testing::AssertionSuccess();
}

// windows: the GUI document (the asset "windows"); moreEnglish, moreGerman: further <string> elements.
inline ::testing::AssertionResult BuildContent(const testing_support::TempDir& dir,
                                               const std::string& windows,
                                               const std::string& package = "fixture",
                                               const std::string& moreEnglish = "",
                                               const std::string& moreGerman = "")
{
    dir.Write("src/gui/windows.xml", windows);
    dir.Write("src/gui/templates.xml", kStyles);
    dir.Write("src/fonts/main.xml", FontDocument());
    dir.Write("src/strings/en.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<strings><string id="1">SETTINGS</string>)" +
                                        moreEnglish + "</strings>");
    dir.Write("src/strings/de.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<strings><string id="1">EINSTELLUNGEN DES GANZEN SPIELS</string>)" +
                                        moreGerman + "</strings>");
    for (const auto& result : {WritePicture(dir, "src/images/font.png", 192, 64, 0xFFFFFF),
                               WritePicture(dir, "src/images/button.png", 48, 40, 0xC0C0C0),
                               WritePicture(dir, "src/images/picture.png", 64, 48, 0x0000FF),
                               WritePicture(dir, "src/images/plate.png", 300, 200, 0xFF0000)})
        if (!result)
            return result;
    dir.Write("src/list.xml", R"(<?xml version="1.0"?>
<package name=")" + package + R"(">
  <profile name="profile1"/>
  <asset id="font_tex" type="Image"><Image id="profile1" file="images/font.png"/></asset>
  <asset id="button" type="Image"><Image id="profile1" file="images/button.png"/></asset>
  <asset id="picture" type="Image"><Image id="profile1" file="images/picture.png"/></asset>
  <asset id="plate" type="Image"><Image id="profile1" file="images/plate.png"/></asset>
  <asset id="main_font" type="Font.3"><Font id="profile1" file="fonts/main.xml" image_asset_id="font_tex"
     tex_width="192" tex_height="64"/></asset>
  <asset id="strings" type="Strings.2"><Strings id="profile1">
    <language code="en" file="strings/en.xml"/>
    <language code="de" file="strings/de.xml"/>
  </Strings></asset>
  <asset id="windows" type="Gui"><Gui id="profile1" file="gui/windows.xml" templates_file="gui/templates.xml"/></asset>
</package>)");
    std::string error;
    // Packed with a resource system of its own, gone before the check (or the program) makes its own.
    ob::res::CResourceManager resources;
    const auto factories = ob::tools::CreatePackagerFactories();
    if (!ob::tools::PackFromList(dir / "src/list.xml", dir / ("content/packages/" + package + ".pkg"),
                                 dir / "src", error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

} // namespace layout_fixture
