#pragma once
// Scheduling priority of a thread, in Windows' values (0 normal, see os/thread_priority.h).

#include <cstdint>
#include <thread>

namespace kesh::common
{

struct ThreadPriority
{
    int32_t value = 0;

    bool operator==(const ThreadPriority&) const = default;
};

// Priority 0 and a failed check when the thread is not joinable.
ThreadPriority GetThreadPriority(std::thread& thread);
// A failed check (and no change) when the thread is not joinable. True when applied; a refused
// raise or an unknown value is a failed check too.
bool SetThreadPriority(std::thread& thread, const ThreadPriority& priority);

ThreadPriority GetThreadPriority(std::thread::native_handle_type thread);
bool SetThreadPriority(std::thread::native_handle_type thread, const ThreadPriority& priority);

} // namespace kesh::common
