#include "kesh/common/ThreadPriority.h"

#include "kesh/log/Log.h"
#include "os/thread_priority.h"

namespace kesh::common
{

ThreadPriority GetThreadPriority(std::thread& thread)
{
    if (!thread.joinable())
    {
        KESH_CHECK(thread.joinable(), "Can't get thread priority when thread is not joinable");
        return {};
    }
    return GetThreadPriority(thread.native_handle());
}

bool SetThreadPriority(std::thread& thread, const ThreadPriority& priority)
{
    if (!thread.joinable())
    {
        KESH_CHECK(thread.joinable(), "Can't set thread priority when thread is not joinable");
        return false;
    }
    return SetThreadPriority(thread.native_handle(), priority);
}

ThreadPriority GetThreadPriority(std::thread::native_handle_type thread)
{
    return ThreadPriority{os::GetThreadPriorityValue(thread)};
}

bool SetThreadPriority(std::thread::native_handle_type thread, const ThreadPriority& priority)
{
    const bool res = os::SetThreadPriorityValue(thread, priority.value);
    KESH_CHECK(res, "Can't set thread priority") << log::Attribute("priority", priority.value);
    return res;
}

} // namespace kesh::common
