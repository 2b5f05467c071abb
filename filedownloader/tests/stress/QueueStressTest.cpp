// Several threads queue downloads while the transfer workers finish earlier ones: no lock cycle
// between the manager, the downloaders and the transfer pool may stop them.
#include "../DownloadFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace fdtest
{
namespace
{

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

TEST_F(DownloadTest, ThreadsQueueingRefusedAndAnsweredDownloadsAllFinish)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    const std::string content = Pattern(64);
    const std::string answered = Serve("/at-once", content);
    RefusedPort refused;
    m_Manager->SetMaxParallelDownloads(32);

    std::vector<std::shared_ptr<IDownloadingFile>> files[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < kPerThread; ++i)
                {
                    const std::string query = "?t=" + std::to_string(t) + "&i=" + std::to_string(i);
                    const std::string url = i % 2 ? answered + query : refused.Url("/no" + query);
                    // A listener that asks the file about itself, as a caller's own code would.
                    files[t].push_back(Queue(url, 1, false,
                                             [](const std::shared_ptr<IDownloadingFile>& f)
                                             { (void)f->GetProgress(); }));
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
