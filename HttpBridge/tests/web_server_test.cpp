/*
 * Runs a real SocketServer on its own thread and talks to it over loopback sockets, checking the
 * reply text, the requests the handler saw and how the loop ends. Start must come first in a
 * fixture test, since it creates the server, the port number and the thread. Exchange then sends
 * raw bytes to that port, while Handle records each request under a lock for Requests to copy out.
 * The last two tests use SocketServer and Socket directly, without the loop.
 */
#include "BridgeTestHelpers.h"
#include "HttpBridge/WebServer.h"
#include "os/socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{

using bridge_test::Body;
using bridge_test::Exchange;

// A server on an ephemeral loopback port, run on its own thread until the test ends.
class WebServerTest : public ::testing::Test
{
protected:
    void Start(WebServerLimits limits = {})
    {
        // Port 0 lets the system pick a free port, so the number has to be read back before a
        // client can connect. The server exists before the thread starts, and limits is captured
        // by value because Start returns while the loop is still running.
        m_Server = std::make_unique<SocketServer>(0);
        m_Port = m_Server->Port();
        m_Thread = std::thread(
            [this, limits]
            {
                try
                {
                    ServeConnections(
                        *m_Server, [this](WebRequest& r) { Handle(r); }, limits);
                }
                catch (const char* text)
                {
                    // An exception that left the thread function would end the whole test program,
                    // so the loop's text is kept here. m_Thrown has no lock and may be read only
                    // after the thread is joined.
                    m_Thrown = text;
                }
            });
    }
    void TearDown() override
    {
        // Shutdown has to precede join, because it is what makes the loop end. A test that has
        // stopped the server itself resets m_Server to skip this, as joining a thread twice
        // throws.
        if (m_Server)
        {
            m_Server->Shutdown();
            m_Thread.join();
        }
    }
    void Handle(WebRequest& request)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The copy is taken before the answer is set, so recorded requests show what the server
        // filled in by itself.
        m_Requests.push_back(request);
        request.m_Answer = "answer to " + request.m_Path;
    }
    std::vector<WebRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Requests;
    }

    std::unique_ptr<SocketServer> m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::string m_Thrown;
    std::mutex m_Lock;
    std::vector<WebRequest> m_Requests;
};

TEST_F(WebServerTest, ServesOneRequestPerConnectionAndCloses)
{
    Start();
    EXPECT_EQ(os::LocalAddress(m_Server->Handle()), "127.0.0.1");
    const std::string reply = Exchange(m_Port, "GET /wcall/Open?x=1 HTTP/1.1\r\n"
                                               "Host: 127.0.0.1\r\n"
                                               "User-Agent: test\r\n"
                                               "Accept: */*\r\n"
                                               "\r\n"
                                               "ignored body");
    EXPECT_EQ(reply.substr(0, 16), "HTTP/1.1 202 OK\n");
    EXPECT_NE(reply.find("\nServer: BriskWebserver (Windows)\nConnection: close\n"), std::string::npos);
    // 10 characters of "answer to " and 11 of the path make 21; the line feed that ends the body
    // is not in the count.
    EXPECT_NE(reply.find("\nContent-Length: 21\n\n"), std::string::npos);
    EXPECT_EQ(reply.find('\r'), std::string::npos);
    EXPECT_EQ(Body(reply), "answer to /wcall/Open\n");

    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Method, "GET");
    EXPECT_EQ(requests[0].m_Params, (std::map<std::string, std::string>{{"x", "1"}}));
    EXPECT_EQ(requests[0].m_UserAgent, "test");
    EXPECT_EQ(requests[0].m_Accept, "*/*");
    EXPECT_EQ(requests[0].m_Status, "202 OK");
}

TEST_F(WebServerTest, OddRequestsAreAnsweredAndEmptyOnesAreNot)
{
    Start();
    struct Case
    {
        std::string bytes;
        bool answered;
        std::string path;
    };
    const Case cases[] = {
        {"GE\r\n", true, ""},
        {"GET /wcall/x?a=%4 HTTP/1.1\r\n\r\n", true, "/wcall/x"},
        {"GET /early-close HTTP/1.1\r\nAccept: a", true, "/early-close"}, // the peer stops mid-header
        {"", false, ""},
        {"GET /no-line-end", false, ""},
    };
    for (const Case& c : cases)
    {
        const std::string reply = Exchange(m_Port, c.bytes, true);
        if (c.answered)
        {
            EXPECT_EQ(reply.substr(0, 16), "HTTP/1.1 202 OK\n") << c.bytes;
            EXPECT_EQ(Body(reply), "answer to " + c.path + "\n") << c.bytes;
        }
        else
            EXPECT_EQ(reply, "") << c.bytes;
    }
    // Only the three answered cases reached the handler, in the order they were sent; the second
    // one keeps its incomplete escape "%4" as it stands.
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[1].m_Params.at("a"), "%4");
}

TEST_F(WebServerTest, OverlongAndSilentConnectionsAreClosedWhileOthersAreServed)
{
    WebServerLimits limits;
    limits.m_ReceiveTimeoutMs = 500;
    limits.m_MaxHeaderLines = 3;
    Start(limits);

    // A silent peer holds its connection thread only until the receive time-out.
    const os::SocketHandle silent = os::ConnectTcp("127.0.0.1", m_Port);
    ASSERT_NE(silent, os::kInvalidSocket);

    std::string longReply = "unset";
    std::thread huge(
        [&] { longReply = Exchange(m_Port, "GET /" + std::string(1 << 20, 'a') + " HTTP/1.1\r\n\r\n"); });
    EXPECT_EQ(Body(Exchange(m_Port, "GET /meanwhile HTTP/1.1\r\n\r\n")), "answer to /meanwhile\n");
    huge.join();
    EXPECT_EQ(longReply.find("HTTP/1.1"), std::string::npos);

    char byte;
    // The test's own time-out of 5000 ms lies above the 4 second bound, so a pass shows that the
    // server's 500 ms limit ended the wait.
    os::SetReceiveTimeout(silent, 5000);
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_EQ(os::Receive(silent, &byte, 1), 0); // closed by the server, no reply
    EXPECT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(4));
    os::CloseSocket(silent);

    // A header block past the limit ends the header loop; the request is still answered.
    const std::string manyHeaders = "GET /many HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nUser-Agent: late\r\n\r\n";
    EXPECT_EQ(Body(Exchange(m_Port, manyHeaders)), "answer to /many\n");
    const auto requests = Requests();
    // Just /meanwhile and /many were handled: neither the silent peer nor the path of 1,048,576
    // letters got that far. With three header lines allowed, A, B and C use them up and User-Agent
    // stays empty.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].m_UserAgent, "");
}

TEST_F(WebServerTest, AFailingListenerEndsTheLoopWithInvalidSocket)
{
    Start();
    m_Server->Shutdown();
    m_Thread.join();
    EXPECT_EQ(m_Thrown, "Invalid Socket");
    m_Server.reset();
}

TEST(SocketServer, ATakenPortThrowsInvalidSocket)
{
    SocketServer first(0);
    try
    {
        SocketServer second(first.Port());
        FAIL() << "bound twice";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "INVALID_SOCKET");
    }
}

TEST(SocketServer, CopiesShareTheHandleAndTheLastOneClosesIt)
{
    SocketServer server(0);
    const os::SocketHandle client = os::ConnectTcp("127.0.0.1", server.Port());
    Socket accepted = server.Accept();
    ASSERT_TRUE(accepted.IsValid());
    {
        Socket copy = accepted;
        Socket another;
        another = copy;
        EXPECT_EQ(another.Handle(), accepted.Handle());
    }
    accepted.SendLine("still open");
    char buffer[32] = {};
    EXPECT_EQ(os::Receive(client, buffer, sizeof buffer), 11);
    EXPECT_EQ(std::string(buffer), "still open\n");
    // Assigning an empty Socket drops the last holder, so the client now reads 0, the end of the
    // stream.
    accepted = Socket();
    EXPECT_EQ(os::Receive(client, buffer, sizeof buffer), 0);
    os::CloseSocket(client);
}

} // namespace
