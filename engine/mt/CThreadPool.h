#pragma once
// ob::mt::CThreadPool: a queue of at most 10 tasks with ids, cancellation and waiting, meant to be
// served by worker threads. The engine never starts workers: the pool stays in its not-started
// state, and its one user (video decoding) checks IsStarted and does the work on its own thread.
// A task queued on a pool without workers stays queued until Cancel or Stop removes it.

#include "os/event.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ob::mt
{

class CThreadPool
{
public:
    class CTask
    {
    public:
        virtual ~CTask() = default;
        // The task's work.
        virtual void Run() = 0;
    };

    static constexpr size_t kMaxQueued = 10;

    CThreadPool();
    ~CThreadPool();
    CThreadPool(const CThreadPool&) = delete;
    CThreadPool& operator=(const CThreadPool&) = delete;

    // The task's id (from 0 upwards, never -1), or -1 for a null task or a full queue. The pool
    // does not own the task.
    int32_t Enqueue(CTask* task);
    // True when the task was queued (it is removed) or may be running (its worker is told to cancel).
    bool Cancel(int32_t id);
    // Returns once the task is neither queued nor running; polls every millisecond.
    bool Wait(int32_t id);
    // Starts `count` workers that run the queued tasks in order; false when already started or
    // count is 0. The engine never calls it (its video decodes inline); tests of the decode tasks do.
    bool Start(uint32_t count);
    // Stops the workers and empties the queue; false when the pool was never started.
    bool Stop();
    bool IsStarted() const { return m_Started; }

    size_t QueuedCount() const;
    uint32_t WorkerSlots() const { return m_WorkerSlots; }
    // Sets the id counter, so tests can reach the point where it wraps.
    void SetLastIdForTest(int32_t id) { m_LastId = id; }

private:
    struct Worker;
    void WorkerLoop(Worker& worker);

    struct Worker
    {
        bool m_Stop = false;
        bool m_Cancel = false;
        int32_t m_TaskId = -1;
    };
    struct Queued
    {
        CTask* m_Task;
        int32_t m_Id;
    };

    std::list<Worker> m_Workers;
    std::list<Queued> m_Queue;
    std::set<int32_t> m_QueuedIds;
    std::vector<std::thread> m_Threads;
    mutable std::mutex m_QueueLock;
    bool m_QueueLockReady = true;
    std::mutex m_WorkerLock;
    bool m_WorkerLockReady = true;
    os::Event m_Wake{os::Event::Reset::Auto, false};
    bool m_WakeCreated = true;
    std::atomic<int32_t> m_LastId{-1};
    uint32_t m_WorkerSlots;
    bool m_Started = false;
};

} // namespace ob::mt
