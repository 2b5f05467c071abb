#pragma once
// The binary glyph table of a font ("FNT\x02"): what packaging stores in a "_b_" file and what the
// geometry reader builds. One reader (bounds-checked, memcpy at fixed offsets) and one writer.
//
// Layout, little-endian:
//   header 48 bytes: u32 magic, u32 total size, i32 pix height, space, line gap, symbol gap,
//                    below baseline, 4 x i32 padding (left, right, top, bottom), u32 glyph count
//   glyph records, 36 bytes each, ascending by code:
//                    u16 code, u8 advance, u8 top offset, 4 x i16 rect (x, y, w, h),
//                    4 x f32 uv (u0, v0, u1, v1), u32 kerning count, u32 offset of its first entry
//   kerning entries, 4 bytes each: u16 previous code, i16 amount; one run per glyph, ascending.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ob::graphics
{

struct FontTableLayout
{
    static constexpr uint32_t kMagic = 0x02544E46; // 'F' 'N' 'T' 0x02
    static constexpr size_t kMagicAt = 0;
    static constexpr size_t kTotalSize = 4;
    static constexpr size_t kPixHeight = 8;
    static constexpr size_t kSpace = 12;
    static constexpr size_t kLineGap = 16;
    static constexpr size_t kSymbolGap = 20;
    static constexpr size_t kBelowBaseline = 24;
    static constexpr size_t kPadding = 28; // left, right, top, bottom
    static constexpr size_t kGlyphCount = 44;
    static constexpr size_t kHeaderSize = 48;

    static constexpr size_t kGlyphCode = 0;
    static constexpr size_t kGlyphAdvance = 2;
    static constexpr size_t kGlyphTopOffset = 3;
    static constexpr size_t kGlyphRect = 4;
    static constexpr size_t kGlyphUv = 12;
    static constexpr size_t kGlyphKernCount = 28;
    static constexpr size_t kGlyphKernOffset = 32;
    static constexpr size_t kGlyphSize = 36;

    static constexpr size_t kKernPrevious = 0;
    static constexpr size_t kKernAmount = 2;
    static constexpr size_t kKernSize = 4;
};

struct FontPadding
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
};

struct FontMetrics
{
    int32_t m_PixHeight = 0;
    int32_t m_Space = 0;
    int32_t m_LineGap = 0;
    int32_t m_SymbolGap = 0;
    int32_t m_BelowBaseline = 0;
    FontPadding m_Padding;
};

// One glyph record, decoded.
struct Glyph
{
    uint16_t m_Code = 0;
    uint8_t m_Advance = 0;
    uint8_t m_TopOffset = 0;
    int16_t m_X = 0;
    int16_t m_Y = 0;
    int16_t m_Width = 0;
    int16_t m_Height = 0;
    float m_U0 = 0.0f;
    float m_V0 = 0.0f;
    float m_U1 = 0.0f;
    float m_V1 = 0.0f;
    uint32_t m_KernCount = 0;
    uint32_t m_KernOffset = 0;
};

struct KerningEntry
{
    uint16_t m_Previous = 0;
    int16_t m_Amount = 0;
};

// A glyph with its kerning run, as the writer takes them.
struct GlyphSource
{
    Glyph m_Glyph;
    std::vector<KerningEntry> m_Kerning; // ascending by previous code
};

// The format's limit for a metric: glyph rectangles are 16-bit, and layout sums stay far from
// overflow with it.
inline constexpr int32_t kMaxFontMetric = 32767;

enum class FontTableCheck
{
    kValid,
    kMalformed,        // magic, sizes, order or kerning runs
    kMetricOutOfRange, // a header metric or padding beyond +-kMaxFontMetric
};

// kValid when data holds a whole table: the magic, a total size within the buffer that matches
// the counts, glyphs in ascending order, every kerning run inside the kerning area, and every
// header metric within the limit.
FontTableCheck CheckFontTable(const uint8_t* data, size_t size);
inline bool ValidateFontTable(const uint8_t* data, size_t size)
{
    return CheckFontTable(data, size) == FontTableCheck::kValid;
}
bool FontMetricsInRange(const FontMetrics& metrics);

// Accessors over a validated table.
FontMetrics ReadFontMetrics(const uint8_t* table);
uint32_t FontGlyphCount(const uint8_t* table);
uint32_t FontTableSize(const uint8_t* table);
Glyph ReadGlyph(const uint8_t* table, uint32_t index);
// Binary search by code; false when the table has no such glyph.
bool FindTableGlyph(const uint8_t* table, uint16_t code, Glyph& out);
// Binary search of the glyph's run by previous code; 0 when there is no entry.
int32_t GetKerning(const uint8_t* table, const Glyph& glyph, uint16_t previous);

// Builds a table: glyphs sorted by code (a later entry with an equal code is dropped here; callers
// pass unique codes), each run written after all glyph records in glyph order. Advance and top
// offset are already 8-bit values.
std::vector<uint8_t> WriteFontTable(const FontMetrics& metrics, std::vector<GlyphSource> glyphs);

} // namespace ob::graphics
