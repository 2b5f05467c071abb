/*
 * Runs a local TestHttpServer in each test and checks what clients see on the wire against what
 * the server logs. Well-formed traffic goes through Fetch, which makes one libcurl transfer per
 * call on a fresh handle; malformed, endless or idle traffic goes through RawPeer, a bare socket.
 * Routes and the observer are set before the first request, and the server's ephemeral port comes
 * back through Url() or Port(). The server finishes its log entry on its own threads after the
 * client may already have the reply, so checks on end times, byte counts or observer calls first
 * wait with a deadline.
 */
#include "testing/TempDir.h"
#include "testing/httpserver/TestCertificates.h"
#include "testing/httpserver/TestHttpServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;
using testing_support::TestHttpServer;

// The outcome of one transfer. A status of 0 means no status line arrived; a failed result can
// still come with a status and a partial body, as in the stalled and dropped replies.
struct Fetched
{
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string headers, body;
};

// Serves as both the body and the header callback of libcurl, which may call it many times per
// transfer, so it appends. Returning any number other than size * count would make libcurl abort
// the transfer with a write error.
size_t Append(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Blocks until the transfer ends or timeoutMs, which covers the whole exchange including the
// connect, has passed. Failures are not asserted here but returned in result, since several tests
// expect them. A non-null post turns the request into a POST.
Fetched Fetch(const std::string& url, const std::vector<std::string>& headers = {},
              const char* post = nullptr, const std::string& caFile = {}, long timeoutMs = 5000)
{
    Fetched f;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers)
        list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The wildcard switches off every proxy, so proxy settings in the environment cannot divert
    // requests meant for the loopback server.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &f.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // libcurl keeps only the pointer and measures the data with strlen, so post must stay alive
    // until the transfer is done and cannot carry a NUL byte.
    if (post)
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, post);
    // Replaces the default CA bundle for this transfer. Peer and host name checks stay at
    // libcurl's defaults, which are on; the TLS tests depend on that.
    if (!caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    f.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    // The list is borrowed by the handle, not copied, so it can be freed only after the transfer
    // has run.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return f;
}

TEST(TestHttpServer, ScriptedReplyIsSentVerbatimAndRequestIsLogged)
{
    TestHttpServer server;
    server.Route("/a", HttpReply(201, "made").Header("X-A", "1"));
    server.Route("/b",
                 [](const HttpLoggedRequest& r)
                 {
                     HttpReply reply(200, "echo " + r.body);
                     // Pushed directly rather than through Header(), which would insert ": ". The
                     // missing space has to survive to the client.
                     reply.headerLines.push_back("X-B:23");
                     return reply;
                 });

    Fetched a = Fetch(server.Url("/a?x=1&y=2"), {"X-Test: yes"});
    EXPECT_EQ(a.result, CURLE_OK);
    EXPECT_EQ(a.status, 201);
    EXPECT_EQ(a.body, "made");
    // The line breaks on both sides pin the whole header line, so extra spaces or a longer value
    // would fail the check.
    EXPECT_NE(a.headers.find("\r\nX-A: 1\r\n"), std::string::npos);

    Fetched b = Fetch(server.Url("/b"), {}, "payload");
    EXPECT_EQ(b.body, "echo payload");
    EXPECT_NE(b.headers.find("\r\nX-B:23\r\n"), std::string::npos);

    EXPECT_EQ(Fetch(server.Url("/missing")).status, 404);

    const auto log = server.Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].target, "/a?x=1&y=2");
    EXPECT_EQ(log[0].path, "/a");
    EXPECT_EQ(log[0].query, "x=1&y=2");
    // Sent as "X-Test" and looked up in lower case, which exercises the case-insensitive lookup.
    EXPECT_EQ(log[0].Header("x-test"), "yes");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, "payload");
    EXPECT_GE(log[1].endMs, log[1].startMs);
}

TEST(TestHttpServer, ServesFileRangesUnlessSwitchedOff)
{
    testing_support::TempDir dir;
    const std::string file = dir.Write("data.bin", "0123456789");
    TestHttpServer server;
    HttpReply ranged;
    ranged.file = file;
    server.Route("/f", ranged);
    // Route takes its reply by value, so changing this copy, or the original later, leaves the
    // route already registered as it was.
    HttpReply plain = ranged;
    plain.ranges = false;
    server.Route("/plain", plain);

    // A null range sends no Range header, and a null contentRange demands that the reply has no
    // Content-Range at all.
    struct Case
    {
        const char* path;
        const char* range;
        long status;
        const char* body;
        const char* contentRange;
    };
    const Case cases[] = {
        {"/f", nullptr, 200, "0123456789", nullptr},
        {"/f", "Range: bytes=2-4", 206, "234", "Content-Range: bytes 2-4/10"},
        {"/f", "Range: bytes=7-", 206, "789", "Content-Range: bytes 7-9/10"},
        {"/f", "Range: bytes=-2", 206, "89", "Content-Range: bytes 8-9/10"},
        {"/f", "Range: bytes=20-", 416, "", "Content-Range: bytes */10"},
        {"/plain", "Range: bytes=2-4", 200, "0123456789", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " " + (c.range ? c.range : "-"));
        Fetched f = Fetch(server.Url(c.path),
                          c.range ? std::vector<std::string>{c.range} : std::vector<std::string>{});
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.body, c.body);
        if (c.contentRange)
            EXPECT_NE(f.headers.find(c.contentRange), std::string::npos);
        else
            EXPECT_EQ(f.headers.find("Content-Range"), std::string::npos);
    }
}

TEST(TestHttpServer, DropsStallsAndDelays)
{
    TestHttpServer server;
    HttpReply drop(200, std::string(1000, 'x'));
    // The headers still announce all 1000 bytes. That is why the client reports a partial file
    // after 300 rather than a complete short body.
    drop.dropAfter = 300;
    server.Route("/drop", drop);
    HttpReply stall(200, "never");
    stall.stall = true;
    server.Route("/stall", stall);
    HttpReply slow(200, "late");
    slow.headerDelayMs = 200;
    server.Route("/slow", slow);
    HttpReply silent(200, "never");
    silent.silent = true;
    server.Route("/silent", silent);

    HttpReply reset;
    reset.reset = true;
    server.Route("/reset", reset);

    Fetched d = Fetch(server.Url("/drop"));
    EXPECT_EQ(d.result, CURLE_PARTIAL_FILE);
    EXPECT_EQ(d.body.size(), 300u);

    // Taken before the stalled request, to show that the client's own one-second limit ended it
    // and that the call did not hang on the server.
    const auto t0 = std::chrono::steady_clock::now();
    // A second is plenty for the headers even on a loaded machine; the body never comes.
    Fetched s = Fetch(server.Url("/stall"), {}, nullptr, {}, 1000);
    EXPECT_EQ(s.result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(s.status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));

    Fetched l = Fetch(server.Url("/slow"));
    EXPECT_EQ(l.body, "late");
    // The server dates a reply's end after its last byte, which the client may have read first.
    auto log = server.Requests();
    // Polls for at most 500 x 10 ms, about 5 seconds. Index 2 is /slow because the log is in order
    // of arrival: /drop, /stall, /slow.
    for (int i = 0; i < 500 && log.size() == 3 && log[2].endMs < 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = server.Requests();
    }
    ASSERT_EQ(log.size(), 3u);
    // The scripted delay is 200 ms and lies between startMs, when the request was complete, and
    // endMs. The bound is 10 ms lower to leave room for timer granularity.
    EXPECT_GE(log[2].endMs - log[2].startMs, 190.0);

    // Nothing comes back but the reset; the request is logged without a status.
    Fetched r = Fetch(server.Url("/reset"));
    // A reset can surface in libcurl as a receive error or as an empty reply, so both count.
    EXPECT_TRUE(r.result == CURLE_RECV_ERROR || r.result == CURLE_GOT_NOTHING) << r.result;
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.headers.empty());
    // Four answered requests include the stalled one, so this also shows that a stall ends once
    // its client has hung up.
    ASSERT_TRUE(server.WaitForAnswered(4, 5000));
    EXPECT_EQ(server.Requests()[3].status, 0);

    // No status line at all; the exchange ends when the client hangs up.
    Fetched n = Fetch(server.Url("/silent"), {}, nullptr, {}, 300);
    EXPECT_EQ(n.result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(n.status, 0);
    EXPECT_EQ(n.headers, "");
    ASSERT_TRUE(server.WaitForAnswered(5, 20000));
    log = server.Requests();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4].path, "/silent");
    EXPECT_EQ(log[4].status, 0);
    EXPECT_EQ(log[4].bytes, 0);

    // A silent exchange still open does not hold up the server's stop.
    std::thread waiting([&] { Fetch(server.Url("/silent"), {}, nullptr, {}, 60000); });
    // The request must have reached the server before Stop(), or the test would not cover an open
    // exchange. RequestCount() already counts it while it is unanswered. Keep fatal assertions out
    // of the stretch up to join(): an early return would destroy a joinable thread and terminate
    // the process.
    const auto asked = std::chrono::steady_clock::now();
    while (server.RequestCount() < 6 && std::chrono::steady_clock::now() - asked < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Has to come before the join. The client would otherwise wait out its own 60-second limit,
    // whereas Stop() closes the connection under it.
    server.Stop();
    waiting.join();
    EXPECT_EQ(server.RequestCount(), 6u);
}

TEST(TestHttpServer, NeverCompressesOnItsOwn)
{
    TestHttpServer server;
    server.Route("/t", HttpReply(200, std::string(5000, 'a')));
    // Set as a plain header, not through libcurl's own encoding option, so libcurl would not
    // unpack anything and a compressed body would show up as a mismatch.
    Fetched f = Fetch(server.Url("/t"), {"Accept-Encoding: gzip"});
    EXPECT_EQ(f.body, std::string(5000, 'a'));
    EXPECT_EQ(f.headers.find("Content-Encoding"), std::string::npos);
}

TEST(TestHttpServer, TlsIdentities)
{
    struct Case
    {
        TestHttpServer::Tls tls;
        bool ok;
    };
    // All three cases trust the same CA file. Untrusted fails because its issuer is not in that
    // file; WrongHost has a trusted issuer and fails on the host name alone.
    const Case cases[] = {
        {TestHttpServer::Tls::Trusted, true},
        {TestHttpServer::Tls::Untrusted, false},
        {TestHttpServer::Tls::WrongHost, false},
    };
    for (const Case& c : cases)
    {
        TestHttpServer server(c.tls);
        server.Route("/s", HttpReply(200, "secret"));
        Fetched f = Fetch(server.Url("/s"), {}, nullptr, server.CaFile());
        EXPECT_EQ(f.result == CURLE_OK, c.ok)
            << static_cast<int>(c.tls) << " " << curl_easy_strerror(f.result);
        // A rejected certificate ends the handshake before any request is sent, so nothing of the
        // body may arrive.
        EXPECT_EQ(f.body, c.ok ? "secret" : "");
    }
}

TEST(TestHttpServer, StreamsLargeFilesWithRangesAndDrops)
{
    testing_support::TempDir dir;
    // 716803 bytes, an odd size that is no multiple of a power-of-two buffer. The repeating
    // alphabet makes a shifted or missing block visible in the comparison, since neighbouring
    // bytes differ.
    std::string content(700 * 1024 + 3, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>('a' + i % 26);
    HttpReply reply;
    reply.file = dir.Write("big.bin", content);
    TestHttpServer server;
    server.Route("/big", reply);
    // Changes only the local reply; the "/big" route holds its own copy and still sends the whole
    // file.
    reply.dropAfter = 300001;
    server.Route("/dropped", reply);

    EXPECT_EQ(Fetch(server.Url("/big")).body, content);
    Fetched part = Fetch(server.Url("/big"), {"Range: bytes=300000-600000"});
    EXPECT_EQ(part.status, 206);
    // Offsets 300000 to 600000 inclusive are 600000 - 300000 + 1 = 300001 bytes. The drop limit is
    // the same number, but counts from the start of the file.
    EXPECT_EQ(part.body, content.substr(300000, 300001));
    Fetched dropped = Fetch(server.Url("/dropped"));
    EXPECT_NE(dropped.result, CURLE_OK);
    EXPECT_EQ(dropped.body, content.substr(0, 300001));

    // The clients have their bytes by now, but the server may still be completing the last entry.
    // Without this wait the byte counts below could be read too early.
    ASSERT_TRUE(server.WaitForAnswered(3, 5000));
    const auto log = server.Requests();
    EXPECT_EQ(log[0].status, 200);
    EXPECT_EQ(log[0].bytes, static_cast<long long>(content.size()));
    EXPECT_EQ(log[1].status, 206);
    EXPECT_EQ(log[1].bytes, 300001);
    EXPECT_EQ(log[2].bytes, 300001);
}

TEST(TestHttpServer, PrefixRoutesObserverLogLimitAndBodyLimit)
{
    TestHttpServer::Options options;
    options.keepRequests = 2;
    options.maxBodyBytes = 16;
    TestHttpServer server(options);
    // The bodies name the handler that answered. "/a/b/y" matches both prefixes and must get
    // "ab:", the longer one; "/a/b/exact" matches them too and must get the exact route.
    server.RoutePrefix("/a/", [](const HttpLoggedRequest& r) { return HttpReply(200, "a:" + r.path); });
    server.RoutePrefix("/a/b/", [](const HttpLoggedRequest& r) { return HttpReply(200, "ab:" + r.path); });
    server.Route("/a/b/exact", HttpReply(200, "exact"));
    std::mutex mutex;
    std::vector<std::string> seen;
    server.SetObserver(
        [&](const HttpLoggedRequest& r)
        {
            std::lock_guard lock(mutex);
            seen.push_back(r.method + " " + r.path + " " + std::to_string(r.status) + " " +
                           std::to_string(r.bytes));
        });

    EXPECT_EQ(Fetch(server.Url("/a/x")).body, "a:/a/x");
    EXPECT_EQ(Fetch(server.Url("/a/b/y?q=1")).body, "ab:/a/b/y");
    EXPECT_EQ(Fetch(server.Url("/a/b/exact")).body, "exact");
    EXPECT_EQ(Fetch(server.Url("/b")).status, 404);
    // The body has 17 bytes against a limit of 16. The path lies under "/a/", whose handler would
    // answer 200, so a 413 shows that the limit is applied ahead of the routes.
    EXPECT_EQ(Fetch(server.Url("/a/p"), {}, "0123456789abcdefg").status, 413);

    // The observer runs after the reply went out: wait for its fifth call.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Takes the lock for each look and releases it between looks, because the observer needs the
    // same mutex to add its entry.
    auto count = [&]
    {
        std::lock_guard lock(mutex);
        return seen.size();
    };
    while (count() < 5 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Five requests were made, but keepRequests is 2. The observer list still holds all five, as
    // trimming the log does not affect it.
    EXPECT_EQ(server.Requests().size(), 2u);
    std::lock_guard lock(mutex);
    // Each connection's thread tells the observer after its reply went out, so the calls of
    // requests made one after another may still arrive in any order.
    std::sort(seen.begin(), seen.end());
    // The last number is the body size: "exact" is 5 bytes, "ab:/a/b/y" 9, "a:/a/x" 6 and "not
    // found" 9. The list is in sorted order to match the sort above.
    EXPECT_EQ(seen, (std::vector<std::string>{"GET /a/b/exact 200 5", "GET /a/b/y 200 9", "GET /a/x 200 6",
                                              "GET /b 404 9", "POST /a/p 413 22"}));
}

TEST(TestHttpServer, GivenPortAndIdentity)
{
    const testing_support::TestCertificates& certs = testing_support::TestCertificates::Get();
    testing_support::TempDir dir;
    TestHttpServer::Options options;
    options.certificateFile = dir.Write("cert.pem", certs.trusted.certPem);
    options.keyFile = dir.Write("key.pem", certs.trusted.keyPem);
    TestHttpServer first(options);
    first.Route("/s", HttpReply(200, "own"));
    EXPECT_EQ(first.Url("/s").rfind("https://", 0), 0u);
    EXPECT_EQ(Fetch(first.Url("/s"), {}, nullptr, first.CaFile()).body, "own");

    // Reuses the port while the first server is still listening, so construction has to fail with
    // the system's reason in the message.
    options.port = first.Port();
    try
    {
        TestHttpServer second(options);
        ADD_FAILURE() << "a busy port was taken";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("Address already in use"), std::string::npos) << e.what();
    }
    options.keyFile = dir / "missing.pem";
    // Back to a free port, so that the exception can only come from the missing key file and not
    // from the busy port.
    options.port = 0;
    EXPECT_THROW(TestHttpServer third(options), std::runtime_error);

    // Stop() must come before the port is reused: it closes the listener. The second set of
    // options has no certificate, so the port is taken over by a plain HTTP server.
    const uint16_t port = first.Port();
    first.Stop();
    TestHttpServer::Options plain;
    plain.port = port;
    TestHttpServer again(plain);
    EXPECT_EQ(again.Port(), port);
}

// A raw loopback connection, for peers that do not speak HTTP the way a client library does.
class RawPeer
{
public:
    // A successful connect only means that the kernel completed the handshake. The server may not
    // have accepted the connection yet, so tests that need it counted must wait for that
    // separately.
    explicit RawPeer(uint16_t port)
    {
        m_Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        m_Connected = ::connect(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawPeer() { Close(); }
    // The object owns its descriptor. A copy would close the same number twice, possibly after it
    // had been reused for another socket.
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return m_Connected; }
    bool Send(const std::string& bytes)
    {
        // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE
        // and end the test process. A short write counts as failure too.
        return ::send(m_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<long>(bytes.size());
    }
    // What arrives until the server closes, `until` has arrived, or `timeoutMs` passes; `closed`
    // tells whether the server closed.
    std::string ReadUntilClosed(int timeoutMs, bool& closed, const char* until = nullptr)
    {
        std::string got;
        closed = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end && !(until && got.find(until) != std::string::npos))
        {
            // Waits in slices of 20 ms so that the deadline is checked again even when nothing
            // arrives; the call can overrun timeoutMs by about one slice.
            pollfd p{m_Fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buffer[4096];
            const long n = ::recv(m_Fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative value an error such as a reset; both are
            // reported as closed, and the bytes received before are kept.
            if (n <= 0)
            {
                closed = true;
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    void Close()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
        m_Fd = -1;
    }

private:
    int m_Fd = -1;
    bool m_Connected = false;
};

// Without a line break find() returns npos and the whole text comes back, so an empty answer gives
// an empty status line.
std::string StatusLine(const std::string& reply)
{
    return reply.substr(0, reply.find("\r\n"));
}

TEST(TestHttpServer, HeadersBeyondTheirBoundsGet431AndTheServerGoesOn)
{
    TestHttpServer::Options options;
    options.maxHeaderLines = 8;
    options.maxHeaderBytes = 1024;
    TestHttpServer server(options);
    server.Route("/ok", HttpReply(200, "fine"));
    struct Case
    {
        const char* name;
        std::string headers;
        const char* status;
    };
    std::string many, large, fitting;
    // The Host line sent with every case counts as well: nine lines make 10, over the bound of 8,
    // while seven make exactly 8 and must pass.
    for (int i = 0; i < 9; ++i)
        many += "X-" + std::to_string(i) + ": v\r\n";
    for (int i = 0; i < 7; ++i)
        fitting += "X-" + std::to_string(i) + ": v\r\n";
    // 7 + 1100 + 2 = 1109 bytes in a single line, over the 1024-byte bound while the line count
    // stays within its own.
    large = "X-Big: " + std::string(1100, 'b') + "\r\n";
    const Case cases[] = {
        {"nine header lines", many, "HTTP/1.1 431 Request Header Fields Too Large"},
        {"one line over the byte bound", large, "HTTP/1.1 431 Request Header Fields Too Large"},
        {"seven lines", fitting, "HTTP/1.1 200 OK"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawPeer peer(server.Port());
        ASSERT_TRUE(peer.Connected());
        ASSERT_TRUE(peer.Send("GET /ok HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n"));
        bool closed = false;
        const bool refused = std::string(c.status).find("431") != std::string::npos;
        // A refusal is read up to the close. An accepted request leaves the connection open, so
        // reading stops at the body "fine" instead of waiting out the 5 seconds.
        EXPECT_EQ(StatusLine(peer.ReadUntilClosed(5000, closed, refused ? nullptr : "fine")), c.status);
        EXPECT_EQ(closed, refused);
    }
    // A peer that streams header lines without end is cut off at the bound, not grown without one.
    RawPeer endless(server.Port());
    ASSERT_TRUE(endless.Send("GET /ok HTTP/1.1\r\n"));
    bool refused = false;
    // Sending fails once the server has closed and the socket reports it. The loop count only
    // keeps the test finite if that never happens.
    for (int i = 0; i < 10000 && !refused; ++i)
        refused = !endless.Send("X-Endless: " + std::string(100, 'e') + "\r\n");
    bool closed = false;
    const std::string answer = endless.ReadUntilClosed(5000, closed);
    EXPECT_TRUE(closed);
    // Data still in flight when the server closes can cause a reset that discards the 431 before
    // it is read, so a failed send is accepted in its place.
    EXPECT_TRUE(refused || StatusLine(answer) == "HTTP/1.1 431 Request Header Fields Too Large") << answer;
    EXPECT_EQ(Fetch(server.Url("/ok")).body, "fine");
}

TEST(TestHttpServer, AnIdleConnectionIsClosedAfterItsTimeOut)
{
    TestHttpServer::Options options;
    options.idleTimeoutMs = 200;
    TestHttpServer server(options);
    server.Route("/ok", HttpReply(200, "fine"));
    struct Case
    {
        const char* name;
        std::string sent;
    };
    // Each entry stops at a different point of a request. The last one announces 10 body bytes and
    // sends 3, so the server is left waiting for 7.
    const Case cases[] = {
        {"nothing sent", ""},
        {"half a request line", "GET /o"},
        {"headers without their end", "GET /ok HTTP/1.1\r\nHost: x\r\n"},
        {"a body that stops short", "POST /ok HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RawPeer peer(server.Port());
        ASSERT_TRUE(peer.Connected());
        if (!c.sent.empty())
        {
            ASSERT_TRUE(peer.Send(c.sent));
        }
        const auto start = std::chrono::steady_clock::now();
        bool closed = false;
        // The time-out closes the connection without any reply, not even a status line.
        EXPECT_EQ(peer.ReadUntilClosed(5000, closed), "");
        EXPECT_TRUE(closed);
        // The limit is 200 ms. The bound is lower because this clock starts after the connect and
        // the send, when the server's wait may already have begun.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    }
    // A connection in use is not idle: two requests with a pause shorter than the time-out.
    RawPeer kept(server.Port());
    ASSERT_TRUE(kept.Send("GET /ok HTTP/1.1\r\n\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(kept.Send("GET /ok HTTP/1.1\r\n\r\n"));
    bool closed = false;
    std::string both;
    // Counts replies by the letter 'f', which is expected once per reply, in "fine". Each call
    // returns only newly arrived bytes, so they are collected over up to 100 reads of 50 ms.
    for (int i = 0; i < 100 && std::count(both.begin(), both.end(), 'f') < 2; ++i)
        both += kept.ReadUntilClosed(50, closed);
    EXPECT_EQ(std::count(both.begin(), both.end(), 'f'), 2) << both;
    EXPECT_EQ(Fetch(server.Url("/ok")).body, "fine");
}

TEST(TestHttpServer, ConnectionsBeyondTheLimitAreRefusedWhileTheOthersAreAnswered)
{
    TestHttpServer::Options options;
    options.maxConnections = 3;
    TestHttpServer server(options);
    server.Route("/ok", HttpReply(200, "fine"));
    // Held by pointer because RawPeer cannot be copied or moved. Clearing the vector destroys the
    // peers and thereby hangs up.
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < 3; ++i)
    {
        idle.push_back(std::make_unique<RawPeer>(server.Port()));
        ASSERT_TRUE(idle.back()->Connected());
    }
    // Every slot is taken once the server has served the three connections' first bytes.
    ASSERT_TRUE(idle[0]->Send("GET /ok HTTP/1.1\r\n\r\n"));
    for (int i = 0; i < 500 && server.ConnectionCount() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(server.ConnectionCount(), 3);
    for (int i = 0; i < 20; ++i)
    {
        // Sends nothing: a connection over the limit is refused before any request is read.
        RawPeer extra(server.Port());
        bool closed = false;
        const std::string answer = extra.ReadUntilClosed(5000, closed);
        EXPECT_TRUE(closed);
        // The 503 may be lost when the server closes at once, so an empty answer passes as long as
        // the connection was closed.
        EXPECT_TRUE(answer.empty() || StatusLine(answer) == "HTTP/1.1 503 Service Unavailable") << answer;
    }
    EXPECT_EQ(server.ConnectionCount(), 3) << "no thread for a refused connection";
    // The connections inside the limit are still answered.
    ASSERT_TRUE(idle[1]->Send("GET /ok HTTP/1.1\r\n\r\n"));
    bool closed = false;
    EXPECT_EQ(StatusLine(idle[1]->ReadUntilClosed(5000, closed, "fine")), "HTTP/1.1 200 OK");
    // A freed slot serves a new client.
    idle.clear();
    Fetched f;
    // The server frees a slot only after it has noticed the hang-up, so early attempts may still
    // be refused. Tries up to 100 times with 10 ms between them.
    for (int i = 0; i < 100 && f.body != "fine"; ++i)
    {
        f = Fetch(server.Url("/ok"));
        if (f.body != "fine")
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(f.body, "fine");
}

TEST(TestHttpServer, ARequestLineThatIsNotHttpGets400)
{
    TestHttpServer server;
    server.Route("/ok", HttpReply(200, "fine"));
    // The lines lack a target or version, name an unknown version, hold a double space, or have
    // characters in the method that HTTP does not allow there.
    for (const char* line : {"GARBAGE", "GET /ok", "GET /ok HTTP/9.9", "GET  /ok HTTP/1.1",
                             "G(T /ok HTTP/1.1", "\x16\x03\x01 /ok HTTP/1.1"})
    {
        SCOPED_TRACE(line);
        RawPeer peer(server.Port());
        // The blank line completes the request, so the 400 is due to the request line and not to
        // missing input.
        ASSERT_TRUE(peer.Send(std::string(line) + "\r\n\r\n"));
        bool closed = false;
        EXPECT_EQ(StatusLine(peer.ReadUntilClosed(5000, closed)), "HTTP/1.1 400 Bad Request");
        EXPECT_TRUE(closed);
    }
    EXPECT_EQ(Fetch(server.Url("/ok")).body, "fine");
    // A well-formed request for an unknown path still gets 404, which keeps the two kinds of
    // refusal apart.
    EXPECT_EQ(Fetch(server.Url("/missing")).status, 404);
}

} // namespace
