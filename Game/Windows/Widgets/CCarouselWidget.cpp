/*
 * Lays out child widgets in a row that is densest away from the middle, and scrolls it by dragging
 * or by selecting an item. An item's distance f from the centre maps to a row coordinate a * f *
 * |f|, in which neighbours are one item width apart; moving adds to that coordinate and takes the
 * square root to get back. AddItem and then Arrange set up the row and the current item. OnDrag
 * and ScrollToItem only set a state and a controller target; Update does the moving each frame
 * through MoveBy, which also picks the current item, and raises select_changed when a glide
 * settles.
 */
#include "Game/Windows/Widgets/CCarouselWidget.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetEventMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace game
{

namespace
{

using ob::gui::CBaseWidget;
using ob::gui::CWidget;
using ob::gui::WidgetPtr;

// Returns 0 for 0, so an item exactly at the centre stays there when its offset is rebuilt from
// sign and square root.
float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The comparison is exact, and a missing or unknown text gives mode 0.
int32_t StickModeFromText(const std::string& text)
{
    if (text == "upleft")
        return 1;
    if (text == "downright")
        return 2;
    if (text == "byway")
        return 3;
    return 0;
}

// Scale by s about (cx, cy) of the widget's own coordinates (row vectors: move to the centre,
// scale, move back).
ob::misc::FloatMatrix ScaleAbout(float s, float cx, float cy)
{
    ob::misc::FloatMatrix m;
    m.m00 = s;
    m.m11 = s;
    // Keeps the centre in place: with s 0.5 and cx 50 this is 25, and the point 50 maps to 50 *
    // 0.5 + 25 = 50.
    m.m20 = cx - s * cx;
    m.m21 = cy - s * cy;
    return m;
}

// A template float that may be missing or not a number: the value when it is one, else nullopt
// with one log line naming the bad text.
bool ReadOptionalFloat(const ob::core::CSettingsGroup& element, const char* key, float& out, bool& bad)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    // There are three outcomes: a number gives true, a missing attribute gives false with bad
    // cleared, and unreadable text gives false with bad set. The callers do the logging. Clearing
    // it first lets one variable serve several reads.
    bad = false;
    if (attribute == nullptr)
        return false;
    try
    {
        out = ob::gui::TemplateFloat(key, attribute->Value());
        return true;
    }
    catch (const ob::gui::CTemplateValueError&)
    {
        bad = true;
        return false;
    }
}

} // namespace

CCarouselWidget::CCarouselWidget() : CWidget(ob::ShortString(), 0, 0x8000u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

// Copies the settings but not the running state: the item list, the current item, the controller
// and the drag state start out fresh. A clone therefore does not scroll until Arrange has chosen a
// current item.
CCarouselWidget::CCarouselWidget(const CCarouselWidget& other)
    : CWidget(other), m_PidParameters(other.m_PidParameters), m_Threshold(other.m_Threshold),
      m_AnchorLimit(other.m_AnchorLimit), m_StickMode(other.m_StickMode), m_DebugDraw(other.m_DebugDraw),
      m_Spacing(other.m_Spacing), m_ScaleFactor(other.m_ScaleFactor), m_TimeSystem(other.m_TimeSystem)
{
}

CCarouselWidget::~CCarouselWidget() = default;

ob::misc::CRefPtr<CBaseWidget> CCarouselWidget::Clone()
{
    return ob::misc::CRefPtr<CBaseWidget>(new CCarouselWidget(*this));
}

// A carousel without a layout box counts as horizontal.
bool CCarouselWidget::IsHorizontal() const
{
    const LayoutBoxPtr& box = GetLayoutBox();
    return !box || box->IsHorizontal();
}

// Signed distance from the carousel's centre to the item's centre, positive to the right. In a
// carousel 400 wide, an item 100 wide at x 150 gives 150 + 50 - 200 = 0.
float CCarouselWidget::CentreOffset(const CBaseWidget& item) const
{
    return item.GetPosition().x + item.GetSize().x / 2.0f - GetSize().x / 2.0f;
}

// Called twice by ReadTemplate, first for the shared set and then for the element, so the
// element's values win.
void CCarouselWidget::ReadDragSettings(const ob::core::CSettingsGroup& group)
{
    ob::gui::ReadTemplateFloat(group, "kp", m_PidParameters.kp);
    ob::gui::ReadTemplateFloat(group, "kd", m_PidParameters.kd);
    ob::gui::ReadTemplateFloat(group, "ki", m_PidParameters.ki);
    ob::gui::ReadTemplateFloat(group, "error", m_PidParameters.error);
    ob::gui::ReadTemplateUInt(group, "threshold", m_Threshold);
    ob::gui::ReadTemplateUInt(group, "anchor_limit", m_AnchorLimit);
    // An attribute that is present decides either way, and only the exact text true turns the
    // drawing on. This lets an element switch off what the shared set switched on.
    if (const ob::core::SettingsAttribute* debug = group.FindAttribute(ob::ShortString("debug_draw")))
        m_DebugDraw = debug->Value() == "true";
}

void CCarouselWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                   const ob::core::CSettingsGroup& templates)
{
    CWidget::ReadTemplate(element, templates);
    // The layout runs before the size is read, because the default limit below is taken from that
    // size.
    if (const LayoutBoxPtr& box = GetLayoutBox())
        box->Layout();

    const ob::misc::FloatVector size = GetSize();
    // Half the extent is the default, for example 200 for a width of 400. It has to be set before
    // the drag settings are read, or it would overwrite an anchor_limit given there.
    m_AnchorLimit = static_cast<uint32_t>(IsHorizontal() ? size.x : size.y) / 2;

    // The shared parameter set first (its stick mode too), then the element's own values.
    const ob::core::CSettingsGroup& shared = ob::gui::FindStyleTemplate(templates, "drag_box", element);
    ReadDragSettings(shared);
    if (const ob::core::SettingsAttribute* stick = shared.FindAttribute(ob::ShortString("stick_mode")))
        m_StickMode = StickModeFromText(stick->Value());
    ReadDragSettings(element);
    // Always from the element: a missing attribute resets the shared set's mode.
    m_StickMode = StickModeFromText(element.GetAttributeValue(ob::ShortString("stick_mode")));

    float spacing = 0.0f;
    bool bad = false;
    // A missing attribute keeps the present spacing. A value of 0 or below reads as a number but
    // fails the second test, so it lands in the branch that logs and uses the default.
    if (ReadOptionalFloat(element, "a", spacing, bad) && spacing > 0.0f)
        m_Spacing = spacing;
    else if (bad || element.FindAttribute(ob::ShortString("a")) != nullptr)
    {
        // The spacing divides: a value that is no positive number falls back to the default.
        ob::diag::ShowMessage(1, "Widgets", "Carousel '%s': \"a\" is '%s', not a positive number; using %g",
                              GetName().c_str(), element.GetAttributeValue(ob::ShortString("a")).c_str(),
                              static_cast<double>(kDefaultSpacing));
        m_Spacing = kDefaultSpacing;
    }
    float scale = 0.0f;
    // Unlike the spacing, the scale factor may be any number; only text that does not read as one
    // brings back the default.
    if (ReadOptionalFloat(element, "scale_factor", scale, bad))
        m_ScaleFactor = scale;
    else if (bad)
    {
        ob::diag::ShowMessage(1, "Widgets", "Carousel '%s': \"scale_factor\" is '%s', not a number; using %g",
                              GetName().c_str(),
                              element.GetAttributeValue(ob::ShortString("scale_factor")).c_str(),
                              static_cast<double>(kDefaultScaleFactor));
        m_ScaleFactor = kDefaultScaleFactor;
    }

    SetFlags(ob::gui::kWidgetClipChildren);
}

// Items go into the child list and also into m_Items, which keeps the order they were added in for
// Arrange, SelectPrevious and SelectNext. The item gets its place only with the next Arrange. Null
// is ignored.
void CCarouselWidget::AddItem(const WidgetPtr& item)
{
    if (!item)
        return;
    AddChild(item);
    m_Items.push_back(item);
}

// Starts the row afresh: the first item becomes the current one at the centre and the others
// follow to its right. Must be called after items were added or removed.
void CCarouselWidget::Arrange()
{
    m_Current.reset();
    // The owner's items in the order it added them, then any other children: the child list itself
    // runs front to back, which puts the item added last first.
    std::vector<WidgetPtr> children;
    const std::vector<WidgetPtr>& list = GetChildren();
    // An item that has since left the child list is skipped but stays in m_Items.
    for (const WidgetPtr& item : m_Items)
        if (std::find(list.begin(), list.end(), item) != list.end())
            children.push_back(item);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (std::find(children.begin(), children.end(), *it) == children.end())
            children.push_back(*it);
    m_ItemCount = static_cast<int32_t>(children.size());
    const float width = GetSize().x;
    int32_t n = 0;
    for (const WidgetPtr& child : children)
    {
        if (n == 0)
            m_Current = child;
        child->SetLayer(m_ItemCount - n);
        MarkChildrenUnsorted(child.get());
        // Item n lies n widths along the row. With a spacing of 0.01 and items 100 wide, the
        // centres end up 0, 100, 141.4 and 173.2 from the middle, as sqrt(200 / 0.01) is 141.4.
        const float nw = static_cast<float>(n) * child->GetSize().x;
        const float x =
            Sign(nw) * std::sqrt(std::abs(nw) / m_Spacing) - child->GetSize().x / 2.0f + width / 2.0f;
        child->SetPosition(x, child->GetPosition().y);
        ++n;
    }
    // A move by nothing sets the scales, and replaces the layers given above by ones that follow
    // the distance from the centre.
    MoveBy(0.0f);
}

// Shifts the whole row by delta, measured in the row coordinate and not in pixels. All places are
// derived from the current item, so rounding errors do not pull the items apart. Without children
// or a current item nothing happens.
void CCarouselWidget::MoveBy(float delta)
{
    // A copy, so that a change in the order of the children while layers are set cannot disturb
    // the loops.
    const std::vector<WidgetPtr> children = GetChildren();
    if (children.empty() || !m_Current)
        return;

    std::vector<WidgetPtr> sorted = children;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WidgetPtr& a, const WidgetPtr& b)
                     { return a->GetPosition().x < b->GetPosition().x; });
    const auto currentAt = std::find(sorted.begin(), sorted.end(), m_Current);
    if (currentAt == sorted.end())
        return; // the current item left the carousel; the next Arrange picks a new one
    // The items' places in the row come from their present order on screen, counted from the
    // current item.
    const float k0 = static_cast<float>(currentAt - sorted.begin());

    const float width = GetSize().x;
    const float f = CentreOffset(*m_Current);
    // With spacing 0.01, items 100 wide, the current one 50 right of the centre and delta 10, h is
    // 25 + 10 = 35. Its new offset is sqrt(3500) = 59.2, its right neighbour's is sqrt(13500) =
    // 116.2 and its left one's is -sqrt(6500) = -80.6.
    const float h = m_Spacing * f * std::abs(f) + delta;
    for (size_t k = 0; k < sorted.size(); ++k)
    {
        CWidget& t = *sorted[k];
        const float w = t.GetSize().x;
        const float a = (static_cast<float>(k) - k0) * w + h;
        const float x = Sign(a) * std::sqrt(std::abs(a) / m_Spacing) + width / 2.0f - w / 2.0f;
        t.SetPosition(x, t.GetPosition().y);
    }

    std::vector<std::pair<float, WidgetPtr>> byDistance;
    byDistance.reserve(children.size());
    for (const WidgetPtr& child : children)
        byDistance.emplace_back(std::abs(CentreOffset(*child)), child);
    // Farthest first, so that the index can serve as the layer and the item nearest to the centre
    // gets the highest one.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < byDistance.size(); ++i)
    {
        CWidget& child = *byDistance[i].second;
        child.SetLayer(static_cast<int32_t>(i));
        MarkChildrenUnsorted(&child);
        const ob::misc::FloatVector size = child.GetSize();
        // The scale falls by the factor for each item width of distance: with 0.8 it is 1 at the
        // centre, 0.8 one width away and 0.64 two widths away. An item without width keeps scale
        // 1, which avoids a division by 0.
        const float s = size.x != 0.0f ? std::pow(m_ScaleFactor, byDistance[i].first / size.x) : 1.0f;
        child.SetTransform(ScaleAbout(s, size.x / 2.0f, size.y / 2.0f));
    }

    const WidgetPtr& nearest = byDistance.back().second;
    if (nearest != m_Current)
    {
        // During a drag this holds the item that was current before the latest change, so it
        // differs from m_Current once the centre item has changed at all. Going from A to B and
        // back to A leaves B here, and EndDrag then does not treat the drag as one that changed
        // nothing.
        if (m_ItemAtDragStart)
            m_ItemAtDragStart = m_Current;
        m_Current = nearest;
    }
}

// Each drag or glide gets a fresh controller, so no error built up by an earlier movement carries
// over. Without a time system of its own the carousel uses the global one.
void CCarouselWidget::NewController(float setPoint, float initial)
{
    ob::core::CTimeSystem& system = m_TimeSystem ? *m_TimeSystem : ob::core::CTimeSystem::Instance();
    m_Pid = std::make_shared<ob::misc::CPid<float>>(m_PidParameters, setPoint, initial, system);
}

// Starts a glide that brings the item to the centre; Update carries it out. Null and the item that
// is already current are ignored, and then no select_changed follows.
void CCarouselWidget::ScrollToItem(CWidget* item)
{
    if (item == nullptr || item == m_Current.get())
        return;
    const float half = GetSize().x / 2.0f;
    const float d = CentreOffset(*item);
    m_State = kGliding;
    // The starting value is arbitrary in itself, since Update moves the row only by the difference
    // between two values.
    m_Value = std::trunc(half);
    m_DragCoordinate = static_cast<int32_t>(half + d);
    m_Direction = static_cast<int32_t>(half) <= static_cast<int32_t>(half + d);
    NewController(std::trunc(half + d), m_Value);
    // Replaces the target given to the constructor by one in the row coordinate. With half 200,
    // spacing 0.01 and an item 100 to the right, the target is 200 - 100 = 100, so the row moves
    // by -100 in all and the item arrives at 0.
    m_Pid->SetTarget(m_Value - m_Spacing * d * std::abs(d));
    m_RelayoutAfterGlide = true;
}

// Follows the order in which items were added, not the order on screen, and stops at the first
// one. The current item changes only once another is nearest to the centre, so a second call early
// in a glide picks the same target again.
void CCarouselWidget::SelectPrevious()
{
    const auto it = std::find(m_Items.begin(), m_Items.end(), m_Current);
    if (it == m_Items.end() || it == m_Items.begin())
        return;
    ScrollToItem((it - 1)->get());
}

void CCarouselWidget::SelectNext()
{
    const auto it = std::find(m_Items.begin(), m_Items.end(), m_Current);
    // The end check comes first, because it + 1 may not be formed from the end iterator. There is
    // no wrapping round from the last item to the first.
    if (it == m_Items.end() || it + 1 == m_Items.end())
        return;
    ScrollToItem((it + 1)->get());
}

WidgetPtr CCarouselWidget::GetSelectedItem() const
{
    return m_Current;
}

// Aims the running controller at the value that centres the current item. If the item is too far
// to the right, the old target stays and the row glides on to it.
void CCarouselWidget::Snap()
{
    if (!m_Pid || !m_Current)
        return;
    const float d = CentreOffset(*m_Current);
    const float extent = IsHorizontal() ? GetSize().x : GetSize().y;
    // Signed comparisons, as intended: an item left of the centre always snaps.
    if (d < extent + 1.0f && d <= static_cast<float>(m_AnchorLimit))
        m_Pid->SetTarget(m_Value - m_Spacing * d * std::abs(d));
}

// Finishes a drag on release. If the same item is still at the centre, a short drag should still
// turn the page, so the row goes on to the neighbour in the drag's direction; otherwise it settles
// on the item now nearest.
void CCarouselWidget::EndDrag()
{
    if (m_ItemAtDragStart && m_ItemAtDragStart == m_Current)
    {
        const bool horizontal = IsHorizontal();
        std::vector<std::pair<float, WidgetPtr>> ordered;
        for (const WidgetPtr& child : GetChildren())
            ordered.emplace_back(horizontal ? child->GetPosition().x : child->GetPosition().y, child);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto at = std::find_if(ordered.begin(), ordered.end(),
                                     [this](const auto& entry) { return entry.second == m_Current; });
        if (at != ordered.end())
        {
            // A drag towards higher coordinates pulls in the item before the current one, and a
            // drag towards lower ones the item after it.
            if (m_Direction && at != ordered.begin())
            {
                const WidgetPtr target = (at - 1)->second;
                ScrollToItem(target.get());
                // ScrollToItem has just set the direction from where the target lies, which is the
                // opposite side, so the direction of the drag is put back.
                m_Direction = true;
                return;
            }
            if (!m_Direction && at + 1 != ordered.end())
            {
                const WidgetPtr target = (at + 1)->second;
                ScrollToItem(target.get());
                m_Direction = false;
                return;
            }
        }
    }
    // Also reached at either end of the row, where there is no neighbour to go to: the current
    // item then springs back to the centre.
    m_State = kGliding;
    Snap();
}

// Turns pointer events into states: phase 1 presses, phase 2 moves, phase 3 releases, and other
// phases break the drag off. A broadcast event only matters when its point lies outside the
// carousel, where it ends the drag; it returns false, while an event meant for the carousel
// returns true.
bool CCarouselWidget::OnDrag(const ob::misc::IntVector& point, float /*velocity*/, int32_t phase,
                             bool broadcast)
{
    if (broadcast)
    {
        if (!HitTest(point))
        {
            if (m_State == kBelowThreshold)
                m_State = kIdle;
            else if (m_State == kDragging)
            {
                m_State = kGliding;
                Snap();
            }
        }
        return false;
    }

    const int32_t coordinate = IsHorizontal() ? point.x : point.y;
    switch (phase)
    {
    case 1:
        m_DragCoordinate = coordinate;
        // Leaving the gliding state also halts a glide in progress, since Update moves the row
        // only while dragging or gliding.
        m_State = kPressed;
        break;
    case 2:
        if (m_State == kPressed)
            m_State = kBelowThreshold;
        // Not an else branch: the first move after a press passes straight on to the threshold
        // check.
        if (m_State == kBelowThreshold)
        {
            m_ItemAtDragStart = m_Current;
            const uint32_t moved = static_cast<uint32_t>(std::abs(m_DragCoordinate - coordinate));
            // With a threshold of 10 and a press at 100, a move to 107 is still ignored, while one
            // to 112 starts the drag.
            if (moved < m_Threshold)
                break;
            m_Direction = m_DragCoordinate <= coordinate;
            m_State = kDragging;
            // The value starts at the press point, which must be read before the next line
            // overwrites it. The controller runs from there to the pointer, so the distance
            // covered below the threshold is made up and not lost.
            m_Value = static_cast<float>(m_DragCoordinate);
            m_DragCoordinate = coordinate;
            NewController(static_cast<float>(coordinate), m_Value);
            OnEvent("move_started", nullptr);
        }
        else if (m_State == kDragging)
        {
            // Compared with the previous move, so at release the direction is that of the last
            // movement and not of the whole drag.
            m_Direction = m_DragCoordinate <= coordinate;
            m_DragCoordinate = coordinate;
            if (m_Pid)
                m_Pid->SetTarget(static_cast<float>(coordinate));
        }
        break;
    case 3:
        if (m_State == kBelowThreshold)
            m_State = kIdle;
        else if (m_State == kDragging)
        {
            EndDrag();
            // Cleared only after EndDrag has compared it; from then on, changes of the current
            // item during the glide leave it empty.
            m_ItemAtDragStart.reset();
        }
        break;
    default:
        if (m_State == kBelowThreshold)
            m_State = kIdle;
        else if (m_State == kDragging)
        {
            // A drag that is broken off settles on the nearest item and does not step on to a
            // neighbour as a release may.
            m_State = kGliding;
            Snap();
        }
        break;
    }
    return true;
}

// Advances the controller by one frame and moves the row by the change in its output. For a
// vertical layout the controller still runs to its end, but the row is moved by 0.
void CCarouselWidget::Update()
{
    CWidget::Update();
    if ((m_State != kDragging && m_State != kGliding) || !m_Pid)
        return;
    const bool horizontal = IsHorizontal();
    m_Pid->Update(m_Value);
    const float output = m_Pid->GetOutput();
    const float delta = output - m_Value;
    m_Value = output;
    MoveBy(horizontal ? delta : 0.0f);

    // Only a glide can end here. During a drag the pointer may rest and the controller settle, yet
    // the drag goes on.
    if (m_State == kGliding && m_Pid->IsSettled())
    {
        m_State = kIdle;
        // Closes the small gap left between the settled value and the target, so the item lands on
        // its place.
        MoveBy(horizontal ? m_Pid->GetSetPoint() - m_Value : 0.0f);
        m_Pid.reset();
        if (m_RelayoutAfterGlide)
        {
            m_RelayoutAfterGlide = false;
            MoveBy(0.0f);
        }
        // Raised last, when the state is idle and the controller gone, so a listener can start a
        // new scroll from within the event. It also comes when the row has only sprung back to the
        // same item.
        OnEvent("select_changed", this);
    }
}

void CCarouselWidget::Draw(ob::graphics::CRenderer& renderer)
{
    // The outlines are drawn before the base class draws, so they lie beneath what it draws.
    if (m_DebugDraw)
    {
        const ob::misc::FloatVector size = GetSize();
        const ob::misc::FloatVector outer[4] = {
            {0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
        // The index wraps round with % 4, so the fourth line closes the rectangle.
        for (int i = 0; i < 4; ++i)
            renderer.DrawLine(outer[i], outer[(i + 1) % 4], GetColor());
        // The second rectangle reaches from the origin to the middle of the widget; taking minimum
        // and maximum keeps its corners in order even for a negative size.
        const float x0 = std::min(0.0f, size.x / 2.0f);
        const float y0 = std::min(0.0f, size.y / 2.0f);
        const float x1 = std::max(0.0f, size.x / 2.0f);
        const float y1 = std::max(0.0f, size.y / 2.0f);
        const ob::misc::FloatVector inner[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const ob::misc::Color red{255, 100, 0, 255};
        for (int i = 0; i < 4; ++i)
            renderer.DrawLine(inner[i], inner[(i + 1) % 4], red);
    }
    CWidget::Draw(renderer);
}

} // namespace game
