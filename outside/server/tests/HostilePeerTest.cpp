// The stand-in server under a hostile local peer: a request line that is not HTTP, endless headers
// and a crowd of idle connections each get an error, and a normal request is answered afterwards.

#include "outside/server/StandInServer.h"

#include "testing/TempDir.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{

size_t Append(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The status of a GET of `url` (0 when it failed) and its body.
std::pair<long, std::string> Get(const std::string& url)
{
    std::string body;
    long status = 0;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return {status, body};
}

int Connect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends `bytes` (as much as the server takes) and returns the status line of its answer, "" when it
// closed without one.
std::string Exchange(uint16_t port, const std::string& bytes)
{
    const int fd = Connect(port);
    if (fd < 0)
        return "no connection";
    for (size_t sent = 0; sent < bytes.size();)
    {
        const long n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    std::string got;
    for (;;)
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            break;
        char buffer[4096];
        const long n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
        if (got.find("\r\n") != std::string::npos)
            break;
    }
    ::close(fd);
    return got.substr(0, got.find("\r\n"));
}

class HostilePeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir.Write("data/content/files/item/a.bin", "0123456789");
        outside::ServerConfig config;
        config.dataFolder = m_Dir / "data";
        config.logFile = m_Dir / "requests.log";
        m_Server = std::make_unique<outside::StandInServer>(config);
    }
    uint16_t Port() const { return m_Server->Port(); }
    void ExpectANormalRequestAnswered()
    {
        const auto [status, body] = Get(m_Server->Url("/content/files/item/a.bin"));
        EXPECT_EQ(status, 200);
        EXPECT_EQ(body, "0123456789");
    }

    testing_support::TempDir m_Dir;
    std::unique_ptr<outside::StandInServer> m_Server;
};

TEST_F(HostilePeerTest, ARequestLineThatIsNotHttpGets400)
{
    EXPECT_EQ(Exchange(Port(), "GARBAGE\r\n\r\n"), "HTTP/1.1 400 Bad Request");
    ExpectANormalRequestAnswered();
}

TEST_F(HostilePeerTest, EndlessHeadersGet431)
{
    std::string request = "GET /content/files/item/a.bin HTTP/1.1\r\n";
    for (int i = 0; i < 5000; ++i)
        request += "X-Line-" + std::to_string(i) + ": " + std::string(200, 'h') + "\r\n";
    const std::string answer = Exchange(Port(), request);
    // The server may close before it has taken every byte; what it answered, if anything, is 431.
    EXPECT_TRUE(answer.empty() || answer == "HTTP/1.1 431 Request Header Fields Too Large") << answer;
    ExpectANormalRequestAnswered();
}

TEST_F(HostilePeerTest, ACrowdOfIdleHalfRequestsDoesNotStopTheServer)
{
    // Beyond the connection limit (1024) the rest are refused at once, and a slot that frees serves
    // again. Both ends of every connection are in this process.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    ::setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2400)
        GTEST_SKIP() << "too few file descriptors: " << files.rlim_cur;
    std::vector<int> idle;
    for (int i = 0; i < 1100; ++i)
    {
        const int fd = Connect(Port());
        if (fd < 0)
            break;
        ::send(fd, "GET /con", 8, MSG_NOSIGNAL);
        idle.push_back(fd);
    }
    EXPECT_EQ(idle.size(), 1100u);
    // The server is busy, not stopped: a request beyond the limit is refused, not left waiting.
    EXPECT_NE(Get(m_Server->Url("/content/files/item/a.bin")).first, 200);
    // The first ones hold slots.
    for (int i = 0; i < 50; ++i)
        ::close(idle[i]);
    idle.erase(idle.begin(), idle.begin() + 50);
    std::pair<long, std::string> answered;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answered.first != 200 && std::chrono::steady_clock::now() < end)
        answered = Get(m_Server->Url("/content/files/item/a.bin"));
    EXPECT_EQ(answered.first, 200);
    for (const int fd : idle)
        ::close(fd);
    ExpectANormalRequestAnswered();
}

} // namespace
