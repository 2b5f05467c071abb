// Packaged glyph tables ("_b_" files), used in place: a table that validates has every glyph and
// kerning run inside it, finds each of its glyphs, and measures any text without overflow.

#include "engine/graphics/CFont.h"
#include "engine/graphics/FontTable.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

using namespace ob::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's length, so that any read past it is seen.
    const std::vector<uint8_t> bytes(data, data + size);
    if (!ValidateFontTable(bytes.data(), bytes.size()))
        return 0;
    const uint8_t* table = bytes.data();
    FUZZ_CHECK(FontTableSize(table) <= size);
    FUZZ_CHECK(FontMetricsInRange(ReadFontMetrics(table)));
    CFont font;
    font.SetTable(table, false);
    ob::WString text;
    const uint32_t count = FontGlyphCount(table);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Glyph g = ReadGlyph(table, i);
        Glyph found;
        FUZZ_CHECK(FindTableGlyph(table, g.m_Code, found) && found.m_KernOffset == g.m_KernOffset);
        for (uint32_t k = 0; k < g.m_KernCount && k < 64; ++k)
        {
            const uint8_t* entry = table + g.m_KernOffset + size_t(k) * FontTableLayout::kKernSize;
            const uint16_t previous = uint16_t(entry[0] | (entry[1] << 8));
            GetKerning(table, g, previous);
        }
        text.push_back(static_cast<ob::WChar>(g.m_Code));
        if (i < 16)
            text.append(1000, static_cast<ob::WChar>(g.m_Code));
    }
    font.GetStringWidth(text);
    return 0;
}
