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
    return static_cast<int64_t>(::time(nullptr));
}

void SleepMs(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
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

} // namespace os
