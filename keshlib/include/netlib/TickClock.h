#pragma once
// Time for netlib's keep-alive logic, in 100-nanosecond ticks, from a clock the owner picks: the
// monotonic clock in the program, a stepped clock in tests.

#include <atomic>
#include <cstdint>
#include <memory>

namespace netlib
{

constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 10000000;

class ITickClock
{
public:
    virtual ~ITickClock() = default;
    // Ticks since an arbitrary origin; only differences mean anything. Called from any thread.
    virtual int64_t Now() = 0;
};

// The process-wide monotonic clock (os::MonotonicUs in ticks).
std::shared_ptr<ITickClock> MonotonicTickClock();

// Moves only when told to. Starts at one second so that "now" is never the 0 that keep-alive code
// reads as "never".
class SteppedTickClock : public ITickClock
{
public:
    explicit SteppedTickClock(int64_t start = kTicksPerSecond) : m_Now(start) {}
    int64_t Now() override { return m_Now.load(); }
    void Step(int64_t ticks) { m_Now += ticks; }
    void Set(int64_t ticks) { m_Now = ticks; }

private:
    std::atomic<int64_t> m_Now;
};

} // namespace netlib
