/*
 * Measures time as differences between wall-clock readings taken at each Update, until the
 * remaining time is used up.
 */
#include "Game/Windows/Common/CClockCountdown.h"

#include "Game/Services/GameClock.h"

#include <algorithm>

namespace game
{

CClockCountdown::CClockCountdown(int64_t durationMs)
    : m_LastTick(WallClockMs()), m_Initial(durationMs), m_Remaining(durationMs)
{
}

int64_t CClockCountdown::WallClockMs()
{
    return WallClockSeconds() * 1000;
}

void CClockCountdown::Start(int64_t ms)
{
    m_Initial = ms;
    Restart();
}

void CClockCountdown::Restart()
{
    m_Remaining = m_Initial;
    m_Running = true;
    // Without a new reading, the time spent stopped would be counted at the next Update.
    m_LastTick = WallClockMs();
}

void CClockCountdown::Update()
{
    if (!m_Running)
        return;
    const int64_t now = WallClockMs();
    // A clock set back counts as no time passed rather than adding time.
    const int64_t delta = std::max<int64_t>(now - m_LastTick, 0);
    m_LastTick = now;
    // The cap ends the count exactly at 0: with 3000 left and 5000 passed, 3000 is taken.
    m_Remaining -= std::min(delta, m_Remaining);
    if (m_Remaining <= 0)
    {
        m_Running = false;
        elapsed.Emit();
    }
}

} // namespace game
