/*
 * Keeps the zoom and centre of a 2D view and moves them at once or by glides. Pan and ZoomAt write
 * the values directly, while FitContent either writes them or sets targets that Update approaches
 * one step per call. Where both change, the zoom goes first, because ClampPosition measures the
 * content's edges at the current or the targeted zoom.
 */
#include "engine/graphics/CViewCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ob::graphics
{

using misc::FloatVector;

namespace
{

std::shared_ptr<misc::CPid<float>> ClonePid(const std::shared_ptr<misc::CPid<float>>& pid)
{
    return pid ? std::make_shared<misc::CPid<float>>(*pid) : nullptr;
}

} // namespace

// Copying the pointers would let two axes step the same controller, so running controllers are
// cloned. The members are listed by hand: a new one must be added here and in operator= or copies
// will miss it.
CViewCamera::CPidAxis::CPidAxis(const CPidAxis& other)
    : value(other.value), params(other.params), start(other.start), direction(other.direction),
      distance(other.distance), straight(other.straight), x(ClonePid(other.x)), y(ClonePid(other.y)),
      line(ClonePid(other.line)), timeSystem(other.timeSystem)
{
}

CViewCamera::CPidAxis& CViewCamera::CPidAxis::operator=(const CPidAxis& other)
{
    if (this != &other)
    {
        // The clones are made before the first member changes, so a failed allocation leaves this
        // axis as it was.
        CPidAxis copy(other);
        value = copy.value;
        params = copy.params;
        start = copy.start;
        direction = copy.direction;
        distance = copy.distance;
        straight = copy.straight;
        x = std::move(copy.x);
        y = std::move(copy.y);
        line = std::move(copy.line);
        timeSystem = copy.timeSystem;
    }
    return *this;
}

std::shared_ptr<misc::CPid<float>> CViewCamera::CPidAxis::MakePid(float setPoint, float initial) const
{
    if (timeSystem != nullptr)
        return std::make_shared<Pid>(params, setPoint, initial, *timeSystem);
    return std::make_shared<Pid>(params, setPoint, initial);
}

void CViewCamera::CPidAxis::SetTarget(FloatVector target)
{
    if (straight)
    {
        const FloatVector d{target.x - value.x, target.y - value.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (params.error > length)
            return;
        start = value;
        distance = 0.0f;
        // The controller runs from 0 to the length along one line. From (100, 100) to (130, 140)
        // the length is 50 and the direction (0.6, 0.8), so a distance of 25 puts the value at
        // (115, 120).
        line = MakePid(length, 0.0f);
        if (length < 0.0001f)
            direction = {0.70710677f, 0.70710677f};
        else
            direction = {d.x / length, d.y / length};
        return;
    }
    x = MakePid(target.x, value.x);
    y = MakePid(target.y, value.y);
}

void CViewCamera::CPidAxis::Step()
{
    auto stepOne = [](std::shared_ptr<Pid>& pid, float& v)
    {
        if (!pid)
            return;
        pid->Update(v);
        if (pid->IsSettled())
        {
            // A settled controller gives way to its exact set point and is dropped, which is what
            // lets IsRunning turn false.
            v = pid->GetSetPoint();
            pid.reset();
        }
        else
            v = pid->GetOutput();
    };
    stepOne(x, value.x);
    stepOne(y, value.y);
    if (line)
    {
        stepOne(line, distance);
        value = {start.x + direction.x * distance, start.y + direction.y * distance};
    }
}

void CViewCamera::CPidAxis::Stop()
{
    x.reset();
    y.reset();
    line.reset();
}

FloatVector CViewCamera::CPidAxis::GetTarget() const
{
    if (straight)
    {
        if (!line)
            return value;
        const float d = line->GetSetPoint();
        return {start.x + direction.x * d, start.y + direction.y * d};
    }
    return {x ? x->GetSetPoint() : value.x, y ? y->GetSetPoint() : value.y};
}

CViewCamera::CViewCamera()
{
    m_Zoom.params = {0.005f, 0.005f, 0.005f, 0.01f, 0.0f, 0.0f, 100};
    m_Position.params = {0.005f, 0.01f, 0.01f, 2.0f, 0.0f, 0.0f, 100};
}

CViewCamera::CViewCamera(const CViewCamera& other)
    : m_Locked(other.m_Locked), m_BoundsEnabled(other.m_BoundsEnabled), m_Changed(other.m_Changed),
      m_FitMode(other.m_FitMode), m_ViewSize(other.m_ViewSize), m_ContentSize(other.m_ContentSize),
      m_WorkArea(other.m_WorkArea), m_Zoom(other.m_Zoom), m_Position(other.m_Position),
      m_MinZoom(other.m_MinZoom), m_MaxZoom(other.m_MaxZoom), m_Insets(other.m_Insets),
      m_OnSettledOnce(other.m_OnSettledOnce)
{
}

CViewCamera& CViewCamera::operator=(const CViewCamera& other)
{
    if (this != &other)
    {
        m_Locked = other.m_Locked;
        m_BoundsEnabled = other.m_BoundsEnabled;
        m_Changed = other.m_Changed;
        m_FitMode = other.m_FitMode;
        m_ViewSize = other.m_ViewSize;
        m_ContentSize = other.m_ContentSize;
        m_WorkArea = other.m_WorkArea;
        m_Zoom = other.m_Zoom;
        m_Position = other.m_Position;
        m_MinZoom = other.m_MinZoom;
        m_MaxZoom = other.m_MaxZoom;
        m_Insets = other.m_Insets;
        m_OnSettledOnce = other.m_OnSettledOnce;
        // The observer belongs to whoever set it on this camera; copies never take one.
    }
    return *this;
}

void CViewCamera::SetTimeSystem(core::CTimeSystem* system)
{
    m_Zoom.timeSystem = system;
    m_Position.timeSystem = system;
}

void CViewCamera::Update()
{
    // Taken before the steps, so that the call in which the last glide ends can be told from calls
    // at rest.
    const bool idleBefore = !m_Zoom.IsRunning() && !m_Position.IsRunning();
    m_Changed = m_Changed || !idleBefore;
    m_Zoom.Step();
    m_Position.Step();
    // While the zoom still glides the bounds keep moving, so the position is clamped but its own
    // glide goes on.
    if (m_Changed && ClampPosition(m_Position.value, false) && !m_Zoom.IsRunning())
        m_Position.Stop(); // a glide into the bounds ends at the bound
    if (!idleBefore && !m_Zoom.IsRunning() && !m_Position.IsRunning() && m_OnSettled)
    {
        auto observer = m_OnSettled; // the observer may replace itself
        // Cleared before the call, because clearing afterwards would wipe an observer that the
        // called one had just set.
        if (m_OnSettledOnce)
            m_OnSettled = nullptr;
        observer();
    }
}

void CViewCamera::Pan(FloatVector delta)
{
    if (m_Locked || m_FitMode != 2)
        return;
    // Dividing by the zoom turns a screen distance into a content distance: 10 at zoom 2 moves the
    // centre by 5.
    FloatVector target{m_Position.value.x + delta.x / m_Zoom.value.x,
                       m_Position.value.y + delta.y / m_Zoom.value.y};
    ClampPosition(target, true);
    m_Position.value = target;
    m_Changed = true;
}

void CViewCamera::ZoomAt(float factor, misc::IntVector screenPoint)
{
    if (m_Locked || m_FitMode != 2)
        return;
    const FloatVector s{static_cast<float>(screenPoint.x), static_cast<float>(screenPoint.y)};
    const FloatVector c = ScreenToScene(s);
    FloatVector z{m_Zoom.value.x * factor, m_Zoom.value.y * factor};
    ClampZoom(z);
    m_Zoom.value = z;
    const FloatVector pos = m_Position.value;
    // sx and sy are where c lands at the new zoom; moving the centre by the excess brings it back
    // under the screen point. With a view 1000 wide, centre 500, zoom 1, point 700 and factor 2, c
    // is 700, sx is 900 and the centre becomes 600. At the content's edge the clamp below wins
    // over keeping the point in place.
    const float sx = (c.x - pos.x) * z.x + m_ViewSize.x / 2.0f;
    const float sy = (c.y - pos.y) * z.y + m_ViewSize.y / 2.0f;
    FloatVector p{pos.x + (sx - s.x) / z.x, pos.y + (sy - s.y) / z.y};
    ClampPosition(p, true);
    m_Position.value = p;
    m_Changed = true;
}

bool CViewCamera::FitZoom(FloatVector& fit, bool& hasX, bool& hasY) const
{
    const float w = m_ContentSize.x - m_Insets.left - m_Insets.right;
    const float h = m_ContentSize.y - m_Insets.top - m_Insets.bottom;
    hasX = w > 0.0f;
    hasY = h > 0.0f;
    fit = {hasX ? m_ViewSize.x / w : 0.0f, hasY ? m_ViewSize.y / h : 0.0f};
    return hasX && hasY;
}

void CViewCamera::FitContent(bool immediate)
{
    FloatVector z{1.0f, 1.0f};
    FloatVector p{(m_ContentSize.x - m_Insets.left - m_Insets.right) / 2.0f,
                  (m_ContentSize.y - m_Insets.top - m_Insets.bottom) / 2.0f};
    FloatVector fit;
    bool hasX = false, hasY = false;
    FitZoom(fit, hasX, hasY);
    const float lowX = hasX ? std::max(m_MinZoom.x, fit.x) : m_MinZoom.x;
    const float lowY = hasY ? std::max(m_MinZoom.y, fit.y) : m_MinZoom.y;
    if (m_FitMode == 0)
        z = {lowX, lowY};
    else if (m_FitMode == 1)
    {
        p = {m_WorkArea.x + m_WorkArea.width / 2.0f, m_WorkArea.y + m_WorkArea.height / 2.0f};
        // One factor for both axes keeps the proportions, and the larger is needed to cover both.
        // With fits of 0.5 and 0.75 and a minimum of 0.25, mode 0 takes (0.5, 0.75) and this mode
        // 0.75 twice.
        const float u = std::max(lowX, lowY);
        z = {u, u};
    }
    ClampZoom(z);
    if (immediate)
    {
        // The zoom is set before ClampPosition, which reads it. With both glides stopped, the next
        // Update finds the camera at rest and does not call the observer for a jump.
        m_Zoom.value = z;
        m_Zoom.Stop();
        ClampPosition(p, false);
        m_Position.value = p;
        m_Position.Stop();
        m_Changed = true;
    }
    else
    {
        m_Zoom.SetTarget(z);
        ClampPosition(p, true);
        m_Position.SetTarget(p);
    }
}

bool CViewCamera::ClampZoom(FloatVector& zoom) const
{
    if (!m_BoundsEnabled)
        return false;
    FloatVector fit;
    bool hasX = false, hasY = false;
    FitZoom(fit, hasX, hasY);
    auto clampAxis = [](float& z, float minimum, bool hasFit, float fitZoom, float maximum)
    {
        float lo = hasFit ? std::max(minimum, fitZoom) : minimum;
        float hi = maximum;
        // std::clamp is undefined when the low end exceeds the high one, which happens when the
        // fitting zoom is above the maximum.
        if (hi < lo)
            std::swap(lo, hi);
        const float old = z;
        z = std::clamp(z, lo, hi);
        return std::fabs(z - old) >= std::numeric_limits<float>::epsilon();
    };
    const bool cx = clampAxis(zoom.x, m_MinZoom.x, hasX, fit.x, m_MaxZoom.x);
    // Both axes are clamped before the results are joined; calling inside the || would skip y once
    // x had changed.
    const bool cy = clampAxis(zoom.y, m_MinZoom.y, hasY, fit.y, m_MaxZoom.y);
    return cx || cy;
}

bool CViewCamera::ClampPosition(FloatVector& p, bool againstZoomTarget) const
{
    if (!m_BoundsEnabled)
        return false;
    const FloatVector z = againstZoomTarget ? m_Zoom.GetTarget() : m_Zoom.value;
    const FloatVector old = p;
    const float halfW = m_ViewSize.x / 2.0f;
    const float halfH = m_ViewSize.y / 2.0f;
    const float contentW = m_ContentSize.x - m_Insets.left - m_Insets.right;
    const float contentH = m_ContentSize.y - m_Insets.top - m_Insets.bottom;
    // A positive sum is a gap at the view's left edge. With a view 1024 wide, zoom 2 and p.x = 200
    // it is -400 + 512 = 112, so p.x becomes 512 / 2 = 256. When both sides have a gap, the left
    // one decides.
    if ((0.0f - p.x) * z.x + halfW > 0.0f)
        p.x = halfW / z.x;
    else if ((contentW - p.x) * z.x + halfW < m_ViewSize.x)
        p.x = m_ContentSize.x - halfW / z.x;
    if ((0.0f - p.y) * z.y + halfH > 0.0f)
        p.y = halfH / z.y;
    else if ((contentH - p.y) * z.y + halfH < m_ViewSize.y)
        p.y = m_ContentSize.y - halfH / z.y;
    return p.x != old.x || p.y != old.y;
}

FloatVector CViewCamera::ScreenToScene(FloatVector s) const
{
    return {(s.x - m_ViewSize.x / 2.0f) / m_Zoom.value.x + m_Position.value.x,
            (s.y - m_ViewSize.y / 2.0f) / m_Zoom.value.y + m_Position.value.y};
}

misc::FloatMatrix CViewCamera::GetViewMatrix(float scale) const
{
    const FloatVector zoom = m_Zoom.value;
    const FloatVector position = m_Position.value;
    misc::FloatMatrix matrix;
    matrix.SetIdentity();
    matrix.m00 = zoom.x * scale;
    matrix.m11 = zoom.y * scale;
    // The translation sends the position to the view's centre. With a view 1024 wide, zoom 2,
    // position 512 and scale 1 it is 512 - 1024 = -512, and content x 512 lands at 1024 - 512 =
    // 512.
    matrix.m20 = (m_ViewSize.x / 2.0f - position.x * zoom.x) * scale;
    matrix.m21 = (m_ViewSize.y / 2.0f - position.y * zoom.y) * scale;
    return matrix;
}

} // namespace ob::graphics
