// HTTP transfers end to end against the loopback test server.
#include "kesh/log/Level.h"
#include "netlib/GZip.h"
#include "netlib/HttpEvents.h"
#include "netlib/HttpSettings.h"
#include "netlib/SessionManager.h"
#include "testing/KeshLogCapture.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{

using namespace netlib;
using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;
using testing_support::TestHttpServer;
using Clock = std::chrono::steady_clock;

// Times are in 100-nanosecond ticks: this value as a timeout ends a transfer after about one
// second.
constexpr int64_t kSecond = 10000000;
// Twenty seconds, an upper bound so that an operation that does not finish fails its test instead
// of hanging it.
constexpr int64_t kWaitLimit = 20 * kSecond;

std::string Text(const NetworkData& data)
{
    return ToString(data);
}

// The length is passed along with the pointer, so zero bytes inside gzip data do not cut the copy
// short.
NetworkData Bytes(const std::string& s)
{
    return NetworkData(s.data(), static_cast<unsigned>(s.size()));
}

// Switches the process-wide trust store path for one scope. The old path is read in the
// initialiser list, before the constructor body replaces it, and the destructor puts it back even
// when an assertion leaves the scope early.
class TrustStoreOverride
{
public:
    explicit TrustStoreOverride(const std::string& path) : m_Old(GetTrustStorePath())
    {
        SetTrustStorePath(path);
    }
    ~TrustStoreOverride() { SetTrustStorePath(m_Old); }

private:
    std::string m_Old;
};

// Gives each test its own server, manager and session, while libcurl's global state is set up once
// for the whole suite and outlives them. The helpers build a request for the test server, run it
// to its end and look up what the server received.
class HttpTransfer : public ::testing::Test
{
protected:
    // A derived suite goes through this pair of functions again, so the teardown clears the
    // pointer before the next setup fills it.
    static void SetUpTestSuite() { s_Curl = new CurlGlobalContext(); }
    static void TearDownTestSuite()
    {
        delete s_Curl;
        s_Curl = nullptr;
    }

    // Sends the request and blocks until it has finished; without a session argument the fixture's
    // own is used. Since it waits, callbacks in the request may refer to the caller's local
    // variables. A wait that times out is recorded as a failure, but the unfinished operation is
    // still returned.
    std::shared_ptr<IHttpOperation> Run(HttpRequest request,
                                        const std::shared_ptr<IHttpSession>& session = nullptr)
    {
        auto s = session ? session : m_Session;
        auto op = s->SendRequest(std::move(request), nullptr);
        EXPECT_TRUE(op->Wait(kWaitLimit));
        return op;
    }
    HttpRequest Get(const std::string& path)
    {
        HttpRequest r;
        r.url = m_Server.Url(path);
        return r;
    }
    // Polls the server's log until the target shows up, comparing the query part too, and gives up
    // after ten seconds. Tests call it before they cancel or destroy something, so that the
    // transfer is known to be running and not still queued.
    bool ArrivedAtServer(const std::string& target) const
    {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until)
        {
            for (const auto& r : m_Server.Requests())
                if (r.target == target)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Returns a copy of the newest log entry, or an empty one when nothing has arrived. It is
    // meaningful after Run has returned, with no other transfer under way.
    HttpLoggedRequest Last() const
    {
        auto log = m_Server.Requests();
        return log.empty() ? HttpLoggedRequest{} : log.back();
    }

    static CurlGlobalContext* s_Curl;
    // Declaration order matters here: members are destroyed in reverse, so the session is released
    // before its manager, which otherwise reports it as not released, and the server stops last.
    TestHttpServer m_Server;
    std::unique_ptr<SessionManager> m_Manager = std::make_unique<SessionManager>();
    std::shared_ptr<IHttpSession> m_Session = m_Manager->CreateHttpSession("test", 0);
};
CurlGlobalContext* HttpTransfer::s_Curl = nullptr;

TEST_F(HttpTransfer, DefaultGetAsksForGzipAndUnpacksTheReply)
{
    const std::string page(20000, 'p');
    m_Server.Route("/gz",
                   HttpReply(200, testing_support::GzipForTest(page)).Header("Content-Encoding", "gzip"));
    // Header name and encoding both use the other letter case, so a case-sensitive comparison
    // would leave this body packed.
    HttpReply upper(200, testing_support::GzipForTest("caps"));
    upper.Header("content-encoding", "GZIP");
    m_Server.Route("/upper", upper);

    auto op = Run(Get("/gz"));
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(op->GetResponse().code, 200);
    EXPECT_EQ(Text(op->GetResponse().body), page);
    const HttpLoggedRequest sent = Last();
    // The request sets no encoding itself, so this header was added by the library.
    EXPECT_EQ(sent.Header("Accept-Encoding"), "gzip");
    EXPECT_EQ(sent.Header("User-Agent"),
              "VestraPlatformLibs v2.3.4.37 fernwick  34f0d2e. Built on 2014-12-22 113930");
    // Progress counts the bytes on the wire, before unpacking.
    EXPECT_EQ(op->GetProgress().downloaded, std::stoull(op->GetResponse().headers.at("Content-Length")));

    EXPECT_EQ(Text(Run(Get("/upper"))->GetResponse().body), "caps");
}

TEST_F(HttpTransfer, CorruptGzipReplyFails)
{
    // The reply is a proper HTTP 200; the operation fails because its body cannot be unpacked as
    // announced.
    m_Server.Route("/bad", HttpReply(200, "this is not gzip").Header("Content-Encoding", "gzip"));
    auto op = Run(Get("/bad"));
    EXPECT_EQ(op->GetState(), kFailedHttpState);
    EXPECT_EQ(op->GetError(), kTransferHttpError);
}

// A gzip member of `size` zero bytes, made piecewise so the test never holds the inflated form.
std::string GzipOfZeros(size_t size)
{
    z_stream s{};
    // In zlib, window bits of 31 mean the largest window (15) plus 16, which selects the gzip
    // wrapper instead of the zlib one.
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // One block of 1 MiB serves as input for every round, so memory use does not grow with the
    // requested size.
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    // For 256 MiB + 1 byte this makes 256 full rounds and a last one with a single byte. The loop
    // has no condition of its own, because the round that brings left to 0 must still be
    // compressed; a size of 0 also takes one round and gives a valid empty member.
    for (size_t left = size;;)
    {
        const size_t piece = std::min(left, zeros.size());
        left -= piece;
        // zlib's next_in is by default not a pointer to const, although deflate does not write
        // through it.
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        s.avail_in = static_cast<uInt>(piece);
        // Z_FINISH goes with the last piece and makes deflate write the end of the stream and the
        // trailer.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means that deflate may hold more output, so it is called
        // again until some room is left over.
        do
        {
            s.next_out = reinterpret_cast<Bytef*>(buffer);
            s.avail_out = sizeof buffer;
            deflate(&s, flush);
            out.append(buffer, sizeof buffer - s.avail_out);
        } while (s.avail_out == 0);
        if (left == 0)
            break;
    }
    deflateEnd(&s);
    return out;
}

TEST_F(HttpTransfer, GzipReplyInflatingPastTheLimitFails)
{
    // One byte more than 256 MiB, so the reply goes over the limit by the smallest possible
    // amount.
    const std::string bomb = GzipOfZeros((size_t(256) << 20) + 1);
    // Confirms that the packed reply is small, so that a failure comes from the inflated size and
    // not from the bytes sent.
    ASSERT_LT(bomb.size(), 300000u);
    m_Server.Route("/bomb", HttpReply(200, bomb).Header("Content-Encoding", "gzip"));
    auto op = Run(Get("/bomb"));
    EXPECT_EQ(op->GetState(), kFailedHttpState);
    EXPECT_EQ(op->GetError(), kTransferHttpError);
    // What was unpacked before the limit was hit is not handed out as a body.
    EXPECT_EQ(op->GetResponse().body.GetSize(), 0u);
}

TEST_F(HttpTransfer, RangedOnDataAndOwnEncodingRequestsDoNotAddAcceptEncoding)
{
    testing_support::TempDir dir;
    std::string content;
    // The letters repeat every 26 bytes, so a shifted range would show: bytes 10 to 19 are
    // "klmnopqrst".
    for (int i = 0; i < 100000; ++i)
        content += static_cast<char>('a' + i % 26);
    HttpReply file;
    file.file = dir.Write("big.bin", content);
    m_Server.Route("/file", file);

    HttpRequest ranged = Get("/file");
    ranged.rangeFrom = 10;
    // Both ends are inclusive, as in the Range header, so 10 to 19 asks for ten bytes.
    ranged.rangeTo = 19;
    auto op = Run(ranged);
    EXPECT_EQ(op->GetResponse().code, 206);
    EXPECT_EQ(Text(op->GetResponse().body), content.substr(10, 10));
    // A range counts bytes of the stored file, so the library does not ask for a packed reply
    // here.
    EXPECT_FALSE(Last().HasHeader("Accept-Encoding"));
    EXPECT_EQ(Last().Header("Range"), "bytes=10-19");

    HttpRequest streamed = Get("/file");
    std::string received;
    size_t largest = 0;
    // With onData set, the body goes to the callback piece by piece and the response's own body
    // stays empty.
    streamed.onData = [&](const void* data, unsigned size)
    {
        received.append(static_cast<const char*>(data), size);
        largest = std::max<size_t>(largest, size);
        return true;
    };
    op = Run(streamed);
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(received, content);
    // 16384 is libcurl's usual upper size for one write, so the pieces are not gathered into
    // larger ones.
    EXPECT_LE(largest, 16384u);
    EXPECT_EQ(op->GetResponse().body.GetSize(), 0u);
    EXPECT_FALSE(Last().HasHeader("Accept-Encoding"));

    HttpRequest own = Get("/file");
    // The name is in lower case, so the library has to compare it without regard to case to see
    // that the caller chose an encoding. Exactly one such header may go out.
    own.headers["accept-encoding"] = "identity";
    Run(own);
    EXPECT_EQ(Last().HeaderCount("Accept-Encoding"), 1);
    EXPECT_EQ(Last().Header("Accept-Encoding"), "identity");
}

TEST_F(HttpTransfer, RepliesKeepTheirHeadersAndCodes)
{
    HttpReply raw(404, "missing page");
    // One line has a space after the colon and one has none; both must give the bare value.
    raw.headerLines = {"X-A: 1", "X-B:23"};
    m_Server.Route("/404", raw);
    m_Server.Route("/moved", HttpReply(302, "").Header("Location", "/404").Header("X-First", "kept"));
    // This target redirects to itself, so following it ends only when the redirect limit is
    // reached.
    m_Server.Route("/loop", HttpReply(302, "").Header("Location", "/loop"));

    auto op = Run(Get("/404?x=1&y=2"));
    // Succeeded means that the exchange was completed; an HTTP error status such as 404 is left
    // for the caller to judge.
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    const HttpResponse r = op->GetResponse();
    EXPECT_EQ(r.code, 404);
    EXPECT_EQ(Text(r.body), "missing page");
    EXPECT_EQ(r.headers.at("X-A"), "1");
    EXPECT_EQ(r.headers.at("X-B"), "23");

    // Only the final response's headers count: a redirect's encoding does not apply to the body.
    m_Server.Route("/gzmoved",
                   HttpReply(302, "").Header("Location", "/plain").Header("Content-Encoding", "gzip"));
    m_Server.Route("/plain", HttpReply(200, "plain body"));
    op = Run(Get("/moved"));
    // The redirect is followed to a page that answers 404, so that code is reported and not the
    // 302.
    EXPECT_EQ(op->GetResponse().code, 404);
    EXPECT_EQ(op->GetResponse().headers.count("X-First"), 0u);
    op = Run(Get("/gzmoved"));
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(op->GetResponse().code, 200);
    EXPECT_EQ(Text(op->GetResponse().body), "plain body");
    EXPECT_EQ(op->GetResponse().headers.count("Content-Encoding"), 0u);
    // Location is the exception to the rule above: it is kept from the redirect although the final
    // reply does not send it.
    EXPECT_EQ(op->GetResponse().headers.at("Location"), "/plain") << "the target the chain led to";

    HttpRequest noFollow = Get("/moved");
    // With following switched off, the redirect itself is the final response.
    noFollow.followLocation = false;
    EXPECT_EQ(Run(noFollow)->GetResponse().code, 302);

    op = Run(Get("/loop"));
    EXPECT_EQ(op->GetState(), kFailedHttpState);
    EXPECT_EQ(op->GetError(), kTransferHttpError);
}

TEST_F(HttpTransfer, QueryIsAppendedForEveryMethod)
{
    m_Server.Route("/q", HttpReply(200, "ok"));
    HttpRequest get = Get("/q");
    get.query = NetworkData("a=1");
    auto op = Run(get);
    EXPECT_EQ(Last().target, "/q?a=1");
    // The operation's request shows the address as it was sent, with the query already appended.
    EXPECT_EQ(op->GetRequest().url, m_Server.Url("/q?a=1"));

    HttpRequest post = Get("/q");
    post.method = kPostHttpMethod;
    post.query = NetworkData("x=1&y=2");
    post.postData = NetworkData("body");
    Run(post);
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Last().target, "/q?x=1&y=2");
    EXPECT_EQ(Last().body, "body");

    HttpRequest head = Get("/q");
    head.method = kHeadHttpMethod;
    op = Run(head);
    EXPECT_EQ(Last().method, "HEAD");
    EXPECT_EQ(op->GetState(), kSucceededHttpState);

    // The requests run on one kept handle: each sends its own method and header lines.
    struct Step
    {
        HttpMethod method;
        const char* header; // X-Step, or none
    };
    // The order is chosen to reveal leftovers: a GET without X-Step follows one that had it, and
    // further GETs come after a POST and after a HEAD. A kept method, body or header line would
    // show up in the server's log.
    for (const Step& step :
         {Step{kGetHttpMethod, "1"}, Step{kGetHttpMethod, nullptr}, Step{kPostHttpMethod, "2"},
          Step{kGetHttpMethod, "2"}, Step{kHeadHttpMethod, nullptr}, Step{kGetHttpMethod, nullptr}})
    {
        HttpRequest r = Get("/q");
        r.method = step.method;
        if (step.method == kPostHttpMethod)
            r.postData = NetworkData("body");
        if (step.header)
            r.headers["X-Step"] = step.header;
        op = Run(r);
        const HttpLoggedRequest sent = Last();
        EXPECT_EQ(sent.method, step.method == kGetHttpMethod    ? "GET"
                               : step.method == kPostHttpMethod ? "POST"
                                                                : "HEAD");
        EXPECT_EQ(sent.HasHeader("X-Step"), step.header != nullptr);
        if (step.header)
        {
            EXPECT_EQ(sent.Header("X-Step"), step.header);
        }
        // The server's route is the same for all methods, but a HEAD reply carries no body.
        EXPECT_EQ(Text(op->GetResponse().body), step.method == kHeadHttpMethod ? "" : "ok");
    }

    // A request without a URL still gives an operation, which ends as failed, so the caller needs
    // no separate error path.
    HttpRequest empty;
    op = Run(empty);
    EXPECT_EQ(op->GetState(), kFailedHttpState);
    EXPECT_EQ(op->GetError(), kTransferHttpError);
}

TEST_F(HttpTransfer, PostBodiesAreGzippedOnlyWhenSmallerAndNeverExpect)
{
    m_Server.Route("/post", HttpReply(200, "ok"));
    struct Case
    {
        std::string body;
        bool gzip;
        bool packed;
    };
    // The columns are the body, whether packing is requested, and whether it is expected to
    // happen. For "ab", gzip's 18 bytes of header and trailer alone outweigh the two bytes of
    // text.
    const Case cases[] = {
        {std::string(5000, 'x'), true, true},
        {"ab", true, false}, // the gzip form would be larger
        {std::string(5000, 'x'), false, false},
        {std::string(2 << 20, 'y'), false, false}, // large enough for libcurl's own Expect
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.body.size()) + (c.gzip ? " gzip" : ""));
        HttpRequest post = Get("/post");
        post.method = kPostHttpMethod;
        post.postData = Bytes(c.body);
        post.gzipPostData = c.gzip;
        auto op = Run(post);
        EXPECT_EQ(op->GetState(), kSucceededHttpState);
        const HttpLoggedRequest sent = Last();
        EXPECT_FALSE(sent.HasHeader("Expect"));
        // The announced length must be that of the bytes really sent, which for a packed body is
        // the packed size.
        EXPECT_EQ(sent.Header("Content-Length"), std::to_string(sent.body.size()));
        EXPECT_EQ(sent.HasHeader("Content-Encoding"), c.packed);
        if (c.packed)
        {
            EXPECT_EQ(sent.Header("Content-Encoding"), "gzip");
            EXPECT_LT(sent.body.size(), c.body.size());
            // Unpacking what the server received must give back the original body.
            EXPECT_EQ(Text(gzip::Decompress(Bytes(sent.body)).data), c.body);
        }
        else
            EXPECT_EQ(sent.body, c.body);
    }

    std::string source = "streamed body";
    size_t offset = 0;
    HttpRequest reader = Get("/post");
    reader.method = kPostHttpMethod;
    // The body is pulled through the callback, so its length has to be given up front.
    reader.postDataSize = static_cast<int64_t>(source.size());
    // Copies at most the space offered or what is left, and returns the number of bytes copied.
    // For the 13 bytes here a large buffer gets 13 on the first call, and any later call gets 0,
    // which means the end.
    reader.onReadData = [&](void* buffer, unsigned size)
    {
        const unsigned n = std::min<unsigned>(size, static_cast<unsigned>(source.size() - offset));
        std::memcpy(buffer, source.data() + offset, n);
        offset += n;
        return n;
    };
    Run(reader);
    EXPECT_EQ(Last().body, source);
}

TEST_F(HttpTransfer, CallbacksAndLimitsEndTransfers)
{
    m_Server.Route("/ok", HttpReply(200, "fine").Header("X-Mark", "m"));
    HttpReply stall(200, "never sent");
    // A stalled reply sends its status and headers but no body, as the code of 200 at the end of
    // this test shows.
    stall.stall = true;
    m_Server.Route("/stall", stall);

    HttpRequest refuse = Get("/ok");
    int seenCode = 0;
    std::string seenMark;
    // Returning false ends the transfer as aborted, before a body is delivered. The lookup in
    // lower case relies on header names being compared without regard to case.
    refuse.onHeaders = [&](int code, const HttpHeaders& headers)
    {
        seenCode = code;
        seenMark = headers.count("x-mark") ? headers.at("x-mark") : "";
        return false;
    };
    auto op = Run(refuse);
    EXPECT_EQ(op->GetState(), kFailedHttpState);
    EXPECT_EQ(op->GetError(), kAbortedHttpError);
    EXPECT_EQ(seenCode, 200);
    EXPECT_EQ(seenMark, "m");

    HttpRequest stop = Get("/ok");
    // The same refusal from the data callback gives the same error.
    stop.onData = [](const void*, unsigned) { return false; };
    EXPECT_EQ(Run(stop)->GetError(), kAbortedHttpError);

    HttpRequest limited = Get("/stall");
    // This limits the transfer itself, unlike the argument of Wait, which limits just how long the
    // caller blocks.
    limited.timeout = kSecond;
    const auto t0 = Clock::now();
    op = m_Session->SendRequest(limited, nullptr);
    EXPECT_FALSE(op->Wait(kSecond / 2)); // still running at half the limit
    EXPECT_TRUE(op->Wait(kWaitLimit));
    const auto took = Clock::now() - t0;
    EXPECT_EQ(op->GetError(), kTimeoutHttpError);
    // Allows 50 ms below the one-second limit for timer rounding; the upper bound shows that the
    // limit, and not the 20-second wait, ended the transfer.
    EXPECT_GE(took, std::chrono::milliseconds(950));
    EXPECT_LT(took, std::chrono::milliseconds(5000));
    // Headers received before the timeout remain readable in the response.
    EXPECT_EQ(op->GetResponse().code, 200);
}

TEST_F(HttpTransfer, LoopbackIgnoresProxiesFromTheEnvironment)
{
    m_Server.Route("/direct", HttpReply(200, "direct"));
    testing_support::EnvOverride env; // set while the worker is idle: libcurl reads these per transfer
    // Nothing here acts as a proxy at this port, so a transfer that obeyed the variables would not
    // get the reply.
    env.Set("http_proxy", "http://127.0.0.1:9");
    env.Set("HTTP_PROXY", "http://127.0.0.1:9");
    auto op = Run(Get("/direct"));
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(Text(op->GetResponse().body), "direct");
}

TEST_F(HttpTransfer, LowSpeedLimitEndsAStalledTransfer)
{
    HttpReply stall(200, "");
    stall.stall = true;
    m_Server.Route("/stall", stall);
    HttpRequest slow = Get("/stall");
    // Asks for at least one byte per second over one second. No overall timeout is set, so the
    // timeout error below has to come from this rule.
    slow.lowSpeedLimit = 1;
    slow.lowSpeedTime = kSecond;
    const auto t0 = Clock::now();
    auto op = Run(slow);
    EXPECT_EQ(op->GetError(), kTimeoutHttpError);
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(900));
}

TEST_F(HttpTransfer, ProgressLatencyAndHeadersOfBodilessReplies)
{
    HttpReply late(200, std::string(3000, 'b'));
    // The headers are held back for 200 ms, and the time to the first byte must include that
    // delay.
    late.headerDelayMs = 200;
    m_Server.Route("/late", late);
    m_Server.Route("/empty", HttpReply(204, "").Header("X-Empty", "yes"));

    auto op = Run(Get("/late"));
    EXPECT_EQ(op->GetProgress().downloaded, 3000u);
    EXPECT_EQ(op->GetProgress().expected, 3000u);
    // One millisecond is 10000 ticks, so the bound is 190 ms, slightly under the server's delay.
    EXPECT_GE(op->GetResponse().timeToFirstByte, 190 * 10000);
    EXPECT_EQ(op->GetResponse().timeToFirstByte % 10000, 0); // whole milliseconds

    HttpRequest empty = Get("/empty");
    int code = 0;
    // A 204 reply has no body, so the headers callback cannot depend on body data arriving. The
    // value -1 would mean that it ran without the expected header.
    empty.onHeaders = [&](int c, const HttpHeaders& headers)
    {
        code = headers.count("X-Empty") ? c : -1;
        return true;
    };
    op = Run(empty);
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(code, 204);

    // The pool reuses easy handles: nothing of a HEAD may stick to the next GET.
    HttpRequest head = Get("/late");
    head.method = kHeadHttpMethod;
    EXPECT_EQ(Run(head)->GetResponse().body.GetSize(), 0u);
    EXPECT_EQ(Run(Get("/late"))->GetResponse().body.GetSize(), 3000u);
}

TEST_F(HttpTransfer, LimitsOfOneRequestDoNotStickToTheNext)
{
    // One session: every request runs on the transfer context and easy handle of the one before.
    m_Server.Route("/fast", HttpReply(200, "fast"));
    HttpReply slow(200, "slow");
    // Longer than the one-second timeout of the request before it, so a timeout left on the handle
    // would end this reply early.
    slow.headerDelayMs = 1300;
    m_Server.Route("/slow", slow);
    m_Server.Route("/moved", HttpReply(302, "").Header("Location", "/fast"));

    // Sets every limit at once: times, speed, range and no redirects. The requests after it set
    // none of them and must run as if on a new handle.
    HttpRequest limited = Get("/moved");
    limited.timeout = kSecond;
    limited.connectTimeout = kSecond;
    limited.lowSpeedLimit = 1000000;
    limited.lowSpeedTime = kSecond;
    limited.followLocation = false;
    limited.rangeFrom = 0;
    limited.rangeTo = 1;
    // The redirect is not followed, so this request leaves its own URL on the handle and not the
    // target's.
    EXPECT_EQ(Run(limited)->GetResponse().code, 302);

    auto op = Run(Get("/slow"));
    EXPECT_EQ(op->GetState(), kSucceededHttpState) << op->GetError();
    EXPECT_EQ(Text(op->GetResponse().body), "slow");
    EXPECT_FALSE(Last().HasHeader("Range"));
    // Twice: a handle that followed a redirect asks for its own URL again, not the redirect's target.
    for (int i = 0; i < 2; ++i)
    {
        // Clearing the log lets each round expect exactly two entries. A handle that had kept the
        // redirect's target would ask for /fast directly in the second round.
        m_Server.ClearRequests();
        op = Run(Get("/moved"));
        EXPECT_EQ(op->GetResponse().code, 200);
        EXPECT_EQ(Text(op->GetResponse().body), "fast");
        const auto log = m_Server.Requests();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].path, "/moved");
        EXPECT_EQ(log[1].path, "/fast");
    }
}

TEST_F(HttpTransfer, CancelFromInsideACallback)
{
    HttpReply paced(200, std::string(200000, 'c'));
    // 200 pieces at 5 ms apart take about a second, so the cancel comes while most of the body is
    // still to be sent.
    paced.chunkSize = 1000;
    paced.chunkDelayMs = 5;
    m_Server.Route("/paced", paced);
    // Both callbacks run on the worker, so the pointer needs no lock.
    IHttpOperation* self = nullptr;
    int finalCalls = 0;
    HttpRequest r = Get("/paced");
    r.onData = [&](const void*, unsigned)
    {
        self->Cancel(); // only sets a flag that the next callback reads
        // The callback itself agrees to go on, so the end comes from the cancel and is reported as
        // cancelled, not as aborted.
        return true;
    };
    auto op = m_Session->SendRequest(r,
                                     [&](const std::shared_ptr<IHttpOperation>& o)
                                     {
                                         // The first state change comes before any data, so the
                                         // pointer is set by the time onData uses it. It stays
                                         // valid because the test holds the operation; a shared
                                         // pointer kept in the request's own callback would make
                                         // the operation own itself.
                                         self = o.get();
                                         finalCalls += o->IsFinished() ? 1 : 0;
                                     });
    ASSERT_TRUE(op->Wait(kWaitLimit));
    EXPECT_EQ(op->GetState(), kCancelledHttpState);
    // The finishing change to cancelled is not passed to the state callback.
    EXPECT_EQ(finalCalls, 0);
}

TEST_F(HttpTransfer, SessionsRunInOrderAndSideBySide)
{
    HttpReply slow(200, "slow");
    slow.headerDelayMs = 200;
    m_Server.Route("/slow", slow);
    m_Server.Route("/fast", HttpReply(200, "fast"));

    auto first = m_Session->SendRequest(Get("/slow?1"), nullptr);
    auto second = m_Session->SendRequest(Get("/slow?2"), nullptr);
    // Requests of one session run in the order sent, so waiting for the second must find the first
    // already finished.
    ASSERT_TRUE(second->Wait(kWaitLimit));
    ASSERT_TRUE(first->IsSucceeded());
    auto log = m_Server.Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].target, "/slow?1");
    // One after the other: the second reaches the server only after the first reply's delay. (The
    // server notes a reply's end only after sending it, so the client may already be further.)
    EXPECT_GE(log[1].startMs, log[0].startMs + slow.headerDelayMs);
    m_Server.ClearRequests();

    // Side by side: each reply is held until both requests are at the server, which happens only
    // when the two sessions do not wait for each other.
    m_Server.Route("/pair",
                   [this](const testing_support::HttpLoggedRequest&)
                   {
                       // The ten-second cap lets the reply go out even if the second request does
                       // not come, so sessions that wait for each other fail the overlap check
                       // instead of blocking the server.
                       const auto until = Clock::now() + std::chrono::seconds(10);
                       while (m_Server.RequestCount() < 2 && Clock::now() < until)
                           std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       return HttpReply(200, "pair");
                   });
    // Uses the same name as the fixture's session but is a session with its own queue.
    auto other = m_Manager->CreateHttpSession("test", 0);
    first = m_Session->SendRequest(Get("/pair?a"), nullptr);
    second = other->SendRequest(Get("/pair?b"), nullptr);
    ASSERT_TRUE(first->Wait(kWaitLimit) && second->Wait(kWaitLimit));
    // The end times in the log are set after a reply has been sent, so the test waits for both
    // before it compares them.
    ASSERT_TRUE(m_Server.WaitForAnswered(2, 60000));
    log = m_Server.Requests();
    ASSERT_EQ(log.size(), 2u);
    // The later request started before the earlier one ended.
    EXPECT_LT(log[1].startMs, log[0].endMs); // overlapping

    // Queued while another transfer of the pool runs: starts without waiting for it.
    HttpReply stall(200, "");
    stall.stall = true;
    m_Server.Route("/stall", stall);
    auto running = m_Session->SendRequest(Get("/stall"), nullptr);
    // Without this the stalled request might still be queued, and the quick one would prove
    // nothing.
    ASSERT_TRUE(ArrivedAtServer("/stall"));
    const auto t0 = Clock::now();
    auto quick = other->SendRequest(Get("/fast"), nullptr);
    ASSERT_TRUE(quick->Wait(kWaitLimit));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000)); // not after the stalled one
    // The stalled transfer ran on the whole time, so the quick one cannot have waited for it.
    EXPECT_FALSE(running->IsFinished());
    running->Cancel();
    ASSERT_TRUE(running->Wait(kWaitLimit));
    EXPECT_EQ(running->GetState(), kCancelledHttpState);
}

TEST_F(HttpTransfer, ARequestQueuedFromATransfersCallbackStartsBeforeThatTransferReadsOn)
{
    // A downloader asks for its other ranges from the main reply's headers callback: they start in
    // the next pass, before the main transfer hands over its first body byte, not after the pass
    // has read on through what the socket holds.
    m_Server.Route("/big", HttpReply(200, std::string(4 << 20, 'b')));
    m_Server.Route("/fast", HttpReply(200, "fast"));
    auto other = m_Manager->CreateHttpSession("test", 0);
    std::atomic<uint64_t> delivered{0};
    // Stays at -1 if the second request does not report its connecting state, so the final
    // comparison with 0 fails in that case too.
    std::atomic<int64_t> deliveredAtStart{-1};
    std::shared_ptr<IHttpOperation> second;
    std::promise<void> sent;
    HttpRequest main = Get("/big");
    main.onHeaders = [&](int, const HttpHeaders&)
    {
        // The request goes to another session, because on the main one it would queue behind the
        // very transfer whose callback this is.
        second = other->SendRequest(Get("/fast"),
                                    [&](const std::shared_ptr<IHttpOperation>& op)
                                    {
                                        // Takes down how many body bytes the main transfer had
                                        // handed over when this request began to connect.
                                        if (op->GetState() == kConnectingHttpState)
                                            deliveredAtStart = static_cast<int64_t>(delivered.load());
                                    });
        sent.set_value();
        return true;
    };
    main.onData = [&](const void*, unsigned size)
    {
        delivered += size;
        return true;
    };
    auto first = Run(main);
    // The promise is set after second has been assigned on the worker, so the test thread sees the
    // finished assignment.
    sent.get_future().wait();
    ASSERT_TRUE(second->Wait(kWaitLimit));
    EXPECT_EQ(first->GetState(), kSucceededHttpState);
    EXPECT_EQ(delivered.load(), 4u << 20) << "the paused bytes are handed over once, in order";
    EXPECT_EQ(Text(second->GetResponse().body), "fast");
    // Zero means that the second request started before the first body byte was delivered.
    EXPECT_EQ(deliveredAtStart.load(), 0);
}

TEST_F(HttpTransfer, RequestsQueuedFromACallbackGoOutOnNewConnectionsBeforeTheOthersReadOn)
{
    // The ranges a downloader asks for from the main reply's headers need connections of their own.
    // Each connect ends in a later perform, in which every running transfer would read first: the
    // main transfer hands over no byte before every one of those requests has gone out, so its
    // first write can wait here until the server has seen them all. The hold is unbounded for the
    // test, so that a slow connect on a loaded machine does not end it.
    struct HoldLimit
    {
        // The hold limit is a global setting, so the destructor restores the default even when an
        // assertion ends the test early. Sixty seconds exceeds both the ten-second poll in onData
        // and the 20-second wait in Run, so neither is cut short by it.
        HoldLimit() { SetRequestHoldLimit(std::chrono::seconds(60)); }
        ~HoldLimit() { SetRequestHoldLimit(kDefaultRequestHoldLimit); }
    } unbounded;
    constexpr size_t kRanges = 8;
    m_Server.Route("/big", HttpReply(200, std::string(4 << 20, 'b')));
    m_Server.Route("/range", HttpReply(200, "range"));
    std::vector<std::shared_ptr<IHttpSession>> sessions;
    std::vector<std::shared_ptr<IHttpOperation>> ranges;
    // These plain variables are used in the callbacks on the worker and read by the test after Run
    // has returned.
    bool firstWrite = true;
    size_t seenAtFirstWrite = 0;
    uint64_t delivered = 0;
    HttpRequest main = Get("/big");
    main.onHeaders = [&](int, const HttpHeaders&)
    {
        for (size_t i = 0; i < kRanges; ++i)
        {
            // One session per range lets them run side by side. The sessions are stored because
            // releasing one cancels its requests.
            sessions.push_back(m_Manager->CreateHttpSession("range", 0));
            ranges.push_back(sessions.back()->SendRequest(Get("/range?" + std::to_string(i)), nullptr));
        }
        return true;
    };
    main.onData = [&](const void*, unsigned size)
    {
        // True for the first piece of the body alone; later pieces are just counted.
        if (std::exchange(firstWrite, false))
        {
            const auto until = Clock::now() + std::chrono::seconds(10);
            // The extra one is the main request, so nine entries are awaited. This wait blocks the
            // worker, so a request that it has not sent by now cannot go out during the wait, and
            // the count shows what was sent before the first write.
            while (m_Server.RequestCount() < kRanges + 1 && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seenAtFirstWrite = m_Server.RequestCount() - 1;
        }
        delivered += size;
        return true;
    };
    auto first = Run(main);
    EXPECT_EQ(first->GetState(), kSucceededHttpState);
    EXPECT_EQ(delivered, 4u << 20);
    EXPECT_EQ(seenAtFirstWrite, kRanges) << "ranges still unsent when the main transfer read on";
    for (const auto& op : ranges)
    {
        ASSERT_TRUE(op->Wait(kWaitLimit));
        EXPECT_EQ(Text(op->GetResponse().body), "range");
    }
}

TEST_F(HttpTransfer, SendersOnManyThreadsAreNeverLeftWaiting)
{
    // Bursts from several threads with pauses between them, so the worker keeps going from waiting for
    // work to running transfers and back while requests arrive; every other session is dropped with
    // its requests still queued or running. A lost wake-up would leave a request waiting until the
    // limit.
    m_Server.Route("/ok", HttpReply(200, "ok"));
    // Four threads with 25 rounds of three requests make 300 requests.
    constexpr int kThreads = 4, kRounds = 25, kBurst = 3;
    std::atomic<int> unfinished{0}, wrong{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back(
            [&, t]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    auto session = m_Manager->CreateHttpSession("burst", 0);
                    std::vector<std::shared_ptr<IHttpOperation>> ops;
                    for (int i = 0; i < kBurst; ++i)
                        ops.push_back(session->SendRequest(Get("/ok"), nullptr));
                    // Every second session of a thread is dropped, and neighbouring threads are
                    // out of step: thread 0 drops in the odd rounds, thread 1 in the even ones.
                    const bool dropped = (round + t) % 2 == 1;
                    if (dropped)
                        session.reset();
                    for (const auto& op : ops)
                    {
                        // A dropped session's request may have succeeded before the drop or been
                        // cancelled by it; a failure counts as wrong. Requests of a kept session
                        // have to succeed with the full body.
                        if (!op->Wait(kWaitLimit))
                            ++unfinished;
                        else if (!dropped && (!op->IsSucceeded() || Text(op->GetResponse().body) != "ok"))
                            ++wrong;
                        else if (dropped && !op->IsSucceeded() && op->GetState() != kCancelledHttpState)
                            ++wrong;
                    }
                    // The pauses go through 0, 500, 1000 and 1500 microseconds, so the worker is
                    // found busy in some rounds and idle in others.
                    std::this_thread::sleep_for(std::chrono::microseconds(500 * (round % 4)));
                }
            });
    // The threads refer to the counters and to the fixture, so they must end before the results
    // are read.
    for (auto& s : senders)
        s.join();
    EXPECT_EQ(unfinished.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(HttpTransfer, CancelsAreSilent)
{
    HttpReply stall(200, "");
    stall.stall = true;
    m_Server.Route("/stall", stall);
    m_Server.Route("/ok", HttpReply(200, "ok"));
    std::atomic<int> finalCalls{0};
    // Counts just the calls made with a finished state; the calls for connecting and executing are
    // expected and ignored.
    auto counting = [&](const std::shared_ptr<IHttpOperation>& op)
    {
        if (op->IsFinished())
            ++finalCalls;
    };

    // Waiting behind a running transfer, then cancelled: dropped unstarted; the next one runs.
    auto running = m_Session->SendRequest(Get("/stall"), counting);
    auto waiting = m_Session->SendRequest(Get("/ok?never"), counting);
    auto next = m_Session->SendRequest(Get("/ok?next"), nullptr);
    waiting->Cancel();
    // An operation that has not started is cancelled on the spot, so there is no need to wait for
    // the worker.
    EXPECT_EQ(waiting->GetState(), kCancelledHttpState);
    running->Cancel();
    // That this one succeeds shows the queue moving on past the cancelled entry. It has no
    // callback, because its success would add to the count.
    ASSERT_TRUE(next->Wait(kWaitLimit));
    EXPECT_TRUE(next->IsSucceeded());
    EXPECT_EQ(running->GetState(), kCancelledHttpState);
    // The cancelled request must not have reached the server at all.
    for (const auto& r : m_Server.Requests())
        EXPECT_NE(r.target, "/ok?never");

    // Releasing a session with one running and two waiting operations.
    auto doomed = m_Manager->CreateHttpSession("doomed", 0);
    auto a = doomed->SendRequest(Get("/stall?doomed"), counting);
    auto b = doomed->SendRequest(Get("/ok?b"), counting);
    auto c = doomed->SendRequest(Get("/ok?c"), counting);
    ASSERT_TRUE(ArrivedAtServer("/stall?doomed")); // the running one is on the wire
    // Drops the last reference to the session, which cancels the running operation as well as the
    // two behind it. The operations themselves are held by the test and stay readable.
    doomed.reset();
    for (auto& op : {a, b, c})
    {
        ASSERT_TRUE(op->Wait(kWaitLimit));
        EXPECT_EQ(op->GetState(), kCancelledHttpState);
    }
    // Five operations were sent with this callback, and all five ended by being cancelled, so no
    // final call is due.
    EXPECT_EQ(finalCalls.load(), 0);
}

TEST_F(HttpTransfer, DestroyingTheManagerEndsEveryOperation)
{
    HttpReply stall(200, "");
    stall.stall = true;
    m_Server.Route("/stall", stall);
    auto running = m_Session->SendRequest(Get("/stall"), nullptr);
    auto waiting = m_Session->SendRequest(Get("/stall?2"), nullptr);
    ASSERT_TRUE(ArrivedAtServer("/stall"));
    // The destructor finishes what is left: the running transfer ends with an internal error, and
    // the queued one, which did not start, as cancelled.
    m_Manager.reset();
    // Zero sets no time limit, so an operation left unfinished by the destructor would hang the
    // test here.
    EXPECT_TRUE(running->Wait(0));
    EXPECT_EQ(running->GetError(), kInternalHttpError);
    EXPECT_TRUE(waiting->Wait(0));
    EXPECT_EQ(waiting->GetState(), kCancelledHttpState);
    // The session outlived its manager: later requests fail instead of hanging.
    auto late = m_Session->SendRequest(Get("/stall"), nullptr);
    EXPECT_TRUE(late->Wait(0));
    EXPECT_EQ(late->GetError(), kInternalHttpError);
}

// Compares just the beginning of each text, since a failed check may go on with the actual values.
bool HasRecordStartingWith(const std::vector<std::string>& texts, const std::string& start)
{
    for (const auto& t : texts)
        if (t.rfind(start, 0) == 0)
            return true;
    return false;
}

TEST_F(HttpTransfer, BadInputIsReportedThroughTheLogCore)
{
    testing_support::KeshLogCapture log;
    m_Server.Route("/bad", HttpReply(200, "not gzip").Header("Content-Encoding", "gzip"));
    m_Server.Route("/post", HttpReply(200, "ok"));

    Run(HttpRequest{});
    HttpRequest emptyPost = Get("/post");
    // The POST has no body. That is reported as a failed check, but the request still goes out,
    // with a length of 0.
    emptyPost.method = kPostHttpMethod;
    auto op = Run(emptyPost);
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(Last().Header("Content-Length"), "0");
    Run(Get("/bad"));
    // Asking for an unknown name returns a null pointer and leaves two records, a failed check and
    // an error.
    EXPECT_EQ(m_Manager->GetActiveHttpSession("nobody"), nullptr);

    const auto checks = log.Texts(kesh::log::kFailedCheck);
    EXPECT_TRUE(HasRecordStartingWith(checks, "Request url is empty (Expected: !request.url.empty())"));
    EXPECT_TRUE(HasRecordStartingWith(
        checks, "Performing POST but postSize is incorrect (Expected: (postSize) != (0)"));
    EXPECT_TRUE(HasRecordStartingWith(checks, "GZip decompress failed"));
    EXPECT_TRUE(HasRecordStartingWith(
        checks, "Http session not found (Expected: sessionIter != m_HttpSessions.end())"));
    EXPECT_TRUE(HasRecordStartingWith(log.Texts(kesh::log::kError),
                                      "HTTP session with name nobody not found. Returning nullptr"));

    // Empties the capture so that the records below come from destroying the manager.
    log.Clear();
    m_Manager.reset(); // m_Session is still held
    EXPECT_TRUE(
        HasRecordStartingWith(log.Texts(kesh::log::kFailedCheck), "HttpSession: 'test' is not released."));
}

// Takes down what it is told on the worker, guarded by a mutex because the test thread reads it as
// well. When next is set, it also queues one further request from inside the handler.
class CountingHandler : public IHttpEventsHandler
{
public:
    void OnRequestCompleted(const std::shared_ptr<IHttpOperation>& op, IHttpSession* session) override
    {
        std::lock_guard lock(mutex);
        codes.push_back(op->GetResponse().code);
        this->session = session;
        worker = std::this_thread::get_id();
        if (next)
            followUp =
                next->SendRequest(HttpRequest{nextRequest}, nullptr); // queueing from a handler is allowed
        // Clearing the pointer makes this a single follow-up and gives up the handler's hold on
        // the session.
        next = nullptr;
    }
    std::mutex mutex;
    std::vector<int> codes;
    IHttpSession* session = nullptr;
    std::thread::id worker;
    std::shared_ptr<IHttpSession> next;
    HttpRequest nextRequest;
    std::shared_ptr<IHttpOperation> followUp;
};

TEST_F(HttpTransfer, WrapperHandlersRunOnTheWorker)
{
    m_Server.Route("/ok", HttpReply(200, "ok"));
    m_Server.Route("/other", HttpReply(201, "other"));
    CountingHandler handler;
    handler.next = m_Session;
    handler.nextRequest = Get("/other");
    {
        HttpSessionEventWrapper wrapper(m_Session);
        wrapper.AddHandler(&handler, false);
        auto op = wrapper.Execute(Get("/ok"));
        ASSERT_TRUE(op->Wait(kWaitLimit));
        // The lock also makes the worker's writes visible here, including followUp, which is read
        // after the block.
        std::lock_guard lock(handler.mutex);
        EXPECT_EQ(handler.codes, std::vector<int>{200});
        EXPECT_EQ(handler.session, m_Session.get());
        // Handlers are called on the pool's thread, so a handler has to guard what it shares with
        // others.
        EXPECT_NE(handler.worker, std::this_thread::get_id());
    }
    ASSERT_TRUE(handler.followUp);
    ASSERT_TRUE(handler.followUp->Wait(kWaitLimit));
    // The follow-up was sent to the session directly and not through the wrapper, so its code does
    // not appear in the handler's list.
    EXPECT_EQ(handler.followUp->GetResponse().code, 201);
    EXPECT_TRUE(handler.m_Registry.empty());

    // A wrapper destroyed while its transfer runs cancels it and is never called afterwards.
    HttpReply slow(200, "late");
    slow.headerDelayMs = 300;
    m_Server.Route("/slow", slow);
    std::shared_ptr<IHttpOperation> op;
    {
        // The wrapper holds the only reference to this session, so both go away together at the
        // end of the block.
        HttpSessionEventWrapper wrapper(m_Manager->CreateHttpSession("short", 0));
        wrapper.AddHandler(&handler, false);
        op = wrapper.Execute(Get("/slow"));
        // 50 ms of the server's 300 ms delay: long enough for the request to be under way, too
        // short for it to have an answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(op->Wait(kWaitLimit));
    EXPECT_EQ(op->GetState(), kCancelledHttpState);
    std::lock_guard lock(handler.mutex);
    // The count is still the one from the first wrapper, so the cancelled transfer did not reach
    // the handler.
    EXPECT_EQ(handler.codes.size(), 1u);
}

// A receiver takes its own lock in a state callback, and asks the operation (or queues another request
// on the same pool) while it holds that lock: neither side may wait for the other.
TEST_F(HttpTransfer, CallbacksRunOutsideTheLibrarysLocks)
{
    m_Server.Route("/a", HttpReply(200, "a"));
    auto other = m_Manager->CreateHttpSession("other", 0);
    // Repeats the situation at three points of a transfer: before it connects, while it runs, and
    // when it finishes.
    for (const HttpState at : {kConnectingHttpState, kExecutingHttpState, kSucceededHttpState})
    {
        SCOPED_TRACE(static_cast<int>(at));
        std::mutex receiverLock;
        std::promise<void> inside;
        std::future<void> insideCallback = inside.get_future();
        std::atomic<bool> reached{false};
        // Held before the request is sent, so the callback is certain to block on it.
        std::unique_lock held(receiverLock);
        auto op = m_Session->SendRequest(Get("/a"),
                                         [&](const std::shared_ptr<IHttpOperation>& o)
                                         {
                                             // exchange lets one call through at most, because
                                             // setting the promise a second time would throw.
                                             if (o->GetState() != at || reached.exchange(true))
                                                 return;
                                             inside.set_value();
                                             std::lock_guard lock(receiverLock);
                                         });
        ASSERT_EQ(insideCallback.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        // From here to the unlock the worker is stuck inside the callback. If the library held a
        // lock of the operation or the pool during that call, one of these three calls would not
        // return.
        EXPECT_EQ(op->GetState(), at);
        auto next = other->SendRequest(Get("/a"), nullptr);
        op->Cancel();
        // Has to come before the waits: the worker can finish neither operation until the callback
        // gets its lock.
        held.unlock();
        // Waiting here also keeps the locals alive that the callback refers to.
        EXPECT_TRUE(op->Wait(kWaitLimit));
        EXPECT_TRUE(next->Wait(kWaitLimit));
        EXPECT_EQ(next->GetState(), kSucceededHttpState);
    }
}

pid_t CurrentThreadId()
{
    // Calls the kernel directly, as older glibc versions offer no gettid function. The id is the
    // one Linux uses as a name under /proc/self/task.
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Linux keeps a directory there for each living thread of the process, so a failed lookup means
// that the thread has ended. Polls for up to twenty seconds.
bool ThreadGone(pid_t tid)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid);
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until)
    {
        if (::access(path.c_str(), F_OK) != 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The handler lets go of the last session and the manager: the transfer pool must outlive its
// worker's way out of the completion step (AddressSanitizer sees it otherwise).
TEST_F(HttpTransfer, ManagerDestroyedFromItsOwnCompletionHandler)
{
    m_Server.Route("/a", HttpReply(200, "a"));
    struct Owner
    {
        // The manager is declared before the session, so the session is destroyed first if the
        // callback has not released them.
        std::unique_ptr<SessionManager> manager = std::make_unique<SessionManager>();
        std::shared_ptr<IHttpSession> session;
    } owner;
    owner.session = owner.manager->CreateHttpSession("own", 7);
    std::promise<void> released;
    std::shared_future<void> callerReleased = released.get_future().share();
    std::atomic<pid_t> worker{0};
    std::shared_ptr<IHttpOperation> op;
    {
        // The test sends through its own copy, because the callback resets owner.session on
        // another thread.
        std::shared_ptr<IHttpSession> session = owner.session;
        op = session->SendRequest(Get("/a"),
                                  [&, callerReleased](const std::shared_ptr<IHttpOperation>& o)
                                  {
                                      if (!o->IsFinished())
                                          return;
                                      // Waits until the test has given up its copy. Before that,
                                      // the reset below would not drop the last reference to the
                                      // session.
                                      callerReleased.wait();
                                      // Stored before the manager goes away, so the test can
                                      // follow this thread's end.
                                      worker = CurrentThreadId();
                                      // The session goes first, as a manager destroyed with a
                                      // session still in use reports it.
                                      owner.session.reset();
                                      // This destroys the manager on its own worker thread. A
                                      // thread cannot join itself, so the worker has to be able to
                                      // end without being waited for here.
                                      owner.manager.reset();
                                  });
    }
    released.set_value();
    ASSERT_TRUE(op->Wait(kWaitLimit));
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_FALSE(owner.manager);
    // Checks that the worker really ends, rather than living on after its manager.
    EXPECT_TRUE(ThreadGone(worker));
}

// Adds nothing to the fixture, but gives the TLS tests a suite name of their own, with a separate
// libcurl setup and teardown.
class HttpsTransfer : public HttpTransfer
{
};

TEST_F(HttpsTransfer, PeersAreVerifiedAgainstTheTrustStore)
{
    struct Case
    {
        TestHttpServer::Tls tls;
        enum
        {
            kTestCa,
            kSystem,
            kMissing
        } store;
        bool ok;
    };
    // Just one combination may succeed: a certificate from the test authority, for the right host,
    // checked against that authority. The others change one condition each, and an absent trust
    // store must fail the transfer rather than switch verification off.
    const Case cases[] = {
        {TestHttpServer::Tls::Trusted, Case::kTestCa, true},
        {TestHttpServer::Tls::Untrusted, Case::kTestCa, false},
        {TestHttpServer::Tls::WrongHost, Case::kTestCa, false},
        {TestHttpServer::Tls::Trusted, Case::kSystem, false},
        {TestHttpServer::Tls::Trusted, Case::kMissing, false},
    };
    for (const Case& c : cases)
    {
        // The last digit of the trace number gives the store: 0 for the test authority, 1 for the
        // system's, 2 for the absent file.
        SCOPED_TRACE(static_cast<int>(c.tls) * 10 + c.store);
        TestHttpServer server(c.tls);
        server.Route("/s", HttpReply(200, "secret"));
        // Set before the manager and its session are created below. As it is declared earlier, the
        // old path comes back only after both are gone.
        TrustStoreOverride store(c.store == Case::kTestCa   ? server.CaFile()
                                 : c.store == Case::kSystem ? std::string(kSystemTrustStorePath)
                                                            : server.CaFile() + ".missing");
        // A fresh manager per case, so no TLS session or CA cache carries over.
        SessionManager manager;
        auto session = manager.CreateHttpSession("tls", 0);
        HttpRequest r;
        r.url = server.Url("/s");
        auto op = Run(r, session);
        if (c.ok)
        {
            EXPECT_EQ(op->GetState(), kSucceededHttpState);
            EXPECT_EQ(Text(op->GetResponse().body), "secret");
        }
        else
        {
            EXPECT_EQ(op->GetState(), kFailedHttpState);
            // A refused certificate is reported with the same error as other failed transfers, so
            // callers cannot tell them apart by the code.
            EXPECT_EQ(op->GetError(), kTransferHttpError);
        }
    }
}

} // namespace
