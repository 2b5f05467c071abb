/*
 * Turns an offset and a zoom into a drawn scene and moves both over time. Drawing maps a scene
 * point p to p * zoom + offset, and clicks go through the inverse. The animator and the mover keep
 * their own timing and drive the view through SetZoom and MoveTo. Zoom has to be set before the
 * offset, because MoveTo clamps against the scene size at the current zoom. Completions run after
 * the state is cleared, so they can start the next animation.
 */
#include "Game/Map/Windows/CMapCamera.h"

#include "Game/Windows/Base/WindowEnvironment.h"

#include "engine/graphics/CRenderer.h"
#include "engine/graphics/FloatMatrix.h"
#include "qe/CScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game
{

namespace
{

// With a screen of 1000 and a scaled scene of 1500, -200 stays, -700 becomes -500 so that no gap
// opens at the far edge, and 40 becomes 0.
int32_t ClampAxis(int32_t p, int32_t screen, int32_t scaled)
{
    if (screen < scaled && p <= 0)
        return p + scaled >= screen ? p : screen - scaled;
    return 0;
}

// Stands in for a missing completion, so m_Completion can be called without a check; calling an
// empty std::function would throw.
void DoNothing() {}

} // namespace

ob::misc::IntVector CSceneView::SceneSize() const
{
    if (m_Scene == nullptr)
        return {};
    return {m_Scene->m_Width, m_Scene->m_Height};
}

ob::misc::IntVector CSceneView::ScaledSize() const
{
    const ob::misc::IntVector size = SceneSize();
    return {static_cast<int32_t>(static_cast<float>(size.x) * m_Zoom),
            static_cast<int32_t>(static_cast<float>(size.y) * m_Zoom)};
}

void CSceneView::MoveTo(const ob::misc::IntVector& position)
{
    const ob::misc::IntVector screen = GetScreenSize();
    const ob::misc::IntVector scaled = ScaledSize();
    m_OffsetX = ClampAxis(position.x, screen.x, scaled.x);
    m_OffsetY = ClampAxis(position.y, screen.y, scaled.y);
}

float CSceneView::GetMinZoom() const
{
    const ob::misc::IntVector screen = GetScreenSize();
    const ob::misc::IntVector size = SceneSize();
    const float fx = screen.x < size.x ? static_cast<float>(screen.x) / static_cast<float>(size.x) : 1.0f;
    const float fy = screen.y < size.y ? static_cast<float>(screen.y) / static_cast<float>(size.y) : 1.0f;
    // The larger ratio wins, since both axes must be covered: a 2000 x 1000 scene on a 1000 x 800
    // screen gives 0.5 and 0.8, and only 0.8 fills the height. Without a scene both ratios are 1.
    return std::max(fx, fy);
}

void CSceneView::SetZoom(float zoom)
{
    m_Zoom = std::clamp(zoom, GetMinZoom(), 1.0f);
}

void CSceneView::FitToScreen()
{
    m_Zoom = GetMinZoom();
    MoveTo({0, 0});
}

void CSceneView::CenterScene()
{
    const ob::misc::IntVector screen = GetScreenSize();
    const ob::misc::IntVector scaled = ScaledSize();
    MoveTo({(screen.x - scaled.x) / 2, (screen.y - scaled.y) / 2});
}

void CSceneView::Draw(ob::graphics::CRenderer& renderer)
{
    if (m_Scene == nullptr)
        return;
    if (m_Zoom == 1.0f && m_OffsetX == 0 && m_OffsetY == 0)
    {
        m_Scene->Draw(renderer);
        return;
    }
    ob::misc::FloatMatrix m;
    m.m00 = m_Zoom;
    m.m11 = m_Zoom;
    m.m20 = static_cast<float>(m_OffsetX);
    m.m21 = static_cast<float>(m_OffsetY);
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(m);
    m_Scene->Draw(renderer);
    renderer.PopTransform();
}

ob::misc::IntVector CSceneView::ScreenToScene(const ob::misc::IntVector& screen) const
{
    const float inverse = 1.0f / m_Zoom;
    // At offset -200 and zoom 0.5, screen x 100 is scene x (100 + 200) * 2 = 600.
    return {static_cast<int32_t>(static_cast<float>(screen.x - m_OffsetX) * inverse),
            static_cast<int32_t>(static_cast<float>(screen.y - m_OffsetY) * inverse)};
}

bool CSceneView::Click(const ob::misc::IntVector& screen)
{
    if (m_Scene == nullptr)
        return false;
    return m_Scene->OnClick(ScreenToScene(screen), ob::ShortString());
}

void CCameraAnimator::StartZoom(float from, float to, const ob::misc::IntVector& anchor, int32_t durationMs)
{
    if (m_State != kIdle)
        return;
    m_State = kZooming;
    m_Elapsed = 0;
    m_StartZoom = from;
    m_EndZoom = to;
    // During a zoom m_Current holds the anchor; during a flight it holds the last offset.
    m_Current = anchor;
    m_Duration = durationMs;
    m_StartOffset = m_View->GetPosition();
}

void CCameraAnimator::StartMove(float from, const ob::misc::IntVector& scenePoint, int32_t durationMs)
{
    if (m_State != kIdle)
        return;
    m_EndZoom = 1.0f;
    m_StartZoom = from;
    m_LowerZoom = std::min(from, 1.0f);
    m_UpperZoom = std::max(from, 1.0f);
    m_State = kMoving;
    m_StartOffset = m_View->GetPosition();
    const ob::misc::IntVector screen = GetScreenSize();
    // An offset for zoom 1, where the flight ends, so the point needs no scaling: scene x 1300 on
    // a screen 1000 wide gives 500 - 1300 = -800.
    m_TargetOffset = {screen.x / 2 - scenePoint.x, screen.y / 2 - scenePoint.y};
    m_Current = m_StartOffset;
    m_Elapsed = 0;
    m_Duration = durationMs > 0 ? durationMs : 500;
    // A flight shorter than a frame would halve to nothing and be divided by it: it lands at once.
    if (m_Duration < std::max(GetFrameStepMs(), kShortestFlightMs))
    {
        m_State = kIdle;
        m_Current = m_TargetOffset;
        m_View->SetZoom(m_EndZoom);
        m_View->MoveTo(m_TargetOffset);
        RunQueue();
        return;
    }
    const int32_t dx = m_TargetOffset.x - m_StartOffset.x;
    const int32_t dy = m_TargetOffset.y - m_StartOffset.y;
    m_Distance = std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) +
                           static_cast<float>(dy) * static_cast<float>(dy));
    if (m_Distance > 1.0f)
    {
        m_DirX = static_cast<float>(dx) / m_Distance;
        m_DirY = static_cast<float>(dy) / m_Distance;
        m_MidOffset = {m_StartOffset.x + dx / 2, m_StartOffset.y + dy / 2};
        m_HalfDuration = static_cast<float>(m_Duration / 2);
        // Speed rises for half the time and falls for the other half. Covering half the distance
        // while accelerating, a * h * h / 2 = d / 2, gives a = d / (h * h): for 400 pixels in 500
        // ms, h is 250, a is 0.0064 and the peak is 1.6 pixels per ms.
        m_Acceleration = m_Distance / (m_HalfDuration * m_HalfDuration);
        m_PeakSpeed = m_Acceleration * m_HalfDuration;
        return;
    }
    if (m_StartZoom == 1.0f)
    {
        m_State = kIdle;
        RunQueue();
        return;
    }
    // Zero selects the linear branch of UpdateMove, which then mainly carries the zoom change.
    m_Acceleration = 0.0f;
}

void CCameraAnimator::RunQueue()
{
    // Taken out first: what a completion queues (its follow-up animation's callbacks) waits for the
    // next end instead of running now.
    CallbackQueue queue;
    queue.swap(m_Queue);
    RunQueuedCallbacks(queue);
}

void CCameraAnimator::QueueCallback(std::function<void()> callback)
{
    if (callback)
        m_Queue.push_back(std::move(callback));
}

void CCameraAnimator::Update()
{
    Update(GetFrameStepMs());
}

void CCameraAnimator::Update(int32_t stepMs)
{
    m_Elapsed += stepMs;
    if (m_State == kZooming)
    {
        if (m_Elapsed >= m_Duration)
        {
            m_Elapsed = m_Duration;
            m_State = kIdle;
            RunQueue();
        }
        const float fraction =
            m_Duration > 0 ? static_cast<float>(m_Elapsed) / static_cast<float>(m_Duration) : 1.0f;
        const float zoom = m_StartZoom + (m_EndZoom - m_StartZoom) * fraction;
        const float shift = zoom - m_StartZoom;
        // The anchor sits at offset + anchor * zoom, so the offset must fall by the anchor times
        // the zoom change: anchor 400 going from 0.5 to 1 moves the offset by -200. Near the
        // scene's edge MoveTo's clamp wins and the anchor drifts.
        const ob::misc::IntVector offset{
            m_StartOffset.x - static_cast<int32_t>(static_cast<float>(m_Current.x) * shift),
            m_StartOffset.y - static_cast<int32_t>(static_cast<float>(m_Current.y) * shift)};
        m_View->SetZoom(zoom);
        m_View->MoveTo(offset);
    }
    // After the zoom: a move queued by the zoom's completion advances in this same call.
    if (m_State == kMoving)
        UpdateMove();
}

void CCameraAnimator::UpdateMove()
{
    if (m_Elapsed >= m_Duration)
    {
        m_Elapsed = m_Duration;
        m_State = kIdle;
        RunQueue();
    }
    const float t = static_cast<float>(m_Elapsed);
    ob::misc::IntVector position;
    if (!(m_Acceleration > 0.0f))
    {
        const float inverse = 1.0f / static_cast<float>(m_Duration);
        position = {
            m_StartOffset.x +
                static_cast<int32_t>(static_cast<float>(m_TargetOffset.x - m_StartOffset.x) * t * inverse),
            m_StartOffset.y +
                static_cast<int32_t>(static_cast<float>(m_TargetOffset.y - m_StartOffset.y) * t * inverse)};
    }
    else if (t < m_HalfDuration)
    {
        const float s = m_Acceleration * t * t * 0.5f;
        position = {m_StartOffset.x + static_cast<int32_t>(m_DirX * s),
                    m_StartOffset.y + static_cast<int32_t>(m_DirY * s)};
    }
    else
    {
        // Second half, measured from the midpoint: peak speed minus braking. In the 400 pixel
        // example u = 250 gives 400 - 200 = 200, the remaining half.
        const float u = t - m_HalfDuration;
        const float s = m_PeakSpeed * u - m_Acceleration * u * u * 0.5f;
        position = {m_MidOffset.x + static_cast<int32_t>(m_DirX * s),
                    m_MidOffset.y + static_cast<int32_t>(m_DirY * s)};
    }
    m_Current = position;
    float fraction;
    if (m_Distance > 0.0f)
    {
        // The zoom follows the distance covered, not the time, so it eases with the flight: after
        // 125 of 500 ms only 50 of 400 pixels are done and the zoom has made an eighth of its
        // change. The unclamped position is used, so the zoom continues even when the view is held
        // at an edge.
        const float ddx = static_cast<float>(position.x - m_StartOffset.x);
        const float ddy = static_cast<float>(position.y - m_StartOffset.y);
        fraction = std::sqrt(ddx * ddx + ddy * ddy) / m_Distance;
    }
    else
    {
        // No distance to measure the zoom against: it changes linearly in time.
        fraction = t / static_cast<float>(m_Duration);
    }
    const float zoom =
        std::clamp(m_StartZoom + (m_EndZoom - m_StartZoom) * fraction, m_LowerZoom, m_UpperZoom);
    m_View->SetZoom(zoom);
    m_View->MoveTo(position);
}

CCameraMover::CCameraMover(CSceneView* view) : m_View(view), m_Completion(DoNothing)
{
    m_Countdown.elapsed.Connect([this] { Finish(); });
}

void CCameraMover::StartMove(const ob::misc::FloatVector& target, std::function<void()> completion)
{
    m_Target = target;
    const ob::misc::IntVector start = m_View->GetPosition();
    m_StartX = static_cast<float>(start.x);
    m_StartY = static_cast<float>(start.y);
    // Pixels per millisecond for a slide of 1000 ms: 300 pixels give 0.3. The target is a view
    // offset, not a scene point.
    m_VelocityX = (target.x - m_StartX) * 0.001f;
    m_VelocityY = (target.y - m_StartY) * 0.001f;
    m_Active = true;
    m_Countdown.Reset(1000);
    // A move that is taken over loses its completion without running it.
    m_Completion = completion ? std::move(completion) : std::function<void()>(DoNothing);
}

void CCameraMover::Update()
{
    Update(GetFrameStepMs());
}

void CCameraMover::Update(int32_t stepMs)
{
    if (!m_Active)
        return;
    m_Countdown.Update(stepMs);
    if (!m_Active)
        return; // finished by the countdown
    const float elapsed = static_cast<float>(1000 - m_Countdown.Remaining());
    const ob::misc::IntVector position{static_cast<int32_t>(m_StartX + m_VelocityX * elapsed),
                                       static_cast<int32_t>(m_StartY + m_VelocityY * elapsed)};
    m_View->MoveTo(position);
    const ob::misc::IntVector now = m_View->GetPosition();
    // The view clamped both axes, so the slide ends early and still runs its completion. With only
    // one axis clamped it goes on along the edge.
    if (now.x != position.x && now.y != position.y)
    {
        m_Countdown.Stop();
        m_Active = false;
        Complete();
    }
}

void CCameraMover::Finish()
{
    m_Active = false;
    m_View->MoveTo({static_cast<int32_t>(m_Target.x), static_cast<int32_t>(m_Target.y)});
    Complete();
}

void CCameraMover::Complete()
{
    // Swapped out first: the completion may start the next move.
    std::function<void()> completion = std::exchange(m_Completion, std::function<void()>(DoNothing));
    completion();
}

void ZoomMapAt(CZoomGesture& gesture, float factor, const ob::misc::IntVector& screen)
{
    CSceneView* view = gesture.view;
    if (view == nullptr)
        return;
    // The factor is relative to baseZoom, not to the current zoom, so repeated calls with the same
    // base do not compound.
    const float zoom = gesture.baseZoom * factor;
    if (!(view->GetMinZoom() < zoom && zoom <= 1.0f))
        return;
    const float old = view->GetZoom();
    const ob::misc::IntVector offset = view->GetPosition();
    // Keeps the scene point under the screen point in place: with screen x 500, offset -100 and
    // zoom 0.5 to 1, keep is -1 and the new offset is -600 - 100 = -700. Scene x 1200 was at 500
    // and still is.
    const float keep = 1.0f - zoom / old;
    const ob::misc::IntVector moved{
        static_cast<int32_t>(static_cast<float>(screen.x - offset.x) * keep + static_cast<float>(offset.x)),
        static_cast<int32_t>(static_cast<float>(screen.y - offset.y) * keep + static_cast<float>(offset.y))};
    view->SetZoom(zoom);
    view->MoveTo(moved);
}

} // namespace game
