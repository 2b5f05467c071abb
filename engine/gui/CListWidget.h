#pragma once
// ob::gui::CListWidget: a single-column list of text lines in one font over a background image.
// The lines are labels the list owns but does not adopt as children: it places, draws and
// hit-tests them itself, shifted up by the scroll offset. One line can be selected (tinted, with a
// band behind it) and one is tinted under the pointer; a click selects, plays the select sound and
// raises "line_selected". A vertical scroll bar shows when the lines do not fit; its
// "value_changed" passes on to the parent and scrolls by whole lines per step. No keyboard input.

#include "engine/WChar.h"
#include "engine/graphics/CImage.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CWidget.h"

#include <map>
#include <memory>
#include <vector>

namespace ob::graphics
{
struct CFont;
}

namespace ob::gui
{

class CListWidget : public CWidget
{
public:
    enum ColorKey : uint32_t
    {
        kColorNormal = 0,
        kColorSelected = 1,
        kColorOver = 2,
        kColorSelection = 3,
    };

    // An empty background and no font (the registry's list).
    explicit CListWidget(const ShortString& name = ShortString());
    CListWidget(const graphics::CImage& backgroundImage, std::shared_ptr<graphics::CFont> font,
                const ShortString& name, int32_t layer, uint32_t eventMask);
    // Font, colours, list height, justification, selection, over, scroll offset, sound and label
    // insets; every line deep-cloned; the bar and background re-bound by BindParts.
    CListWidget(const CListWidget& other);
    ~CListWidget() override;

    using CWidget::SetSize;
    void SetSize(float width, float height) override;
    misc::FloatVector GetNaturalSize() override;
    // Passed on to the parent first; the bar's "value_changed" then scrolls the lines.
    void OnEvent(const char* name, CBaseWidget* sender) override;
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    bool Prefetch() override;
    // The children, then inside the clip of the line area the selection band and the lines.
    void Draw(graphics::CRenderer& renderer) override;
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyLineSelected();

    // Without a font nothing happens. The new line is tinted at the next UpdateLineColors.
    void AddLine(const WString& text);
    // Empty for an index past the lines.
    WString GetLineText(size_t index) const;
    void UpdateLineColors();
    void PlaceLines();
    void UpdateScrollBar();
    // The index of the first line containing the point (list coordinates), or -1.
    int32_t HitTestLine(const misc::IntVector& point) const;
    // The colour of a key; a key read before it was set is white from then on.
    misc::Color& LineColor(uint32_t key);
    float GetLineHeight() const;

    size_t GetLineCount() const { return m_Lines.size(); }
    CLabelWidget* GetLine(size_t index) const
    {
        return index < m_Lines.size() ? m_Lines[index].get() : nullptr;
    }
    int32_t GetSelected() const { return m_Selected; }
    int32_t GetOver() const { return m_Over; }
    float GetScrollOffset() const { return m_ScrollOffset; }
    int32_t GetListHeight() const { return m_ListHeight; }
    int32_t GetHorizontalJustification() const { return m_HJustify; }
    int32_t GetVerticalJustification() const { return m_VJustify; }
    const ShortString& GetSelectSound() const { return m_SelectSound; }
    const WidgetInsets& GetLabelInsets() const { return m_LabelInsets; }
    void SetLabelInsets(const WidgetInsets& insets) { m_LabelInsets = insets; }
    const std::shared_ptr<graphics::CFont>& GetFont() const { return m_Font; }
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    CImageWidget* GetBackground() const { return m_Background.get(); }
    // For the widgets that hold a list (the combo box): the visible line count, below 1 giving 5,
    // and the chosen line without the select sound (re-coloured and "line_selected" raised; only
    // -1 up to the line count minus 1).
    void SetListHeight(int32_t lines) { m_ListHeight = lines <= 0 ? 5 : lines; }
    void ChooseLine(int32_t index)
    {
        if (index < -1 || index >= static_cast<int32_t>(m_Lines.size()))
            return;
        m_Selected = index;
        UpdateLineColors();
        NotifyLineSelected();
    }

private:
    misc::CRefPtr<CScrollWidget> m_ScrollBar;
    ImageWidgetPtr m_Background;
    std::shared_ptr<graphics::CFont> m_Font; // shared with the fonts factory, which may let go first
    std::vector<misc::CRefPtr<CLabelWidget>> m_Lines;
    std::map<uint32_t, misc::Color> m_Colors;
    int32_t m_ListHeight = 5;
    int32_t m_HJustify = 0;
    int32_t m_VJustify = 0;
    int32_t m_Selected = -1;
    int32_t m_Over = -1;
    float m_ScrollOffset = 0.0f;
    ShortString m_SelectSound;
    WidgetInsets m_LabelInsets;
};

} // namespace ob::gui
