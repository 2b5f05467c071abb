// 2,000 small GETs over 8 sessions of one transfer pool against a plain libcurl multi loop with 8 easy
// handles, both on the same loopback server in the same run, in turn. Prints the median
// requests-per-second ratio pool / plain loop (the pool's bookkeeping should cost at most a tenth).
//
// Both sides keep what a caller gets back for every request (status code, header lines and body, in
// a record of its own made for the request) and drop the previous unit's records when the next unit
// starts; the check compares every reply's code, header fields and body bytes across the two sides.

#include "bench/Interleaved.h"
#include "netlib/SessionManager.h"
#include "netlib/src/CurlRequest.h"
#include "testing/httpserver/TestHttpServer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace
{

constexpr int kRequests = 2000;
constexpr int kParallel = 8;
constexpr char kBody[] = "small reply body";

testing_support::TestHttpServer::Options ServerOptions()
{
    // Only the last request is logged: a log of every request of the run would grow by hundreds of
    // megabytes, and its growth would land on whichever side happened to be running.
    testing_support::TestHttpServer::Options options;
    options.keepRequests = 1;
    return options;
}

testing_support::TestHttpServer& Server()
{
    static testing_support::TestHttpServer server(ServerOptions());
    static bool routed = []
    {
        server.Route("/small", testing_support::HttpReply(200, kBody));
        return true;
    }();
    (void)routed;
    return server;
}

// The digest of one reply: whether it succeeded, its code, its header fields (by name, without case,
// the last of a name winning) and its body bytes.
uint64_t ReplyDigest(uint64_t h, bool ok, long code, const netlib::HttpHeaders& headers,
                     std::string_view body)
{
    const long fields[] = {ok ? 1L : 0L, code, static_cast<long>(headers.size())};
    h = bench::Digest(fields, sizeof fields, h);
    for (const auto& [name, value] : headers)
    {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        h = bench::Digest(lower.data(), lower.size() + 1, h);
        h = bench::Digest(value.data(), value.size() + 1, h);
    }
    return bench::Digest(body.data(), body.size(), h);
}

struct Pool
{
    netlib::SessionManager manager;
    std::vector<std::shared_ptr<netlib::IHttpSession>> sessions;
    std::vector<std::shared_ptr<netlib::IHttpOperation>> ops;
    std::string url = Server().Url("/small");

    Pool()
    {
        for (int i = 0; i < kParallel; ++i)
            sessions.push_back(manager.CreateHttpSession("bench", 0));
    }
    uint64_t Run()
    {
        ops.clear();
        ops.reserve(kRequests);
        for (int i = 0; i < kRequests; ++i)
        {
            netlib::HttpRequest request;
            request.url = url;
            ops.push_back(sessions[i % kParallel]->SendRequest(std::move(request), nullptr));
        }
        // A session runs its operations in order: waiting for each session's last one is enough.
        for (int i = kRequests - kParallel; i < kRequests; ++i)
            ops[i]->Wait(0);
        return 0;
    }
    uint64_t Check() const
    {
        uint64_t h = bench::Digest(nullptr, 0);
        for (const auto& op : ops)
        {
            const netlib::HttpResponse response = op->GetResponse();
            h = ReplyDigest(h, op->IsSucceeded(), response.code, response.headers,
                            std::string_view(response.body.GetData(), response.body.GetSize()));
        }
        return h;
    }
};

// A plain libcurl multi loop with 8 easy handles, each reused for the next request.
struct PlainMulti
{
    struct Reply
    {
        bool ok = false;
        long code = 0;
        std::string headerLines; // as received, status line and blank line left out
        std::string body;
    };

    CURLM* multi = curl_multi_init();
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    std::string agent = netlib::CurlRequest::UserAgent();
    std::string url = Server().Url("/small");
    std::vector<CURL*> handles;
    std::vector<Reply> replies;

    static size_t Body(char* data, size_t size, size_t count, void* reply)
    {
        static_cast<Reply*>(reply)->body.append(data, size * count);
        return size * count;
    }
    static size_t Header(char* data, size_t size, size_t count, void* reply)
    {
        const std::string_view line(data, size * count);
        if (line.find(':') != std::string_view::npos)
            static_cast<Reply*>(reply)->headerLines.append(line);
        return size * count;
    }

    PlainMulti()
    {
        // As large a connection cache as the pool's, so neither side reconnects between units.
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 32L);
        // The same request on the wire as the pool's, so the server does the same work for both.
        for (int i = 0; i < kParallel; ++i)
        {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Body);
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, Header);
            curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            handles.push_back(easy);
        }
    }
    ~PlainMulti()
    {
        for (CURL* easy : handles)
            curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
    void Start(CURL* easy, size_t index)
    {
        Reply* reply = &replies[index];
        curl_easy_setopt(easy, CURLOPT_PRIVATE, reply);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, reply);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, reply);
        curl_multi_add_handle(multi, easy);
    }
    uint64_t Run()
    {
        replies.clear();
        replies.resize(kRequests);
        Loop();
        return 0;
    }
    // Runs the requests for the records in `replies`.
    void Loop()
    {
        size_t started = 0;
        int done = 0;
        for (CURL* easy : handles)
            Start(easy, started++);
        while (done < kRequests)
        {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            {
                if (msg->msg != CURLMSG_DONE)
                    continue;
                ++done;
                CURL* easy = msg->easy_handle;
                Reply* reply = nullptr;
                curl_easy_getinfo(easy, CURLINFO_PRIVATE, &reply);
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &reply->code);
                reply->ok = msg->data.result == CURLE_OK;
                curl_multi_remove_handle(multi, easy);
                if (started < kRequests)
                    Start(easy, started++);
            }
            if (done < kRequests)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    uint64_t Check() const
    {
        uint64_t h = bench::Digest(nullptr, 0);
        for (const Reply& reply : replies)
        {
            // The same reading of the lines as the operation's: blanks after the colon and the line
            // end are not part of the value.
            netlib::HttpHeaders fields;
            std::string_view lines = reply.headerLines;
            while (!lines.empty())
            {
                const size_t end = std::min(lines.find('\n'), lines.size());
                std::string_view line = lines.substr(0, end);
                lines.remove_prefix(std::min(end + 1, lines.size()));
                if (!line.empty() && line.back() == '\r')
                    line.remove_suffix(1);
                const size_t colon = line.find(':');
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                    value.remove_prefix(1);
                fields.insert_or_assign(std::string(line.substr(0, colon)), std::string(value));
            }
            h = ReplyDigest(h, reply.ok && reply.code == 200, reply.code, fields, reply.body);
        }
        return h;
    }
};

// The same loop on a thread of its own: the caller makes the records, hands them over, and sleeps until
// the loop hands them back. What a pool's worker costs beyond the loop itself.
struct ThreadedMulti
{
    PlainMulti plain;
    std::mutex mutex;
    std::condition_variable changed;
    bool go = false, done = false, stop = false;
    std::thread thread{[this] { Serve(); }};

    ~ThreadedMulti()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }
    void Serve()
    {
        std::unique_lock lock(mutex);
        for (;;)
        {
            changed.wait(lock, [&] { return go || stop; });
            if (stop)
                return;
            go = false;
            lock.unlock();
            plain.Loop();
            lock.lock();
            done = true;
            changed.notify_all();
        }
    }
    uint64_t Run()
    {
        plain.replies.clear();
        plain.replies.resize(kRequests);
        std::unique_lock lock(mutex);
        go = true;
        done = false;
        changed.notify_all();
        changed.wait(lock, [&] { return done; });
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_ALL);
    // A unit is about a tenth of a second of loopback round trips, which the machine's other load moves
    // by a third either way: 31 rounds by default keep the median steady from run to run.
    bench::Comparisons runs(argc, argv, 31);
    {
        Pool pool;
        PlainMulti plain;
        const int connections = Server().ConnectionCount();
        runs.Compare("transfer pool, 2,000 small GETs over 8 sessions",
                     {"netlib transfer pool, 8 sessions",
                      [&] { return pool.Run(); },
                      {},
                      {},
                      [&] { return pool.Check(); }},
                     {"plain libcurl multi loop, 8 easy handles",
                      [&] { return plain.Run(); },
                      {},
                      {},
                      [&] { return plain.Check(); }},
                     {.throughput = true, .wall = 0.9, .processCpu = true});
        ThreadedMulti threaded;
        runs.Compare("transfer pool against the plain loop on a thread of its own",
                     {"netlib transfer pool, 8 sessions",
                      [&] { return pool.Run(); },
                      {},
                      {},
                      [&] { return pool.Check(); }},
                     {"plain loop on its own thread, records handed over and back",
                      [&] { return threaded.Run(); },
                      {},
                      {},
                      [&] { return threaded.plain.Check(); }},
                     {.throughput = true, .processCpu = true});
        std::printf("  connections opened in all: %d\n", Server().ConnectionCount() - connections);
        // Both sides could agree on replies that are all failures.
        if (runs.Wanted("transfer pool") && !pool.ops.empty() && !pool.ops.back()->IsSucceeded())
            runs.Fail("the transfer pool's requests did not succeed");
    }
    Server().Stop();
    curl_global_cleanup();
    return runs.ExitCode();
}
