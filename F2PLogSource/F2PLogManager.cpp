/*
 * Passes messages from the logging threads to the listeners through a queue that one thread
 * empties. Enqueue counts and numbers each message, DispatchThread takes them in order and calls
 * the listeners, and Flush waits for the count to reach zero. The queue, the listener list and the
 * stop flag each have their own lock.
 */
#include "F2PLogSource/F2PLogManager.h"

#include "F2PLogSource/IF2PLogListener.h"
#include "os/clock.h"
#include "os/thread.h"

#include <algorithm>
#include <chrono>

namespace
{
// Set at the end of the constructor and cleared first in the destructor.
std::atomic<F2PLogManager*> g_Existing{nullptr};
constexpr auto kIdlePoll = std::chrono::milliseconds(50);
} // namespace

F2PLogManager& F2PLogManager::Instance()
{
    static F2PLogManager manager;
    return manager;
}

F2PLogManager* F2PLogManager::Existing()
{
    return g_Existing.load();
}

F2PLogManager::F2PLogManager() : F2PLogSource("General", this)
{
    // The thread starts last, once everything it touches exists.
    m_Thread = std::thread([this] { DispatchThread(); });
    g_Existing.store(this);
}

F2PLogManager::~F2PLogManager()
{
    g_Existing.store(nullptr);
    {
        std::lock_guard<std::mutex> lock(m_StopLock);
        m_Stop = true;
    }
    m_StopSignal.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    // Whatever is still queued is dropped with the queue.
}

void F2PLogManager::AddListener(IF2PLogListener* listener)
{
    if (!listener)
        return;
    std::lock_guard<std::mutex> lock(m_ListenerLock);
    if (std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

// Waits for a delivery in progress, so no call to the listener is running once this returns.
// OnMessage must not call it, as the mutex is not recursive.
void F2PLogManager::RemoveListener(IF2PLogListener* listener)
{
    std::lock_guard<std::mutex> lock(m_ListenerLock);
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

// Messages queued during the wait count too. A timeout of 0 just tells whether anything is
// pending.
bool F2PLogManager::Flush(uint32_t timeoutMs)
{
    const uint64_t deadline = os::MonotonicMs() + timeoutMs;
    while (m_Undelivered.load() > 0)
    {
        if (os::MonotonicMs() >= deadline)
            return false;
        os::SleepMs(5);
    }
    return true;
}

void F2PLogManager::Enqueue(std::unique_ptr<F2PLogMessage> record)
{
    // Counted before it is queued, so Flush cannot see zero while the message waits.
    m_Undelivered.fetch_add(1);
    std::lock_guard<std::mutex> lock(m_QueueLock);
    // Numbering under the queue lock keeps ids in queue order.
    record->m_Id = m_NextId++;
    m_Queue.push_back(std::move(record));
}

void F2PLogManager::DispatchThread()
{
    os::SetCurrentThreadName("F2PLogDispatch");
    for (;;)
    {
        std::unique_ptr<F2PLogMessage> record;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (!m_Queue.empty())
            {
                record = std::move(m_Queue.front());
                m_Queue.pop_front();
            }
        }
        if (record)
        {
            {
                std::lock_guard<std::mutex> lock(m_ListenerLock);
                for (IF2PLogListener* listener : m_Listeners)
                    listener->OnMessage(*record);
            }
            record.reset();
            // Lowered only after every listener has returned, which is what lets Flush treat zero
            // as delivered.
            m_Undelivered.fetch_sub(1);
            std::lock_guard<std::mutex> lock(m_StopLock);
            // Checked after each message, so stopping does not wait for a long queue to drain.
            if (m_Stop)
                return;
            continue;
        }
        std::unique_lock<std::mutex> lock(m_StopLock);
        // Enqueue sends no signal; a message arriving while the thread idles waits up to 50 ms for
        // the next look.
        if (m_StopSignal.wait_for(lock, kIdlePoll, [this] { return m_Stop; }))
            return;
    }
}
