// Several threads request content lists while the transfer worker completes earlier requests: the
// content manager's lock and the transfer library's may not wait for each other.
#include "../DownloadManagerFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace
{

using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::ListXml;

// A loopback port that refuses connections: bound, never listening, held until the end.
class RefusedPort
{
public:
    RefusedPort()
    {
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t size = sizeof addr;
        ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&addr), &size);
        m_Port = ntohs(addr.sin_port);
    }
    ~RefusedPort() { ::close(m_Socket); }
    std::string Url(const std::string& target) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + target;
    }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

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
