/*
 * Subtracts frame steps from a remaining time and signals once when it reaches 0.
 */
#include "Game/Windows/Common/CCountdown.h"

#include "engine/core/CTimeSystem.h"

#include <algorithm>

namespace game
{

void CCountdown::Reset(int64_t durationMs)
{
    m_Duration = durationMs;
    m_Remaining = durationMs;
    m_Running = true;
}

void CCountdown::Update()
{
    Update(ob::core::CTimeSystem::Instance().FrameDelta());
}

void CCountdown::Update(int64_t stepMs)
{
    if (!m_Running)
        return;
    m_Remaining -= std::min(stepMs, m_Remaining);
    if (m_Remaining <= 0)
    {
        // Cleared before the signal, so a listener may call Reset and the new count keeps running.
        m_Running = false;
        elapsed.Emit();
    }
}

} // namespace game
