#pragma once
// A Win32-style event: signalled state with auto or manual reset, waited on with a timeout.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace os
{

class Event
{
public:
    enum class Reset
    {
        Auto,  // one waiter wakes and the event clears
        Manual // stays signalled until Reset()
    };

    explicit Event(Reset reset = Reset::Auto, bool signalled = false)
        : m_Manual(reset == Reset::Manual), m_Signalled(signalled)
    {
    }

    void Set()
    {
        // Notify under the lock: a waiter may destroy the event as soon as Wait returns.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Signalled = true;
        if (m_Manual)
            m_Cond.notify_all();
        else
            m_Cond.notify_one();
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Signalled = false;
    }

    // True when the event was signalled within timeoutMs; kInfinite waits for ever.
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;
    bool Wait(uint32_t timeoutMs = kInfinite)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (timeoutMs == kInfinite)
            m_Cond.wait(lock, [this] { return m_Signalled; });
        else if (!m_Cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_Signalled; }))
            return false;
        if (!m_Manual)
            m_Signalled = false;
        return true;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_Manual;
    bool m_Signalled;
};

} // namespace os
