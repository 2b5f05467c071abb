#pragma once
// ob::gui::CToolTipHelperWidget: the invisible child a "tool_tip_text" adds over a widget. It watches
// pointer moves; once the pointer has rested over it for more than 500 ms it asks its window (when
// that window is the top-most one) to show the text 30 units below the pointer, and asks the top-most
// window to hide the tip once a broadcast move finds the pointer outside. The window owns the label,
// its look and its placement.

#include "engine/gui/CWidget.h"

#include <functional>

namespace ob::gui
{

class CWindow;

class CToolTipHelperWidget : public CWidget
{
public:
    CToolTipHelperWidget();
    CToolTipHelperWidget(const CToolTipHelperWidget& other) = default;

    // Never consumes the move, so the widgets below still get it.
    bool OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    // Anchors to every edge, so the helper keeps covering a resized parent.
    void SetParent(CBaseWidget* parent) override;
    void Update() override;
    misc::CRefPtr<CBaseWidget> Clone() override;

    // The text with its "$" string references expanded.
    void SetText(const WString& text);
    const WString& GetText() const { return m_Text; }
    bool IsShown() const { return m_Shown; }
    uint32_t GetHoverStart() const { return m_HoverStart; }

    // The milliseconds the hover is measured in; the time system's current time by default.
    static void SetTimeSource(std::function<uint32_t()> source);

private:
    static uint32_t Now();

    uint32_t m_HoverStart = 0;
    bool m_Shown = false;
    int32_t m_PointerX = 0;
    int32_t m_PointerY = 0;
    WString m_Text;
};

} // namespace ob::gui

namespace ob::core
{

// The top-most window: the root window followed through its modal children; null without a root.
gui::CWindow* GetTopWindow();
// Where GetTopWindow finds the root (the input manager's current root); null source: no root.
void SetRootWindowSource(std::function<gui::CBaseWidget*()> source);

} // namespace ob::core
