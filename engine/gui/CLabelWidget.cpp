/*
 * Lays out, scales and draws one text in one font, and reads all of that from templates. Text
 * passes through LocalizeGuiText into StoreText, then ApplyAutoScale measures it and either
 * changes the font scale or grows the widget. Measuring works in unscaled units: GetTextBox
 * divides the widget size by the scale, and the transform maintained by SetFontScale brings the
 * result back to widget size. m_FontScale and the transform therefore have to change together.
 * ReadTemplate stores everything first and fits once at its end, because the fit needs font, text,
 * justification and size.
 */
#include "engine/gui/CLabelWidget.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"

#include <algorithm>
#include <cmath>

namespace ob::gui
{

namespace
{

// Measuring happens outside any frame (templates are read while windows are built), so it has a
// layout engine of its own; the renderer's is used for drawing.
graphics::CTextRender& MeasureEngine()
{
    // One engine is built on first use and shared by all labels.
    static graphics::CTextRender engine;
    return engine;
}

// Both tables are indexed by SetJustification with value + 1, so -1 reads entry 0 and 1 reads
// entry 2.
constexpr uint32_t kHorizontalFlags[] = {graphics::kTextAlignLeft, graphics::kTextAlignCenter,
                                         graphics::kTextAlignRight};
constexpr uint32_t kVerticalFlags[] = {graphics::kTextAlignTop, graphics::kTextAlignMiddle,
                                       graphics::kTextAlignBottom};

bool Contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

} // namespace

std::shared_ptr<graphics::CFont> FindGuiFont(const ShortString& name)
{
    res::CResourceManager* manager = res::CResourceManager::Instance();
    if (name.Empty() || manager == nullptr)
        return nullptr;
    // The first of the three types with a registered fonts factory answers for good: if it lacks
    // the name, the remaining types are not tried.
    for (const ShortString* type : {&res::kTypeFont3, &res::kTypeFont2, &res::kTypeFont})
        if (auto* fonts = dynamic_cast<res::CFontsFactory*>(manager->FindFactory(*type)))
            return fonts->FindFont(name);
    return nullptr;
}

WString LocalizeGuiText(const WString& text)
{
    if (res::CStringsFactory* strings = res::CStringsFactory::Instance())
        return strings->Localize(text);
    return text;
}

WString LocalizeGuiText(std::string_view narrow)
{
    // Without a strings factory the text still has to become wide, so it is converted with its "$"
    // ids left as they are.
    if (res::CStringsFactory* strings = res::CStringsFactory::Instance())
        return strings->LocalizeAnsi(narrow);
    return AnsiToWide(narrow);
}

CLabelWidget::CLabelWidget(const ShortString& name) : CWidget(name, 0, 0)
{
    SetText(WString());
}

CLabelWidget::CLabelWidget(std::shared_ptr<graphics::CFont> font, const WString& text,
                           const ShortString& name)
    : CWidget(name, 0, 0), m_Font(std::move(font))
{
    // The font is already set by the initializer list, so this first fit can measure real text and
    // grow the zero-sized widget around it.
    SetText(text);
}

// The copy takes the text as stored, already localized, and shares the font. No fit is run, so the
// scale is carried over as it was.
CLabelWidget::CLabelWidget(const CLabelWidget& other)
    : CWidget(other), m_Text(other.m_Text), m_Font(other.m_Font), m_BackgroundColor(other.m_BackgroundColor),
      m_Justification(other.m_Justification), m_FontScale(other.m_FontScale),
      m_ReferenceScale(other.m_ReferenceScale), m_MultiLine(other.m_MultiLine),
      m_Underline(other.m_Underline), m_AutoScale(other.m_AutoScale),
      m_AdvancedAutoScale(other.m_AdvancedAutoScale), m_AdaptiveMultiLine(other.m_AdaptiveMultiLine),
      m_HasSpace(other.m_HasSpace)
{
}

CLabelWidget::~CLabelWidget() = default;

// The one place that writes m_Text, which keeps m_HasSpace in step with it. It does not fit, so
// ReadTemplate can store the text before the size is known. Just the plain space counts; a text
// with only tabs or line breaks has m_HasSpace false.
void CLabelWidget::StoreText(WString text)
{
    m_Text = std::move(text);
    m_HasSpace = m_Text.find(u' ') != WString::npos;
}

void CLabelWidget::SetText(const WString& text)
{
    StoreText(LocalizeGuiText(text));
    ApplyAutoScale();
}

void CLabelWidget::SetJustification(int32_t horizontal, int32_t vertical)
{
    // Starting from 0 means an out-of-range value leaves its axis without a flag instead of
    // keeping the old one. For example (-1, 0) gives left | middle.
    m_Justification = 0;
    if (horizontal >= -1 && horizontal <= 1)
        m_Justification |= kHorizontalFlags[horizontal + 1];
    if (vertical >= -1 && vertical <= 1)
        m_Justification |= kVerticalFlags[vertical + 1];
    ApplyAutoScale();
}

namespace
{

// A box coordinate; values outside what the text renderer's integers hold are cut to its range.
int32_t BoxUnits(float value)
{
    // 1e9 lies inside the int32_t range, so the cast is defined. The finite test comes first
    // because a tiny scale can turn size / scale into infinity, which becomes 0 here.
    constexpr float kLimit = 1.0e9f;
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -kLimit, kLimit)) : 0;
}

} // namespace

std::array<int32_t, 4> CLabelWidget::GetTextBox(float scale) const
{
    // The insets are subtracted after the division, so they count in unscaled units: width 200 at
    // scale 2 with insets 5 and 5 gives 200 / 2 - 10 = 90. Large insets can make the extents
    // negative.
    const misc::FloatVector size = GetSize();
    const WidgetInsets& insets = GetInsets();
    return {BoxUnits(insets.left), BoxUnits(insets.top),
            BoxUnits(size.x / scale - insets.left - insets.right),
            BoxUnits(size.y / scale - insets.top - insets.bottom)};
}

misc::FloatVector CLabelWidget::MeasureText(float scale)
{
    // Written as !(scale > 0) so that NaN is refused too; GetTextBox divides by this value.
    if (m_Font == nullptr || !(scale > 0.0f) || !std::isfinite(scale))
        return {0.0f, 0.0f};
    const std::array<int32_t, 4> box = GetTextBox(scale);
    if (IsEffectivelyMultiLine())
    {
        // Wrapped text fills the width of the box, so just the height is measured: top plus height
        // of the last character. An empty text asks for index -1, and a failed lookup counts as
        // height 0.
        int32_t last[4] = {0, 0, 0, 0};
        const auto index = static_cast<int32_t>(m_Text.size()) - 1;
        if (!MeasureEngine().GetCharPosition(m_Font.get(), m_Text.c_str(), box.data(),
                                             m_Justification | graphics::kTextWordWrap, index, last))
            last[1] = last[3] = 0;
        return {static_cast<float>(box[2]), static_cast<float>(last[1] + last[3])};
    }
    int32_t extent[2] = {0, 0};
    if (!MeasureEngine().MeasureText(m_Font.get(), m_Text.c_str(), box.data(), m_Justification, extent))
        extent[0] = extent[1] = 0;
    return {static_cast<float>(extent[0]), static_cast<float>(extent[1])};
}

misc::FloatVector CLabelWidget::GetNaturalSize()
{
    // The measured extent is multiplied by the scale while the insets are added unscaled: 80 units
    // at scale 1.5 with insets 4 and 4 give 128. For wrapped text the width follows the current
    // widget width, so the text itself influences just the height.
    const misc::FloatVector m = MeasureText(m_FontScale);
    const WidgetInsets& insets = GetInsets();
    return {m_FontScale * m.x + insets.left + insets.right, m_FontScale * m.y + insets.top + insets.bottom};
}

void CLabelWidget::FitSizeToText()
{
    const misc::FloatVector natural = GetNaturalSize();
    const misc::FloatVector size = GetSize();
    SetSize(std::max(natural.x, size.x), std::max(natural.y, size.y));
}

void CLabelWidget::SetFontScale(float scale)
{
    // The transform already contains the old scale, so it is multiplied by the ratio: going from 2
    // to 3 applies 1.5. Other content of the matrix, such as a rotation, survives. The lower clamp
    // also keeps m_FontScale from reaching 0, which the next call divides by.
    const float clamped = std::clamp(scale, kMinFontScale, kMaxFontScale);
    const float ratio = clamped / m_FontScale;
    misc::FloatMatrix m = GetTransform();
    m.m00 *= ratio;
    m.m10 *= ratio;
    m.m20 *= ratio;
    m.m01 *= ratio;
    m.m11 *= ratio;
    m.m21 *= ratio;
    SetTransform(m);
    m_FontScale = clamped;
}

void CLabelWidget::ApplyAutoScale()
{
    const misc::FloatVector size = GetSize();
    const WidgetInsets& insets = GetInsets();
    const float areaWidth = size.x - insets.left - insets.right;
    const float areaHeight = size.y - insets.top - insets.bottom;
    // With no inner area there is nothing to fill, so the widget grows around the text instead.
    // The mode is cleared for good: a later call with a real size does not auto-scale until a mode
    // is set again.
    if (areaWidth <= 0.0f || areaHeight <= 0.0f)
    {
        m_AutoScale = kAutoScaleNone;
        FitSizeToText();
        return;
    }
    const misc::FloatVector m = MeasureText(m_ReferenceScale);
    // Area 200 by 100 and text 400 by 80 give a = 0.5, b = 1.25 and d = 0.5; text 100 by 80 gives
    // 2 and 1.25, so d = 2. A text measuring 0 makes the ratios infinite, which the clamp in
    // SetFontScale turns into kMaxFontScale in the full mode.
    const float a = areaWidth / m.x;
    const float b = areaHeight / m.y;
    // A text that fits both ways grows until the looser direction is filled.
    float d = (a >= 1.0f && b >= 1.0f) ? (b > a ? b : a) : (b < a ? b : a);

    if (m_AdvancedAutoScale && IsEffectivelyMultiLine() && std::fabs(1.0f - d) >= 0.00001f)
    {
        // One hundredth of the distance between d and 1: d = 0.5 gives steps of 0.005, tried from
        // 0.505 up to 1. A d that is practically 1 leaves nothing to search and is skipped above.
        const auto step = static_cast<float>(std::fabs((1.0 - static_cast<double>(d)) * 0.01));
        const misc::FloatVector q = MeasureText(d);
        const float area = areaWidth * areaHeight;
        float best = d;
        float slack = area - (q.x * d) * (q.y * d);
        // Above 1 the text is expected to overflow at d, so the sign is turned and slack holds the
        // size of that overflow. Candidates then compete against it with the area they leave free.
        if (d > 1.0f)
            slack = -slack;
        // A negative slack cannot be beaten, since candidates with u below 0 end the loop; d is
        // kept in that case.
        if (slack < 0.0f)
            diag::CLog::Instance().Write("ob", 1, "best_dsqr =%f", static_cast<double>(slack));
        const float limit = std::max(d, 1.0f);
        // A step of 0 (d so close to 1 that it underflows) would never end the walk.
        for (float o = step + std::min(d, 1.0f); step > 0.0f && o < limit; o += step)
        {
            const misc::FloatVector r = MeasureText(o);
            const float u = area - (r.x * o) * (r.y * o);
            // The walk goes upwards and stops at the first scale whose text area exceeds the inner
            // area. Until then the smallest leftover wins: with an area of 20000, text covering
            // 180 by 100 leaves u = 2000.
            if (u < 0.0f)
                break;
            if (u < slack)
            {
                best = o;
                slack = u;
            }
        }
        d = best;
    }

    switch (m_AutoScale)
    {
    case kAutoScaleFull:
        SetFontScale(d);
        break;
    case kAutoScaleMinor:
        SetFontScale(std::min(d, m_ReferenceScale));
        break;
    case kAutoScaleMajor:
        SetFontScale(std::max(d, m_ReferenceScale));
        break;
    default:
        // Without auto scaling the scale stays and the widget grows. Setting the same scale again
        // gives a ratio of 1, so the transform is unchanged.
        FitSizeToText();
        SetFontScale(m_FontScale);
        break;
    }
}

void CLabelWidget::Draw(graphics::CRenderer& renderer)
{
    if (m_Font != nullptr)
    {
        // Wrapping and justification must match those in MeasureText, or the text would break
        // differently from how it was measured. The box uses m_FontScale because the transform
        // enlarges it again.
        uint32_t flags = m_Justification;
        if (IsEffectivelyMultiLine())
            flags |= graphics::kTextWordWrap;
        if (m_Underline)
            flags |= graphics::kTextUnderline;
        const std::array<int32_t, 4> box = GetTextBox(m_FontScale);
        const misc::Color white{255, 255, 255, 255};
        const misc::Color none{0, 0, 0, 0};
        renderer.TextRender().DrawText(renderer, m_Font.get(), m_Text.c_str(), box.data(), flags, white,
                                       m_BackgroundColor, white, none, -1, -1);
    }
    // The base draws after the text, so whatever it paints lies on top.
    CWidget::Draw(renderer);
}

bool CLabelWidget::Prefetch()
{
    // GetTexture is called for its loading effect and the result is dropped. A label without font,
    // texture or surface still reports success.
    if (m_Font != nullptr && m_Font->m_Texture && m_Font->m_Texture->m_Surface != nullptr)
        m_Font->m_Texture->m_Surface->GetTexture();
    return true;
}

misc::CRefPtr<CBaseWidget> CLabelWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CLabelWidget(*this));
}

uint32_t CLabelWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    if (m_Font != nullptr)
    {
        names.push_back(m_Font->m_Name);
        // A non-zero result from the font ends the collection here, before the base adds anything;
        // the font's name is already in the list.
        if (m_Font->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    }
    return CWidget::CollectDependencies(names, id);
}

void CLabelWidget::ReadAutoScaleAttributes(const core::CSettingsGroup& group)
{
    struct Mode
    {
        const char* word;
        uint32_t mode;
        bool advanced;
    };
    static constexpr Mode kModes[] = {
        {"full", kAutoScaleFull, false},           {"major", kAutoScaleMajor, false},
        {"minor", kAutoScaleMinor, false},         {"advanced-full", kAutoScaleFull, true},
        {"advanced-major", kAutoScaleMajor, true}, {"advanced-minor", kAutoScaleMinor, true},
    };
    // An absent attribute resets the mode, so the element's word always decides.
    m_AutoScale = kAutoScaleNone;
    // ReadTemplate calls this for the templates group and then for the element. The mode is reset
    // on both calls, but the adaptive flag and the reference scale are left alone when absent, so
    // those two can be inherited from the templates group.
    m_AdvancedAutoScale = false;
    if (const core::SettingsAttribute* mode = group.FindAttribute(ShortString("auto_scale")))
        for (const Mode& known : kModes)
            if (mode->Value() == known.word)
            {
                m_AutoScale = known.mode;
                m_AdvancedAutoScale = known.advanced;
                break;
            }
    if (const core::SettingsAttribute* adaptive =
            group.FindAttribute(ShortString("adaptive_multi_string_flag")))
        m_AdaptiveMultiLine = adaptive->Value() == "true";
    if (const core::SettingsAttribute* reference =
            group.FindAttribute(ShortString("label_font_reference_scale")))
    {
        // Texts are measured at this scale and divided by it: 0 or below is read as if absent.
        const float value = TemplateFloat("label_font_reference_scale", reference->Value());
        if (value > 0.0f)
            m_ReferenceScale = value;
        else
            diag::CLog::Instance().Write(
                "res", 3, "Label '%s': attribute 'label_font_reference_scale' must be above 0: '%s'",
                GetName().c_str(), reference->Value().c_str());
    }
}

void CLabelWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "label", element);

    const std::string fontName(CutTemplateName(style.GetAttributeString(ShortString("font"))));
    // An unknown or missing font name replaces any earlier font with null; the label then measures
    // (0, 0) and draws no text.
    m_Font = FindGuiFont(ShortString(std::string_view(fontName)));
    if (const core::SettingsAttribute* underline = style.FindAttribute(ShortString("label_underline")))
        m_Underline = underline->Value() == "true";

    StoreText(LocalizeGuiText(std::string_view(element.GetAttributeString(ShortString("text")))));
    if (const core::SettingsAttribute* multi = element.FindAttribute(ShortString("multi_string_flag")))
        m_MultiLine = multi->Value() == "true";

    const std::string justification = element.GetAttributeString(ShortString("justification"));
    // Left wins over right, and right over center. "center" serves both axes, each taking it when
    // no other word claims it: "center" alone gives center | middle, "left center" gives left |
    // middle, "center top" gives center | top.
    m_Justification = 0;
    if (Contains(justification, "left"))
        m_Justification |= graphics::kTextAlignLeft;
    else if (Contains(justification, "right"))
        m_Justification |= graphics::kTextAlignRight;
    else if (Contains(justification, "center"))
        m_Justification |= graphics::kTextAlignCenter;
    if (Contains(justification, "top"))
        m_Justification |= graphics::kTextAlignTop;
    else if (Contains(justification, "bottom"))
        m_Justification |= graphics::kTextAlignBottom;
    else if (Contains(justification, "center"))
        m_Justification |= graphics::kTextAlignMiddle;

    // Text, font and justification are in place before the base runs, so a natural size asked for
    // from here on reflects the real text.
    CWidget::ReadTemplate(element, templates);

    // The style is read first, so the element's scale overrides it. An empty value is passed over,
    // and so is one of 0.001 or less; 0.05 is accepted but clamped to 0.1.
    for (const core::CSettingsGroup* group : {&style, &element})
        if (const core::SettingsAttribute* scale = group->FindAttribute(ShortString("label_font_scale")))
        {
            if (scale->Value().empty())
                continue;
            const float value = TemplateFloat("label_font_scale", scale->Value());
            if (value > 0.001f)
            {
                m_AutoScale = kAutoScaleNone;
                SetFontScale(value);
            }
        }

    // The element is read last because its mode decides. With a mode set and a positive inner
    // area, the final fit replaces the explicit scale read above.
    ReadAutoScaleAttributes(templates);
    ReadAutoScaleAttributes(element);
    ApplyAutoScale();
}

} // namespace ob::gui
