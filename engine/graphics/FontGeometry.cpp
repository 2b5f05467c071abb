// The geometry document reader. Its rules depend on document order, and they are kept: attribute
// values derive from what was read before them, the glyph record carries over from one Char to the
// next, and the current pair text carries over from one Pair (and one document) to the next.

#include "engine/TextConv.h"
#include "engine/core/XmlParse.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/res/CAnimImageAssetDescV3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;
using namespace ob::graphics;

namespace
{

constexpr uint32_t kMaxValue = 32767; // characters of an attribute value

// The current pair text lives for the whole process.
WString& CurrentPairText()
{
    static WString text;
    return text;
}

// The name as written is a leading part of the keyword, ignoring case.
bool KeywordMatch(const char* name, uint32_t length, const char* keyword)
{
    if (length > std::strlen(keyword))
        return false;
    for (uint32_t i = 0; i < length; ++i)
    {
        char a = name[i], b = keyword[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

// The first keyword that the name begins wins, so table order settles short names: "P" selects
// Padding and "Pi" PixHeight, while "Kern" selects KernPairs. The result is the table index, or -1
// for no match.
template <size_t N> int Select(const char* name, uint32_t length, const char* const (&keywords)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (KeywordMatch(name, length, keywords[i]))
            return static_cast<int>(i);
    return -1;
}

enum Element
{
    kNone = -1,
    kChar = 0,
    kFont = 1,
    kPair = 2,
};
// Positions in these four tables carry meaning: they equal the Element values here and the case
// numbers in the attribute handlers below. Reordering a table changes both the dispatch and which
// keyword a shortened name selects.
constexpr const char* kElements[] = {"Char", "Font", "Pair"};
constexpr const char* kFontAttributes[] = {"Padding", "Space",   "PixHeight", "Baseline", "SymbolGap",
                                           "LineGap", "Version", "KernPairs", "KernData"};
constexpr const char* kCharAttributes[] = {"Code", "Rect", "Width", "TopOffset"};
constexpr const char* kPairAttributes[] = {"Chars", "Value"};

struct ParsedGlyph
{
    uint16_t code = 0;
    int32_t advance = 0;
    int32_t topOffset = 0;
    int16_t x = 0, y = 0, w = 0, h = 0;
};

// Context shared by the parser callbacks. Glyphs are keyed by code, so a later Char with the same
// code replaces the earlier one. Pairs keep their value as text and are resolved after the parse,
// because a Pair may come before the Char it refers to.
struct ParseState
{
    FontMetrics metrics;
    int32_t version = 0;
    Element element = kNone;
    ParsedGlyph glyph;
    std::map<uint16_t, ParsedGlyph> glyphs;
    std::vector<std::pair<WString, std::string>> pairs;
    bool refuseRects = false;
    bool failed = false;
};

// Numbers of the document are clamped to the format's limit, so that no conversion overflows and
// the metrics derived from them stay inside what a glyph table may hold.
int32_t Clamp(int64_t v, int32_t limit = kMaxFontMetric)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -limit, limit));
}

// One integer at p as strtol reads it (base 0 takes the "%i" forms), clamped; p moves past it.
int32_t ReadInt(const char*& p, int base)
{
    // Without a number at p, strtoll returns 0 and sets end to p; IntList relies on that unmoved
    // pointer to notice the end of the list. An overflowing number saturates and is then clamped.
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, base);
    p = end;
    return Clamp(v);
}

int32_t IntValue(const std::string& v)
{
    const char* p = v.c_str();
    return ReadInt(p, 10);
}

// A decimal number truncated toward zero; "nan" reads as 0 and infinities as the limit.
int32_t TruncatedValue(const std::string& v)
{
    const double d = std::strtod(v.c_str(), nullptr);
    // NaN has to go first: it would pass through the clamp, and converting it to an integer is
    // undefined. Otherwise "7.9" gives 7 and "-3.7" gives -3.
    if (std::isnan(d))
        return 0;
    return static_cast<int32_t>(std::clamp(d, -double(kMaxFontMetric), double(kMaxFontMetric)));
}

// Up to n integers separated by white space, as sscanf would read them; the missing ones stay 0.
template <size_t N> void IntList(const std::string& v, int base, int32_t (&out)[N])
{
    const char* p = v.c_str();
    for (size_t i = 0; i < N; ++i)
    {
        const char* before = p;
        const int32_t value = ReadInt(p, base);
        // Only white space may separate the numbers: "1 2" fills two entries, but "1,2" stops at
        // the comma after the first.
        if (p == before)
            return;
        out[i] = value;
    }
}

std::string ValueText(const XmlText& value)
{
    const uint32_t n = value.m_Length > kMaxValue ? kMaxValue : value.m_Length;
    return std::string(value.m_Data ? value.m_Data : "", n);
}

bool OnStart(void* context, XmlElementRecord* stack, int depth)
{
    auto* s = static_cast<ParseState*>(context);
    const XmlElementRecord& e = stack[depth];
    // An unknown element becomes kNone, and OnAttribute then ignores its attributes without
    // failing the parse.
    s->element = static_cast<Element>(Select(e.m_Name, e.m_NameLength, kElements));
    return true;
}

void OnFontAttribute(ParseState& s, int which, const std::string& v)
{
    FontMetrics& m = s.metrics;
    const int32_t number = IntValue(v);
    switch (which)
    {
    case 0:
    {
        int32_t ltrb[4] = {0, 0, 0, 0};
        // Base 0 reads "010" as 8 and "0x10" as 16, unlike the single-number attributes, which are
        // decimal.
        IntList(v, 0, ltrb);
        m.m_Padding.left = ltrb[0];
        m.m_Padding.top = ltrb[1];
        m.m_Padding.right = ltrb[2];
        m.m_Padding.bottom = ltrb[3];
        break;
    }
    case 1:
        m.m_Space = number;
        break;
    case 2:
        // Uses the padding read so far: after Padding "1 2 3 4", PixHeight 40 is stored as 40 - 2
        // - 4 = 34. A Padding that follows does not adjust it. The subtraction is done in 64 bits
        // and clamped again.
        m.m_PixHeight = Clamp(int64_t(number) - m.m_Padding.top - m.m_Padding.bottom);
        break;
    case 3:
        // Needs PixHeight to have been read already: with 34 stored, Baseline 28 gives 6 below the
        // baseline.
        m.m_BelowBaseline = Clamp(int64_t(m.m_PixHeight) - number);
        break;
    case 4:
        m.m_SymbolGap = number;
        break;
    case 5:
        m.m_LineGap = number;
        break;
    case 6:
        s.version = number;
        break;
    default:
        break;
    }
}

void OnCharAttribute(ParseState& s, int which, const std::string& v)
{
    ParsedGlyph& g = s.glyph;
    switch (which)
    {
    case 0:
    {
        const WString wide = Utf8ToWide(v);
        // Only the first character of the value counts; an empty value gives code 0.
        g.code = wide.empty() ? 0 : static_cast<uint16_t>(wide[0]);
        break;
    }
    case 1:
    {
        if (s.refuseRects)
        {
            // Parsing carries on after this; ParseFontGeometry checks the flag afterwards and
            // rejects the document.
            s.failed = true;
            break;
        }
        int32_t rect[4] = {0, 0, 0, 0};
        IntList(v, 0, rect);
        g.x = static_cast<int16_t>(rect[0]);
        g.y = static_cast<int16_t>(rect[1]);
        // The rectangle is left, top, right, bottom. Below version 2 the bottom row is inclusive,
        // so "10 20 18 32" gives width 8 and height 13, against 12 from version 2 on. A Version
        // that is absent or comes later counts as 0 here.
        g.w = static_cast<int16_t>(Clamp(int64_t(rect[2]) - rect[0]));
        g.h = static_cast<int16_t>(Clamp(int64_t(rect[3]) - rect[1] + (s.version < 2 ? 1 : 0)));
        break;
    }
    case 2:
        g.advance = TruncatedValue(v);
        break;
    case 3:
        g.topOffset = IntValue(v);
        break;
    default:
        break;
    }
}

void OnPairAttribute(ParseState& s, int which, const std::string& v)
{
    if (which == 0)
        CurrentPairText() = Utf8ToWide(v);
    else if (which == 1)
    {
        // The first value recorded for a text stays. A Value with no Chars before it in its own
        // element is filed under the text left by an earlier Pair.
        for (const auto& pair : s.pairs)
            if (pair.first == CurrentPairText())
                return;
        s.pairs.emplace_back(CurrentPairText(), v);
    }
}

bool OnAttribute(void* context, XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    auto* s = static_cast<ParseState*>(context);
    const std::string v = ValueText(value);
    switch (s->element)
    {
    case kFont:
        OnFontAttribute(*s, Select(name.m_Data, name.m_Length, kFontAttributes), v);
        break;
    case kChar:
        OnCharAttribute(*s, Select(name.m_Data, name.m_Length, kCharAttributes), v);
        break;
    case kPair:
        OnPairAttribute(*s, Select(name.m_Data, name.m_Length, kPairAttributes), v);
        break;
    default:
        break;
    }
    return true;
}

bool OnStartTagEnd(void* context, XmlElementRecord*, int)
{
    auto* s = static_cast<ParseState*>(context);
    // Stored once the attributes are in, since Code may follow the others. The record is not
    // reset, so a Char that omits Width or Rect takes the previous Char's.
    if (s->element == kChar)
        s->glyphs[s->glyph.code] = s->glyph;
    s->element = kNone;
    return true;
}

} // namespace

bool ParseFontGeometry(CFont& font, const char* text, size_t size)
{
    ParseState state;
    CTexture* texture = font.m_Texture.get();
    // A texture whose description has more than one part makes any Rect attribute fail the
    // document.
    state.refuseRects =
        texture != nullptr && texture->m_AnimDesc != nullptr && texture->m_AnimDesc->m_Parts.m_Count > 1;
    if (!ob::core::XmlParse(text, size, &state, OnStart, OnAttribute, OnStartTagEnd, nullptr, nullptr) ||
        state.failed)
        return false;

    // Entries are grouped under the second character and name the first: "AV" with "-2" adds {A,
    // -2} to V's list. Characters past the second are ignored, and a pair is dropped if its second
    // character has no glyph.
    std::map<uint16_t, std::vector<KerningEntry>> kerning;
    for (const auto& [chars, value] : state.pairs)
    {
        if (chars.size() < 2)
            continue;
        const uint16_t first = chars[0];
        const uint16_t second = chars[1];
        if (state.glyphs.count(second) == 0)
            continue;
        kerning[second].push_back({first, static_cast<int16_t>(IntValue(value))});
    }

    // The size is divided by below, so a missing or empty surface ends the work here. The font's
    // table is untouched on this path, as OwnTable is called only at the end.
    if (texture == nullptr || texture->m_Surface == nullptr || texture->m_Surface->m_Width == 0 ||
        texture->m_Surface->m_Height == 0)
    {
        ob::diag::CLog::Instance().Write("font", 3, "Font '%s' has no texture", font.m_Name.c_str());
        return false;
    }
    const float invW = 1.0f / static_cast<float>(texture->m_Surface->m_Width);
    const float invH = 1.0f / static_cast<float>(texture->m_Surface->m_Height);

    // Space and line feed are made here and replace any Char the document gave for them. Both have
    // an empty rectangle; the space advances by m_Space and the line feed by 0.
    state.glyphs[32] = ParsedGlyph{32, state.metrics.m_Space, 0, 0, 0, 0, 0};
    state.glyphs[10] = ParsedGlyph{10, 0, 0, 0, 0, 0, 0};
    // Neither keeps kerning of its own, though a space can still be the previous character in
    // another glyph's list.
    kerning.erase(32);
    kerning.erase(10);

    std::vector<GlyphSource> sources;
    sources.reserve(state.glyphs.size());
    for (const auto& [code, g] : state.glyphs)
    {
        GlyphSource src;
        Glyph& out = src.m_Glyph;
        out.m_Code = code;
        // Only the low byte is kept, so -1 is stored as 255.
        out.m_Advance = static_cast<uint8_t>(g.advance & 0xFF);
        out.m_TopOffset = static_cast<uint8_t>(g.topOffset & 0xFF);
        out.m_X = g.x;
        out.m_Y = g.y;
        out.m_Width = g.w;
        out.m_Height = g.h;
        if (code != 32 && code != 10)
        {
            // Pixels become fractions of the surface: x 10 and width 8 on a surface 256 wide give
            // 10 / 256 and 18 / 256. Space and line feed keep Glyph's initial coordinates.
            out.m_U0 = static_cast<float>(g.x) * invW;
            out.m_V0 = static_cast<float>(g.y) * invH;
            out.m_U1 = static_cast<float>(g.x + g.w) * invW;
            out.m_V1 = static_cast<float>(g.y + g.h) * invH;
        }
        auto run = kerning.find(code);
        if (run != kerning.end())
        {
            src.m_Kerning = run->second;
            // The sort must be stable so that entries with an equal previous character stay in
            // document order for the erase below. Such duplicates arise from texts that differ
            // only after the second character, such as "AV" and "AVx".
            std::stable_sort(src.m_Kerning.begin(), src.m_Kerning.end(),
                             [](const KerningEntry& a, const KerningEntry& b)
                             { return a.m_Previous < b.m_Previous; });
            // One entry per previous character: the first pair recorded for it stays.
            src.m_Kerning.erase(std::unique(src.m_Kerning.begin(), src.m_Kerning.end(),
                                            [](const KerningEntry& a, const KerningEntry& b)
                                            { return a.m_Previous == b.m_Previous; }),
                                src.m_Kerning.end());
        }
        sources.push_back(std::move(src));
    }
    auto table = std::make_shared<std::vector<uint8_t>>(WriteFontTable(state.metrics, std::move(sources)));
    font.OwnTable(std::move(table));
    return true;
}

} // namespace ob::res
