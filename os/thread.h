#pragma once
// Thread naming and priorities. Priorities are hints: raising one above normal needs privileges the
// player may not have, so a refusal is reported and otherwise ignored.

#include <cstdint>
#include <string>

namespace os {

enum class ThreadPriority
{
    Lowest,
    BelowNormal,
    Normal,
    AboveNormal,
    Highest,
    TimeCritical
};

// Names the calling thread for debuggers (at most 15 bytes are kept).
void SetCurrentThreadName(const std::string& name);
// True when the priority was applied.
bool SetCurrentThreadPriority(ThreadPriority priority);
// A number that identifies the calling thread in logs.
unsigned long CurrentThreadId();
// CPU time the calling thread has used, in nanoseconds (CLOCK_THREAD_CPUTIME_ID).
uint64_t CurrentThreadCpuNs();

} // namespace os
