#pragma once
// Monotonic time, what timeGetTime and the time-stamp counter give Windows code.

#include <cstdint>

namespace os
{

// Milliseconds of a monotonic clock; the origin is arbitrary, only differences mean anything.
uint64_t MonotonicMs();
uint64_t MonotonicUs();
// Wall-clock seconds since 1970.
int64_t UnixTimeSeconds();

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

} // namespace os
