#pragma once
// Thread names, ids and CPU time. Priorities are in os/thread_priority.h.

#include <cstdint>
#include <string>

namespace os
{

// Names the calling thread for debuggers (at most 15 bytes are kept).
void SetCurrentThreadName(const std::string& name);
// A number that identifies the calling thread in logs.
unsigned long CurrentThreadId();
// CPU time the calling thread has used, in nanoseconds (CLOCK_THREAD_CPUTIME_ID).
uint64_t CurrentThreadCpuNs();

} // namespace os
