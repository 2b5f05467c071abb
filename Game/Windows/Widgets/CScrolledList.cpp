/*
 * Lays children out in equal cells and scrolls them by shifting each child's position, with no
 * separate scroll offset at draw time. OnDrag turns pointer phases into DragBegin, MoveTo and
 * DragEnd; a release pulls the row back to an end, leaves it, or calls ScrollBy, which Update
 * plays out frame by frame. Drags and page steps start only from the idle state. Arrange has to
 * run before scrolling, since it sets the cell size and item count that CanScroll tests. The
 * second widget is a plain row that resizes itself around its items.
 */
#include "Game/Windows/Widgets/CScrolledList.h"

#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CLayoutBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game
{

using ob::gui::CBaseWidget;
using ob::gui::WidgetPtr;

// ---- CScrolledList ----

CScrolledList::CScrolledList() : CWidget(ob::ShortString(), 0, 0x8000u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

// Settings are copied, but layout results and scroll state start from their defaults. The item
// count is therefore 0 and CanScroll refuses until Arrange runs on the copy.
CScrolledList::CScrolledList(const CScrolledList& other)
    : CWidget(other), m_Horizontal(other.m_Horizontal), m_Centered(other.m_Centered),
      m_ScrollEnabled(other.m_ScrollEnabled), m_NoClip(other.m_NoClip), m_ScreenWidth(other.m_ScreenWidth),
      m_ScreenHeight(other.m_ScreenHeight), m_TimeSystem(other.m_TimeSystem)
{
}

ob::misc::CRefPtr<CBaseWidget> CScrolledList::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CScrolledList(*this));
}

ob::core::CTimeSystem& CScrolledList::Time() const
{
    return m_TimeSystem ? *m_TimeSystem : ob::core::CTimeSystem::Instance();
}

void CScrolledList::ReadTemplate(const ob::core::CSettingsGroup& element,
                                 const ob::core::CSettingsGroup& templates)
{
    if (element.GetAttributeValue(ob::ShortString("orient")) == "vertical")
        m_Horizontal = false;
    if (element.GetAttributeValue(ob::ShortString("centered")) == "false")
        m_Centered = false;
    CWidget::ReadTemplate(element, templates);
    // Needs the orientation and the size the template gave the widget, so it runs last.
    Arrange();
}

float CScrolledList::GetVisibleLength() const
{
    return Along(GetSize());
}

const WidgetPtr* CScrolledList::First() const
{
    const auto& children = GetChildren();
    return children.empty() ? nullptr : &children.front();
}

const WidgetPtr* CScrolledList::Last() const
{
    const auto& children = GetChildren();
    return children.empty() ? nullptr : &children.back();
}

void CScrolledList::SetScreenSize(float width, float height)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    BuildClipQuad();
}

// Clips along the scroll direction only. Across it the quad reaches a full screen size both ways,
// so items taller than the row are not cut: a 400 wide row on an 800 by 600 screen gets x 0 to 400
// and y -600 to 600.
void CScrolledList::BuildClipQuad()
{
    const ob::misc::FloatVector size = GetSize();
    if (m_Horizontal)
        m_ClipQuad = {{{0.0f, -m_ScreenHeight},
                       {size.x, -m_ScreenHeight},
                       {size.x, m_ScreenHeight},
                       {0.0f, m_ScreenHeight}}};
    else
        m_ClipQuad = {{{-m_ScreenWidth, 0.0f},
                       {m_ScreenWidth, 0.0f},
                       {m_ScreenWidth, size.y},
                       {-m_ScreenWidth, size.y}}};
}

void CScrolledList::Arrange()
{
    const auto& children = GetChildren();
    m_ItemCount = 0;
    for (const WidgetPtr& child : children)
    {
        const ob::misc::FloatVector size = child->GetSize();
        m_LargestWidth = std::max(m_LargestWidth, size.x);
        m_LargestHeight = std::max(m_LargestHeight, size.y);
        ++m_ItemCount;
    }
    const ob::misc::FloatVector size = GetSize();
    const float count = static_cast<float>(m_ItemCount);
    if (m_Horizontal)
    {
        float start = 0.0f;
        // Centring applies only while all cells fit; otherwise the first cell starts at 0. Three
        // 100 wide cells in a width of 500 start at 100, and a 60 wide item in the first cell sits
        // at 100 + (100 - 60) / 2 = 120.
        if (m_Centered && size.x > count * m_LargestWidth)
            start = (size.x - count * m_LargestWidth) / 2.0f;
        for (const WidgetPtr& child : children)
        {
            const ob::misc::FloatVector c = child->GetSize();
            child->SetPosition((m_LargestWidth - c.x) / 2.0f + start, size.y / 2.0f - c.y / 2.0f);
            start += m_LargestWidth;
        }
        m_CellSize = m_LargestWidth;
    }
    else
    {
        float start = 0.0f;
        if (m_Centered && size.y > count * m_LargestHeight)
            start = (size.y - count * m_LargestHeight) / 2.0f;
        for (const WidgetPtr& child : children)
        {
            const ob::misc::FloatVector c = child->GetSize();
            child->SetPosition(size.x / 2.0f - c.x / 2.0f, (m_LargestHeight - c.y) / 2.0f + start);
            start += m_LargestHeight;
        }
        m_CellSize = m_LargestHeight;
    }
    BuildClipQuad();
    // Just a reference for the next MoveTo, not the first item's position, which centring may have
    // put elsewhere.
    m_Current = 0.0f;
}

// Only the difference from the last coordinate matters, so the origin is free: a drag passes
// pointer coordinates, an animation passes positions of the first child. Whoever switches between
// them must set m_Current first, or the children jump by the gap between the two origins.
void CScrolledList::MoveTo(float coordinate)
{
    const float delta = coordinate - m_Current;
    for (const WidgetPtr& child : GetChildren())
    {
        const ob::misc::FloatVector p = child->GetPosition();
        if (m_Horizontal)
            child->SetPosition(p.x + delta, p.y);
        else
            child->SetPosition(p.x, p.y + delta);
    }
    m_Current = coordinate;
}

bool CScrolledList::CanScroll() const
{
    return m_ScrollEnabled && m_ItemCount != 0 &&
           static_cast<float>(m_ItemCount) * m_CellSize > GetVisibleLength();
}

// Rebases m_Start and m_Current on the first child's position, then sets a speed that covers the
// offset in 100 time units. An offset of -120 gives -1.2 per unit, so after 50 units the row has
// moved -60. Nothing is clamped here; callers choose an offset that suits the row.
void CScrolledList::ScrollBy(float offset)
{
    const WidgetPtr* first = First();
    m_Start = m_Current = first ? Along((*first)->GetPosition()) : 0.0f;
    m_TotalOffset = offset;
    m_Speed = offset * 0.01f;
    m_Elapsed = 0;
    m_State = kAnimating;
}

bool CScrolledList::HasNextPage() const
{
    if (!CanScroll())
        return false;
    const WidgetPtr* last = Last();
    // The 10 unit margin ignores small overhangs: with a visible length of 300, a last item ending
    // at 310 does not count as a next page, one ending at 311 does.
    return last && Along((*last)->GetPosition()) + Along((*last)->GetSize()) > GetVisibleLength() + 10.0f;
}

bool CScrolledList::HasPreviousPage() const
{
    if (!CanScroll())
        return false;
    const WidgetPtr* first = First();
    return (first ? Along((*first)->GetPosition()) : 0.0f) < -10.0f;
}

void CScrolledList::ScrollToNextPage()
{
    // Requiring idle keeps a second press from starting a new step halfway through a cell. The
    // offset is negative because later items come into view as the children move left or up.
    if (HasNextPage() && m_State == kIdle)
        ScrollBy(-m_CellSize);
}

void CScrolledList::ScrollToPreviousPage()
{
    if (HasPreviousPage() && m_State == kIdle)
        ScrollBy(m_CellSize);
}

bool CScrolledList::ContainsPoint(const ob::misc::IntVector& point) const
{
    const ob::misc::IntVector local = ParentToLocal(point);
    float heights = 0.0f;
    for (const WidgetPtr& child : GetChildren())
        heights += child->GetSize().y;
    const int32_t width = static_cast<int32_t>(GetSize().x);
    return local.x >= 0 && local.x < width && local.y >= 0 && local.y < static_cast<int32_t>(heights);
}

void CScrolledList::DragBegin(const ob::misc::IntVector& point, float coordinate)
{
    // A refused press leaves the state as it was, which makes OnDrag ignore the moves and the
    // release that follow it.
    if (!CanScroll() || m_State != kIdle || !HitTest(point))
        return;
    m_State = kDragging;
    m_Start = m_Current = coordinate;
}

// Returns true when an end had been dragged inside the visible area and was put back on its edge
// at once, without animation. Setting m_Current to the end's present position turns MoveTo into a
// shift by exactly the gap: a head at 35 moves everything by -35. The head is tested first, so it
// wins if both ends are inside.
bool CScrolledList::ClampEnds()
{
    const WidgetPtr* first = First();
    if (!first)
        return false;
    const float head = Along((*first)->GetPosition());
    if (head > 0.0f)
    {
        m_Start = 0.0f;
        m_Current = head;
        MoveTo(0.0f);
        return true;
    }
    const WidgetPtr* last = Last();
    const float length = GetVisibleLength();
    const float end = Along((*last)->GetPosition()) + Along((*last)->GetSize());
    if (end < length)
    {
        m_Start = length;
        m_Current = end;
        MoveTo(length);
        return true;
    }
    return false;
}

void CScrolledList::DragEnd(float coordinate)
{
    MoveTo(coordinate);
    // Set before the snap, because ScrollBy may switch the state on to animating.
    m_State = kIdle;
    if (ClampEnds())
        return;
    const float a = coordinate - m_Start;
    const int32_t cell = static_cast<int32_t>(m_CellSize);
    // A cell below one pixel has no boundary to snap to.
    if (std::abs(a) <= 10.0f || cell == 0)
        return;
    const float magnitude = std::abs(a);
    // Distance left to the next cell boundary in the drag direction. A drag of -130 with cells of
    // 100 gives (1 + 1) * 100 - 130 = 70, so the row glides another -70 and has travelled two
    // whole cells.
    const float r = static_cast<float>(static_cast<int32_t>(magnitude) / cell + 1) * m_CellSize - magnitude;
    ScrollBy(a > 0.0f ? r : -r);
}

bool CScrolledList::OnDrag(const ob::misc::IntVector& point, float /*velocity*/, int32_t phase,
                           bool broadcast)
{
    if (!broadcast)
        return false;
    const float coordinate = static_cast<float>(m_Horizontal ? point.x : point.y);
    switch (phase)
    {
    case 1:
        DragBegin(point, coordinate);
        break;
    case 2:
        if (m_State == kDragging)
            MoveTo(coordinate);
        break;
    case 3:
        if (m_State == kDragging)
            DragEnd(coordinate);
        break;
    default:
        break;
    }
    return true;
}

void CScrolledList::Update()
{
    CWidget::Update();
    // Also counts while idle or dragging, which is harmless because ScrollBy zeroes it.
    m_Elapsed += Time().FrameDelta();
    if (m_State != kAnimating)
        return;
    const float moved = static_cast<float>(m_Elapsed) * m_Speed;
    // Once the time-based distance overshoots, the row is placed at the exact target, so a long
    // frame cannot carry it past the cell. Absolute values make the test work in both directions.
    if (std::abs(moved) > std::abs(m_TotalOffset))
    {
        MoveTo(m_Start + m_TotalOffset);
        m_State = kIdle;
    }
    else
        MoveTo(m_Start + moved);
}

void CScrolledList::Draw(ob::graphics::CRenderer& renderer)
{
    const float screenWidth = static_cast<float>(renderer.m_Width);
    const float screenHeight = static_cast<float>(renderer.m_Height);
    // The quad depends on the screen size, so it is rebuilt when the renderer's size changes.
    if (screenWidth != m_ScreenWidth || screenHeight != m_ScreenHeight)
        SetScreenSize(screenWidth, screenHeight);
    renderer.PushState();
    if (!m_NoClip)
        renderer.StateStack().PushClipQuad(m_ClipQuad.data());
    CWidget::Draw(renderer);
    renderer.PopState();
}

// ---- CListBoxWidget ----

CListBoxWidget::CListBoxWidget() : CWidget(ob::ShortString(), 0, 0u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

CListBoxWidget::CListBoxWidget(const CListBoxWidget& other) : CWidget(other) {}

CListBoxWidget::~CListBoxWidget() = default;

ob::misc::CRefPtr<CBaseWidget> CListBoxWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CListBoxWidget(*this));
}

void CListBoxWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                  const ob::core::CSettingsGroup& templates)
{
    const std::string background = element.GetAttributeValue(ob::ShortString("background"));
    m_Background = ob::misc::MakeRef<ob::gui::CImageWidget>(ob::ShortString(background), ob::ShortString());
    if (const LayoutBoxPtr& box = m_Background->GetLayoutBox())
        box->Layout();
    // The background is a child but not an entry of m_Items, so Arrange leaves it out of the row
    // and its size.
    AddChild(m_Background);
    CWidget::ReadTemplate(element, templates);
}

void CListBoxWidget::AddItem(const WidgetPtr& widget)
{
    if (!widget)
        return;
    AddChild(widget);
    m_Items.push_back(widget);
    Arrange(1);
}

void CListBoxWidget::Arrange(int32_t mode)
{
    float total = 0.0f;
    float tallest = 0.0f;
    for (const WidgetPtr& item : m_Items)
    {
        total += item->GetSize().x;
        tallest = std::max(tallest, item->GetSize().y);
    }
    float x = 0.0f;
    for (const WidgetPtr& item : m_Items)
    {
        const ob::misc::FloatVector size = item->GetSize();
        // Items of 40 by 20 and 60 by 50 make a row of 100 by 50; in mode 1 the first sits at y
        // (50 - 20) / 2 = 15.
        item->SetPosition(x, mode == 1 ? (tallest - size.y) / 2.0f : 0.0f);
        x += size.x;
    }
    // With no items the box shrinks to 0 by 0.
    SetSize(total, tallest);
    if (m_Background)
    {
        const ob::misc::FloatVector size = m_Background->GetSize();
        // A background larger than the row gets a negative position and overhangs equally on both
        // sides.
        m_Background->SetPosition((total - size.x) / 2.0f, (tallest - size.y) / 2.0f);
    }
}

} // namespace game
