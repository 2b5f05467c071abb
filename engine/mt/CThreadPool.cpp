/*
 * Keeps a bounded first-in, first-out queue of borrowed tasks and runs them on worker threads once
 * Start is called. An id moves from m_QueuedIds to a worker's m_TaskId and is cleared after Run,
 * which is the trail Wait follows. m_QueueLock guards the queue and its ids, m_WorkerLock the
 * worker records; no method holds both at once, so they cannot deadlock against each other.
 */
#include "engine/mt/CThreadPool.h"

#include "os/clock.h"

#include <algorithm>
#include <cstdio>

namespace ob::mt
{

// hardware_concurrency may return 0 when the number is unknown, hence the minimum of one.
CThreadPool::CThreadPool() : m_WorkerSlots(std::max(1u, std::thread::hardware_concurrency())) {}

CThreadPool::~CThreadPool()
{
    Stop();
    m_WakeCreated = false;
    m_QueueLockReady = false;
    m_WorkerLockReady = false;
}

// The counter starts at -1, so the first id is 0. An id is taken before the queue is checked, so a
// full queue uses one up: if the eleventh call is refused, id 10 is never handed out.
int32_t CThreadPool::Enqueue(CTask* task)
{
    if (!task)
    {
        std::fputs("error can't enqueue empty task\n", stdout);
        return -1;
    }
    // Atomic increments wrap; -1 means "no task", so it is skipped.
    int32_t id = m_LastId.fetch_add(1) + 1;
    if (id == -1)
        id = m_LastId.fetch_add(1) + 1;
    if (!m_QueueLockReady)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (m_Queue.size() >= kMaxQueued)
            return -1;
        m_Queue.push_back({task, id});
        m_QueuedIds.insert(id);
    }
    if (!m_WakeCreated)
        return -1;
    // Signalled after the lock is released, so the woken worker does not run straight into it.
    m_Wake.Set();
    return id;
}

bool CThreadPool::Cancel(int32_t id)
{
    if (!m_QueueLockReady)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        const auto it =
            std::find_if(m_Queue.begin(), m_Queue.end(), [id](const Queued& q) { return q.m_Id == id; });
        if (it != m_Queue.end())
        {
            m_Queue.erase(it);
            m_QueuedIds.erase(id);
            return true;
        }
    }
    if (!m_WorkerLockReady)
        return false;
    std::lock_guard<std::mutex> lock(m_WorkerLock);
    for (Worker& worker : m_Workers)
        if (worker.m_TaskId == id)
            worker.m_Cancel = true;
    // Also reached when the id was found nowhere, so true does not prove that the task existed.
    return true;
}

// Looks at the queued ids first and the workers second, the same direction in which an id travels.
// In the reverse order a task could move across between the two looks and seem finished. An id
// that was never issued counts as done.
bool CThreadPool::Wait(int32_t id)
{
    while (m_QueueLockReady)
    {
        bool queued;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            queued = m_QueuedIds.count(id) != 0;
        }
        if (!queued)
        {
            if (!m_WorkerLockReady)
                return false;
            std::lock_guard<std::mutex> lock(m_WorkerLock);
            if (std::none_of(m_Workers.begin(), m_Workers.end(),
                             [id](const Worker& w) { return w.m_TaskId == id; }))
                return true;
        }
        os::SleepMs(1);
    }
    return false;
}

bool CThreadPool::Start(uint32_t count)
{
    if (m_Started || count == 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_WorkerLock);
        for (uint32_t i = 0; i < count; ++i)
            m_Workers.emplace_back();
    }
    m_Started = true;
    // Threads start only after all the records exist. Each keeps a reference to its own, which
    // stays valid because std::list never moves its elements.
    for (Worker& worker : m_Workers)
        m_Threads.emplace_back([this, &worker] { WorkerLoop(worker); });
    return true;
}

void CThreadPool::WorkerLoop(Worker& worker)
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_WorkerLock);
            if (worker.m_Stop)
                return;
        }
        // A null task marks an empty queue, which is unambiguous because Enqueue refuses null.
        Queued next{nullptr, -1};
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (!m_Queue.empty())
            {
                next = m_Queue.front();
                m_Queue.pop_front();
            }
        }
        if (next.m_Task == nullptr)
        {
            m_Wake.Wait(10);
            continue;
        }
        // The id stays among the queued ones until the worker shows it, so Wait never sees a gap.
        {
            std::lock_guard<std::mutex> lock(m_WorkerLock);
            worker.m_TaskId = next.m_Id;
            worker.m_Cancel = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            m_QueuedIds.erase(next.m_Id);
        }
        // Runs with no lock held, so a long task blocks neither Enqueue nor Wait.
        next.m_Task->Run();
        std::lock_guard<std::mutex> lock(m_WorkerLock);
        worker.m_TaskId = -1;
        worker.m_Cancel = false;
    }
}

bool CThreadPool::Stop()
{
    if (!m_Started)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_WorkerLock);
        for (Worker& worker : m_Workers)
            worker.m_Stop = true;
    }
    // The event is auto-reset and frees one waiter; other idle workers notice m_Stop when their
    // timed wait ends.
    m_Wake.Set();
    for (std::thread& thread : m_Threads)
        if (thread.joinable())
            thread.join();
    m_Threads.clear();
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_Queue.clear();
        m_QueuedIds.clear();
    }
    {
        std::lock_guard<std::mutex> lock(m_WorkerLock);
        // Only after the joins, because the threads use these records until they return.
        m_Workers.clear();
    }
    m_Started = false;
    return true;
}

size_t CThreadPool::QueuedCount() const
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return m_Queue.size();
}

} // namespace ob::mt
