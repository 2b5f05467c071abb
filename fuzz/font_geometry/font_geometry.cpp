// Font geometry documents: whatever the reader accepts becomes a glyph table that validates (every
// metric inside the format's limit), whose glyphs are all found, and whose texts measure without
// overflow.

#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/FontTable.h"
#include "fuzz/FuzzCheck.h"

#include <memory>
#include <vector>

using namespace ob::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::shared_ptr<CTexture> texture =
        std::make_shared<CTexture>(new CSurface(256, 128, 0), nullptr, nullptr);
    const std::vector<char> text(data, data + size);
    CFont font;
    font.m_Name = "fuzz";
    font.m_Texture = texture;
    if (!ob::res::ParseFontGeometry(font, text.data(), text.size()))
        return 0;
    const uint8_t* table = font.m_Table;
    FUZZ_CHECK(table != nullptr);
    FUZZ_CHECK(ValidateFontTable(table, FontTableSize(table)));
    ob::WString all;
    for (uint32_t i = 0; i < FontGlyphCount(table); ++i)
    {
        const Glyph g = ReadGlyph(table, i);
        Glyph found;
        FUZZ_CHECK(FindTableGlyph(table, g.m_Code, found));
        all.append(100, static_cast<ob::WChar>(g.m_Code));
    }
    font.GetStringWidth(all);
    return 0;
}
