/*
 * Paces frames with a background thread that sleeps and sets an event. SetFrameRate owns the
 * thread and the event, and the atomic interval is the only signal to the thread: zero makes it
 * leave its loop.
 */
#include "engine/core/app/FramePacer.h"

#include "os/clock.h"
#include "os/event.h"
#include "os/thread_priority.h"

#include <atomic>
#include <memory>
#include <thread>

namespace ob::core
{
namespace
{

std::atomic<uint32_t> g_Interval{0};
std::unique_ptr<os::Event> g_Tick;
std::unique_ptr<std::thread> g_Thread;
unsigned g_ThreadsStarted = 0;

void PacerMain(os::Event* tick)
{
    // Loaded once per pass, so the value tested is the value slept.
    for (uint32_t interval = g_Interval.load(); interval != 0; interval = g_Interval.load())
    {
        os::SleepMs(interval);
        tick->Set();
    }
}

} // namespace

void SetFrameRate(unsigned framesPerSecond)
{
    // Whole milliseconds: 60 gives 16, and 1500 gives 0, which stops the pacer.
    const uint32_t interval = framesPerSecond ? 1000u / framesPerSecond : 0u;
    g_Interval.store(interval);
    if (interval != 0)
    {
        if (!g_Tick)
            g_Tick = std::make_unique<os::Event>(os::Event::Reset::Auto, false);
        if (!g_Thread)
        {
            g_Thread = std::make_unique<std::thread>(PacerMain, g_Tick.get());
            ++g_ThreadsStarted;
            // Best effort: raising a priority may be refused to an ordinary user.
            os::SetThreadPriorityValue(os::NativeThreadHandle(g_Thread->native_handle()),
                                       os::kThreadPriorityTimeCritical);
        }
        return;
    }
    if (g_Thread)
    {
        // The interval is already 0, so this waits at most for the current sleep. The thread holds
        // a raw pointer to the event, which must outlive it.
        g_Thread->join();
        g_Thread.reset();
    }
    g_Tick.reset();
}

namespace pacer
{
uint32_t Interval()
{
    return g_Interval.load();
}
bool HasThread()
{
    return g_Thread != nullptr;
}
bool HasEvent()
{
    return g_Tick != nullptr;
}
unsigned ThreadsStarted()
{
    return g_ThreadsStarted;
}
void WaitTick()
{
    if (g_Tick)
        g_Tick->Wait();
}
} // namespace pacer

} // namespace ob::core
