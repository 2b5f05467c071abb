/*
 * Times how long the pointer stays over a widget, then has a window show the text. Moves that are
 * not broadcast start the clock and record the pointer, Update compares the clock with the delay,
 * and a broadcast move from outside clears the clock and the shown flag. A hover start of 0 means
 * that no hover is being timed. Showing and hiding both go through GetTopWindow, which starts from
 * the root that SetRootWindowSource supplies.
 */
#include "engine/gui/CToolTipHelperWidget.h"

#include "engine/core/CTimeSystem.h"
#include "engine/gui/CWindow.h"
#include "engine/res/CStringsFactory.h"

namespace ob::gui
{

namespace
{

constexpr uint32_t kToolTipDelayMs = 500;
constexpr int32_t kToolTipBelowPointer = 30;

// Being local to the function, the static exists from the first call on, even a call made while
// globals elsewhere are still being initialised.
std::function<uint32_t()>& TimeSource()
{
    static std::function<uint32_t()> source;
    return source;
}

} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget(ShortString("ToolTipHelperWidget"), 0, 0x8)
{
    SetAnchors(kAnchorLeft | kAnchorTop);
    // Hidden, so never drawn, but not disabled, so the dispatch still hands it the moves.
    AssignFlags(kWidgetHidden);
}

void CToolTipHelperWidget::SetTimeSource(std::function<uint32_t()> source)
{
    TimeSource() = std::move(source);
}

uint32_t CToolTipHelperWidget::Now()
{
    if (TimeSource())
        return TimeSource()();
    return static_cast<uint32_t>(core::CTimeSystem::Instance().CurrentTime());
}

void CToolTipHelperWidget::SetText(const WString& text)
{
    res::CStringsFactory* strings = res::CStringsFactory::Instance();
    m_Text = strings ? strings->Localize(text) : text;
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    SetAnchors(0xF);
}

bool CToolTipHelperWidget::OnMouseMove(const misc::IntVector& point, uint32_t, bool broadcast)
{
    const misc::FloatVector size = GetSize();
    const bool over = point.x >= 0 && point.y >= 0 && static_cast<float>(point.x) < size.x &&
                      static_cast<float>(point.y) < size.y;
    if (broadcast)
    {
        if (!over)
        {
            if (m_Shown)
            {
                if (CWindow* top = core::GetTopWindow())
                    top->HideToolTip();
                m_Shown = false;
            }
            m_HoverStart = 0;
        }
    }
    else if (over)
    {
        // Later moves keep the first start, so moving about inside the widget does not restart the
        // delay.
        if (m_HoverStart == 0)
            m_HoverStart = Now();
        m_PointerX = point.x;
        m_PointerY = point.y;
    }
    return false;
}

void CToolTipHelperWidget::Update()
{
    if (m_HoverStart == 0 || m_Shown)
        return;
    // The unsigned subtraction stays right when the clock wraps. With a start of 1000, a time of
    // 1500 still waits and 1501 goes on.
    if (Now() - m_HoverStart <= kToolTipDelayMs)
        return;
    const misc::FloatVector a = GetAbsolutePosition(false);
    CBaseWidget* node = GetParent();
    // Stops at the nearest window of any kind; if that one is not a CWindow, the cast below gives
    // null and no tip is shown.
    while (node && !dynamic_cast<CBaseWindow*>(node))
        node = node->GetParent();
    CWindow* window = dynamic_cast<CWindow*>(node);
    if (window && window == core::GetTopWindow())
        window->ShowToolTip({static_cast<int32_t>(a.x) + m_PointerX,
                             static_cast<int32_t>(a.y) + m_PointerY + kToolTipBelowPointer},
                            m_Text);
    // Also when nothing showed: a widget under a modal child waits until the pointer left it once.
    m_HoverStart = 0;
    m_Shown = true;
}

misc::CRefPtr<CBaseWidget> CToolTipHelperWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CToolTipHelperWidget(*this));
}

} // namespace ob::gui

namespace ob::core
{

namespace
{

std::function<gui::CBaseWidget*()>& RootSource()
{
    static std::function<gui::CBaseWidget*()> source;
    return source;
}

} // namespace

void SetRootWindowSource(std::function<gui::CBaseWidget*()> source)
{
    RootSource() = std::move(source);
}

gui::CWindow* GetTopWindow()
{
    gui::CWindow* window = RootSource() ? dynamic_cast<gui::CWindow*>(RootSource()()) : nullptr;
    // Ends at the first window without a modal child; a root that is not a CWindow has already
    // given null.
    while (window && window->GetModalChild())
        window = window->GetModalChild().get();
    return window;
}

} // namespace ob::core
