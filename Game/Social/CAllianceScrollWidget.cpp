/*
 * Shows a long grid of child widgets through a fixed window by moving the whole widget up and down
 * behind it. ArrangeItems places the children and sets the list's full height, which MoveTo needs
 * for its limits, so it has to run again after children change. Gestures and unclaimed wheel turns
 * feed m_Drag, which works on this widget as its draggable, and Update advances it each time.
 * Drawing and pointer input are both cut to the window, since children outside it keep their
 * places in the list.
 */
#include "Game/Social/CAllianceScrollWidget.h"

#include "Game/Windows/Common/GameCreators.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{

constexpr uint32_t kPointerEvents = 0x20 | 0x80 | 0x200;

} // namespace

CAllianceScrollWidget::CAllianceScrollWidget()
    : ob::gui::CWidget(ob::ShortString(), 0, kPointerEvents | 0x100), m_Drag(this, kDeceleration)
{
}

// The copy has a drag handler and animations of its own.
CAllianceScrollWidget::CAllianceScrollWidget(const CAllianceScrollWidget& other)
    : ob::gui::CWidget(other), CDragHandler::CDraggable(), m_Drag(this, kDeceleration),
      m_VisibleLeft(other.m_VisibleLeft), m_VisibleTop(other.m_VisibleTop),
      m_VisibleHeight(other.m_VisibleHeight), m_ScrollLock(other.m_ScrollLock), m_Columns(other.m_Columns)
{
}

CAllianceScrollWidget::~CAllianceScrollWidget() = default;

ob::misc::CRefPtr<ob::gui::CBaseWidget> CAllianceScrollWidget::Clone()
{
    return ob::misc::MakeRef<CAllianceScrollWidget>(*this);
}

void CAllianceScrollWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                         const ob::core::CSettingsGroup& templates)
{
    // The base class has to read first, because the window is taken from the position and size it
    // sets. Later the widget's own position and height change with scrolling and layout, while the
    // window stays.
    ob::gui::CWidget::ReadTemplate(element, templates);
    const ob::misc::FloatVector position = CWidget::GetPosition();
    SetVisibleArea(position.x, position.y, GetSize().y);
}

// Only records the window. The widget itself moves at the next ArrangeItems or MoveTo.
void CAllianceScrollWidget::SetVisibleArea(float left, float top, float height)
{
    m_VisibleLeft = left;
    m_VisibleTop = top;
    m_VisibleHeight = height;
}

// Also scrolls back to the top. Three children of 100 by 40 in two columns land at (0, 0), (100,
// 0) and (0, 40), and the list becomes 80 high. Without children the height is 0.
void CAllianceScrollWidget::ArrangeItems(int32_t columns)
{
    m_Columns = std::max(1, columns);
    SetPosition(m_VisibleLeft, m_VisibleTop);
    float x = 0.0f;
    float y = 0.0f;
    int32_t inRow = 0;
    const auto& children = GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
    {
        ob::gui::CBaseWidget& child = *children[i];
        child.SetPosition(x, y);
        const ob::misc::FloatVector size = child.GetSize();
        x += size.x;
        ++inRow;
        // The last child closes its row even when the row is not full, or its height would be
        // lost. A row is as high as its last child.
        if (inRow == m_Columns || i + 1 == children.size())
        {
            x = 0.0f;
            y += size.y;
            inRow = 0;
        }
    }
    SetSize(GetSize().x, y);
    UpdateStripes();
}

void CAllianceScrollWidget::UpdateStripes()
{
    // Even column counts shift every other row by one, so the stripes form a checkerboard.
    const int32_t shift = m_Columns % 2 == 0 ? 1 : 0;
    const int32_t divisor = m_Columns % 2 == 0 ? 2 : 1;
    int32_t k = 0;
    for (const ob::gui::WidgetPtr& child : GetChildren())
    {
        // Skipped children do not advance k, so the stripes stay regular across the shown ones.
        if (child->HasFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetPendingRemoval))
            continue;
        // With two columns, k = 0, 1, 2, 3 gives 0, 1, 1, 2 after the division, so the odd cells
        // are the second of row one and the first of row two. With one or three columns this is
        // just the parity of k.
        const bool odd = ((k + shift) / divisor) % 2 == 1;
        const ob::gui::WidgetPtr first = child->FindChild(ob::ShortString("panel1"), false);
        const ob::gui::WidgetPtr second = child->FindChild(ob::ShortString("panel2"), false);
        if (first)
            odd ? first->SetFlags(ob::gui::kWidgetHidden) : first->ClearFlags(ob::gui::kWidgetHidden);
        if (second)
            odd ? second->ClearFlags(ob::gui::kWidgetHidden) : second->SetFlags(ob::gui::kWidgetHidden);
        ++k;
    }
}

// Takes a point in the same space as the window's corner, so the scroll position plays no part.
// InsideVisible is the counterpart for points local to the widget.
bool CAllianceScrollWidget::HitTestVisibleArea(const ob::misc::IntVector& point) const
{
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    return x >= m_VisibleLeft && x <= m_VisibleLeft + GetSize().x && y >= m_VisibleTop &&
           y <= m_VisibleTop + m_VisibleHeight;
}

void CAllianceScrollWidget::OnGesture(const ob::misc::IntVector& point, int32_t type)
{
    if (HasFlags(ob::gui::kWidgetHidden) || m_ScrollLock)
        return;
    switch (type)
    {
    // Only the start has to lie in the window. Moves and the release are passed on from anywhere,
    // so a drag may leave the window and still end properly.
    case kGestureBegin:
        if (HitTestVisibleArea(point))
            m_Drag.OnTouchDown(point);
        break;
    case kGestureMove:
        m_Drag.OnTouchMove(point);
        break;
    case kGestureEnd:
        m_Drag.OnTouchUp(point);
        break;
    default:
        break;
    }
}

void CAllianceScrollWidget::Clear()
{
    m_Actions.AbortAll();
    // Children are flagged rather than erased, so the list is not changed while it is being
    // walked.
    for (const ob::gui::WidgetPtr& child : GetChildren())
        child->SetFlags(ob::gui::kWidgetPendingRemoval);
    UpdateTree();
}

void CAllianceScrollWidget::ScrollToItem(const ob::gui::CBaseWidget& item)
{
    const float height = item.GetSize().y;
    // With a window height of 300, an item height of 40 and an absolute y of 500 this gives 150 -
    // 20 + (80 - 500) = -290. MoveTo then applies its limits.
    const float y =
        m_VisibleHeight * 0.5f - height * 0.5f + (height * 2.0f - item.GetAbsolutePosition(false).y);
    MoveTo({GetPosition().x, static_cast<int32_t>(std::trunc(y))});
}

// Scrolls vertically only; the requested x is ignored. With the window top at 100, its height 300
// and a list height of 500, y may run from -100 to 100: from 0, a request for -250 stops at -100
// and one for 180 stops at 100. A list shorter than the window does not move.
void CAllianceScrollWidget::MoveTo(const ob::misc::IntVector& position)
{
    const float listHeight = GetSize().y;
    if (m_VisibleHeight > listHeight)
        return;
    const ob::misc::FloatVector current = CWidget::GetPosition();
    float target = static_cast<float>(position.y);
    if (target > current.y)
        target = std::min(target, m_VisibleTop);
    else if (target < current.y)
        target = std::max(target, m_VisibleTop + m_VisibleHeight - listHeight);
    SetPosition(current.x, target);
}

// Hides the base method and drops fractions toward zero. Code here that needs the exact position
// calls CWidget::GetPosition.
ob::misc::IntVector CAllianceScrollWidget::GetPosition() const
{
    const ob::misc::FloatVector position = CWidget::GetPosition();
    return {static_cast<int32_t>(position.x), static_cast<int32_t>(position.y)};
}

bool CAllianceScrollWidget::InsideVisible(const ob::misc::IntVector& local) const
{
    // Adding the scroll position turns a local y into a distance from the window's top. With the
    // widget at 40 and the window at 100, local 70 gives 10 and is inside, while local 50 gives
    // -10 and is not.
    const float y = static_cast<float>(local.y) + CWidget::GetPosition().y - m_VisibleTop;
    return static_cast<float>(local.x) <= GetSize().x && y >= 0.0f && y <= m_VisibleHeight;
}

bool CAllianceScrollWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                        bool broadcast)
{
    // The test comes first, so children scrolled out of the window cannot be pressed through
    // whatever is drawn there.
    return InsideVisible(point) && DispatchMouseDown(point, button, modifiers, broadcast);
}

bool CAllianceScrollWidget::OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers,
                                          bool broadcast)
{
    return InsideVisible(point) && DispatchDoubleClick(point, modifiers, broadcast);
}

bool CAllianceScrollWidget::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    return InsideVisible(point) && DispatchTap(point, broadcast);
}

bool CAllianceScrollWidget::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                         uint32_t modifiers, bool broadcast)
{
    if (!InsideVisible(point))
        return false;
    // A broadcast goes to the children only and never scrolls the list. Otherwise a child that
    // handles the wheel wins over scrolling.
    if (broadcast)
        return DispatchMouseWheel(point, notches, modifiers, true);
    if (DispatchMouseWheel(point, notches, modifiers, false))
        return true;
    // A short synthetic drag whose release speed lets the list glide; the scroll lock does not apply.
    m_Drag.OnTouchDown(point);
    // For -1 notch at y 200 the drag passes through 200, 160 and 120.
    m_Drag.OnTouchMove({point.x, point.y + 40 * notches});
    m_Drag.OnTouchUp({point.x, point.y + 80 * notches});
    return true;
}

void CAllianceScrollWidget::Draw(ob::graphics::CRenderer& renderer)
{
    // The clip is in local coordinates, so it moves against the scroll: with the window top at 100
    // and the widget at 40, it starts at local y 60.
    const float top = m_VisibleTop - CWidget::GetPosition().y;
    const float width = GetSize().x;
    const ob::misc::FloatVector quad[4] = {
        {0.0f, top}, {width, top}, {width, top + m_VisibleHeight}, {0.0f, top + m_VisibleHeight}};
    // The state is saved before the clip is pushed, so PopState also removes the clip for whatever
    // is drawn next.
    renderer.PushState();
    renderer.StateStack().PushClipQuad(quad);
    CWidget::Draw(renderer);
    renderer.PopState();
}

void CAllianceScrollWidget::Update()
{
    // Dragging and animations go first, so the base update already works with this frame's
    // position.
    m_Drag.Update();
    m_Actions.Update();
    CWidget::Update();
}

void ProvideSocialWidgetCreators()
{
    CGameCreators::Instance().ProvideWidget("alliance_scroll_widget",
                                            [] { return new CAllianceScrollWidget(); });
}

} // namespace game
