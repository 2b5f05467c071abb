#pragma once
// game::CTabSwitcher: numbered pairs of widgets below a window's root as tabs. Tab i has the page
// <page prefix>i and the button <button prefix>i, whose child "select" marks the selected tab.
// Selecting a tab shows and enables its page and shows its indicator; every other page is hidden
// and disabled and its indicator hidden. The owner sizes the tab count, calls Init once its
// template is read and passes every pressed button to OnButtonPressed. Main thread only.

#include "engine/gui/CBaseWidget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

class CTabSwitcher
{
public:
    struct Tab
    {
        int32_t index = 0;
        // Counted, so a widget the window drops meanwhile is never a dangling link.
        ob::gui::BaseWidgetPtr page;
        ob::gui::BaseWidgetPtr button;
        ob::gui::BaseWidgetPtr indicator;
    };

    static constexpr const char* kDefaultPagePrefix = "page_";
    static constexpr const char* kDefaultButtonPrefix = "tab_button_";

    void SetTabCount(int32_t count) { m_TabCount = count; }
    // Finds every tab's widgets (an empty prefix takes the default), then selects tab 0. A missing
    // page, button or indicator is logged and skipped.
    void Init(ob::gui::CBaseWidget* root, const std::string& pagePrefix = std::string(),
              const std::string& buttonPrefix = std::string());
    // Nothing for the current tab.
    void SelectTab(int32_t index);
    // The first tab whose button has the sender's name is selected (true); no such tab: false.
    bool OnButtonPressed(const ob::gui::CBaseWidget* sender);

    int32_t GetCurrentTab() const { return m_Current; }
    const std::vector<Tab>& GetTabs() const { return m_Tabs; }

private:
    std::vector<Tab> m_Tabs;
    int32_t m_TabCount = 0;
    int32_t m_Current = -1;
};

} // namespace game
