#include "os/thread_priority.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <type_traits>

namespace os
{

static_assert(std::is_same_v<pthread_t, NativeThreadHandle>);

namespace
{

struct Mapping
{
    int priority;
    int nice;
};

constexpr Mapping kMappings[] = {
    {kThreadPriorityIdle, 19},          {kThreadPriorityLowest, 10},      {kThreadPriorityBelowNormal, 5},
    {kThreadPriorityNormal, 0},         {kThreadPriorityAboveNormal, -5}, {kThreadPriorityHighest, -10},
    {kThreadPriorityTimeCritical, -20},
};

// Linux encodes a thread's CPU-time clock id from its kernel thread id: ~(tid << 3) | 6. That is the
// one portable way glibc gives to get the kernel id of another thread from its pthread_t.
bool KernelThreadId(pthread_t thread, pid_t& tid)
{
    clockid_t clock;
    if (::pthread_getcpuclockid(thread, &clock) != 0)
        return false;
    const int encoded = static_cast<int>(clock);
    if ((encoded & 7) != 6)
        return false;
    tid = static_cast<pid_t>(~(encoded >> 3));
    return tid > 0;
}

std::mutex g_Mutex;
// Last applied value per kernel thread id, with the nice value it set (to notice outside changes
// and reused ids).
std::map<pid_t, Mapping> g_Applied;

} // namespace

bool SetThreadPriorityValue(NativeThreadHandle thread, int priority)
{
    const Mapping* mapping = nullptr;
    for (const auto& m : kMappings)
        if (m.priority == priority)
            mapping = &m;
    pid_t tid = 0;
    if (mapping == nullptr || !KernelThreadId(thread, tid))
        return false;
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), mapping->nice) != 0)
        return false;
    std::lock_guard<std::mutex> lock(g_Mutex);
    g_Applied[tid] = *mapping;
    return true;
}

int GetThreadPriorityValue(NativeThreadHandle thread)
{
    pid_t tid = 0;
    if (!KernelThreadId(thread, tid))
        return kThreadPriorityNormal;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    if (nice == -1 && errno != 0)
        return kThreadPriorityNormal;
    {
        std::lock_guard<std::mutex> lock(g_Mutex);
        const auto it = g_Applied.find(tid);
        if (it != g_Applied.end() && it->second.nice == nice)
            return it->second.priority;
    }
    // Never set by us (a new thread inherits its creator's nice value, normally 0).
    const Mapping* best = &kMappings[0];
    for (const auto& m : kMappings)
    {
        const int d = m.nice > nice ? m.nice - nice : nice - m.nice;
        const int bd = best->nice > nice ? best->nice - nice : nice - best->nice;
        if (d < bd)
            best = &m;
    }
    return best->priority;
}

NativeThreadHandle CurrentNativeThread()
{
    return ::pthread_self();
}

} // namespace os
