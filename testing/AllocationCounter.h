#pragma once
// Counts the program's heap allocations: replaces the global operator new and delete. Include it in
// exactly one source file of a program (a benchmark, a test binary), then read
// testing_support::AllocationCount() before and after the code that must not allocate.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The counting operators pair malloc with free; g++ cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace testing_support
{
inline std::atomic<uint64_t> g_Allocations{0};

inline uint64_t AllocationCount()
{
    return g_Allocations.load(std::memory_order_relaxed);
}
} // namespace testing_support

void* operator new(std::size_t size)
{
    testing_support::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
