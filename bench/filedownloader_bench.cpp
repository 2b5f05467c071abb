// A 100 MB file made at start, fetched from the loopback test server by the file downloader in 8 blocks
// against one plain libcurl download of it into a file, same server, same run. Prints the throughput
// ratio downloader / plain curl (target >= 0.9), then checks a resume: a download stopped near half
// way, queued again, asks for exactly the ranges its ".fdstate" names as unfinished.

#include "bench/TimesReporter.h"
#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/DownloadManager.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "netlib/SessionManager.h"
#include "testing/httpserver/TestHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

constexpr size_t kSize = size_t(100) << 20;
constexpr unsigned kBlocks = 8;

struct World
{
    std::string content;
    std::filesystem::path folder;
    testing_support::TestHttpServer server;
    std::atomic<bool> paced{false};

    World()
    {
        content.resize(kSize);
        uint32_t x = 12345;
        for (size_t i = 0; i < kSize; i += 4)
        {
            x = x * 1664525u + 1013904223u;
            std::memcpy(&content[i], &x, 4);
        }
        folder = std::filesystem::temp_directory_path() /
                 ("filedownloader_bench_" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder);
        // Served from memory, ranges answered here: the server's file route reads the file per request.
        server.Route(
            "/big",
            [this](const testing_support::HttpLoggedRequest& r)
            {
                testing_support::HttpReply reply;
                reply.ranges = false;
                unsigned long long from = 0, to = 0;
                const std::string range = r.Header("Range");
                if (!range.empty() && std::sscanf(range.c_str(), "bytes=%llu-%llu", &from, &to) == 2 &&
                    from <= to && to < content.size())
                {
                    reply.status = 206;
                    reply.body = content.substr(from, to - from + 1);
                    reply.Header("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) +
                                                      "/" + std::to_string(content.size()));
                }
                else
                {
                    reply.body = content;
                    reply.Header("Accept-Ranges", "bytes");
                }
                if (paced)
                {
                    reply.chunkSize = 256 << 10;
                    reply.chunkDelayMs = 40;
                }
                return reply;
            });
        kesh::RegisterAllServiceFactories();
        kesh::detail::CreateKesh();
    }
    ~World()
    {
        server.Stop();
        kesh::DestroyKesh();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Url() const { return server.Url("/big"); }
    bool FileMatches(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes == content;
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

void PlainCurl(benchmark::State& state)
{
    World& w = TheWorld();
    const auto path = w.folder / "plain.bin";
    int failed = 0;
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, w.Url().c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        failed += curl_easy_perform(curl) == CURLE_OK ? 0 : 1;
        curl_easy_cleanup(curl);
        std::fclose(file);
    }
    state.counters["failed"] = failed;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

std::shared_ptr<filedownloader::DownloadManager> MakeManager(const World& w)
{
    auto manager = std::make_shared<filedownloader::DownloadManager>();
    filedownloader::DownloadParameters defaults;
    defaults.tempDirectory = kesh::filesystem::Path(w.folder.string());
    defaults.maxBlocks = kBlocks;
    manager->SetDefaultParameters(defaults);
    return manager;
}

void FileDownloader(benchmark::State& state)
{
    World& w = TheWorld();
    auto manager = MakeManager(w);
    const auto temp = w.folder / manager->GetTempFileName(w.Url()).GetUtf8();
    int failed = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(temp);
        state.ResumeTiming();
        auto file = manager->QueueDownload({w.Url(), {}}, {});
        file->Wait(0);
        failed += file->IsSucceeded() ? 0 : 1;
    }
    state.counters["failed"] = failed;
    state.counters["byte_exact"] = w.FileMatches(temp) ? 1 : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

using Intervals = std::vector<std::pair<uint64_t, uint64_t>>; // [from, to)

Intervals Union(Intervals list)
{
    std::sort(list.begin(), list.end());
    Intervals out;
    for (auto& i : list)
        if (!out.empty() && i.first <= out.back().second)
            out.back().second = std::max(out.back().second, i.second);
        else
            out.push_back(i);
    return out;
}

// Stops a paced download near half way, then resumes it at full speed.
void ResumeNearHalfWay(benchmark::State& state)
{
    World& w = TheWorld();
    bool exact = false, byteExact = false;
    double unfinished = 0;
    for (auto _ : state)
    {
        auto manager = MakeManager(w);
        const auto temp = w.folder / manager->GetTempFileName(w.Url()).GetUtf8();
        std::filesystem::remove(temp);
        const std::filesystem::path statePath = temp.string() + ".fdstate";
        w.paced = true;
        auto first = manager->QueueDownload({w.Url(), {}}, {});
        Json::Value saved;
        for (int i = 0; i < 30000 && !first->IsFinished(); ++i)
        {
            std::ifstream in(statePath, std::ios::binary);
            Json::CharReaderBuilder builder;
            std::string errors;
            Json::Value root;
            if (in && Json::parseFromStream(builder, in, &root, &errors) &&
                root["written"].asUInt64() >= kSize * 2 / 5)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        first->Cancel(false);
        {
            std::ifstream in(statePath, std::ios::binary);
            Json::CharReaderBuilder builder;
            std::string errors;
            Json::parseFromStream(builder, in, &saved, &errors);
        }
        Intervals named;
        for (const auto& b : saved["blocks"])
            named.emplace_back(b["cur_pos"].asUInt64(), b["end_pos"].asUInt64());
        for (auto& [from, to] : named)
            unfinished += double(to - from);

        w.paced = false;
        w.server.ClearRequests();
        auto second = manager->QueueDownload({w.Url(), {}}, {});
        second->Wait(0);
        Intervals fetched;
        bool unranged = false;
        for (const auto& r : w.server.Requests())
        {
            unsigned long long from = 0, to = 0;
            if (std::sscanf(r.Header("Range").c_str(), "bytes=%llu-%llu", &from, &to) == 2)
                fetched.emplace_back(from, to + 1);
            else
                unranged = true;
        }
        exact = !named.empty() && !unranged && Union(fetched) == Union(named);
        byteExact = second->IsSucceeded() && w.FileMatches(temp);
    }
    state.counters["fetched_exactly_the_unfinished_ranges"] = exact ? 1 : 0;
    state.counters["byte_exact"] = byteExact ? 1 : 0;
    state.counters["unfinished_MB"] = unfinished / double(1 << 20);
}

BENCHMARK(PlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(FileDownloader)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
BENCHMARK(ResumeNearHalfWay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void PrintRatios(const bench::TimesReporter& reporter)
{
    // Throughput is the inverse of time: plain curl's time over ours.
    const double ratio = reporter.Ratio("PlainCurl", "FileDownloader");
    if (ratio >= 0)
        std::printf("throughput, file downloader (8 blocks) / plain curl (medians): %.2f (target >= 0.9)\n",
                    ratio);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TheWorld();
    {
        bench::TimesReporter reporter(bench::TimesReporter::Keep::Medians);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintRatios(reporter);
    }
    benchmark::Shutdown();
    return 0;
}
