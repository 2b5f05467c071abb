/*
 * Finds glyphs, measures text and gathers dependency names for a font backed by a raw glyph table.
 * SetTable keeps a copy of the metrics, and the other table setters end in it. Glyph search and
 * dependency collection both walk the extra fonts depth first, with a visited list made anew for
 * each outer call so that no font is handled twice.
 */
#include "engine/graphics/CFont.h"

#include "engine/graphics/CTexture.h"

#include <algorithm>
#include <cstdint>

namespace ob::graphics
{

namespace
{
// Extra fonts nest rarely more than two deep; the bound also ends any cycle.
constexpr int kMaxFontChain = 32;
} // namespace

CFont::~CFont()
{
    m_ExtraFonts.clear();
}

void CFont::SetTable(const uint8_t* table, bool owned)
{
    m_Table = table;
    m_OwnsTable = owned ? 1 : 0;
    const FontMetrics m = ReadFontMetrics(table);
    m_PixHeight = m.m_PixHeight;
    m_Space = m.m_Space;
    m_LineGap = m.m_LineGap;
    m_SymbolGap = m.m_SymbolGap;
    m_BelowBaseline = m.m_BelowBaseline;
    m_Padding = m.m_Padding;
    // Distance from the top of the line: a height of 20 with 5 below the baseline gives 15.
    m_Baseline = m_PixHeight - m_BelowBaseline;
}

void CFont::OwnTable(std::shared_ptr<std::vector<uint8_t>> table)
{
    // The storage is held before SetTable reads from it, so table must not be null. Any packaged
    // buffer held until now is released.
    m_OwnedTable = std::move(table);
    m_HeldBuffer.reset();
    SetTable(m_OwnedTable->data(), true);
}

void CFont::CopyTable(const uint8_t* table)
{
    // The copy is complete before OwnTable releases the earlier storage, so table may point into
    // the font's present table.
    OwnTable(std::make_shared<std::vector<uint8_t>>(table, table + FontTableSize(table)));
}

bool CFont::FindGlyphIn(uint16_t code, GlyphLookup& out, const CFont** visited, int& visitedCount) const
{
    // The count is shared by the whole search, so the limit covers siblings as well as depth. It
    // is tested before the write below, which keeps that write inside the caller's array.
    if (std::find(visited, visited + visitedCount, this) != visited + visitedCount ||
        visitedCount >= kMaxFontChain)
        return false;
    visited[visitedCount++] = this;
    if (graphics::FindTableGlyph(m_Table, code, out.m_Glyph))
    {
        out.m_Texture = m_Texture.get();
        out.m_Table = m_Table;
        out.m_Found = true;
        return true;
    }
    // The first match wins: with extras B and C, everything below B is searched before C.
    for (const auto& extra : m_ExtraFonts)
        if (extra != nullptr && extra->FindGlyphIn(code, out, visited, visitedCount))
            return true;
    return false;
}

GlyphLookup CFont::FindGlyph(uint16_t code) const
{
    GlyphLookup out;
    const CFont* visited[kMaxFontChain];
    int count = 0;
    if (FindGlyphIn(code, out, visited, count))
        return out;
    // On a miss the caller still gets this font's own texture and table, with m_Found false.
    out = GlyphLookup{};
    out.m_Texture = m_Texture.get();
    out.m_Table = m_Table;
    return out;
}

uint32_t CFont::GetStringWidth(WStringView text) const
{
    // Summed in 64 bits: a long string of wide glyphs must not wrap around.
    int64_t x = 0;
    uint16_t previous = 0;
    for (const WChar c : text)
    {
        Glyph g;
        // A missing character adds no width but still becomes the previous one for kerning. The
        // symbol gap also follows the last glyph: two glyphs of advance 10 with gap 1 and no
        // kerning measure 22.
        if (graphics::FindTableGlyph(m_Table, c, g))
            x += int64_t(graphics::GetKerning(m_Table, g, previous)) + g.m_Advance + m_SymbolGap;
        previous = c;
    }
    // Negative kerning or gaps could bring the sum below zero, which would turn into a huge
    // unsigned width.
    return static_cast<uint32_t>(std::clamp<int64_t>(x, 0, UINT32_MAX));
}

uint32_t CFont::CollectInto(std::vector<ShortString>& names, std::vector<const CFont*>& visited) const
{
    visited.push_back(this);
    if (m_Texture && m_Texture->m_Desc != nullptr && m_Texture->m_Desc->m_Id.Length() != 0)
        names.push_back(m_Texture->m_Desc->m_Id);
    for (const auto& extra : m_ExtraFonts)
    {
        if (extra == nullptr || std::find(visited.begin(), visited.end(), extra.get()) != visited.end())
            continue;
        // The extra's name goes in before its own dependencies. The starting font's name is not
        // added.
        if (extra->m_Name.Length() != 0)
            names.push_back(extra->m_Name);
        if (extra->CollectInto(names, visited) != 0)
            return 0x80000000;
    }
    return 0;
}

uint32_t CFont::CollectDependencies(std::vector<ShortString>& names, const ShortString&)
{
    std::vector<const CFont*> visited;
    return CollectInto(names, visited);
}

} // namespace ob::graphics
