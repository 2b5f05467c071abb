#pragma once
// Text layout in a bitmap font inside a box, walked line by line and character by character. What
// a walk produces depends on the modules switched on for it: glyphs, backgrounds, selection,
// underline and strike-through (DrawText), a character's rectangle (GetCharPosition), the
// character at a point (HitTest) or the extent (MeasureText). All four share one layout, so a
// caret, a hit test and a measurement agree with what is drawn. Not re-entrant.

#include "engine/WChar.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FontTable.h"
#include "os/render_device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CRenderer;
class CSurface;
class CTexture;
struct CFont;

enum TextFlags : uint32_t
{
    kTextMeasure = 0x1,
    kTextNoWrap = 0x2,
    kTextWrapReserved = 0x4,
    kTextWordWrap = 0x8,
    kTextAlignLeft = 0x20,
    kTextAlignCenter = 0x40,
    kTextAlignRight = 0x80,
    kTextAlignTop = 0x100,
    kTextAlignMiddle = 0x200,
    kTextAlignBottom = 0x400,
    kTextAlignJustify = 0x800,
    kTextUnderline = 0x1000,
    kTextStrikethrough = 0x2000,
    kTextTrimFirstLine = 0x4000,
};

class CTextRender
{
public:
    struct LayoutContext
    {
        CFont* font = nullptr;
        const WChar* text = nullptr;
        uint32_t length = 0;
        const int32_t* box = nullptr; // x, y, width, height
        uint32_t flags = 0;
        const misc::Color* textColor = nullptr;
        const misc::Color* backgroundColor = nullptr;
        const misc::Color* selectedTextColor = nullptr;
        const misc::Color* selectionColor = nullptr;
        int32_t selectionStart = -1;
        int32_t selectionEnd = -1;
        float lineHeight = 0.0f;
        CRenderer* renderer = nullptr;
    };

    struct CharInfo
    {
        uint16_t code = 0;
        int32_t index = 0;
        int32_t x = 0; // relative to the box, after kerning
        int32_t y = 0; // top of the line
        Glyph glyph;
        CTexture* texture = nullptr;
    };

    struct LineMeasure
    {
        int32_t width = 0;
        uint32_t characters = 0;
        int32_t words = 0;
        int result = 2; // 1: more lines follow, 2: end of the text
    };

    class WalkModule
    {
    public:
        virtual ~WalkModule() = default;
        virtual bool OnBegin(LayoutContext&) { return true; }
        virtual bool OnLineStart(LayoutContext&, int32_t /*line*/, int32_t /*y*/) { return true; }
        virtual bool OnLine(LayoutContext&, int32_t /*line*/, int32_t /*y*/, int32_t /*xOffset*/,
                            int32_t /*width*/)
        {
            return true;
        }
        virtual bool OnChar(LayoutContext&, const CharInfo&) { return true; }
        virtual bool OnEnd(LayoutContext&) { return true; }
    };

    CTextRender();
    ~CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    bool DrawText(CRenderer& renderer, CFont* font, const WChar* text, const int32_t box[4], uint32_t flags,
                  const misc::Color& textColor, const misc::Color& backgroundColor,
                  const misc::Color& selectedTextColor, const misc::Color& selectionColor,
                  int32_t selectionStart, int32_t selectionEnd);
    // out: x, y, width, height in the box's coordinate system.
    bool GetCharPosition(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags, int32_t index,
                         int32_t out[4]);
    bool HitTest(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags, const int32_t point[2],
                 int32_t& index, bool& leftHalf, bool& upperHalf);
    // out: width, height.
    bool MeasureText(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags, int32_t out[2]);

    // The shared validation: false (logged) for a null text and for contradictory flags; flags
    // become the validated ones, a length of 0 the text's length.
    static bool RenderText(const WChar* text, uint32_t& flags, uint32_t& length);
    LineMeasure MeasureLine(const LayoutContext& context, uint32_t start, uint32_t end) const;

private:
    class NormalRender;
    class SelectionRender;
    class CharPosCalculator;
    class HitTester;
    class SizeCalculator;
    class UnderlineRender;
    class StrikethroughRender;

    static bool IsScaled(const CFont& font);
    bool Prepare(CFont* font, const WChar* text, const int32_t box[4], uint32_t flags);
    void Walk();
    LineMeasure MeasureRange(const LayoutContext& context, uint32_t start, uint32_t end, bool wrap) const;

    LayoutContext m_Context;
    int32_t m_Box[4] = {};
    std::unique_ptr<NormalRender> m_Normal;
    std::unique_ptr<SelectionRender> m_Selection;
    std::unique_ptr<CharPosCalculator> m_CharPos;
    std::unique_ptr<HitTester> m_HitTester;
    std::unique_ptr<SizeCalculator> m_Size;
    std::unique_ptr<UnderlineRender> m_Underline;
    std::unique_ptr<StrikethroughRender> m_Strikethrough;
    WalkModule* m_Active[8] = {};
    int m_ActiveCount = 0;
};

} // namespace ob::graphics
