/*
 * Tests the pool mostly as a plain queue, with no workers started, so tasks stay put and counts
 * are exact. The remaining tests cover the detached thread start, once through StartThread and
 * once by calling the trampoline directly.
 */
#include "engine/mt/CThreadPool.h"
#include "engine/mt/ThreadStart.h"
#include "os/event.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace
{

using ob::mt::CThreadPool;

class NoopTask : public CThreadPool::CTask
{
public:
    void Run() override {}
};

TEST(ThreadPool, QueueHoldsTenTasksWithGrowingIds)
{
    CThreadPool pool;
    EXPECT_FALSE(pool.IsStarted());
    EXPECT_GE(pool.WorkerSlots(), 1u);
    // One task object can be queued many times, since the pool tracks entries by id.
    NoopTask task;
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(pool.Enqueue(&task), i);
    EXPECT_EQ(pool.Enqueue(&task), -1);
    EXPECT_EQ(pool.QueuedCount(), 10u);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(pool.Enqueue(nullptr), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "error can't enqueue empty task\n");
}

TEST(ThreadPool, CancelRemovesAQueuedTaskAndWaitThenReturns)
{
    CThreadPool pool;
    NoopTask task;
    const int32_t first = pool.Enqueue(&task);
    const int32_t second = pool.Enqueue(&task);
    EXPECT_TRUE(pool.Cancel(first));
    // With no workers this returns only because Cancel also dropped the id from the queued set;
    // waiting on a task still queued would not end.
    EXPECT_TRUE(pool.Wait(first));
    EXPECT_EQ(pool.QueuedCount(), 1u);
    EXPECT_TRUE(pool.Cancel(12345)); // not queued, and no worker runs it
    EXPECT_EQ(pool.QueuedCount(), 1u);
    EXPECT_TRUE(pool.Cancel(second));
    EXPECT_EQ(pool.QueuedCount(), 0u);
}

TEST(ThreadPool, StopOfAPoolThatNeverStartedChangesNothing)
{
    CThreadPool pool;
    NoopTask task;
    pool.Enqueue(&task);
    EXPECT_FALSE(pool.Stop());
    EXPECT_EQ(pool.QueuedCount(), 1u);
}

TEST(ThreadPool, IdCounterSkipsMinusOneWhenItWraps)
{
    CThreadPool pool;
    NoopTask task;
    pool.SetLastIdForTest(INT32_MAX - 1);
    EXPECT_EQ(pool.Enqueue(&task), INT32_MAX);
    // From -2 the next value is -1, which is skipped, so the task gets 0.
    pool.SetLastIdForTest(-2);
    EXPECT_EQ(pool.Enqueue(&task), 0);
}

// Carries results from the new thread to the test. The fields are written before done is set and
// read after the wait, so they need no lock.
struct Seen
{
    std::thread::id thread;
    int value = 0;
    os::Event done;
};

TEST(ThreadStart, TrampolineRunsTheFunctionOnANewThread)
{
    // Static: the detached thread may still be leaving Event::Set when the wait below returns.
    static Seen seen;
    ASSERT_TRUE(ob::core::StartThread(
        [](void* arg)
        {
            auto* s = static_cast<Seen*>(arg);
            s->thread = std::this_thread::get_id();
            s->value = 42;
            s->done.Set();
        },
        &seen));
    ASSERT_TRUE(seen.done.Wait(10000));
    // Proves that the function did not simply run on the calling thread.
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(seen.value, 42);
}

TEST(ThreadStart, TrampolineCallsAndFreesItsBlock)
{
    // Must come from malloc, because the trampoline passes it to free; the test must not touch the
    // block after the call.
    auto* block = static_cast<ob::core::ThreadStartBlock*>(std::malloc(sizeof(ob::core::ThreadStartBlock)));
    int value = 0;
    block->m_Function = [](void* arg) { *static_cast<int*>(arg) = 7; };
    block->m_Argument = &value;
    // Called on the test's own thread, so value can be a local and be read at once.
    EXPECT_EQ(ob::core::ThreadStartTrampoline(block), 0u);
    EXPECT_EQ(value, 7);
}

} // namespace
