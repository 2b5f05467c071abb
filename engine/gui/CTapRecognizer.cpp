#include "engine/gui/CTapRecognizer.h"

#include <limits>

namespace ob::gui::gestures::_private
{

namespace
{

// Unsigned 64-bit and saturating, so that coordinates far apart cannot overflow: each square fits,
// their sum is capped.
uint64_t DistanceSquared(const misc::IntVector& a, const misc::IntVector& b)
{
    const uint64_t dx = a.x > b.x ? uint64_t(int64_t{a.x} - b.x) : uint64_t(int64_t{b.x} - a.x);
    const uint64_t dy = a.y > b.y ? uint64_t(int64_t{a.y} - b.y) : uint64_t(int64_t{b.y} - a.y);
    const uint64_t sx = dx * dx;
    const uint64_t sy = dy * dy;
    return sx > std::numeric_limits<uint64_t>::max() - sy ? std::numeric_limits<uint64_t>::max() : sx + sy;
}

} // namespace

void CTapRecognizer::Began(const TouchPoints& points, int32_t time)
{
    m_StartPoints = points;
    m_StartTime = time;
    ChangeState(kGestureBegan);
}

void CTapRecognizer::Moved(const TouchPoints& points, int32_t time)
{
    if (m_TapState != kGestureBegan)
        return;
    if (TooLate(time) || MovedTooFar(points))
        ChangeState(kGestureFailed);
}

void CTapRecognizer::Ended(const TouchPoints& points, int32_t time)
{
    const bool failed = TooLate(time) || points.empty() || MovedTooFar(points);
    ChangeState(failed ? kGestureFailed : kGestureRecognized);
    if (!failed && m_Delegate)
    {
        // A copy: the delegate may reset this detector while it looks at the points.
        const TouchPoints startPoints = m_StartPoints;
        m_Delegate->OnTapRecognized(*this, startPoints, time);
    }
}

void CTapRecognizer::Reset()
{
    m_StartTime = -1;
    m_StartPoints.clear();
}

bool CTapRecognizer::MovedTooFar(const TouchPoints& points) const
{
    if (points.empty() || m_StartPoints.empty())
        return false;
    for (const misc::IntVector& point : points)
    {
        uint64_t nearest = std::numeric_limits<uint64_t>::max();
        for (const misc::IntVector& start : m_StartPoints)
        {
            const uint64_t d2 = DistanceSquared(point, start);
            if (d2 < nearest)
                nearest = d2;
        }
        if (m_MaxDistanceSquared < 0 || nearest > uint64_t(m_MaxDistanceSquared))
            return true;
    }
    return false;
}

bool CTapRecognizer::TooLate(int32_t time) const
{
    // Widened: a start time of -1 (no press) and any message time subtract without overflow.
    return int64_t{time} - m_StartTime > m_MaxDuration;
}

void CTapRecognizer::ChangeState(int32_t state)
{
    m_TapState = state;
    if (m_Delegate)
        m_Delegate->OnTapStateChanged(*this);
}

} // namespace ob::gui::gestures::_private
