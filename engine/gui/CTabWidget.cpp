/*
 * Builds buttons and panels from a settings element, then shows one panel at a time by switching
 * flags and layers. The index in m_Tabs ties a button, its panel, its layer and m_SelectedTab
 * together. A press arrives through OnEvent, goes to SelectTab and leaves as an event on the
 * parent. ReadTemplate settles sizes in a fixed order: buttons, background image, panels through
 * LayoutPanels, the widget itself, and last the background stretched to fit.
 */
#include "engine/gui/CTabWidget.h"

#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace ob::gui
{

CTabWidget::CTabWidget(const ShortString& name) : CWidget(name, 0, 0) {}

CTabWidget::~CTabWidget() = default;

// One tab can stand for all because LayoutPanels gives the panels one size. With a 300 by 200
// panel and an 80 by 24 button the result is 300 by 224 with the strip on top and 380 by 200 with
// it on the left.
misc::FloatVector CTabWidget::GetNaturalSize()
{
    if (m_Tabs.empty())
        return {0.0f, 0.0f};
    const misc::FloatVector panel = m_Tabs.back().panel->GetSize();
    const misc::FloatVector button = m_Tabs.back().button->GetSize();
    if (m_AlignLeft)
        return {panel.x + button.x, panel.y};
    return {panel.x, panel.y + button.y};
}

void CTabWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    // The name is compared without regard to case; a null name goes no further than the base
    // class.
    if (name == nullptr || !boost::algorithm::iequals(std::string_view(name), std::string_view("pressed")))
        return;
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (m_Tabs[i].button.get() == sender)
        {
            SelectTab(static_cast<int32_t>(i));
            return;
        }
}

// Shows the new panel before hiding the old one. m_SelectedTab changes after both and before the
// event, so a listener of the event reads the new index, while code run by the flag changes still
// reads the old one.
void CTabWidget::SelectTab(int32_t index)
{
    const int32_t count = static_cast<int32_t>(m_Tabs.size());
    if (index < 0 || index >= count || index == m_SelectedTab)
        return;
    // Held: the hooks run by the flag changes may reach back into the widget.
    const Tab tab = m_Tabs[static_cast<size_t>(index)];
    tab.panel->ClearFlags(kWidgetHidden | kWidgetDisabled);
    // The shown tab's button is disabled until another tab is selected.
    tab.button->SetDisabled(true);
    tab.button->SetLayer(-1);
    // On the first selection after a read m_SelectedTab is -1 and there is no old tab to put back.
    if (m_SelectedTab >= 0)
    {
        const Tab old = m_Tabs[static_cast<size_t>(m_SelectedTab)];
        old.panel->SetFlags(kWidgetHidden | kWidgetDisabled);
        old.button->SetDisabled(false);
        // Gives back the layer ReadTemplate assigned: with three tabs, tabs 0, 1 and 2 return to
        // 5, 4 and 3.
        old.button->SetLayer(count - m_SelectedTab + 2);
    }
    m_SelectedTab = index;
    NotifyPanelSelected();
}

void CTabWidget::NotifyPanelSelected()
{
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent("panel_selected", this);
}

// Works in two passes, because no panel can be sized before the largest is known. The first pass
// measures, the second applies the common size and arranges the contents. The panels' present
// sizes take part in the maximum, so a repeated call can enlarge them but never shrink them below
// the largest.
void CTabWidget::LayoutPanels()
{
    if (m_Tabs.empty())
        return;
    const CButtonWidget& last = *m_Tabs.back().button;
    const misc::FloatVector bPos = last.GetPosition();
    const misc::FloatVector bSize = last.GetSize();
    const misc::FloatVector back = m_Background ? m_Background->GetSize() : misc::FloatVector{0.0f, 0.0f};
    float w = 0.0f;
    float h = 0.0f;
    if (m_AlignLeft)
    {
        w = back.x - m_TabOffsetBottom;
        h = std::max(bPos.y + bSize.y + m_TabOffsetRight, back.y);
    }
    else
    {
        // The strip's end sets the least width: a last button at x = 160, 80 wide, with a right
        // offset of 10 gives 250, even if the background is 200 wide. The height starts from the
        // background less the part that reaches under the strip. With the strip on the left the
        // axes swap, and the right offset is added below the last button.
        w = std::max(bPos.x + bSize.x + m_TabOffsetRight, back.x);
        h = back.y - m_TabOffsetBottom;
    }
    for (const Tab& tab : m_Tabs)
    {
        if (const LayoutBoxPtr box = tab.panel->GetLayoutBox())
        {
            box->Measure();
            const misc::FloatVector measured = box->GetBoxSize();
            w = std::max(w, measured.x);
            h = std::max(h, measured.y);
        }
        const misc::FloatVector size = tab.panel->GetSize();
        w = std::max(w, size.x);
        h = std::max(h, size.y);
    }
    for (const Tab& tab : m_Tabs)
    {
        tab.panel->SetSize(w, h);
        if (const LayoutBoxPtr box = tab.panel->GetLayoutBox())
        {
            box->Distribute();
            box->Arrange(0.0f, 0.0f, true, true);
        }
    }
}

void CTabWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "tab", element);

    WidgetInsets panelInsets;
    if (const core::CSettingsGroup* insets = style.FindGroup(ShortString("tab_insets")))
    {
        panelInsets.left = TemplateFloat("left", insets->GetAttributeValue(ShortString("left")));
        panelInsets.right = TemplateFloat("right", insets->GetAttributeValue(ShortString("right")));
        panelInsets.top = TemplateFloat("top", insets->GetAttributeValue(ShortString("top")));
        panelInsets.bottom = TemplateFloat("bottom", insets->GetAttributeValue(ShortString("bottom")));
    }
    ReadTemplateFloat(style, "tab_offset_left", m_TabOffsetLeft);
    ReadTemplateFloat(style, "tab_offset_right", m_TabOffsetRight);
    ReadTemplateFloat(style, "tab_offset_bottom", m_TabOffsetBottom);
    const float space = TemplateFloat("tab_space", style.GetAttributeValue(ShortString("tab_space")));
    // Without the attribute the current side is kept; a value other than exactly "true" means the
    // top.
    if (const core::SettingsAttribute* align = style.FindAttribute(ShortString("alignment_left")))
        m_AlignLeft = align->Value() == "true";

    // Reading again starts from a clean strip.
    for (const Tab& tab : m_Tabs)
    {
        RemoveChild(tab.button);
        RemoveChild(tab.panel);
    }
    m_Tabs.clear();
    // Has to go back to -1 along with the cleared list, or SelectTab would use an index that
    // belongs to the old tabs.
    m_SelectedTab = -1;
    if (m_Background)
        RemoveChild(m_Background);
    m_Background.reset();

    // Collected first because the layers count down from the number of tabs: three tabs start at
    // 5.
    std::vector<const core::CSettingsGroup*> tabElements;
    if (const core::CSettingsGroup* tabs = element.FindGroup(ShortString("tabs")))
        for (const core::SettingsGroupPtr& child : tabs->GetChildren())
            if (child->GetName().View() == "tab")
                tabElements.push_back(child.get());

    int32_t layer = static_cast<int32_t>(tabElements.size()) + 2;
    for (const core::CSettingsGroup* tabElement : tabElements)
    {
        const WString caption = AnsiToWide(tabElement->GetAttributeValue(ShortString("caption")));
        auto button = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
        button->ReadTemplate(style, templates);
        button->SetAnchors(kAnchorLeft | kAnchorTop);
        // The caption goes in before the natural size is taken, so the button can be sized for its
        // text.
        if (auto* label = dynamic_cast<CLabelWidget*>(button->GetLabel().get()))
            label->SetText(caption);
        const misc::FloatVector natural = button->GetNaturalSize();
        button->SetSize(natural.x, natural.y);

        float position = m_TabOffsetLeft;
        if (!m_Tabs.empty())
        {
            const CButtonWidget& previous = *m_Tabs.back().button;
            // tab_space is an overlap: after a button at 4 that is 80 wide, a space of 6 puts the
            // next one at 78.
            position = m_AlignLeft ? previous.GetPosition().y + previous.GetSize().y - space
                                   : previous.GetPosition().x + previous.GetSize().x - space;
        }
        if (m_AlignLeft)
            button->SetPosition(0.0f, position);
        else
            button->SetPosition(position, 0.0f);

        auto panel = misc::MakeRef<CWidget>(ShortString(), 0, 0u);
        panel->SetAnchors(kAnchorLeft | kAnchorTop);
        panel->ReadTemplate(*tabElement, templates);
        // Comes after the panel's own ReadTemplate, so the style's tab_insets win.
        panel->SetInsets(panelInsets);
        const misc::FloatVector buttonSize = button->GetSize();
        if (m_AlignLeft)
            panel->SetPosition(buttonSize.x, 0.0f);
        else
            panel->SetPosition(0.0f, buttonSize.y);
        panel->SetLayer(2);
        button->SetLayer(layer--);
        m_Tabs.push_back({button, panel});
    }

    // A column of buttons takes the width of its widest one. The panels were placed beside their
    // own buttons, so they have to move to the new common edge.
    if (m_AlignLeft)
    {
        float widest = 0.0f;
        for (const Tab& tab : m_Tabs)
            widest = std::max(widest, tab.button->GetSize().x);
        for (const Tab& tab : m_Tabs)
        {
            tab.button->SetSize(widest, tab.button->GetSize().y);
            tab.panel->SetPosition(widest, 0.0f);
        }
    }

    // Past this point there is at least one tab, which the back() calls below rely on.
    if (m_Tabs.empty())
        return;

    // Made before LayoutPanels, which reads its size as a minimum for the panels.
    m_Background = misc::MakeRef<CImageWidget>(
        ShortString(CutTemplateName(style.GetAttributeValue(ShortString("back_image")))), ShortString());
    for (const Tab& tab : m_Tabs)
        tab.panel->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    for (const Tab& tab : m_Tabs)
        AddChild(tab.button);
    LayoutPanels();
    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);

    m_Background->SetLayer(1);
    m_Background->GetImage().m_Flags |= graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;
    m_Background->SetAnchors(kAnchorLeft | kAnchorRight | kAnchorTop | kAnchorBottom);
    const misc::FloatVector p = m_Tabs.back().panel->GetPosition();
    const misc::FloatVector size = GetSize();
    if (m_AlignLeft)
    {
        // The background starts m_TabOffsetBottom before the panels and ends with the widget. In
        // the top layout, panels at y = 24, an offset of 4 and a height of 224 give y = 20 and a
        // height of 204.
        m_Background->SetPosition(p.x - m_TabOffsetBottom, 0.0f);
        m_Background->SetSize(size.x - p.x + m_TabOffsetBottom, size.y);
    }
    else
    {
        m_Background->SetPosition(0.0f, p.y - m_TabOffsetBottom);
        m_Background->SetSize(size.x, size.y - p.y + m_TabOffsetBottom);
    }
    AddChild(m_Background);

    // The panels start hidden and SelectTab then shows one. An index out of range leaves them all
    // hidden and m_SelectedTab at -1; a valid one raises "panel_selected" during the read.
    for (const Tab& tab : m_Tabs)
    {
        tab.panel->SetFlags(kWidgetHidden | kWidgetDisabled);
        AddChild(tab.panel);
    }

    SelectTab(TemplateInt("selected", element.GetAttributeValue(ShortString("selected"))));
    CWidget::ReadTemplate(element, templates);
}

misc::CRefPtr<CBaseWidget> CTabWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>();
}

// Nothing to bind, since Clone makes no copy.
void CTabWidget::BindParts(CBaseWidget&) {}

// The first part with a nonzero result ends the walk with 0x80000000; names already added remain.
uint32_t CTabWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    if (m_Background && m_Background->CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    for (const Tab& tab : m_Tabs)
    {
        if (tab.button && tab.button->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
        if (tab.panel && tab.panel->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    }
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui
