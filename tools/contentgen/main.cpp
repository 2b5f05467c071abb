// contentgen: draws the demo's sample content with code and writes it with the packager's list.
//
//     contentgen <output folder>
//
// Writes images/picture.png (a landscape), images/font.png with fonts/main.xml (a 5 x 7 bitmap font,
// scaled twice, for capitals, digits and a few signs), images/button.png and button_pressed.png (the
// button's plates), strings/en.xml (the texts), gui/demo.xml and gui/templates.xml (the window's
// labels and their styles) and the packager's lists: list.xml of "main_package", fonts.xml of
// "demo_ui".

#include "os/file.h"
#include "os/folders.h"

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct Image
{
    int w, h;
    std::vector<uint8_t> rgba;
    Image(int width, int height) : w(width), h(height), rgba(size_t(width) * height * 4, 0) {}
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Put(x, y, r, g, b, a);
    }
};

bool WritePng(const std::string& path, const Image& image)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(image.w), uint32_t(image.h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.h; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgba[size_t(y) * image.w * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph
{
    char c;
    uint8_t rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};
constexpr int kScale = 2;
constexpr int kCellW = 6 * kScale, kCellH = 8 * kScale, kColumns = 16;

std::string FontXml()
{
    std::string xml = "<?xml version=\"1.0\"?><Font PixHeight=\"" + std::to_string(kCellH) + "\" Space=\"" +
                      std::to_string(kCellW) + "\"/>";
    int i = 0;
    for (const Glyph& g : kGlyphs)
    {
        const int x = (i % kColumns) * kCellW, y = (i / kColumns) * kCellH;
        std::string code(1, g.c);
        xml += "<Char Code=\"" + code + "\" Rect=\"" + std::to_string(x) + " " + std::to_string(y) + " " +
               std::to_string(x + kCellW) + " " + std::to_string(y + kCellH - 1) + "\" Width=\"" +
               std::to_string(kCellW) + "\"/>";
        ++i;
    }
    return xml;
}

Image FontImage()
{
    Image img(kColumns * kCellW, 4 * kCellH);
    int i = 0;
    for (const Glyph& g : kGlyphs)
    {
        const int x0 = (i % kColumns) * kCellW, y0 = (i / kColumns) * kCellH;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.rows[row] & (0x10 >> col))
                    img.Fill(x0 + col * kScale, y0 + row * kScale, x0 + (col + 1) * kScale,
                             y0 + (row + 1) * kScale, 255, 255, 255);
        ++i;
    }
    return img;
}

// Sky over a meadow with a sun: blue at the top, green below, one red disc.
Image Picture()
{
    Image img(512, 384);
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
        {
            if (y < 256)
                img.Put(x, y, uint8_t(40 + y / 4), uint8_t(90 + y / 3), 230);
            else
                img.Put(x, y, 40, uint8_t(200 - (y - 256) / 2), 50);
        }
    for (int y = 40; y < 160; ++y)
        for (int x = 320; x < 440; ++x)
            if (std::hypot(x - 380.0, y - 100.0) < 56.0)
                img.Put(x, y, 230, 40, 30);
    return img;
}

// A framed plate: orange when up, darker when pressed.
Image Button(bool pressed)
{
    Image img(192, 56);
    img.Fill(0, 0, img.w, img.h, 60, 30, 10);
    if (pressed)
        img.Fill(3, 3, img.w - 3, img.h - 3, 150, 90, 10);
    else
        img.Fill(3, 3, img.w - 3, img.h - 3, 220, 150, 30);
    return img;
}

const char* kList = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="main_package">
  <profile name="profile1"/>
  <asset id="picture" type="Image"><Image id="profile1" file="images/picture.png"/></asset>
  <asset id="button" type="Image"><Image id="profile1" file="images/button.png"/></asset>
  <asset id="button_pressed" type="Image"><Image id="profile1" file="images/button_pressed.png"/></asset>
  <asset id="font_tex" type="Image"><Image id="profile1" file="images/font.png"/></asset>
</package>
)";

// The font, the strings and the window's GUI come in a package of their own, loaded once
// "main_package" holds the font's texture.
const char* kFontList = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="demo_ui">
  <profile name="profile1"/>
  <asset id="main_font" type="Font.3"><Font id="profile1" file="fonts/main.xml" image_asset_id="font_tex"
     tex_width="192" tex_height="64"/></asset>
  <asset id="demo_strings" type="Strings.2"><Strings id="profile1" file="strings/en.xml"/></asset>
  <asset id="demo_gui" type="Gui"><Gui id="profile1" file="gui/demo.xml" templates_file="gui/templates.xml"/></asset>
</package>
)";

const char* kStrings = R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string id="1">HELLO FROM THE ENGINE!</string>
  <string id="2">CLICK ME</string>
  <string id="3">CLICKS:</string>
</strings>
)";

const char* kGui = R"(<?xml version="1.0" encoding="utf-8"?>
<GUI>
  <label_widget id="demo_title" label_template="demo_big" text="$1"/>
  <label_widget id="demo_caption" label_template="demo_small" text="$2"/>
  <label_widget id="demo_counter" label_template="demo_big" text="$3 0"/>
</GUI>
)";

const char* kTemplates = R"(<?xml version="1.0" encoding="utf-8"?>
<GUITemplates>
  <label_template id="demo_big" font="main_font" label_font_scale="2"/>
  <label_template id="demo_small" font="main_font"/>
</GUITemplates>
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: contentgen <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok = os::CreateFolders(out + "/images", 0755) && os::CreateFolders(out + "/fonts", 0755) &&
              os::CreateFolders(out + "/strings", 0755) && os::CreateFolders(out + "/gui", 0755);
    ok = ok && WritePng(out + "/images/picture.png", Picture()) &&
         WritePng(out + "/images/button.png", Button(false)) &&
         WritePng(out + "/images/button_pressed.png", Button(true)) &&
         WritePng(out + "/images/font.png", FontImage());
    auto write = [](const std::string& path, const std::string& text)
    { return os::WriteFileAtomic(path, text.data(), text.size()); };
    ok = ok && write(out + "/fonts/main.xml", FontXml()) && write(out + "/list.xml", kList) &&
         write(out + "/fonts.xml", kFontList) && write(out + "/strings/en.xml", kStrings) &&
         write(out + "/gui/demo.xml", kGui) && write(out + "/gui/templates.xml", kTemplates);
    if (!ok)
    {
        std::fprintf(stderr, "contentgen: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
