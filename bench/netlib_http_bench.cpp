// 2,000 small GETs over 8 sessions of one transfer pool against a plain libcurl multi loop with 8 easy
// handles, both on the same loopback server in the same run, in turn. Prints the median
// requests-per-second ratio pool / plain loop (the pool's bookkeeping should cost at most a tenth)
// and checks both got every reply whole.

#include "bench/Interleaved.h"
#include "netlib/SessionManager.h"
#include "netlib/src/CurlRequest.h"
#include "testing/httpserver/TestHttpServer.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kRequests = 2000;
constexpr int kParallel = 8;

testing_support::TestHttpServer& Server()
{
    static testing_support::TestHttpServer server;
    static bool routed = []
    {
        server.Route("/small", testing_support::HttpReply(200, "small reply body"));
        return true;
    }();
    (void)routed;
    return server;
}

// The digest of a run: requests that succeeded with code 200, and the body bytes they received.
uint64_t RunDigest(uint64_t succeeded, uint64_t bytes)
{
    return (succeeded << 32) | bytes;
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
            ops.push_back(sessions[i % kParallel]->SendRequest(request, nullptr));
        }
        // A session runs its operations in order: waiting for each session's last one is enough
        // (waking the caller 2,000 times would be measured as well).
        for (int i = kRequests - kParallel; i < kRequests; ++i)
            ops[i]->Wait(0);
        return 0;
    }
    uint64_t Check() const
    {
        uint64_t succeeded = 0, bytes = 0;
        for (const auto& op : ops)
            if (op->IsSucceeded())
            {
                const netlib::HttpResponse response = op->GetResponse();
                succeeded += response.code == 200;
                bytes += response.body.GetSize();
            }
        return RunDigest(succeeded, bytes);
    }
};

size_t Count(char*, size_t size, size_t count, void* bytes)
{
    *static_cast<uint64_t*>(bytes) += size * count;
    return size * count;
}

// A plain libcurl multi loop with 8 easy handles, each reused for the next request.
struct PlainMulti
{
    CURLM* multi = curl_multi_init();
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    std::string agent = netlib::CurlRequest::UserAgent();
    std::string url = Server().Url("/small");
    std::vector<CURL*> handles;
    uint64_t bytes = 0;

    PlainMulti()
    {
        // The same request on the wire as the pool's, so the server does the same work for both.
        for (int i = 0; i < kParallel; ++i)
        {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Count);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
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
    uint64_t Run()
    {
        bytes = 0;
        uint64_t succeeded = 0;
        int started = 0, done = 0;
        for (CURL* easy : handles)
        {
            curl_multi_add_handle(multi, easy);
            ++started;
        }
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
                long code = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
                succeeded += msg->data.result == CURLE_OK && code == 200;
                curl_multi_remove_handle(multi, easy);
                if (started < kRequests)
                {
                    curl_multi_add_handle(multi, easy);
                    ++started;
                }
            }
            if (done < kRequests)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        return RunDigest(succeeded, bytes);
    }
};

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_ALL);
    bench::Comparisons runs(argc, argv);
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
                     {"plain libcurl multi loop, 8 easy handles", [&] { return plain.Run(); }},
                     {.throughput = true, .wall = 0.9, .processCpu = true});
        std::printf("  connections opened in all: %d\n", Server().ConnectionCount() - connections);
    }
    Server().Stop();
    curl_global_cleanup();
    return runs.ExitCode();
}
