#pragma once
// The engine's thread start: game code and the sound system's streaming thread run a function with
// one argument on a new, detached thread through ThreadStartTrampoline.

#include <cstdint>

namespace ob::core
{

// What a new thread runs; allocated with malloc and owned by the new thread once it starts.
struct ThreadStartBlock
{
    void (*m_Function)(void*);
    void* m_Argument;
};

// Calls the block's function with its argument, frees the block and returns 0.
uint32_t ThreadStartTrampoline(void* block);

// Starts a detached thread running function(argument) through the trampoline; false when no thread
// could be started (the block is freed then, and the function never runs).
bool StartThread(void (*function)(void*), void* argument);

} // namespace ob::core
