/*
 * Turns numbered pages and buttons into tabs, matching them by widget name. Init looks the widgets
 * up once and keeps the links in m_Tabs, which the later calls walk without searching the window
 * again. A press enters at OnButtonPressed, which maps the sender to a tab and hands its index to
 * SelectTab, where the flags are changed. Until Init has filled m_Tabs, no press can match.
 */
#include "Game/Windows/Widgets/CTabSwitcher.h"

#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/diag/CLog.h"

namespace game
{

void CTabSwitcher::Init(ob::gui::CBaseWidget* root, const std::string& pagePrefix,
                        const std::string& buttonPrefix)
{
    const std::string pages = pagePrefix.empty() ? kDefaultPagePrefix : pagePrefix;
    const std::string buttons = buttonPrefix.empty() ? kDefaultButtonPrefix : buttonPrefix;
    // A negative count gives an empty list, and the loop below then does nothing. Links from an
    // earlier Init are dropped here.
    m_Tabs.assign(static_cast<size_t>(m_TabCount > 0 ? m_TabCount : 0), Tab{});
    for (int32_t i = 0; i < m_TabCount; ++i)
    {
        Tab& tab = m_Tabs[static_cast<size_t>(i)];
        tab.index = i;
        const std::string pageName = pages + ToStringInt(i);
        const std::string buttonName = buttons + ToStringInt(i);
        tab.page.reset(root ? FindChildWidget(*root, pageName.c_str()) : nullptr);
        tab.button.reset(root ? FindChildWidget(*root, buttonName.c_str()) : nullptr);
        // Searched below the button rather than the root, because each button has a child of the
        // same name.
        tab.indicator.reset(tab.button ? FindChildWidget(*tab.button, "select") : nullptr);
        if (!tab.page)
            ob::diag::ShowMessage(1, "Widgets", "Tab switcher: no page '%s'", pageName.c_str());
        if (!tab.button)
            ob::diag::ShowMessage(1, "Widgets", "Tab switcher: no button '%s'", buttonName.c_str());
        else if (!tab.indicator)
            ob::diag::ShowMessage(1, "Widgets", "Tab switcher: button '%s' has no \"select\"",
                                  buttonName.c_str());
    }
    SelectTab(0);
}

void CTabSwitcher::SelectTab(int32_t index)
{
    // m_Current starts at -1, so the first selection of tab 0 gets past this test and sets the
    // flags.
    if (index == m_Current)
        return;
    m_Current = index;
    for (const Tab& tab : m_Tabs)
    {
        const bool selected = tab.index == index;
        if (tab.page)
        {
            if (selected)
                tab.page->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
            else
                tab.page->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
        }
        if (tab.indicator)
        {
            if (selected)
                tab.indicator->ClearFlags(ob::gui::kWidgetHidden);
            else
                tab.indicator->SetFlags(ob::gui::kWidgetHidden);
        }
    }
}

bool CTabSwitcher::OnButtonPressed(const ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr)
        return false;
    for (const Tab& tab : m_Tabs)
    {
        // Compared by name, not by pointer. A press on the tab already shown still returns true,
        // though SelectTab then changes nothing.
        if (tab.button && tab.button->GetName() == sender->GetName())
        {
            SelectTab(tab.index);
            return true;
        }
    }
    return false;
}

} // namespace game
