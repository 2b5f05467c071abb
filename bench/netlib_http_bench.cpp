// 2,000 small GETs over 8 sessions of one transfer pool against a plain libcurl multi loop with 8 easy
// handles, both on the same loopback server in the same run. Prints the requests-per-second ratio
// pool / plain loop at the end (the pool's bookkeeping should cost at most a tenth).

#include "bench/TimesReporter.h"
#include "netlib/SessionManager.h"
#include "netlib/src/CurlRequest.h"
#include "testing/httpserver/TestHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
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

void NetlibPool(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    netlib::SessionManager manager;
    std::vector<std::shared_ptr<netlib::IHttpSession>> sessions;
    for (int i = 0; i < kParallel; ++i)
        sessions.push_back(manager.CreateHttpSession("bench", 0));
    int failed = 0;
    const int connections = Server().ConnectionCount();
    for (auto _ : state)
    {
        std::vector<std::shared_ptr<netlib::IHttpOperation>> ops;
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
        for (auto& op : ops)
            failed += op->IsSucceeded() ? 0 : 1;
    }
    state.counters["failed"] = failed;
    state.counters["connections"] = Server().ConnectionCount() - connections;
    state.SetItemsProcessed(state.iterations() * kRequests);
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

void PlainCurlMulti(benchmark::State& state)
{
    const std::string url = Server().Url("/small");
    CURLM* multi = curl_multi_init();
    // The same request on the wire as the pool's, so the server does the same work for both.
    curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: gzip");
    const std::string agent = netlib::CurlRequest::UserAgent();
    std::vector<CURL*> handles;
    for (int i = 0; i < kParallel; ++i)
    {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        handles.push_back(easy);
    }
    int failed = 0;
    const int connections = Server().ConnectionCount();
    for (auto _ : state)
    {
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
                failed += msg->data.result == CURLE_OK ? 0 : 1;
                CURL* easy = msg->easy_handle;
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
    }
    for (CURL* easy : handles)
        curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    state.counters["failed"] = failed;
    state.counters["connections"] = Server().ConnectionCount() - connections;
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// Loopback timings swing with the machine's other work: compare the medians of five runs each.
BENCHMARK(PlainCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5);
BENCHMARK(NetlibPool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5);

void PrintRatios(const bench::TimesReporter& reporter)
{
    // Requests per second are the inverse of time: the plain loop's time over the pool's.
    const double ratio = reporter.Ratio("PlainCurlMulti", "NetlibPool");
    if (ratio >= 0)
        std::printf("requests per second, pool / plain multi loop (medians): %.2f (target >= 0.9)\n", ratio);
}

} // namespace

int main(int argc, char** argv)
{
    curl_global_init(CURL_GLOBAL_ALL);
    benchmark::Initialize(&argc, argv);
    {
        bench::TimesReporter reporter(bench::TimesReporter::Keep::Medians);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintRatios(reporter);
    }
    benchmark::Shutdown();
    Server().Stop();
    curl_global_cleanup();
    return 0;
}
