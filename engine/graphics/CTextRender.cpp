/*
 * Lays out a text line by line and passes each line and character to a list of modules that draw,
 * locate or measure. A public call first runs Prepare, which validates the flags, rebuilds
 * m_Context and m_Box and empties the module list; it then sets the modules' inputs, appends them
 * to m_Active and calls Walk. That order matters, because modules appended before Prepare would be
 * dropped. Modules and context are members reused by the next call, so each call must reset what
 * its modules accumulate. For a scaled font the layout runs in unscaled units from origin 0, and
 * the public call converts coordinates.
 */
#include "engine/graphics/CTextRender.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace ob::graphics
{

using misc::Color;
using misc::FloatVector;

namespace
{

bool IsSpace(WChar c)
{
    // iswspace takes a wint_t and follows the C locale, so the locale has a say in where lines may
    // break and which gaps justification widens.
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Layout sums run in 64 bits and positions are kept within +-2^30, so that a text of many wide
// glyphs neither wraps around nor overflows when a box's origin is added.
constexpr int64_t kLayoutLimit = int64_t(1) << 30;

// Narrows a 64-bit sum by saturating: 3000000000 becomes 1073741824 instead of wrapping to a
// negative position.
int32_t LayoutValue(int64_t v)
{
    return static_cast<int32_t>(std::clamp(v, -kLayoutLimit, kLayoutLimit));
}

int32_t LayoutValue(float v)
{
    // std::clamp lets NaN through and converting NaN to an integer is undefined, so NaN is turned
    // into 0 first.
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -float(kLayoutLimit), float(kLayoutLimit)));
}

// A scale that is not a positive finite number (a default font has 0) draws unscaled.
float UsableScale(float s)
{
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

bool TrimFirst(const CTextRender::LayoutContext& c, int32_t line)
{
    return line == 0 && (c.flags & kTextTrimFirstLine) != 0;
}

float LineHeightOf(const CTextRender::LayoutContext& c, int32_t line)
{
    return TrimFirst(c, line) ? c.lineHeight - static_cast<float>(c.font->m_Baseline) : c.lineHeight;
}

uint32_t PackModulated(const Color& base, const Color& current, const Color& font)
{
    // Modulate changes the object it is called on, so the work is done on a copy and the caller's
    // color stays as it was.
    Color c = base;
    c.Modulate(current);
    c.Modulate(font);
    return ColorToArgb(c);
}

void Fill(CRenderer& renderer, float x, float y, float w, float h, const Color& color)
{
    const FloatVector quad[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    renderer.FillQuad(quad, color);
}

} // namespace

// ---- modules -----------------------------------------------------------------------------------

class CTextRender::NormalRender : public WalkModule
{
public:
    // One glyph as two triangles. It keeps the surface rather than its texture handle, because
    // loading the texture of a later glyph may evict this one before OnEnd draws it.
    struct Quad
    {
        os::RenderVertex v[6];
        CSurface* surface;
    };

    bool OnBegin(LayoutContext& c) override
    {
        // The module object is reused by each DrawText, so quads of the previous text must go
        // before new ones are collected.
        m_Quads.clear();
        const Color& current = c.renderer->StateStack().GetColor();
        // Both colors are packed once per walk, so the per-character work is only a choice between
        // two integers.
        m_TextColor = PackModulated(*c.textColor, current, c.font->m_Color);
        m_SelectedColor = PackModulated(*c.selectedTextColor, current, c.font->m_Color);
        return true;
    }
    bool OnLine(LayoutContext& c, int32_t line, int32_t y, int32_t xOffset, int32_t width) override
    {
        m_Line = line;
        // Backgrounds are submitted during the walk while glyphs wait for OnEnd, so the background
        // of a later line cannot cover glyphs of an earlier one that reach below their line.
        if (ColorToArgb(*c.backgroundColor) != 0)
            Fill(*c.renderer, static_cast<float>(c.box[0] + xOffset), static_cast<float>(c.box[1] + y),
                 static_cast<float>(width), LineHeightOf(c, line), *c.backgroundColor);
        return true;
    }
    bool OnChar(LayoutContext& c, const CharInfo& ch) override
    {
        // Both ends are inclusive: 2 to 4 selects three characters. The default of -1 for both
        // selects nothing, as indices start at 0.
        const bool selected = ch.index >= c.selectionStart && ch.index <= c.selectionEnd;
        const uint32_t color = selected ? m_SelectedColor : m_TextColor;
        const CFont& font = *c.font;
        // The quad begins the font's left padding before the pen position, so the pen position
        // itself stays free of padding for the other modules.
        const float left = static_cast<float>(c.box[0] + ch.x - font.m_Padding.left);
        float top = static_cast<float>(c.box[1] + ch.y + ch.glyph.m_TopOffset);
        // A trimmed first line moves up by the baseline less the top padding: with baseline 6 and
        // padding 2 its glyphs rise by 4.
        if (TrimFirst(c, m_Line))
            top += static_cast<float>(font.m_Padding.top - font.m_Baseline);
        const float right = left + ch.glyph.m_Width;
        const float bottom = top + ch.glyph.m_Height;
        // Returning true skips just this glyph; returning false would end the walk for all
        // modules.
        if (ch.texture == nullptr || ch.texture->m_Surface == nullptr)
            return true;
        CSurface* surface = ch.texture->m_Surface;
        // GetTexture loads a missing texture, so this is where glyph pages are brought in. A glyph
        // whose texture stays 0 is left out and the text continues.
        if (surface->GetTexture() == 0)
            return true;
        const Glyph& g = ch.glyph;
        Quad q;
        q.surface = surface;
        // Corner order is top left, top right, bottom left, then bottom left, top right, bottom
        // right. The four arrays must keep the same order, or texture coordinates land on the
        // wrong corners.
        const float xs[6] = {left, right, left, left, right, right};
        const float ys[6] = {top, top, bottom, bottom, top, bottom};
        const float us[6] = {g.m_U0, g.m_U1, g.m_U0, g.m_U0, g.m_U1, g.m_U1};
        const float vs[6] = {g.m_V0, g.m_V0, g.m_V1, g.m_V1, g.m_V0, g.m_V1};
        for (int i = 0; i < 6; ++i)
        {
            os::RenderVertex& v = q.v[i];
            v = os::RenderVertex{};
            v.x = xs[i];
            v.y = ys[i];
            v.z = 0.0f;
            v.rhw = 1.0f;
            v.diffuse = color;
            v.specular = 0;
            v.u = us[i];
            v.v = vs[i];
        }
        m_Quads.push_back(q);
        return true;
    }
    bool OnEnd(LayoutContext& c) override
    {
        CRenderer& r = *c.renderer;
        CD3D9Device& device = r.Device();
        device.SetPendingBlend(r.StateStack().GetBlendMode());
        // The local shared_ptr keeps the shader alive until the loop ends, since the device is
        // given a bare pointer.
        std::shared_ptr<CShader> shader = r.StateStack().GetShader();
        device.SetPendingShader(shader.get());
        for (const Quad& q : m_Quads)
        {
            // TransformVertices takes the count by reference and may change it, so it starts again
            // at 6 for each quad.
            uint32_t count = 6;
            const os::RenderVertex* out = r.StateStack().TransformVertices(q.v, count, r.m_NoClipping);
            // Fewer than three vertices cannot form a triangle, so nothing is pushed for this
            // glyph.
            if (count <= 2)
                continue;
            // The handle is asked for again here, which reloads a page evicted since OnChar. It is
            // set per quad because neighboring glyphs may lie on different surfaces.
            device.SetPendingTexture(0, q.surface->GetTexture());
            device.PushVertices(os::kTriangleList, out, count);
        }
        return true;
    }

private:
    std::vector<Quad> m_Quads;
    uint32_t m_TextColor = 0;
    uint32_t m_SelectedColor = 0;
    int32_t m_Line = 0;
};

// Merges neighboring selected characters into one rectangle per run. A run stays open across
// OnChar calls and is filled by Close when an unselected character, a new line or the end of the
// walk follows.
class CTextRender::SelectionRender : public WalkModule
{
public:
    bool OnBegin(LayoutContext&) override
    {
        m_Open = false;
        return true;
    }
    bool OnLine(LayoutContext& c, int32_t line, int32_t, int32_t, int32_t) override
    {
        m_Line = line;
        // A rectangle cannot span two lines, so the run of the previous line is filled before the
        // first character of this one.
        Close(c);
        return true;
    }
    bool OnChar(LayoutContext& c, const CharInfo& ch) override
    {
        if (ch.index >= c.selectionStart && ch.index <= c.selectionEnd)
        {
            if (!m_Open)
            {
                m_Open = true;
                m_X = static_cast<float>(c.box[0] + ch.x);
                m_Y = static_cast<float>(c.box[1] + ch.y);
                if (TrimFirst(c, m_Line))
                    m_Y += static_cast<float>(c.font->m_Padding.top - c.font->m_Baseline);
                m_W = ch.glyph.m_Advance;
                m_H = c.lineHeight;
            }
            else
                m_W = static_cast<float>(c.box[0] + ch.x + ch.glyph.m_Advance) - m_X;
        }
        else
            Close(c);
        return true;
    }
    bool OnEnd(LayoutContext& c) override
    {
        Close(c);
        return true;
    }

private:
    void Close(LayoutContext& c)
    {
        if (m_Open)
            Fill(*c.renderer, m_X, m_Y, m_W, m_H, *c.selectionColor);
        // Clearing the flag makes Close harmless when repeated, as when OnEnd follows an
        // unselected character.
        m_Open = false;
    }

    bool m_Open = false;
    float m_X = 0, m_Y = 0, m_W = 0, m_H = 0;
    int32_t m_Line = 0;
};

// Overwrites m_Out with each character's rectangle and stops the walk at the wanted index, so the
// last one written is the answer. The caller must make sure the index exists, or the last
// character's rectangle would remain.
class CTextRender::CharPosCalculator : public WalkModule
{
public:
    bool OnLine(LayoutContext&, int32_t line, int32_t, int32_t, int32_t) override
    {
        m_Line = line;
        return true;
    }
    bool OnChar(LayoutContext& c, const CharInfo& ch) override
    {
        m_Out[0] = ch.x + c.box[0];
        m_Out[1] = ch.y + c.box[1];
        m_Out[2] = ch.glyph.m_Advance;
        m_Out[3] = TrimFirst(c, m_Line) ? c.font->m_BelowBaseline : c.font->m_PixHeight;
        // False at the wanted index ends the walk, which saves laying out the rest of the text.
        return ch.index < m_Wanted;
    }

    int32_t* m_Out = nullptr;
    int32_t m_Wanted = 0;
    int32_t m_Line = 0;
};

// Finds the character under the point, or failing that the one on the point's line whose center is
// nearest. Only a direct hit stops the walk; nearest candidates are replaced as closer ones turn
// up.
class CTextRender::HitTester : public WalkModule
{
public:
    bool OnLine(LayoutContext&, int32_t line, int32_t, int32_t, int32_t) override
    {
        m_Line = line;
        return true;
    }
    bool OnChar(LayoutContext& c, const CharInfo& ch) override
    {
        const float h = LineHeightOf(c, m_Line);
        const int32_t px = m_Point[0], py = m_Point[1];
        // Both edges count as inside, so a point on the border of two touching lines matches both;
        // a direct hit on the upper one wins because the walk stops there.
        if (!(static_cast<float>(py) >= static_cast<float>(ch.y) &&
              static_cast<float>(ch.y) + h >= static_cast<float>(py)))
            return true;
        const int32_t advance = ch.glyph.m_Advance;
        // Also inclusive at both ends, so a point on the border of two characters goes to the
        // earlier one.
        if (ch.x <= px && px <= ch.x + advance)
        {
            // The halves tell a caller on which side of the character the point lies. For a
            // character at 20 with advance 9, the integer half is 4, so 23 is left and 24 is
            // right.
            Record(ch, px<ch.x + advance / 2, static_cast<float>(ch.y) + h / 2> static_cast<float>(py));
            return false;
        }
        // Distance to the character's center: for a character at 20 with advance 10 and a point at
        // 40 it is 15. The 64-bit difference cannot overflow for extreme points, and the minimum
        // keeps the cast in range.
        const uint32_t distance =
            static_cast<uint32_t>(std::min<int64_t>(std::abs(int64_t(px) - advance / 2 - ch.x), UINT32_MAX));
        // The strict comparison keeps the earlier character on a tie.
        if (distance < m_Smallest)
        {
            m_Smallest = distance;
            Record(ch, px<ch.x + advance / 2, static_cast<float>(ch.y) + h / 2> static_cast<float>(py));
        }
        return true;
    }

    // Also the search limit: a character whose center is 1000000 or more away is not accepted as
    // nearest.
    uint32_t m_Smallest = 1000000;
    bool* m_LeftHalf = nullptr;
    bool* m_UpperHalf = nullptr;
    int32_t* m_Index = nullptr;
    int32_t m_Point[2] = {};
    int32_t m_Line = 0;

private:
    void Record(const CharInfo& ch, bool left, bool upper)
    {
        *m_LeftHalf = left;
        *m_UpperHalf = upper;
        *m_Index = ch.index;
    }
};

// Grows m_Out to the widest line and the lowest line bottom. It takes maxima with what is already
// there, so the caller must zero the output first.
class CTextRender::SizeCalculator : public WalkModule
{
public:
    bool OnLine(LayoutContext& c, int32_t line, int32_t y, int32_t, int32_t width) override
    {
        m_Out[0] = std::max(m_Out[0], width);
        m_Out[1] = std::max(m_Out[1], y + static_cast<int32_t>(LineHeightOf(c, line)));
        return true;
    }

    int32_t* m_Out = nullptr;
};

class CTextRender::UnderlineRender : public WalkModule
{
public:
    bool OnLine(LayoutContext& c, int32_t line, int32_t y, int32_t xOffset, int32_t width) override
    {
        const CFont& f = *c.font;
        const float Y = static_cast<float>(
            c.box[1] + y + (TrimFirst(c, line) ? f.m_BelowBaseline : f.m_PixHeight) + f.m_Padding.top + 4);
        const float x = static_cast<float>(c.box[0] + xOffset);
        c.renderer->DrawLine({x, Y}, {x + static_cast<float>(width), Y}, *c.textColor);
        return true;
    }
};

class CTextRender::StrikethroughRender : public WalkModule
{
public:
    bool OnLine(LayoutContext& c, int32_t line, int32_t y, int32_t xOffset, int32_t width) override
    {
        const CFont& f = *c.font;
        // Halfway down the padding plus the part below the baseline; an untrimmed line then adds
        // the baseline. With paddings of 1 and 1, 10 below and baseline 4, the offset is 6 when
        // trimmed and 10 otherwise.
        float Y = static_cast<float>(c.box[1] + y) +
                  static_cast<float>(f.m_Padding.bottom + f.m_Padding.top + f.m_BelowBaseline) * 0.5f;
        if (!TrimFirst(c, line))
            Y += static_cast<float>(f.m_Baseline);
        const float x = static_cast<float>(c.box[0] + xOffset);
        c.renderer->DrawLine({x, Y}, {x + static_cast<float>(width), Y}, *c.textColor);
        return true;
    }
};

// ---- layout ------------------------------------------------------------------------------------

CTextRender::CTextRender()
    : m_Normal(std::make_unique<NormalRender>()), m_Selection(std::make_unique<SelectionRender>()),
      m_CharPos(std::make_unique<CharPosCalculator>()), m_HitTester(std::make_unique<HitTester>()),
      m_Size(std::make_unique<SizeCalculator>()), m_Underline(std::make_unique<UnderlineRender>()),
      m_Strikethrough(std::make_unique<StrikethroughRender>())
{
}

// Defined here because the header only declares the module classes, and unique_ptr needs the
// complete types to delete them.
CTextRender::~CTextRender() = default;

bool CTextRender::RenderText(const WChar* text, uint32_t& flags, uint32_t& length)
{
    auto& log = ob::diag::CLog::Instance();
    if (text == nullptr)
    {
        log.Write("graphics", 3, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    // A nonzero length is taken as given and the text need not be terminated then; zero means the
    // text is scanned to its terminator.
    if (length == 0)
        while (text[length] != 0)
            ++length;
    // Must come before the alignment bits are cleared for measuring, so that middle-aligned text
    // is measured with the same trimmed first line it is drawn with.
    if (flags & kTextAlignMiddle)
        flags |= kTextTrimFirstLine;
    // Clears all horizontal and vertical alignment bits, since the extent does not depend on them.
    // Contradictory alignments are therefore accepted when measuring.
    if (flags & kTextMeasure)
        flags &= ~0xFE0u;
    const uint32_t horizontal =
        flags & (kTextAlignLeft | kTextAlignCenter | kTextAlignRight | kTextAlignJustify);
    // Removing the lowest set bit leaves something only if two or more were set: left and center
    // give 0x60 & 0x5F = 0x40, which is refused.
    if ((horizontal & (horizontal - 1)) != 0)
    {
        log.Write("graphics", 2, "Invalid horizontal text alignment");
        return false;
    }
    if (horizontal == 0)
        flags |= kTextAlignLeft;
    const uint32_t vertical = flags & (kTextAlignTop | kTextAlignMiddle | kTextAlignBottom);
    if ((vertical & (vertical - 1)) != 0)
    {
        log.Write("graphics", 2, "Invalid vertical text alignment");
        return false;
    }
    if (vertical == 0)
        flags |= kTextAlignTop;
    if ((flags & kTextWordWrap) && (flags & (kTextWrapReserved | kTextNoWrap)))
    {
        log.Write("graphics", 2, "Invalid text wrapping flags");
        return false;
    }
    // Measuring breaks lines at newlines only. This follows the wrap check, so a contradictory
    // request is still refused before its flag is replaced.
    if ((flags & kTextMeasure) && (flags & kTextWordWrap))
        flags = (flags & ~static_cast<uint32_t>(kTextWordWrap)) | kTextNoWrap;
    return true;
}

// Scales within 0.001 of 1 count as unscaled, which spares the transform and the rounding of
// converted coordinates.
bool CTextRender::IsScaled(const CFont& font)
{
    return std::fabs(static_cast<double>(UsableScale(font.m_ScaleX)) - 1.0) > 0.001 ||
           std::fabs(static_cast<double>(UsableScale(font.m_ScaleY)) - 1.0) > 0.001;
}

// Measures one line from start and tells how many characters it consumes, including the newline or
// space that ends it. Whenever the result is 1 at least one character is consumed, so callers that
// advance by that count reach the end.
CTextRender::LineMeasure CTextRender::MeasureRange(const LayoutContext& c, uint32_t start, uint32_t end,
                                                   bool wrap) const
{
    LineMeasure m;
    const CFont& font = *c.font;
    int64_t width = 0;
    int32_t spaces = 0;
    WChar previous = 0;
    for (uint32_t i = start; i < end; ++i)
    {
        const WChar ch = c.text[i];
        // The newline adds no width but is counted as consumed, so the next line starts after it.
        if (ch == 10)
        {
            m.width = LayoutValue(width);
            m.characters = i - start + 1;
            m.words = spaces + 1;
            m.result = 1;
            return m;
        }
        const GlyphLookup g = font.FindGlyph(ch);
        width += int64_t(GetKerning(g.m_Table, g.m_Glyph, previous)) + g.m_Glyph.m_Advance + font.m_SymbolGap;
        if (IsSpace(ch))
            ++spaces;
        previous = ch;
        // A line that exactly fills the box already wraps. The comparison is unsigned, so a
        // negative box width becomes huge and a non-negative line width never reaches it.
        if (wrap && static_cast<uint32_t>(LayoutValue(width)) >= static_cast<uint32_t>(c.box[2]))
        {
            uint32_t found = i;
            // Searches back for the last space. With 10-wide characters and a box of 50, "ab cd
            // ef" reaches 50 at the d; the space at 2 gives width 20 and 3 characters, and the
            // next line starts at c. The character at start is not examined here.
            for (uint32_t j = i; j > start; --j)
                if (IsSpace(c.text[j]))
                {
                    found = j;
                    break;
                }
            if (IsSpace(c.text[found]))
            {
                // The width leaves out the space that ends the line, so centered and right-aligned
                // lines are placed by their visible part. The inner call does not wrap, so it goes
                // no deeper.
                m.width = MeasureRange(c, start, found, false).width;
                m.characters = found - start + 1;
            }
            else
            {
                // Without a space the word is cut after the character that reached the limit. That
                // character stays on this line, so even a box narrower than one glyph makes
                // progress.
                m.width = MeasureRange(c, start, i + 1, false).width;
                m.characters = i - start + 1;
            }
            m.words = spaces;
            m.result = 1;
            return m;
        }
    }
    m.width = LayoutValue(width);
    m.characters = end - start;
    m.words = spaces + 1;
    m.result = 2;
    return m;
}

CTextRender::LineMeasure CTextRender::MeasureLine(const LayoutContext& c, uint32_t start, uint32_t end) const
{
    return MeasureRange(c, start, end, (c.flags & kTextWordWrap) != 0);
}

// Validates the input and sets up a fresh context for one walk. The flags are a copy, so the
// completed ones are found in m_Context. On failure the previous context is left in place and no
// walk may follow.
bool CTextRender::Prepare(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags)
{
    uint32_t length = 0;
    if (!RenderText(text, flags, length) || font == nullptr || box == nullptr)
        return false;
    m_Context = LayoutContext{};
    m_Context.font = font;
    m_Context.text = text;
    m_Context.length = length;
    m_Context.flags = flags;
    m_Box[0] = box[0];
    m_Box[1] = box[1];
    m_Box[2] = box[2];
    m_Box[3] = box[3];
    if (IsScaled(*font))
    {
        // The origin becomes 0 because the scaled callers apply the box's position themselves;
        // keeping it here would count it twice. A width of 300 at scale 1.5 is laid out as 200.
        m_Box[0] = 0;
        m_Box[1] = 0;
        m_Box[2] = LayoutValue(static_cast<float>(box[2]) / UsableScale(font->m_ScaleX));
        m_Box[3] = LayoutValue(static_cast<float>(box[3]) / UsableScale(font->m_ScaleY));
    }
    m_Context.box = m_Box;
    m_ActiveCount = 0;
    return true;
}

// Runs the layout and calls the active modules in list order. It needs a successful Prepare and
// the modules in place. A false from OnBegin, OnLine or OnChar stops the walk, and the modules
// after it miss that call.
void CTextRender::Walk()
{
    LayoutContext& c = m_Context;
    const CFont& font = *c.font;
    // Set before OnBegin so that modules can rely on it in each callback.
    c.lineHeight = static_cast<float>(font.m_Padding.top + font.m_PixHeight + font.m_Padding.bottom);
    int64_t y = 0;
    int32_t line = 0;
    bool go = true;
    for (int i = 0; i < m_ActiveCount && go; ++i)
        go = m_Active[i]->OnBegin(c);
    if (go && (c.flags & (kTextAlignMiddle | kTextAlignBottom)))
    {
        int32_t lines = 0;
        uint32_t at = 0;
        // Middle and bottom alignment need the total height before the first line is placed, so
        // the lines are measured once here and again below.
        for (;;)
        {
            const LineMeasure m = MeasureLine(c, at, c.length);
            ++lines;
            at += m.characters;
            if (m.result == 2)
                break;
        }
        // Three lines of 18 with a gap of 2 make 60; in a box 100 high, bottom alignment starts at
        // 40. Middle alignment with a baseline of 4 has 56 and starts at 22.
        int64_t H = int64_t(lines) * (int64_t(font.m_LineGap) + font.m_PixHeight);
        if (c.flags & kTextTrimFirstLine)
            H -= font.m_Baseline;
        const int64_t offset = (c.flags & kTextAlignMiddle) ? (c.box[3] - H) / 2 : c.box[3] - H;
        // Text taller than the box starts at its top instead of above it.
        y = offset > 0 ? LayoutValue(offset) : 0;
    }
    uint32_t at = 0;
    while (go && at != c.length)
    {
        for (int i = 0; i < m_ActiveCount; ++i)
            m_Active[i]->OnLineStart(c, line, LayoutValue(y));
        const LineMeasure m = MeasureLine(c, at, c.length);
        int64_t extra = 0;
        // The spare width is shared among the gaps: 20 spare pixels and three words give 10 per
        // gap. Requiring more than two words also keeps the divisor from being zero.
        if ((c.flags & kTextAlignJustify) && m.words > 2)
        {
            extra = (int64_t(c.box[2]) - m.width) / (m.words - 1);
            if (extra < 0)
                extra = 0;
        }
        int32_t xOffset = 0;
        if (c.flags & kTextAlignCenter)
            xOffset = LayoutValue((int64_t(c.box[2]) - m.width) / 2);
        else if (c.flags & kTextAlignRight)
            xOffset = LayoutValue(int64_t(c.box[2]) - m.width);
        // A line wider than the box starts at its left edge, so its beginning is what remains
        // inside.
        if (xOffset < 1)
            xOffset = 0;
        for (int i = 0; i < m_ActiveCount && go; ++i)
            go = m_Active[i]->OnLine(c, line, LayoutValue(y), xOffset, m.width);
        int64_t x = xOffset;
        // Reset per line, so the first character is not kerned against the last one of the line
        // before.
        WChar previous = 0;
        for (uint32_t k = 0; k < m.characters && go; ++k)
        {
            const uint32_t index = at + k;
            const WChar ch = c.text[index];
            CharInfo info;
            info.code = ch;
            info.index = static_cast<int32_t>(index);
            info.y = LayoutValue(y);
            const GlyphLookup g = font.FindGlyph(ch);
            info.glyph = g.m_Glyph;
            info.texture = g.m_Texture;
            // The newline is reported with its position after the last character, so it can be
            // located and hit like any other, but kerning and advance are not applied.
            if (ch == 10)
            {
                info.x = LayoutValue(x);
                for (int i = 0; i < m_ActiveCount && go; ++i)
                    go = m_Active[i]->OnChar(c, info);
            }
            else
            {
                x += GetKerning(g.m_Table, g.m_Glyph, previous);
                x = LayoutValue(x);
                info.x = LayoutValue(x);
                for (int i = 0; i < m_ActiveCount && go; ++i)
                    go = m_Active[i]->OnChar(c, info);
                // The extra goes in after the space has been reported, so it moves the following
                // characters and not the space itself.
                x += g.m_Glyph.m_Advance + int64_t(font.m_SymbolGap);
                if ((c.flags & kTextAlignJustify) && IsSpace(ch))
                    x += extra;
                x = LayoutValue(x);
            }
            previous = ch;
        }
        // Lines advance by glyph height plus gap, without the paddings in lineHeight. With height
        // 18, gap 2 and baseline 4, a trimmed text has its lines at 0, 16 and 36.
        y += int64_t(font.m_LineGap) + font.m_PixHeight;
        if (line == 0 && (c.flags & kTextTrimFirstLine))
            y -= font.m_Baseline;
        y = LayoutValue(y);
        ++line;
        at += m.characters;
    }
    // OnEnd reaches all active modules even after an early stop, because glyphs and the last
    // selection run are drawn there.
    for (int i = 0; i < m_ActiveCount; ++i)
        m_Active[i]->OnEnd(c);
}

bool CTextRender::DrawText(CRenderer& renderer, CFont* font, const WChar* text, const int32_t box[4],
                           uint32_t flags, const Color& textColor, const Color& backgroundColor,
                           const Color& selectedTextColor, const Color& selectionColor,
                           int32_t selectionStart, int32_t selectionEnd)
{
    // The observer is told before validation, with the caller's unscaled box, so it also sees a
    // text that Prepare then refuses.
    if (IRenderObserver* observer = renderer.Observer();
        observer != nullptr && text != nullptr && text[0] != 0)
        observer->OnText(renderer.StateStack(), text, box);
    if (!Prepare(font, text, box, flags))
        return false;
    LayoutContext& c = m_Context;
    c.renderer = &renderer;
    // The context keeps pointers to the caller's colors; they are used only during the walk, which
    // ends before this call returns.
    c.textColor = &textColor;
    c.backgroundColor = &backgroundColor;
    c.selectedTextColor = &selectedTextColor;
    c.selectionColor = &selectionColor;
    c.selectionStart = selectionStart;
    c.selectionEnd = selectionEnd;
    // Selection goes first in the list so that its last run is filled in OnEnd before the glyphs
    // are pushed; otherwise it would cover them.
    if (ColorToArgb(selectionColor) != 0)
        m_Active[m_ActiveCount++] = m_Selection.get();
    m_Active[m_ActiveCount++] = m_Normal.get();
    if (c.flags & kTextUnderline)
        m_Active[m_ActiveCount++] = m_Underline.get();
    if (c.flags & kTextStrikethrough)
        m_Active[m_ActiveCount++] = m_Strikethrough.get();
    if (IsScaled(*font))
    {
        misc::FloatMatrix m;
        // Scales the layout and moves it to the box: at scale 2 and box x 10, layout x 15 lands at
        // 40.
        m.m00 = UsableScale(font->m_ScaleX);
        m.m11 = UsableScale(font->m_ScaleY);
        m.m20 = static_cast<float>(box[0]);
        m.m21 = static_cast<float>(box[1]);
        renderer.PushTransform();
        renderer.StateStack().MultiplyTransform(m);
        Walk();
        renderer.PopTransform();
    }
    else
        Walk();
    return true;
}

bool CTextRender::GetCharPosition(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags,
                                  int32_t index, int32_t out[4])
{
    if (!Prepare(font, text, box, flags))
        return false;
    // An empty text has no character to walk to, so any index yields the box's origin with no
    // extent, which lets a caret be placed.
    if (m_Context.length == 0)
    {
        out[0] = box[0];
        out[1] = box[1];
        out[2] = 0;
        out[3] = 0;
        return true;
    }
    // The index must name an existing character; one equal to the length is refused.
    if (index < 0 || static_cast<uint32_t>(index) >= m_Context.length)
        return false;
    int32_t r[4] = {0, 0, 0, 0};
    m_CharPos->m_Out = r;
    m_CharPos->m_Wanted = index;
    m_CharPos->m_Line = 0;
    m_Active[m_ActiveCount++] = m_CharPos.get();
    Walk();
    if (IsScaled(*font))
    {
        const float sx = UsableScale(font->m_ScaleX), sy = UsableScale(font->m_ScaleY);
        // Undoes the division made in Prepare. Positions also get the box's origin, sizes only the
        // scale.
        r[0] = LayoutValue(static_cast<float>(box[0]) + static_cast<float>(r[0]) * sx);
        r[1] = LayoutValue(static_cast<float>(box[1]) + static_cast<float>(r[1]) * sy);
        r[2] = LayoutValue(static_cast<float>(r[2]) * sx);
        r[3] = LayoutValue(static_cast<float>(r[3]) * sy);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = r[i];
    return r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0;
}

bool CTextRender::HitTest(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags,
                          const int32_t point[2], int32_t& index, bool& leftHalf, bool& upperHalf)
{
    // Set before validation, so -1 marks both a failed call and a point that met no line. In the
    // latter case the call still returns true and the two halves are left untouched.
    index = -1;
    if (!Prepare(font, text, box, flags))
        return false;
    m_HitTester->m_Smallest = 1000000;
    m_HitTester->m_Index = &index;
    m_HitTester->m_LeftHalf = &leftHalf;
    m_HitTester->m_UpperHalf = &upperHalf;
    m_HitTester->m_Line = 0;
    m_HitTester->m_Point[0] = point[0];
    m_HitTester->m_Point[1] = point[1];
    if (IsScaled(*font))
    {
        m_HitTester->m_Point[0] =
            LayoutValue(static_cast<float>(int64_t(point[0]) - box[0]) / UsableScale(font->m_ScaleX));
        m_HitTester->m_Point[1] =
            LayoutValue(static_cast<float>(int64_t(point[1]) - box[1]) / UsableScale(font->m_ScaleY));
    }
    m_Active[m_ActiveCount++] = m_HitTester.get();
    Walk();
    return true;
}

bool CTextRender::MeasureText(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags,
                              int32_t out[2])
{
    if (!Prepare(font, text, box, flags | kTextMeasure))
        return false;
    // Needed by the maxima in SizeCalculator, and also the answer for an empty text, whose walk
    // has no lines.
    out[0] = 0;
    out[1] = 0;
    m_Size->m_Out = out;
    m_Active[m_ActiveCount++] = m_Size.get();
    Walk();
    if (IsScaled(*font))
    {
        out[0] = LayoutValue(static_cast<float>(out[0]) * UsableScale(font->m_ScaleX));
        out[1] = LayoutValue(static_cast<float>(out[1]) * UsableScale(font->m_ScaleY));
    }
    return true;
}

} // namespace ob::graphics
