#pragma once
// The process-wide log manager: the root source "General", a queue of messages and one dispatch
// thread that hands each message to every registered listener. Callers never wait for output.

#include "F2PLogSource/F2PLogMessage.h"
#include "F2PLogSource/F2PLogSource.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IF2PLogListener;

class F2PLogManager : public F2PLogSource
{
public:
    // The first call creates the manager and starts its dispatch thread.
    static F2PLogManager& Instance();
    // The manager when it exists, else nullptr; never creates it.
    static F2PLogManager* Existing();

    // Each listener is registered at most once. While a listener is being added or removed it
    // receives no message.
    void AddListener(IF2PLogListener* listener);
    void RemoveListener(IF2PLogListener* listener);

    // Waits until every message queued so far has reached the listeners; false on time-out. The
    // programs call it before they end on purpose, so that their last lines are not dropped.
    bool Flush(uint32_t timeoutMs);

    F2PLogManager(const F2PLogManager&) = delete;
    F2PLogManager& operator=(const F2PLogManager&) = delete;

private:
    friend class F2PLogSource;

    F2PLogManager();
    ~F2PLogManager() override;

    void Enqueue(std::unique_ptr<F2PLogMessage> record);
    void DispatchThread();

    // The queue lock and the listener lock are never held together.
    std::mutex m_QueueLock;
    std::deque<std::unique_ptr<F2PLogMessage>> m_Queue;
    int32_t m_NextId = 0;
    std::atomic<int64_t> m_Undelivered{0};

    std::mutex m_ListenerLock;
    std::vector<IF2PLogListener*> m_Listeners;

    std::mutex m_StopLock;
    std::condition_variable m_StopSignal;
    bool m_Stop = false;
    std::thread m_Thread;
};
