/*
 * Runs effects over time in two styles. The clip actions fill a remaining time when they are built
 * and take the timer's frame delta off it in each update, calling Finish() when it is used up. The
 * particle move and the shiver instead compute a position from the elapsed time, so uneven frames
 * add up to no drift. The clip and particle actions set their end state in ApplyEnd from absolute
 * values, whatever the last frame showed.
 */
#include "Game/Windows/Common/TimedActions.h"

#include "Game/Misc/Misc.h"
#include "engine/core/CTimeSystem.h"
#include "engine/gui/CClipWidget.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/misc/anim/CParticleSystem.h"
#include "qe/CSceneObject.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::anim::CClip;

namespace
{

constexpr float kParticleRate = 0.0025f; // 1 / 400 ms

// Without a time group no time passes: an action with time left stays where it is, while one with
// nothing left still finishes in CountDown.
int32_t TimerDelta(const ob::core::CTimeGroup* timer)
{
    return timer != nullptr ? timer->m_Delta : 0;
}

// One frame of the clip actions' countdown: true in the frame whose delta reaches what remained
// (at once when nothing or less than nothing remained).
bool CountDown(int32_t& remaining, int32_t delta)
{
    // With 30 left and a delta of 16 the step is 16 and 14 remain; the next frame steps 14, which
    // equals what was left, and returns true. A remaining time of -1 gives a step of -1, so it
    // becomes 0 and returns true at once.
    const int32_t before = remaining;
    const int32_t step = std::min(remaining, delta);
    remaining -= step;
    return step == before;
}

// Where a clip stands at its end: its length, or for a clip without play-once objects (length -1)
// the latest last keypoint, so that every object shows its last keypoint rather than nothing.
int32_t ClipEndTime(const CClip& clip, int32_t length)
{
    if (length >= 0)
        return length;
    // Starting from 0 gives a clip without objects or keypoints the end time 0. Objects ending at
    // 400 and 900 give 900.
    int32_t end = 0;
    for (const ob::misc::anim::CClipObject* object : clip.Objects())
        if (!object->GetKeys().empty())
            end = std::max(end, object->GetKeys().back().m_Time);
    return end;
}

void ShowEnd(CClip& clip, int32_t length)
{
    clip.StopAll();
    clip.Play(ClipEndTime(clip, length));
}

void Restart(CClip& clip, int32_t time)
{
    clip.StopAll();
    clip.Play(time);
    clip.ResumeAll();
}

// A length of -1 has to become 0 here; cast directly it would turn into 4294967295 ms.
uint32_t DurationOf(int32_t length)
{
    return static_cast<uint32_t>(std::max(length, 0));
}

} // namespace

// ---- particle move ----

CMoveParticlesAction::CMoveParticlesAction(std::shared_ptr<ob::graphics::CParticleSystem> system,
                                           const FloatVector& from, const FloatVector& to)
    : m_From(from), m_To(to), m_Velocity{(to.x - from.x) * kParticleRate, (to.y - from.y) * kParticleRate}
{
    // A null system leaves the list empty: the loops then do nothing, but the action still has its
    // full duration.
    if (system)
        m_Systems.push_back(std::move(system));
    m_Duration = kDurationMs;
    m_Timer = qe::actions::ActionsTimeGroup();
    MoveEmitters(from);
}

void CMoveParticlesAction::MoveEmitters(const FloatVector& point)
{
    for (const auto& system : m_Systems)
        system->SetEmitterPosition(point.x, point.y);
}

// Computed from the from point every time, not added to the last position. From x 100 to 300 the
// velocity is 200 * 0.0025 = 0.5 px per ms, so t = 200 puts the emitter at 200.
void CMoveParticlesAction::ApplyAt(uint32_t t)
{
    const auto ft = static_cast<float>(t);
    MoveEmitters({m_From.x + m_Velocity.x * ft, m_From.y + m_Velocity.y * ft});
}

void CMoveParticlesAction::ApplyEnd()
{
    // The last timed step may fall short of 400 ms, so the to point is set outright. The pause
    // count stops at 255, because one more would wrap an 8-bit counter to 0 and lose every pause
    // counted.
    MoveEmitters(m_To);
    for (const auto& system : m_Systems)
        if (ob::core::CTimer* timer = system->GetTimer();
            timer != nullptr && timer->m_Paused < std::numeric_limits<uint8_t>::max())
            ++timer->m_Paused;
}

// ---- owned clip ----

CPlayClipAction::CPlayClipAction(const ob::ShortString& clipId, const FloatVector& position)
{
    m_Timer = qe::actions::ActionsTimeGroup();
    m_Clip.Load(clipId);
    m_Clip.SetPosition(position);
    // Measured only after the load, since both the countdown and the duration come from it.
    m_Length = GetClipLength(m_Clip);
    m_Remaining = m_Length;
    m_Duration = DurationOf(m_Length);
}

void CPlayClipAction::Update()
{
    if (m_Finished)
        return;
    // The clip moves on before the countdown, so no clip update follows Finish() in the same
    // frame.
    m_Clip.Update();
    if (CountDown(m_Remaining, TimerDelta(m_Timer)))
        Finish();
}

void CPlayClipAction::ApplyEnd()
{
    ShowEnd(m_Clip, m_Length);
}

// ---- clip widget ----

CPlayClipWidgetAction::CPlayClipWidgetAction(const ClipWidgetRef& widget) : m_Widget(widget)
{
    m_Timer = qe::actions::ActionsTimeGroup();
    // Without a widget the length is -1, so the first update finishes the action.
    m_Length = widget ? GetClipLength(widget->GetClip()) : -1;
    m_Remaining = m_Length;
    m_Duration = DurationOf(m_Length);
}

void CPlayClipWidgetAction::Start(uint32_t time)
{
    CAction::Start(time);
    if (!m_Widget)
        return;
    m_Widget->ClearFlags(ob::gui::kWidgetHidden); // the hidden hook runs only when it was hidden
    Restart(m_Widget->GetClip(), 0);
}

void CPlayClipWidgetAction::Update()
{
    if (m_Finished)
        return;
    if (CountDown(m_Remaining, TimerDelta(m_Timer)))
        Finish();
}

void CPlayClipWidgetAction::ApplyEnd()
{
    if (m_Widget)
        ShowEnd(m_Widget->GetClip(), m_Length);
}

// ---- timed stretch of a clip ----

CPlayTimedClipAction::CPlayTimedClipAction(std::shared_ptr<CClip> clip, float fromFraction,
                                           uint32_t durationMs, float toFraction)
    : m_Clip(std::move(clip)), m_ToFraction(toFraction)
{
    m_Duration = durationMs;
    // The countdown is signed: a duration above 2147483647 cast directly would turn negative and
    // finish at the first update.
    m_TimedDuration =
        static_cast<int32_t>(std::min<uint32_t>(durationMs, std::numeric_limits<int32_t>::max()));
    Begin(fromFraction);
}

// The shared pointer's deleter frees nothing, since the clip belongs to the widget. Its captured
// copy of the widget reference is what keeps the widget, and so the clip, alive as long as the
// action holds m_Clip.
CPlayTimedClipAction::CPlayTimedClipAction(const ClipWidgetRef& widget, float fromFraction,
                                           uint32_t durationMs, float toFraction)
    : CPlayTimedClipAction(widget ? std::shared_ptr<CClip>(&widget->GetClip(), [widget](CClip*) {}) : nullptr,
                           fromFraction, durationMs, toFraction)
{
}

void CPlayTimedClipAction::Begin(float fromFraction)
{
    m_Timer = qe::actions::ActionsTimeGroup();
    m_Remaining = m_TimedDuration;
    if (!m_Clip)
        return;
    m_Length = GetClipLength(*m_Clip);
    const auto length = static_cast<float>(m_Length);
    // For a clip of 2000 ms played from 0.25 to 0.75, the start is 500 and the span 1000. A to
    // fraction below the from fraction gives a negative span, which plays the stretch backwards.
    m_ClipStart = static_cast<int32_t>(length * fromFraction);
    m_Span = static_cast<int32_t>((m_ToFraction - fromFraction) * length);
    Restart(*m_Clip, m_ClipStart);
}

void CPlayTimedClipAction::Update()
{
    if (m_Finished)
        return;
    if (m_Clip)
        m_Clip->Update();
    // Also guards the division below: with a duration of 0 the countdown is over at the first
    // update, so the code returns before dividing by it.
    if (CountDown(m_Remaining, TimerDelta(m_Timer)))
    {
        Finish();
        return;
    }
    if (m_Clip)
    {
        // Truncating integer division; the product is taken in 64 bits so a long clip cannot
        // overflow it (the quotient is never larger than the span).
        const int64_t played = m_TimedDuration - m_Remaining;
        // Set after the clip's own update, so the action's countdown decides the time shown. With
        // start 500, span 1000 and 300 of 400 ms played, this is 500 + 750 = 1250.
        m_Clip->Play(m_ClipStart + static_cast<int32_t>(played * m_Span / m_TimedDuration));
    }
}

void CPlayTimedClipAction::ApplyEnd()
{
    if (!m_Clip)
        return;
    // Taken from the whole length, because start plus span can lose a millisecond to truncation:
    // for length 999 from 0.5 to 1 they are 499 + 499 = 998, while this gives 999.
    m_Clip->Play(static_cast<int32_t>(static_cast<float>(m_Length) * m_ToFraction));
    m_Clip->PauseAll();
}

// ---- shiver ----

CShiverAction::CShiverAction(qe::CSceneObject* object, float amplitudeX, float amplitudeY,
                             uint32_t durationMs)
    : m_Target(object), m_Amplitude{amplitudeX, amplitudeY}
{
    m_Duration = durationMs;
    m_Timer = object != nullptr ? qe::actions::LevelTimeGroup(*object) : nullptr;
    if (object != nullptr)
        m_Base = m_Current = object->GetPosition();
    const float norm = std::sqrt(amplitudeX * amplitudeX + amplitudeY * amplitudeY);
    // Zero amplitudes would divide by zero here. For amplitudes (3, 4) the norm is 5 and the axes
    // get 0.6 and 0.8 of the angular frequency, so x swings once in about 500 ms and y in about
    // 375 ms; a shake along a single axis has the 300 ms period.
    if (norm > 0.0f)
        m_Frequency = {amplitudeX / norm * kAngularFrequency, amplitudeY / norm * kAngularFrequency};
    m_Start = m_LastTick = Now();
}

void CShiverAction::Place(const FloatVector& point)
{
    m_Current = point;
    if (m_Target != nullptr)
        m_Target->SetPosition(point.x, point.y);
}

// Returns the object to the position it had at construction, even if it was moved in between.
void CShiverAction::ApplyStart()
{
    Place(m_Base);
}

void CShiverAction::Update()
{
    Tick();
    if (m_Finished)
        return;
    const uint32_t now = Now();
    const uint32_t elapsed = now - m_Start;
    if (elapsed == 0)
        return;
    // An elapsed time equal to the duration still gets a step; the first later one finishes
    // without placing the object again.
    if (elapsed > m_Duration)
    {
        Finish();
        return;
    }
    // Single precision, as the oscillation was tuned.
    const auto t = static_cast<float>(elapsed);
    // With amplitude (10, 0), t = 75 gives a sine of about 1, so the object stands 10 px right of
    // its base and y is unchanged.
    Place({m_Base.x + std::sin(m_Frequency.x * t) * m_Amplitude.x,
           m_Base.y + std::sin(m_Frequency.y * t) * m_Amplitude.y});
}

} // namespace game
