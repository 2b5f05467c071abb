#pragma once
// ob::gui::CTabWidget: a strip of tab buttons (along the top, or down the left side) and one panel
// per tab, of which one is shown. Pressing an unselected tab's button shows its panel, hides the
// previous one and raises "panel_selected" on the parent. All panels share the size of the largest.
//
// Layers: tab i of n has its button at n + 2 - i, so earlier buttons lie in front of later ones;
// panels 2; the background 1; the selected tab's button -1 (behind the panels) and disabled.

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CWidget.h"

#include <vector>

namespace ob::gui
{

class CTabWidget : public CWidget
{
public:
    struct Tab
    {
        misc::CRefPtr<CButtonWidget> button;
        WidgetPtr panel;
    };

    explicit CTabWidget(const ShortString& name = ShortString());
    ~CTabWidget() override;

    // (0, 0) without tabs; else the last panel plus the last button across the strip.
    misc::FloatVector GetNaturalSize() override;
    // Passed up unchanged; a "pressed" from a tab's button then selects that tab.
    void OnEvent(const char* name, CBaseWidget* sender) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // A tab widget is never copied: null.
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyPanelSelected();

    // Outside the range, or the shown tab: nothing.
    void SelectTab(int32_t index);
    // Every panel as large as the largest, and at least the strip's extent.
    void LayoutPanels();

    const std::vector<Tab>& GetTabs() const { return m_Tabs; }
    const misc::CRefPtr<CImageWidget>& GetBackground() const { return m_Background; }
    int32_t GetSelectedTab() const { return m_SelectedTab; }
    bool IsAlignedLeft() const { return m_AlignLeft; }

private:
    misc::CRefPtr<CImageWidget> m_Background;
    std::vector<Tab> m_Tabs;
    int32_t m_SelectedTab = -1;
    float m_TabOffsetLeft = 0.0f;
    float m_TabOffsetRight = 0.0f;
    float m_TabOffsetBottom = 0.0f;
    bool m_AlignLeft = false;
};

} // namespace ob::gui
