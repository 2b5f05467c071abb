/*
 * Moves a target by pointer deltas while dragging, then along a uniformly decelerated path after
 * the release. Update keeps the clock for both: the time since the press gives the release
 * velocity, and the time since the release gives the place on the path. Without Update calls
 * during the drag, the elapsed time stays 0 and no glide starts. Positions are read back from the
 * target, so its clamping is respected.
 */
#include "Game/Windows/Common/CDragHandler.h"

#include "engine/core/CTimeSystem.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::IntVector;

CDragHandler::CDragHandler(CDraggable* target, float deceleration)
    : m_Target(target), m_Deceleration(deceleration)
{
}

void CDragHandler::OnTouchDown(const IntVector& point)
{
    m_Elapsed = 0;
    m_State = State::kDragging;
    m_Origin = point;
    m_Last = point;
    m_HoldTime = kHoldTimeMs;
}

bool CDragHandler::OnTouchMove(const IntVector& point)
{
    if (m_State != State::kDragging || m_Target == nullptr)
        return false;
    const IntVector delta{point.x - m_Last.x, point.y - m_Last.y};
    m_Last = point;
    const IntVector at = m_Target->GetPosition();
    m_Target->MoveTo({at.x + delta.x, at.y + delta.y});
    m_HoldTime = kHoldTimeMs;
    return true;
}

bool CDragHandler::OnTouchUp(const IntVector& point)
{
    if (m_State != State::kDragging || m_Target == nullptr)
        return false;
    const IntVector delta{point.x - m_Last.x, point.y - m_Last.y};
    const IntVector at = m_Target->GetPosition();
    m_Target->MoveTo({at.x + delta.x, at.y + delta.y});

    // Also guards the division by the elapsed time below.
    if (m_Deceleration == 0.0f || m_Elapsed == 0)
    {
        m_State = State::kIdle;
        return true;
    }
    m_State = State::kGliding;
    // The average velocity of the whole drag.
    const auto elapsed = static_cast<float>(m_Elapsed);
    const auto dx = static_cast<float>(point.x - m_Origin.x);
    const auto dy = static_cast<float>(point.y - m_Origin.y);
    m_Velocity = {dx / elapsed, dy / elapsed};
    if (m_Velocity.x == 0.0f && m_Velocity.y == 0.0f)
    {
        m_State = State::kIdle;
        return true;
    }
    // The direction of the drag; only |cos| and |sin| are used, so atan2 gives the same values as
    // the slope's arctangent and a vertical drag needs no division by 0.
    const float angle = std::atan2(dy, dx);
    // Read back after the move, so the glide starts from where the target really is, even if it
    // was clamped.
    m_Origin = m_Last = m_Target->GetPosition();
    m_Elapsed = 0;
    const auto against = [](float velocity, float magnitude) {
        return velocity > 0.0f ? -magnitude : velocity < 0.0f ? magnitude : 0.0f;
    };
    // Splits the deceleration along the drag direction, so both axes run out together. A drag of
    // 300 px to the right in 100 ms gives 3 px/ms; with a deceleration of 0.01 it stops after 300
    // ms, 450 px further on.
    m_Acceleration = {against(m_Velocity.x, std::fabs(std::cos(angle) * m_Deceleration)),
                      against(m_Velocity.y, std::fabs(std::sin(angle) * m_Deceleration))};
    m_StoppedX = false;
    m_StoppedY = false;
    return true;
}

void CDragHandler::Update()
{
    Update(ob::core::CTimeSystem::Instance().FrameDelta());
}

// A step may jump past the moment of standstill, so a change of sign counts as stopped too. An
// axis that never moved stops at once.
bool CDragHandler::AxisStops(float velocity, float acceleration, float t)
{
    const float now = velocity + acceleration * t;
    return now == 0.0f || (now > 0.0f) != (velocity > 0.0f);
}

void CDragHandler::Update(int32_t stepMs)
{
    m_Elapsed += stepMs;
    if (m_State == State::kGliding && m_Target != nullptr)
    {
        const auto t = static_cast<float>(m_Elapsed);
        if (!m_StoppedX)
            m_StoppedX = AxisStops(m_Velocity.x, m_Acceleration.x, t);
        if (!m_StoppedY)
            m_StoppedY = AxisStops(m_Velocity.y, m_Acceleration.y, t);
        if (m_StoppedX && m_StoppedY)
        {
            m_State = State::kIdle;
            return;
        }
        // A stopped axis keeps its current position. A moving one is computed from the release
        // point each time, so rounding to whole pixels does not add up.
        const IntVector current = m_Target->GetPosition();
        const auto along = [t](int32_t origin, float velocity, float acceleration) {
            return static_cast<int32_t>(static_cast<float>(origin) + velocity * t +
                                        acceleration * t * t / 2.0f);
        };
        const IntVector wanted{m_StoppedX ? current.x : along(m_Origin.x, m_Velocity.x, m_Acceleration.x),
                               m_StoppedY ? current.y : along(m_Origin.y, m_Velocity.y, m_Acceleration.y)};
        m_Target->MoveTo(wanted);
        // A target that refused to follow on both axes (at the edge of a scene) ends the glide.
        const IntVector reached = m_Target->GetPosition();
        if (reached.x != wanted.x && reached.y != wanted.y)
            m_State = State::kIdle;
    }
    else if (m_State == State::kDragging)
    {
        // Each move refills the hold time. Once it runs out, further moves and the release return
        // false until the next press.
        m_HoldTime -= std::clamp(stepMs, 0, m_HoldTime);
        if (m_HoldTime == 0)
            m_State = State::kIdle;
    }
}

} // namespace game
