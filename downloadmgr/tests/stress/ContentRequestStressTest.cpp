// Several threads request content lists while the transfer worker completes earlier requests: the
// content manager's lock and the transfer library's may not wait for each other.
#include "../DownloadManagerFixture.h"

#include "testing/RefusedPort.h"

#include <thread>

namespace
{

using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::ListXml;

using testing_support::RefusedPort;

using ContentRequestStressTest = DownloadManagerTest;

TEST_F(ContentRequestStressTest, ThreadsRequestingListsOfRefusedAndAnsweringServersAllFinish)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    m_Server.Route(kListPath, testing_support::HttpReply(200, ListXml("3")));
    Start();
    RefusedPort port;
    downloadmgr::ContentFolders folders = m_Folders;
    folders.config = m_Dir / "cfg-refused";
    auto refused = std::make_shared<downloadmgr::DownloadManager>(downloadmgr::ItemManagerParts{});
    refused->Init(port.Url("/cdn"), {"prof", "ru", "1.2.3"}, folders, 1, false);

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    auto& manager = (i + t) % 2 ? *m_Manager : *refused;
                    manager.GetItemManager().GetContentManager().RequestCurrentContentList();
                }
            });
    for (auto& thread : threads)
        thread.join();

    // Every answered request reaches the server; the session runs its requests in order, so the
    // refused manager's last request ends after all of its others.
    EXPECT_TRUE(m_Server.WaitForAnswered(kThreads * kPerThread / 2, 120000));
    const size_t before = refused->QueuedEventCount();
    refused->GetItemManager().GetContentManager().RequestCurrentContentList();
    EXPECT_TRUE(ProcessUntil([&] { return refused->QueuedEventCount() > before; }, 120000));
    refused.reset();
}

} // namespace
