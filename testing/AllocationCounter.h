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

// Every plain form goes through malloc and free, so a pointer from any of them may be freed by any
// delete (the sanitizers check that new and delete pair up).
namespace testing_support
{
inline void* CountedAlloc(std::size_t size) noexcept
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace testing_support

void* operator new(std::size_t size)
{
    if (void* p = testing_support::CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = testing_support::CountedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return testing_support::CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return testing_support::CountedAlloc(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
