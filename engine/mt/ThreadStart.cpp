/*
 * Runs a plain function on a detached thread, handing it over in a heap block. StartThread fills
 * the block and the trampoline frees it on the new thread.
 */
#include "engine/mt/ThreadStart.h"

#include <cstdlib>
#include <system_error>
#include <thread>

namespace ob::core
{

uint32_t ThreadStartTrampoline(void* block)
{
    auto* start = static_cast<ThreadStartBlock*>(block);
    void (*function)(void*) = start->m_Function;
    void* argument = start->m_Argument;
    function(argument);
    // Freed only after the function returns, and with free because StartThread used malloc.
    std::free(start);
    return 0;
}

bool StartThread(void (*function)(void*), void* argument)
{
    if (!function)
        return false;
    auto* block = static_cast<ThreadStartBlock*>(std::malloc(sizeof(ThreadStartBlock)));
    if (!block)
        return false;
    block->m_Function = function;
    block->m_Argument = argument;
    try
    {
        std::thread(ThreadStartTrampoline, block).detach();
    }
    catch (const std::system_error&)
    {
        // The thread was never created, so the block still belongs to this call.
        std::free(block);
        return false;
    }
    return true;
}

} // namespace ob::core
