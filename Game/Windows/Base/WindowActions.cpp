/*
 * Animates a widget by writing its position, transform and colour alpha. The scale action
 * overrides Update and counts down its own remaining time from the frame step. The alpha action
 * leaves the timing to its base class and supplies only the values for the start, the time between
 * and the end.
 */
#include "Game/Windows/Base/WindowActions.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/gui/CBaseWidget.h"

#include <algorithm>

namespace game
{

// Negative durations become 0. The start position is taken once, so a window moved during the
// effect is put back relative to the old place.
CScaleWidgetAction::CScaleWidgetAction(ob::gui::CBaseWidget* window, int32_t durationMs)
    : m_Window(window), m_Remaining(std::max(durationMs, 0)), m_DurationMs(std::max(durationMs, 0)),
      m_StartPosition(window != nullptr ? window->GetPosition() : ob::misc::FloatVector{})
{
    m_Duration = static_cast<uint32_t>(m_DurationMs);
    m_Timer = qe::actions::ActionsTimeGroup();
}

void CScaleWidgetAction::Update()
{
    Tick();
    if (m_Finished)
        return;
    // Clamped on both sides so that m_Remaining lands exactly on 0: with 100 ms and steps of 30 it
    // goes 70, 40, 10, 0.
    const int32_t step = std::min(std::max(GetFrameStepMs(), 0), m_Remaining);
    m_Remaining -= step;
    // A zero duration is at its end at once.
    const float part = m_DurationMs > 0
                           ? static_cast<float>(m_DurationMs - m_Remaining) / static_cast<float>(m_DurationMs)
                           : 1.0f;
    // After 25 of 100 ms part is 0.25, so the scale from 1 to 0 stands at 0.75.
    ApplyScale((m_To - m_From) * part + m_From);
    if (m_Remaining == 0)
        Finish();
}

void CScaleWidgetAction::ApplyEnd()
{
    ApplyScale(m_To);
}

void CScaleWidgetAction::ApplyScale(float scale)
{
    if (m_Window == nullptr)
        return;
    const ob::misc::FloatVector size = m_Window->GetSize();
    // Shifts by half of the lost size to keep the centre still: a width of 300 at scale 0.5 moves
    // right by 75.
    m_Window->SetPosition(m_StartPosition.x + size.x * 0.5f * (1.0f - scale),
                          m_StartPosition.y + size.y * 0.5f * (1.0f - scale));
    ob::misc::FloatMatrix transform;
    transform.m00 = scale;
    transform.m01 = 0.0f;
    transform.m02 = 0.0f;
    transform.m10 = 0.0f;
    transform.m11 = scale;
    transform.m12 = 0.0f;
    transform.m20 = 0.0f;
    transform.m21 = 0.0f;
    transform.m22 = 1.0f;
    m_Window->SetTransform(transform);
}

CWindowAlphaAction::CWindowAlphaAction(ob::gui::CBaseWidget* window, float from, float to, int32_t durationMs)
    : m_Window(window), m_From(from), m_To(to)
{
    m_Duration = static_cast<uint32_t>(std::max(durationMs, 0));
    m_Timer = qe::actions::ActionsTimeGroup();
}

void CWindowAlphaAction::SetAlpha(float value)
{
    if (m_Window == nullptr)
        return;
    ob::misc::Color color = m_Window->GetColor();
    // The cast truncates, so 0.5 gives 127; the clamp keeps values outside 0 to 1 within the byte
    // range.
    color.a = static_cast<uint16_t>(std::clamp(static_cast<int32_t>(value * 255.0f), 0, 255));
    m_Window->SetColor(color);
}

void CWindowAlphaAction::ApplyStart()
{
    SetAlpha(m_From);
}

void CWindowAlphaAction::ApplyAt(uint32_t t)
{
    // Guards the division below; ApplyEnd still sets the final alpha.
    if (m_Duration == 0)
        return;
    SetAlpha(m_From + (m_To - m_From) * (static_cast<float>(t) / static_cast<float>(m_Duration)));
}

void CWindowAlphaAction::ApplyEnd()
{
    SetAlpha(m_To);
}

} // namespace game
