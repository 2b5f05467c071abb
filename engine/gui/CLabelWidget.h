#pragma once
// ob::gui::CLabelWidget: one wide text in one font inside the widget's rectangle, justified
// horizontally and vertically, optionally word-wrapped and underlined. Its own 3x3 transform carries
// the font scale; automatic scaling picks the scale at which the text, measured at a reference
// scale, fills the inner area (the widget size less the insets), optionally refined by a search
// for the scale whose wrapped text area comes closest to that area. A plain SetSize does not re-fit
// the text: only SetText, SetJustification, ReadTemplate, SetFontScale and ApplyAutoScale do.

#include "engine/WChar.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ob::graphics
{
struct CFont;
}

namespace ob::gui
{

class CLabelWidget : public CWidget
{
public:
    enum AutoScale : uint32_t
    {
        kAutoScaleNone = 0,
        kAutoScaleFull = 1,
        kAutoScaleMinor = 2, // never larger than the reference scale
        kAutoScaleMajor = 3, // never smaller than the reference scale
    };

    static constexpr float kMinFontScale = 0.1f;
    static constexpr float kMaxFontScale = 100.0f;

    explicit CLabelWidget(const ShortString& name = ShortString());
    CLabelWidget(std::shared_ptr<graphics::CFont> font, const WString& text, const ShortString& name);
    CLabelWidget(const CLabelWidget& other);
    ~CLabelWidget() override;

    misc::FloatVector GetNaturalSize() override;
    // Style ("label_template"), font, underline, text, multi-line, justification, the concrete
    // widget's attributes, "label_font_scale", the auto-scale attributes of the templates group and
    // then of the element, and a final ApplyAutoScale.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Asks the font's texture to load.
    bool Prefetch() override;
    void Draw(graphics::CRenderer& renderer) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    // The font's asset id and the font's own dependencies, then the children.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    // Expands "$" string ids, stores the text, then ApplyAutoScale.
    void SetText(const WString& text);
    // -1, 0, 1 per axis (left / centre / right, top / centre / bottom); other values set nothing.
    void SetJustification(int32_t horizontal, int32_t vertical);
    // Clamped to [0.1, 100]; the first two columns of the transform take the ratio to the old scale.
    void SetFontScale(float scale);
    void ApplyAutoScale();
    // The text's extent laid out in the text box at scale (unscaled units); (0, 0) without a font.
    misc::FloatVector MeasureText(float scale);
    // x = left, y = top, width = w / scale - left - right, height = h / scale - top - bottom,
    // each truncated.
    std::array<int32_t, 4> GetTextBox(float scale) const;
    // Grows (never shrinks) the widget to its natural size.
    void FitSizeToText();

    const WString& GetText() const { return m_Text; }
    const std::shared_ptr<graphics::CFont>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<graphics::CFont> font) { m_Font = std::move(font); }
    const misc::Color& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const misc::Color& color) { m_BackgroundColor = color; }
    uint32_t GetJustification() const { return m_Justification; }
    float GetFontScale() const { return m_FontScale; }
    float GetReferenceScale() const { return m_ReferenceScale; }
    void SetReferenceScale(float scale) { m_ReferenceScale = scale; }
    bool IsMultiLine() const { return m_MultiLine; }
    void SetMultiLine(bool multiLine) { m_MultiLine = multiLine; }
    bool IsUnderline() const { return m_Underline; }
    void SetUnderline(bool underline) { m_Underline = underline; }
    uint32_t GetAutoScale() const { return m_AutoScale; }
    void SetAutoScale(uint32_t mode, bool advanced)
    {
        m_AutoScale = mode;
        m_AdvancedAutoScale = advanced;
    }
    bool IsAdvancedAutoScale() const { return m_AdvancedAutoScale; }
    bool IsAdaptiveMultiLine() const { return m_AdaptiveMultiLine; }
    void SetAdaptiveMultiLine(bool adaptive) { m_AdaptiveMultiLine = adaptive; }
    bool HasSpace() const { return m_HasSpace; }
    // multiLine, unless adaptive and the text has no space.
    bool IsEffectivelyMultiLine() const { return m_MultiLine && (!m_AdaptiveMultiLine || m_HasSpace); }

private:
    void StoreText(WString text);
    void ReadAutoScaleAttributes(const core::CSettingsGroup& group);

    WString m_Text;
    std::shared_ptr<graphics::CFont> m_Font; // shared with the fonts factory, which may let go first
    misc::Color m_BackgroundColor{0, 0, 0, 0};
    uint32_t m_Justification = 0;
    float m_FontScale = 1.0f;
    float m_ReferenceScale = 1.0f;
    bool m_MultiLine = false;
    bool m_Underline = false;
    uint32_t m_AutoScale = kAutoScaleNone;
    bool m_AdvancedAutoScale = false;
    bool m_AdaptiveMultiLine = false;
    bool m_HasSpace = false;
};

// The fonts factory's font of that name (through the resource manager), or null.
std::shared_ptr<graphics::CFont> FindGuiFont(const ShortString& name);
// Expands "$" ids through the strings factory; the text unchanged when there is none.
WString LocalizeGuiText(const WString& text);
WString LocalizeGuiText(std::string_view narrow);

} // namespace ob::gui
