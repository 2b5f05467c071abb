#include "kesh/common/SharedMutex.h"

namespace kesh::common
{

void SharedMutex::lock()
{
    std::unique_lock<std::mutex> guard(m_Mutex);
    // One writer at a time; once entered, it holds new readers back and waits for the old ones.
    m_Gate1.wait(guard, [this] { return (m_State & kWriterEntered) == 0; });
    m_State |= kWriterEntered;
    m_Gate2.wait(guard, [this] { return (m_State & kMaxReaders) == 0; });
}

void SharedMutex::unlock()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_State = 0;
    }
    m_Gate1.notify_all();
}

void SharedMutex::lock_shared()
{
    std::unique_lock<std::mutex> guard(m_Mutex);
    m_Gate1.wait(guard,
                 [this] { return (m_State & kWriterEntered) == 0 && (m_State & kMaxReaders) < kMaxReaders; });
    ++m_State;
}

void SharedMutex::unlock_shared()
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    const uint32_t before = m_State;
    --m_State;
    const uint32_t readers = m_State & kMaxReaders;
    if (m_State & kWriterEntered)
    {
        if (readers == 0)
            m_Gate2.notify_one();
    }
    else if ((before & kMaxReaders) == kMaxReaders)
    {
        m_Gate1.notify_one();
    }
}

} // namespace kesh::common
