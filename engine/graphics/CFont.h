#pragma once
// A bitmap font: a glyph table, the texture the glyphs are cut from, its metrics, colour, scale and
// the extra fonts searched for characters it lacks. Fonts are shared: the fonts factory holds one
// reference and every label, edit box or text object using the font holds another, so a font whose
// package is unloaded keeps drawing for as long as someone uses it. To make that hold, a font keeps
// everything it reads: its table (its own copy, or a heap buffer it holds), its texture and its
// extra fonts.

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FontTable.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CTexture;

// What FindGlyph answers: the glyph and the texture and table of the font that holds it.
struct GlyphLookup
{
    CTexture* m_Texture = nullptr;
    const uint8_t* m_Table = nullptr;
    Glyph m_Glyph;
    bool m_Found = false;
};

struct CFont : public res::IAssetDependencies
{
    CFont() = default;
    CFont(const CFont&) = default;
    CFont& operator=(const CFont&) = default;
    ~CFont() override;

    // Points the font at a table (validated by the caller) and copies its metrics. Unless owned, the
    // caller keeps the table alive for as long as the font lives.
    void SetTable(const uint8_t* table, bool owned);
    // Makes table the font's own.
    void OwnTable(std::shared_ptr<std::vector<uint8_t>> table);
    // Takes its own copy of a validated table.
    void CopyTable(const uint8_t* table);

    GlyphLookup FindGlyph(uint16_t code) const;
    static bool FindTableGlyph(const uint8_t* table, uint16_t code, Glyph& out)
    {
        return graphics::FindTableGlyph(table, code, out);
    }
    static int32_t GetKerning(const uint8_t* table, const Glyph& glyph, uint16_t previous)
    {
        return graphics::GetKerning(table, glyph, previous);
    }
    // Own table only; the scale is not applied.
    uint32_t GetStringWidth(WStringView text) const;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    const uint8_t* m_Table = nullptr;
    // The owned table's storage, shared by copies of the font.
    std::shared_ptr<std::vector<uint8_t>> m_OwnedTable;
    uint8_t m_OwnsTable = 0;
    // A heap buffer of a packaged table, used in place and freed with the last copy of the font.
    std::shared_ptr<const uint8_t> m_HeldBuffer;
    ShortString m_Name;
    misc::Color m_Color;
    std::shared_ptr<CTexture> m_Texture;
    int32_t m_PixHeight = 0;
    int32_t m_Space = 0;
    int32_t m_LineGap = 0;
    int32_t m_SymbolGap = 0;
    int32_t m_BelowBaseline = 0;
    int32_t m_Baseline = 0;
    FontPadding m_Padding;
    float m_ScaleX = 0.0f;
    float m_ScaleY = 0.0f;
    // Kept for the font's whole life, released or not. Only fonts whose loading ended before this
    // one's did, so these references form no cycle.
    std::vector<std::shared_ptr<CFont>> m_ExtraFonts;

private:
    bool FindGlyphIn(uint16_t code, GlyphLookup& out, const CFont** visited, int& visitedCount) const;
    uint32_t CollectInto(std::vector<ShortString>& names, std::vector<const CFont*>& visited) const;
};

} // namespace ob::graphics
