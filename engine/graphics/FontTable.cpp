/*
 * Packs a font's metrics, glyph records and kerning runs into one block of bytes and reads them
 * straight from that block, without building any index. Kerning offsets count from the start of
 * the table, so the block can be copied or stored as it is. The accessors do no bounds checks, so
 * CheckFontTable has to accept a buffer from outside before they run on it. A text lookup takes
 * two steps: FindTableGlyph decodes a record, then GetKerning uses that record's count and offset
 * on the same table.
 */
#include "engine/graphics/FontTable.h"

#include <algorithm>
#include <cstring>

namespace ob::graphics
{

namespace
{

using L = FontTableLayout;

// Copying through memcpy lets p have any alignment, which a cast to T* would not. Bytes are taken
// in host order, with no swap.
template <typename T> T Load(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void Store(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// Index 3 gives 48 + 3 * 36 = 156. The index is not compared with the glyph count.
const uint8_t* GlyphAt(const uint8_t* table, uint32_t index)
{
    return table + L::kHeaderSize + static_cast<size_t>(index) * L::kGlyphSize;
}

} // namespace

bool FontMetricsInRange(const FontMetrics& m)
{
    const int32_t values[] = {m.m_PixHeight,     m.m_Space,         m.m_LineGap,
                              m.m_SymbolGap,     m.m_BelowBaseline, m.m_Padding.left,
                              m.m_Padding.right, m.m_Padding.top,   m.m_Padding.bottom};
    // Both ends are allowed: -32767 passes and -32768 fails. Comparing with each bound also
    // handles the lowest int32_t, whose absolute value would overflow.
    for (const int32_t v : values)
        if (v < -kMaxFontMetric || v > kMaxFontMetric)
            return false;
    return true;
}

FontTableCheck CheckFontTable(const uint8_t* data, size_t size)
{
    const FontTableCheck bad = FontTableCheck::kMalformed;
    // The order matters: the magic is loaded only once the buffer is known to hold a whole header.
    if (data == nullptr || size < L::kHeaderSize || Load<uint32_t>(data + L::kMagicAt) != L::kMagic)
        return bad;
    // Held in 64 bits so that count * 36 cannot wrap for any 32-bit count. The total may be
    // smaller than size, in which case the bytes after it are ignored.
    const uint64_t total = Load<uint32_t>(data + L::kTotalSize);
    const uint64_t count = Load<uint32_t>(data + L::kGlyphCount);
    if (total > size || total < L::kHeaderSize + count * L::kGlyphSize)
        return bad;
    // What follows the records must be whole kerning entries. With 2 glyphs kernStart is 48 + 72 =
    // 120, so a total of 132 leaves 3 entries, while 130 leaves 10 bytes and is refused. The
    // previous check keeps the subtraction from wrapping.
    const uint64_t kernStart = L::kHeaderSize + count * L::kGlyphSize;
    if ((total - kernStart) % L::kKernSize != 0)
        return bad;
    uint32_t previousCode = 0;
    for (uint64_t i = 0; i < count; ++i)
    {
        const Glyph g = ReadGlyph(data, static_cast<uint32_t>(i));
        // Strict ascent is what the binary search in FindTableGlyph needs, and it rules out equal
        // codes. The first glyph is exempt so that code 0 is accepted.
        if (i > 0 && g.m_Code <= previousCode)
            return bad;
        previousCode = g.m_Code;
        // The offset means nothing without entries; the writer stores 0 there, which would fail
        // the range test below.
        if (g.m_KernCount == 0)
            continue;
        // With kernStart 120 and total 132, a run of 2 entries at 124 ends at 132 and passes; one
        // at 126 starts in the middle of an entry and fails.
        const uint64_t start = g.m_KernOffset;
        const uint64_t end = start + static_cast<uint64_t>(g.m_KernCount) * L::kKernSize;
        if (start < kernStart || end > total || (start - kernStart) % L::kKernSize != 0)
            return bad;
    }
    // Metrics come last, so kMetricOutOfRange also tells the caller that the structure itself was
    // sound.
    return FontMetricsInRange(ReadFontMetrics(data)) ? FontTableCheck::kValid
                                                     : FontTableCheck::kMetricOutOfRange;
}

FontMetrics ReadFontMetrics(const uint8_t* table)
{
    FontMetrics m;
    m.m_PixHeight = Load<int32_t>(table + L::kPixHeight);
    m.m_Space = Load<int32_t>(table + L::kSpace);
    m.m_LineGap = Load<int32_t>(table + L::kLineGap);
    m.m_SymbolGap = Load<int32_t>(table + L::kSymbolGap);
    m.m_BelowBaseline = Load<int32_t>(table + L::kBelowBaseline);
    m.m_Padding.left = Load<int32_t>(table + L::kPadding);
    m.m_Padding.right = Load<int32_t>(table + L::kPadding + 4);
    m.m_Padding.top = Load<int32_t>(table + L::kPadding + 8);
    m.m_Padding.bottom = Load<int32_t>(table + L::kPadding + 12);
    return m;
}

uint32_t FontGlyphCount(const uint8_t* table)
{
    return Load<uint32_t>(table + L::kGlyphCount);
}

uint32_t FontTableSize(const uint8_t* table)
{
    return Load<uint32_t>(table + L::kTotalSize);
}

Glyph ReadGlyph(const uint8_t* table, uint32_t index)
{
    const uint8_t* p = GlyphAt(table, index);
    Glyph g;
    g.m_Code = Load<uint16_t>(p + L::kGlyphCode);
    g.m_Advance = p[L::kGlyphAdvance];
    g.m_TopOffset = p[L::kGlyphTopOffset];
    g.m_X = Load<int16_t>(p + L::kGlyphRect);
    g.m_Y = Load<int16_t>(p + L::kGlyphRect + 2);
    g.m_Width = Load<int16_t>(p + L::kGlyphRect + 4);
    g.m_Height = Load<int16_t>(p + L::kGlyphRect + 6);
    g.m_U0 = Load<float>(p + L::kGlyphUv);
    g.m_V0 = Load<float>(p + L::kGlyphUv + 4);
    g.m_U1 = Load<float>(p + L::kGlyphUv + 8);
    g.m_V1 = Load<float>(p + L::kGlyphUv + 12);
    g.m_KernCount = Load<uint32_t>(p + L::kGlyphKernCount);
    g.m_KernOffset = Load<uint32_t>(p + L::kGlyphKernOffset);
    return g;
}

// Each probe loads only the code, and the whole record is decoded on a hit. On a miss out keeps
// its old value. Searching 65, 66, 86 for 86 probes index 1, moves low to 2 and finds it there.
bool FindTableGlyph(const uint8_t* table, uint16_t code, Glyph& out)
{
    if (table == nullptr)
        return false;
    int64_t low = 0;
    // Signed 64-bit bounds make an empty table start with high at -1, which skips the loop; an
    // unsigned bound would wrap.
    int64_t high = static_cast<int64_t>(FontGlyphCount(table)) - 1;
    while (low <= high)
    {
        const int64_t middle = (low + high) / 2;
        const uint16_t at = Load<uint16_t>(GlyphAt(table, static_cast<uint32_t>(middle)) + L::kGlyphCode);
        if (at == code)
        {
            out = ReadGlyph(table, static_cast<uint32_t>(middle));
            return true;
        }
        if (at > code)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return false;
}

// The glyph must come from this same table, because its offset is applied to it. The search relies
// on the run ascending by previous code. A result of 0 can mean no entry or a stored amount of 0;
// amounts are signed and keep their sign when widened.
int32_t GetKerning(const uint8_t* table, const Glyph& glyph, uint16_t previous)
{
    if (table == nullptr || glyph.m_KernCount == 0)
        return 0;
    const uint8_t* run = table + glyph.m_KernOffset;
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(glyph.m_KernCount) - 1;
    while (low <= high)
    {
        const int64_t middle = (low + high) / 2;
        const uint8_t* e = run + middle * L::kKernSize;
        const uint16_t at = Load<uint16_t>(e + L::kKernPrevious);
        if (at == previous)
            return Load<int16_t>(e + L::kKernAmount);
        if (at > previous)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return 0;
}

// Metrics are stored as given, so one beyond the limit is still written and later makes
// CheckFontTable answer kMetricOutOfRange. With no glyphs the result is the 48-byte header alone.
std::vector<uint8_t> WriteFontTable(const FontMetrics& m, std::vector<GlyphSource> glyphs)
{
    // Stability decides which duplicate survives: equal codes stay in the caller's order and
    // unique keeps the first. Dropping them before the sizes are summed also leaves their kerning
    // out of the total.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const GlyphSource& a, const GlyphSource& b)
                     { return a.m_Glyph.m_Code < b.m_Glyph.m_Code; });
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                             [](const GlyphSource& a, const GlyphSource& b)
                             { return a.m_Glyph.m_Code == b.m_Glyph.m_Code; }),
                 glyphs.end());
    size_t kernTotal = 0;
    for (const GlyphSource& g : glyphs)
        kernTotal += g.m_Kerning.size();
    // Two glyphs with 3 kerning entries between them give kernStart 120 and total 132. The vector
    // gets its final size at once, so the pointer t stays valid throughout.
    const size_t kernStart = L::kHeaderSize + glyphs.size() * L::kGlyphSize;
    const size_t total = kernStart + kernTotal * L::kKernSize;
    std::vector<uint8_t> out(total, 0);
    uint8_t* t = out.data();
    Store<uint32_t>(t + L::kMagicAt, L::kMagic);
    Store<uint32_t>(t + L::kTotalSize, static_cast<uint32_t>(total));
    Store<int32_t>(t + L::kPixHeight, m.m_PixHeight);
    Store<int32_t>(t + L::kSpace, m.m_Space);
    Store<int32_t>(t + L::kLineGap, m.m_LineGap);
    Store<int32_t>(t + L::kSymbolGap, m.m_SymbolGap);
    Store<int32_t>(t + L::kBelowBaseline, m.m_BelowBaseline);
    Store<int32_t>(t + L::kPadding, m.m_Padding.left);
    Store<int32_t>(t + L::kPadding + 4, m.m_Padding.right);
    Store<int32_t>(t + L::kPadding + 8, m.m_Padding.top);
    Store<int32_t>(t + L::kPadding + 12, m.m_Padding.bottom);
    Store<uint32_t>(t + L::kGlyphCount, static_cast<uint32_t>(glyphs.size()));
    // Runs are laid end to end across glyphs: from 120, a run of 2 entries puts the next run at
    // 128.
    size_t kernAt = kernStart;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& g = glyphs[i].m_Glyph;
        uint8_t* p = t + L::kHeaderSize + i * L::kGlyphSize;
        Store<uint16_t>(p + L::kGlyphCode, g.m_Code);
        p[L::kGlyphAdvance] = g.m_Advance;
        p[L::kGlyphTopOffset] = g.m_TopOffset;
        Store<int16_t>(p + L::kGlyphRect, g.m_X);
        Store<int16_t>(p + L::kGlyphRect + 2, g.m_Y);
        Store<int16_t>(p + L::kGlyphRect + 4, g.m_Width);
        Store<int16_t>(p + L::kGlyphRect + 6, g.m_Height);
        Store<float>(p + L::kGlyphUv, g.m_U0);
        Store<float>(p + L::kGlyphUv + 4, g.m_V0);
        Store<float>(p + L::kGlyphUv + 8, g.m_U1);
        Store<float>(p + L::kGlyphUv + 12, g.m_V1);
        const std::vector<KerningEntry>& run = glyphs[i].m_Kerning;
        // Count and offset come from the run itself; the m_KernCount and m_KernOffset of the
        // source glyph are ignored.
        Store<uint32_t>(p + L::kGlyphKernCount, static_cast<uint32_t>(run.size()));
        Store<uint32_t>(p + L::kGlyphKernOffset, run.empty() ? 0u : static_cast<uint32_t>(kernAt));
        for (const KerningEntry& e : run)
        {
            Store<uint16_t>(t + kernAt + L::kKernPrevious, e.m_Previous);
            Store<int16_t>(t + kernAt + L::kKernAmount, e.m_Amount);
            kernAt += L::kKernSize;
        }
    }
    return out;
}

} // namespace ob::graphics
