#include "FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace contentgen
{

namespace
{

constexpr int kTextureWidth = 512;

struct Glyph
{
    char32_t code = 0;
    int advance = 0;
    int top = 0;        // below the line's top
    int w = 0, h = 0;   // the bitmap with its rim
    int bearing = 0;    // where the bitmap starts, right of the pen
    int cut = 0;        // rows of the rim cut off at the line's top
    int tx = 0, ty = 0; // the rectangle in the texture: it starts the font's padding left of the pen
    std::vector<uint8_t> fill, rim; // coverage of the letter and of the letter with its rim, w x h
};

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80)
        s += char(c);
    else if (c < 0x800)
        s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
    else if (c < 0x10000)
        s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
    return s;
}

// The character as an attribute value.
std::string Escaped(char32_t c)
{
    switch (c)
    {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    default:
        return Utf8(c);
    }
}

struct FaceCloser
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

int Pixels26(FT_Pos value)
{
    return int((value + 32) >> 6);
}

} // namespace

const std::u32string& FontCharacters()
{
    static const std::u32string kSet = []
    {
        std::u32string set;
        for (char32_t c = 0x20; c <= 0x7E; ++c)
            set += c;
        for (char32_t c = 0xA1; c <= 0xFF; ++c)
            if (c != 0xAD) // the soft hyphen draws nothing
                set += c;
        set += U"\u0152\u0153\u0160\u0161\u0178\u017D\u017E\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E"
               U"\u2022\u2026\u20AC";
        return set;
    }();
    return kSet;
}

std::u32string CharactersWithoutGlyph(std::string_view utf8)
{
    std::u32string missing;
    for (size_t i = 0; i < utf8.size();)
    {
        const auto byte = uint8_t(utf8[i]);
        const int length = byte < 0x80         ? 1
                           : (byte >> 5) == 6  ? 2
                           : (byte >> 4) == 14 ? 3
                           : (byte >> 3) == 30 ? 4
                                               : 0;
        char32_t c = 0xFFFD;
        if (length == 1)
            c = byte;
        else if (length > 1 && i + length <= utf8.size())
        {
            c = byte & (0x7F >> length);
            for (int k = 1; k < length; ++k)
                c = (c << 6) | (uint8_t(utf8[i + k]) & 0x3F);
        }
        i += std::max(length, 1);
        if (c == '\n' || c == '\r' || c == '\t' || FontCharacters().find(c) != std::u32string::npos)
            continue;
        if (missing.find(c) == std::u32string::npos)
            missing += c;
    }
    return missing;
}

bool RenderFont(const FontSpec& spec, BitmapFont& out, std::string& error)
{
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
    {
        error = "FreeType does not start";
        return false;
    }
    const std::unique_ptr<FT_LibraryRec_, FaceCloser> library(raw);
    FT_Face face = nullptr;
    if (FT_New_Face(raw, spec.face.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.pixelSize)) != 0)
    {
        error = "the face " + spec.face + " does not load";
        return false;
    }
    // The letters stand on a baseline that leaves room above for the accented capitals and below for
    // the descenders, the slack shared between both.
    int above = 0, below = 0;
    for (const char32_t code : FontCharacters())
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
        {
            above = std::max(above, int(face->glyph->bitmap_top));
            below = std::max(below, int(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
        }
    const int rim = spec.rim;
    if (above + below > spec.lineHeight)
    {
        error = spec.face + " at " + std::to_string(spec.pixelSize) + " px needs a line of " +
                std::to_string(above + below) + ", not " + std::to_string(spec.lineHeight);
        return false;
    }
    const int baseline = above + (spec.lineHeight - above - below) / 2;
    // What a vertically centred text trims off its first line ("Baseline", read after "PixHeight"): the
    // renderer centres a line's box less the trim and raises it by the trim, so the capitals (from their
    // top to the baseline) stand in the middle of the box when the trim is their top plus the baseline
    // less the line. Without the attribute the trim would be the whole line.
    int capTop = 0;
    if (FT_Load_Char(face, FT_ULong('H'), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0)
        capTop = baseline - face->glyph->bitmap_top;
    const int trim = std::max(0, capTop + baseline - spec.lineHeight);

    std::vector<Glyph> glyphs;
    int leftmost = 0; // the furthest a glyph with its rim reaches left of its pen
    for (const char32_t code : FontCharacters())
    {
        const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        {
            error = "the face " + spec.face + " has no glyph for U+" + std::to_string(uint32_t(code));
            return false;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph g;
        g.code = code;
        g.advance = Pixels26(slot->advance.x);
        if (bitmap.width > 0 && bitmap.rows > 0)
        {
            g.w = int(bitmap.width) + 2 * rim;
            g.h = int(bitmap.rows) + 2 * rim;
            g.top = baseline - slot->bitmap_top - rim;
            // The rim above the highest accents would stand over the line's top: it is cut.
            g.cut = std::max(0, -g.top);
            g.top += g.cut;
            g.bearing = slot->bitmap_left - rim;
            leftmost = std::min(leftmost, g.bearing);
            g.fill.assign(size_t(g.w) * g.h, 0);
            for (int row = 0; row < int(bitmap.rows); ++row)
                for (int col = 0; col < int(bitmap.width); ++col)
                    g.fill[size_t(row + rim) * g.w + col + rim] = bitmap.buffer[row * bitmap.pitch + col];
            // The rim: the coverage spread over a disc of the rim's radius, soft at its edge.
            g.rim = g.fill;
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                {
                    float best = 0;
                    for (int dy = -rim; dy <= rim; ++dy)
                        for (int dx = -rim; dx <= rim; ++dx)
                        {
                            const int sx = x + dx, sy = y + dy;
                            if (sx < 0 || sy < 0 || sx >= g.w || sy >= g.h)
                                continue;
                            const float weight =
                                std::clamp(float(rim) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                            best = std::max(best, weight * g.fill[size_t(sy) * g.w + sx]);
                        }
                    g.rim[size_t(y) * g.w + x] = uint8_t(std::lround(best));
                }
        }
        glyphs.push_back(std::move(g));
    }
    const int padding = -leftmost;

    // Shelves of glyphs, one pixel apart so that filtering never reaches a neighbour.
    auto cellWidth = [padding](const Glyph& g) { return g.w > 0 ? padding + g.bearing + g.w : 0; };
    int penX = 1, penY = 1, shelf = 0;
    for (Glyph& g : glyphs)
    {
        if (penX + cellWidth(g) + 1 > kTextureWidth)
            penX = 1, penY += shelf + 1, shelf = 0;
        g.tx = penX;
        g.ty = penY;
        penX += cellWidth(g) + 1;
        shelf = std::max(shelf, g.h);
    }
    int height = 1;
    while (height < penY + shelf + 1)
        height *= 2;

    Picture& texture = out.texture;
    texture.file = "images/font_" + spec.name + ".png";
    texture.w = kTextureWidth;
    texture.h = height;
    texture.rgba.assign(size_t(texture.w) * texture.h * 4, 0);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Font Version=\"2\" Padding=\"" +
                      std::to_string(padding) + " 0 0 0\" PixHeight=\"" + std::to_string(spec.lineHeight) +
                      "\" Baseline=\"" + std::to_string(trim) + "\" Space=\"" +
                      std::to_string(glyphs.front().advance) + "\" SymbolGap=\"0\" LineGap=\"0\">\n";
    for (const Glyph& g : glyphs)
    {
        // White where the letter is, dark in its rim; the alpha is the letter's with its rim.
        const int left = g.tx + padding + g.bearing;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
            {
                const int fill = g.fill[size_t(y) * g.w + x], alpha = g.rim[size_t(y) * g.w + x];
                uint8_t* p = &texture.rgba[(size_t(g.ty + y) * texture.w + left + x) * 4];
                const uint8_t grey = alpha > 0 ? uint8_t(std::min(255, fill * 255 / alpha)) : 0;
                p[0] = p[1] = p[2] = grey;
                p[3] = uint8_t(alpha);
            }
        xml += "  <Char Code=\"" + Escaped(g.code) + "\" Width=\"" + std::to_string(g.advance) +
               "\" TopOffset=\"" + std::to_string(g.top) + "\" Rect=\"" + std::to_string(g.tx) + " " +
               std::to_string(g.ty + g.cut) + " " + std::to_string(g.tx + cellWidth(g)) + " " +
               std::to_string(g.ty + g.h) + "\"/>\n";
    }
    // The face's own kerning, in whole pixels, between the characters of the set.
    if (FT_HAS_KERNING(face))
        for (const char32_t first : FontCharacters())
            for (const char32_t second : FontCharacters())
            {
                FT_Vector kern{};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(first)),
                                   FT_Get_Char_Index(face, FT_ULong(second)), FT_KERNING_UNFITTED,
                                   &kern) != 0)
                    continue;
                const int amount = Pixels26(kern.x);
                if (amount != 0)
                    xml += "  <Pair Chars=\"" + Escaped(first) + Escaped(second) + "\" Value=\"" +
                           std::to_string(amount) + "\"/>\n";
            }
    out.geometry = xml + "</Font>\n";
    FT_Done_Face(face);
    return true;
}

} // namespace contentgen
