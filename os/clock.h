#pragma once
// Monotonic time, what timeGetTime and the time-stamp counter give Windows code.

#include <cstdint>
#include <mutex>

namespace os
{

// Milliseconds of a monotonic clock; the origin is arbitrary, only differences mean anything.
uint64_t MonotonicMs();
uint64_t MonotonicUs();
// Wall-clock seconds since 1970.
int64_t UnixTimeSeconds();
// Wall-clock milliseconds since 1970.
int64_t UnixTimeMs();

void SleepMs(uint32_t ms);

// A source of monotonic milliseconds that tests replace with a fake.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual uint64_t NowMs() = 0;
};

// The real clock.
IClock& SystemClock();

// A clock that moves only when told to.
class FakeClock : public IClock
{
public:
    explicit FakeClock(uint64_t startMs = 0) : m_Now(startMs) {}
    uint64_t NowMs() override { return m_Now; }
    void Advance(uint64_t ms) { m_Now += ms; }
    void Set(uint64_t ms) { m_Now = ms; }

private:
    uint64_t m_Now;
};

// A clock whose source can be swapped while it is in use. What it answers never goes back and
// continues from its last answer across a swap, so a reader that takes differences (the engine's
// time system) sees no jump: after a swap it moves exactly as the new source moves.
class SwitchableClock final : public IClock
{
public:
    explicit SwitchableClock(IClock& fallback) : m_Fallback(fallback), m_Source(&fallback) {}
    uint64_t NowMs() override;
    // Null goes back to the fallback.
    void SetSource(IClock* source);

private:
    IClock& m_Fallback;
    IClock* m_Source;
    int64_t m_Shift = 0;
    uint64_t m_Last = 0;
    bool m_Started = false;
    std::mutex m_Mutex;
};

// The clock the engine's time system runs on: the real clock until a test puts a fake behind it.
SwitchableClock& EngineClock();

} // namespace os
