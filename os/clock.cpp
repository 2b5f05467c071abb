/*
 * Reads the kernel's monotonic and real-time clocks, and builds on them a swappable clock whose
 * shift and last answer, kept under one mutex, hide a change of source.
 */
#include "os/clock.h"

#include <ctime>

namespace os
{

uint64_t MonotonicUs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

uint64_t MonotonicMs()
{
    return MonotonicUs() / 1000u;
}

int64_t UnixTimeSeconds()
{
    // The same clock as UnixTimeMs: time() reads a coarser one that may still show the previous
    // second after UnixTimeMs has passed it.
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec);
}

int64_t UnixTimeMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + static_cast<int64_t>(ts.tv_nsec) / 1000000;
}

void SleepMs(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // When a signal interrupts the sleep, nanosleep writes the time left into ts, so the next pass
    // sleeps just the remainder.
    while (::nanosleep(&ts, &ts) != 0)
    {
    }
}

namespace
{
class RealClock final : public IClock
{
public:
    uint64_t NowMs() override { return MonotonicMs(); }
};
} // namespace

IClock& SystemClock()
{
    static RealClock clock;
    return clock;
}

uint64_t SwitchableClock::NowMs()
{
    std::lock_guard lock(m_Mutex);
    const int64_t now = static_cast<int64_t>(m_Source->NowMs()) + m_Shift;
    const uint64_t value = now < 0 ? 0 : static_cast<uint64_t>(now);
    // A source that falls behind gets the last answer repeated until it catches up.
    if (!m_Started || value > m_Last)
        m_Last = value;
    m_Started = true;
    return m_Last;
}

void SwitchableClock::SetSource(IClock* source)
{
    std::lock_guard lock(m_Mutex);
    IClock* next = source != nullptr ? source : &m_Fallback;
    // With no answer given yet, the old source supplies the point to continue from.
    if (!m_Started)
    {
        m_Last = m_Source->NowMs();
        m_Started = true;
    }
    // If the last answer was 5000 and the new source reads 200, the shift is 4800; when that
    // source reaches 216, NowMs gives 5016.
    m_Shift = static_cast<int64_t>(m_Last) - static_cast<int64_t>(next->NowMs());
    m_Source = next;
}

SwitchableClock& EngineClock()
{
    // SystemClock() is evaluated first, so the real clock is built before the clock that refers to
    // it and destroyed after it.
    static SwitchableClock clock(SystemClock());
    return clock;
}

} // namespace os
