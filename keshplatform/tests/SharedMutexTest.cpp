/*
 * Runs four reader threads and one writer thread over a shared mutex, then checks how log
 * attributes turn values into text. The threads report through atomics, and the main thread judges
 * the result only after joining them all. The attribute test is independent of that and shares no
 * state with it.
 */
#include "kesh/common/SharedMutex.h"
#include "kesh/filesystem/Path.h"
#include "kesh/log/Attribute.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace
{

TEST(KeshSharedMutex, ReadersShareWritersExclude)
{
    kesh::common::SharedMutex m;
    std::atomic<int> readersInside{0};
    std::atomic<int> maxReaders{0};
    std::atomic<bool> writerSawReaders{false};
    // Deliberately not atomic: only the exclusive lock protects it, so the final 200 depends on
    // exclusion.
    int guarded = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 200; ++i)
                {
                    std::shared_lock<kesh::common::SharedMutex> lock(m);
                    const int inside = ++readersInside;
                    int seen = maxReaders.load();
                    // A failed exchange reloads seen, so the loop ends once the maximum is at
                    // least inside.
                    while (inside > seen && !maxReaders.compare_exchange_weak(seen, inside))
                    {
                    }
                    std::this_thread::yield();
                    // Runs before lock is destroyed, so a writer that gets in must read zero.
                    --readersInside;
                }
            });
    threads.emplace_back(
        [&]
        {
            for (int i = 0; i < 200; ++i)
            {
                std::unique_lock<kesh::common::SharedMutex> lock(m);
                if (readersInside.load() != 0)
                    writerSawReaders = true;
                ++guarded;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(writerSawReaders);
    EXPECT_EQ(guarded, 200);
    // Overlapping readers depend on scheduling, so only one is required.
    EXPECT_GE(maxReaders.load(), 1);
}

TEST(KeshLogAttribute, ValuesAsText)
{
    EXPECT_EQ(kesh::log::Attribute("n", -12).GetValue(), "-12");
    EXPECT_EQ(kesh::log::Attribute("c", static_cast<unsigned char>(7)).GetValue(), "7");
    EXPECT_EQ(kesh::log::Attribute("s", std::string("text")).GetValue(), "text");
    EXPECT_EQ(kesh::log::Attribute("null", static_cast<const char*>(nullptr)).GetValue(), "");
    const kesh::filesystem::Path path("dir/file");
    const kesh::log::Attribute a("path", path);
    EXPECT_STREQ(a.GetName(), "path");
    EXPECT_EQ(a.GetValue(), "dir\\file");
}

} // namespace
