// Several threads queue downloads while the transfer workers finish earlier ones: no lock cycle
// between the manager, the downloaders and the transfer pool may stop them.
#include "../DownloadFixture.h"

#include "testing/RefusedPort.h"

#include <mutex>
#include <thread>

namespace fdtest
{
namespace
{

using testing_support::RefusedPort;

TEST_F(DownloadTest, ThreadsQueueingRefusedAndAnsweredDownloadsAllFinish)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    const std::string content = Pattern(64);
    const std::string answered = Serve("/at-once", content);
    RefusedPort refused;
    m_Manager->SetMaxParallelDownloads(32);

    std::vector<std::shared_ptr<IDownloadingFile>> files[kThreads];
    // The caller's own lock: its listener takes it, and its threads queue while holding it.
    std::recursive_mutex callerLock;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    const std::string query = "?t=" + std::to_string(t) + "&i=" + std::to_string(i);
                    const std::string url = i % 2 ? answered + query : refused.Url("/no" + query);
                    // A listener that takes the caller's lock and asks the file about itself.
                    std::lock_guard lock(callerLock);
                    files[t].push_back(Queue(url, 1, false,
                                             [&callerLock](const std::shared_ptr<IDownloadingFile>& f)
                                             {
                                                 std::lock_guard inner(callerLock);
                                                 (void)f->GetProgress();
                                             }));
                    if (i % 50 == 0 && !files[t].empty())
                        (void)files[t].front()->GetState();
                }
            });
    for (auto& thread : threads)
        thread.join();

    int succeeded = 0, failed = 0;
    for (auto& list : files)
        for (auto& file : list)
        {
            ASSERT_TRUE(WaitDone(file, 120));
            (file->IsSucceeded() ? succeeded : failed) += 1;
        }
    EXPECT_EQ(succeeded, kThreads * kPerThread / 2);
    EXPECT_EQ(failed, kThreads * kPerThread / 2);
}

} // namespace
} // namespace fdtest
