// Dragging and snapping of the drag box.
//
// The controller's measured value is m_Offset, a position in pointer coordinates along the axis; the
// content moves by every change of the controller's output. So a target of the form offset - d moves
// the content by -d from where it is when the target is set, whatever the pointer did before.

#include "engine/gui/CDragBoxWidget.h"

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/WidgetEventMask.h"

#include <algorithm>
#include <cstdlib>

namespace ob::gui
{

bool CDragBoxWidget::IsHorizontal() const
{
    const LayoutBoxPtr& box = GetLayoutBox();
    return !box || box->IsHorizontal();
}

float CDragBoxWidget::Along(const misc::FloatVector& v) const
{
    return IsHorizontal() ? v.x : v.y;
}

int32_t CDragBoxWidget::Along(const misc::IntVector& v) const
{
    return IsHorizontal() ? v.x : v.y;
}

CBaseWidget& CDragBoxWidget::Content()
{
    const std::vector<WidgetPtr>& children = GetChildren();
    if (children.size() == 1)
        return *children.front();
    return *this;
}

std::vector<WidgetPtr> CDragBoxWidget::GetItems() const
{
    const std::vector<WidgetPtr>& children = GetChildren();
    if (children.size() == 1)
        return children.front()->GetChildren();
    return children;
}

void CDragBoxWidget::MoveContent(float delta)
{
    const std::vector<WidgetPtr>& children = GetChildren();
    if (children.size() != 1)
        return;
    CWidget& child = *children.front();
    const misc::FloatVector p = child.GetPosition();
    if (IsHorizontal())
        child.SetPosition(p.x + delta, p.y);
    else
        child.SetPosition(p.x, p.y + delta);
}

bool CDragBoxWidget::OnDrag(const misc::IntVector& point, float, int32_t phase, bool broadcast)
{
    if (broadcast)
    {
        // A drag that leaves the frame ends as a release would; inside, the hit-test pass has it.
        if (!HitTest(point))
            EndDrag();
        return false;
    }

    const int32_t c = Along(point);
    switch (phase)
    {
    case kDragBegan:
        // Also stops a glide where it is; its controller stays until the next drag replaces it.
        m_LastCoordinate = c;
        m_State = kPressed;
        break;
    case kDragMoved:
        if (m_State == kPressed)
            m_State = kBelowThreshold;
        if (m_State == kBelowThreshold)
        {
            const uint32_t travel = static_cast<uint32_t>(
                std::abs(static_cast<int64_t>(m_LastCoordinate) - static_cast<int64_t>(c)));
            if (travel >= m_Threshold)
            {
                m_State = kDragging;
                m_MovingForward = m_LastCoordinate <= c;
                m_Offset = static_cast<float>(m_LastCoordinate); // the press coordinate
                m_LastCoordinate = c;
                m_Pid = m_TimeSystem != nullptr
                            ? std::make_shared<misc::CPid<float>>(m_PidParameters, static_cast<float>(c),
                                                                  m_Offset, *m_TimeSystem)
                            : std::make_shared<misc::CPid<float>>(m_PidParameters, static_cast<float>(c),
                                                                  m_Offset);
            }
        }
        else if (m_State == kDragging)
        {
            m_MovingForward = m_LastCoordinate <= c;
            m_LastCoordinate = c;
            if (m_Pid)
                m_Pid->SetTarget(static_cast<float>(c));
        }
        break;
    default: // 3 released, 0 the gesture failed
        EndDrag();
        if (m_State == kPressed)
            m_State = kIdle; // a press released without moving leaves the frame idle
        break;
    }
    return true;
}

void CDragBoxWidget::EndDrag()
{
    if (m_State == kBelowThreshold)
        m_State = kIdle;
    else if (m_State == kDragging)
    {
        m_State = kGliding;
        ChooseRestingPlace();
    }
}

void CDragBoxWidget::Update()
{
    if ((m_State != kDragging && m_State != kGliding) || !m_Pid)
        return;
    // Held: the stop callback may read the template again, which drops the controller.
    const std::shared_ptr<misc::CPid<float>> pid = m_Pid;
    const float old = m_Offset;
    pid->Update(m_Offset);
    m_Offset = pid->GetOutput();
    MoveContent(m_Offset - old);
    if (m_State == kGliding && pid->IsSettled())
    {
        m_State = kIdle;
        MoveContent(pid->GetSetPoint() - m_Offset); // land exactly on the target
        m_Pid.reset();
        if (m_StopCallback)
        {
            const std::function<void()> callback = m_StopCallback;
            callback();
        }
    }
}

void CDragBoxWidget::StartSearch(float& best)
{
    const bool horizontal = IsHorizontal();
    CBaseWidget& content = Content();
    const misc::FloatVector origin = content.GetPosition();
    float maxItem = 0.0f;
    float lastInside = 0.0f;
    for (const WidgetPtr& item : GetItems())
    {
        const misc::FloatVector p = item->GetPosition();
        const float along = horizontal ? p.x : p.y;
        maxItem = std::max(maxItem, along);
        const misc::IntVector corner{static_cast<int32_t>(origin.x + p.x),
                                     static_cast<int32_t>(origin.y + p.y)};
        if (HitTest(corner))
        {
            best = std::min(best, static_cast<float>(horizontal ? corner.x : corner.y));
            lastInside = along;
        }
    }
    const float b = Along(GetSize());
    const float start = Along(origin);
    const float s = Along(content.GetSize());
    // The farthest item already shows its start: align the content's end with the frame's end.
    if (lastInside == maxItem)
    {
        best = start + s - b;
        return;
    }
    const float gap = b - (start + s);
    if (!(gap < 0.0f && start < 0.0f))
        best = start + s - b;
}

void CDragBoxWidget::EndSearch(float& best)
{
    const bool horizontal = IsHorizontal();
    CBaseWidget& content = Content();
    const misc::FloatVector origin = content.GetPosition();
    float minEnd = Along(GetSize()) + 1.0f;
    for (const WidgetPtr& item : GetItems())
    {
        const misc::FloatVector p = item->GetPosition();
        const misc::FloatVector size = item->GetSize();
        const misc::FloatVector start{origin.x + p.x, origin.y + p.y};
        const misc::FloatVector end{start.x + size.x, start.y + size.y};
        const misc::IntVector test = horizontal ? misc::IntVector{static_cast<int32_t>(end.x), 1}
                                                : misc::IntVector{1, static_cast<int32_t>(end.y)};
        const float endAlong = horizontal ? end.x : end.y;
        if (HitTest(test) && endAlong < minEnd)
        {
            minEnd = endAlong;
            best = horizontal ? start.x : start.y;
        }
    }
}

void CDragBoxWidget::ChooseRestingPlace()
{
    if (!m_Pid)
        return;
    CBaseWidget& content = Content();
    const float b = Along(GetSize());
    const float p = Along(content.GetPosition());
    const float s = Along(content.GetSize());

    // A content that fits glides back to the frame's start, whatever the stick mode.
    if (b >= s)
    {
        m_Pid->SetTarget(m_Offset - p);
        return;
    }

    const float none = b + 1.0f;
    float best = none;
    switch (m_StickMode)
    {
    case kStickNone:
        return; // the target stays where the pointer left the strip
    case kStickUpLeft:
        StartSearch(best);
        break;
    case kStickDownRight:
        EndSearch(best);
        break;
    case kStickByWay:
        if (m_MovingForward)
            EndSearch(best);
        else
            StartSearch(best);
        break;
    default:
        break;
    }
    if (best < none && best <= static_cast<float>(m_Anchor))
    {
        m_Pid->SetTarget(m_Offset - best);
        return;
    }

    // Clamp: keep the content covering the frame.
    const float gap = b - (p + s);
    if (gap < 0.0f && p < 0.0f)
        return; // overhangs both ends: the target stays
    if (s > b && p < 0.0f)
        m_Pid->SetTarget(m_Offset + gap); // the content's end to the frame's end
    else
        m_Pid->SetTarget(m_Offset - p); // the content's start to the frame's start
}

} // namespace ob::gui
