/*
 * Runs real tasks on a two-worker pool and waits for each by id.
 */
#include "engine/mt/CThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

struct CountingTask : ob::mt::CThreadPool::CTask
{
    void Run() override { ++runs; }
    // Atomic because a worker increments it while the test thread reads it.
    std::atomic<int> runs{0};
};

TEST(ThreadPoolWorkers, StartedPoolRunsQueuedTasksAndWaitSeesThemDone)
{
    ob::mt::CThreadPool pool;
    EXPECT_FALSE(pool.Start(0));
    ASSERT_TRUE(pool.Start(2));
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_FALSE(pool.Start(1));
    // Five is under the queue limit of ten, so no Enqueue is refused even if the workers lag.
    CountingTask tasks[5];
    int32_t ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = pool.Enqueue(&tasks[i]);
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_GE(ids[i], 0);
        EXPECT_TRUE(pool.Wait(ids[i]));
        EXPECT_EQ(tasks[i].runs.load(), 1);
    }
    EXPECT_TRUE(pool.Stop());
    EXPECT_FALSE(pool.IsStarted());
}

} // namespace
