#pragma once
// ob::sound::CSoundRamp: one timed change of a sound's volume or pan, or a scheduled stop, on a
// timer of the audio manager's time group. Copying clones the timer, so a copy continues from the
// same point in time; destroying the ramp destroys its timer.
//
// Header-only with CBaseSound and CSoundType: the sounds factory of the resource layer makes
// descriptions without linking the sound system.

#include "engine/core/CTimeSystem.h"

namespace ob::sound
{

// The audio manager's time group while a manager exists (it sets and clears it); sound timers are
// made there, or in the root group of the process's time system without a manager.
inline ob::core::CTimeGroup* g_SoundTimeGroup = nullptr;

// A new timer in the sound time group.
inline ob::core::CTimer* CreateSoundTimer()
{
    ob::core::CTimeGroup* group = g_SoundTimeGroup;
    if (group != nullptr && group->m_System != nullptr)
        return group->m_System->CreateTimer(group);
    return ob::core::CTimeSystem::Instance().CreateTimer(nullptr);
}

class CSoundRamp
{
public:
    // Idle: a new timer; start, end and last 1000 ms before its elapsed time, no change.
    CSoundRamp() : m_Timer(CreateSoundTimer()) { m_Start = m_End = m_Last = Now() - 1000.0f; }
    // Start at `delay` ms from now, complete `duration` ms later.
    static CSoundRamp Make(float change, float duration, float delay)
    {
        CSoundRamp ramp;
        ramp.m_Start = ramp.Now() + delay;
        ramp.m_End = ramp.m_Start + duration;
        ramp.m_Last = ramp.m_Start;
        ramp.m_Change = change;
        return ramp;
    }
    CSoundRamp(const CSoundRamp&) = default;
    CSoundRamp& operator=(const CSoundRamp&) = default;
    CSoundRamp(CSoundRamp&&) noexcept = default;
    CSoundRamp& operator=(CSoundRamp&&) noexcept = default;

    // Start equal to end without a change. A ramp with no duration but a delay (start equal to end)
    // still has its change to apply and is not idle until it has been applied.
    bool IsIdle() const { return m_Start == m_End && m_Change == 0.0f; }

    float Now() const { return m_Timer ? static_cast<float>(m_Timer->m_Elapsed) : 0.0f; }

    // The part of the change due since the last step; `complete` once the end time is reached.
    float Step(bool& complete)
    {
        const float now = Now();
        float increment = 0.0f;
        if (now >= m_Start)
        {
            if (m_End <= m_Start)
            {
                // No duration: the whole change at once when the start time is reached.
                increment = m_Change;
            }
            else
            {
                const float upto = now < m_End ? now : m_End;
                const float from = m_Last > m_Start ? m_Last : m_Start;
                if (upto > from)
                    increment = m_Change * (upto - from) / (m_End - m_Start);
            }
        }
        m_Last = now;
        complete = now >= m_End;
        return increment;
    }

    ob::core::CTimerHandle m_Timer;
    float m_Start = 0.0f;
    float m_End = 0.0f;
    float m_Last = 0.0f;
    float m_Change = 0.0f;
};

} // namespace ob::sound
