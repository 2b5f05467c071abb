// A 64 MiB file made at start, fetched from the loopback test server by the file downloader in 8,
// 64 and 512 blocks, against the same byte ranges fetched by a plain libcurl multi loop the way the
// downloader fetches them (an unranged first request, then one connection per other range), each
// written at its place in a file allocated to the full length. Same server, same
// run, in turn; clean-up of the previous file stays outside both timed windows, and both files must
// equal the served bytes. Prints the throughput ratio downloader / plain loop (target >= 0.9) for
// each block count. Then checks a resume: a download stopped near half way, queued again, asks for
// exactly the ranges its ".fdstate" names as unfinished.

#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/DownloadManager.h"
#include "filedownloader/src/FileDownloader.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "netlib/SessionManager.h"
#include "testing/httpserver/TestHttpServer.h"

#include <curl/curl.h>
#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

constexpr size_t kSize = size_t(64) << 20;

struct World
{
    std::string content;
    std::filesystem::path folder;
    testing_support::TestHttpServer server;
    std::atomic<bool> paced{false};

    explicit World(std::filesystem::path where) : folder(std::move(where))
    {
        content.resize(kSize);
        uint32_t x = 12345;
        for (size_t i = 0; i < kSize; i += 4)
        {
            x = x * 1664525u + 1013904223u;
            std::memcpy(&content[i], &x, 4);
        }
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
    }
    std::string Url() const { return server.Url("/big"); }
    bool FileMatches(const std::filesystem::path& path) const { return FileDigest(path) == ContentDigest(); }
    uint64_t ContentDigest() const { return bench::WordDigest(content.data(), content.size()); }
    static uint64_t FileDigest(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bench::WordDigest(bytes.data(), bytes.size());
    }
};

// One range of the plain loop: its easy handle writes where the range lies in the file, up to its end.
struct RangeTransfer
{
    CURL* easy = nullptr;
    int fd = -1;
    uint64_t at = 0;
    uint64_t end = 0;
    std::string range;
    bool headersDone = false;
};

size_t WriteAt(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<RangeTransfer*>(user);
    const size_t bytes = std::min<uint64_t>(size * count, t->end - t->at);
    if (bytes > 0 && pwrite(t->fd, data, bytes, static_cast<off_t>(t->at)) != static_cast<ssize_t>(bytes))
        return 0;
    t->at += bytes;
    return t->at == t->end ? 0 : size * count; // the first range stops its unranged transfer here
}

size_t HeaderLine(char* line, size_t size, size_t count, void* user)
{
    if (size * count == 2 && line[0] == '\r')
        static_cast<RangeTransfer*>(user)->headersDone = true;
    return size * count;
}

// The downloader's ranges fetched the way it fetches them, without its bookkeeping: the first range
// through an unranged request that learns the length, the others each over a connection of its own
// once those headers are in, every byte written at its place in a file of the full length.
bool PlainMultiRanges(const World& w, const std::filesystem::path& path, unsigned blocks)
{
    const auto ranges = filedownloader::FileDownloader::PlanBlocks(kSize, blocks);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || posix_fallocate(fd, 0, static_cast<off_t>(kSize)) != 0)
        return false;
    CURLM* multi = curl_multi_init();
    const std::string url = w.Url();
    std::vector<RangeTransfer> transfers(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        RangeTransfer& t = transfers[i];
        t.fd = fd;
        t.at = ranges[i].first;
        t.end = ranges[i].second;
        t.easy = curl_easy_init();
        curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(t.easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
        if (i > 0)
        {
            t.range = std::to_string(ranges[i].first) + "-" + std::to_string(ranges[i].second - 1);
            curl_easy_setopt(t.easy, CURLOPT_RANGE, t.range.c_str());
        }
        else
        {
            curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, HeaderLine);
            curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
        }
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, WriteAt);
        curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    }
    curl_multi_add_handle(multi, transfers[0].easy);
    bool othersStarted = transfers.size() == 1;
    int running = 1;
    while (running > 0 || !othersStarted)
    {
        curl_multi_perform(multi, &running);
        if (!othersStarted && transfers[0].headersDone)
        {
            for (size_t i = 1; i < transfers.size(); ++i)
                curl_multi_add_handle(multi, transfers[i].easy);
            othersStarted = true;
            running = 1; // the first may have ended in that very call
            continue;
        }
        int left = 0;
        while (curl_multi_info_read(multi, &left) != nullptr)
        {
        }
        if (running > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        else if (!othersStarted)
            break; // the first request ended before its headers
    }
    bool complete = true;
    for (RangeTransfer& t : transfers)
    {
        complete = complete && t.at == t.end;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
    }
    curl_multi_cleanup(multi);
    close(fd);
    return complete;
}

std::shared_ptr<filedownloader::DownloadManager> MakeManager(const World& w, unsigned blocks)
{
    auto manager = std::make_shared<filedownloader::DownloadManager>();
    filedownloader::DownloadParameters defaults;
    defaults.tempDirectory = kesh::filesystem::Path(w.folder.string());
    defaults.maxBlocks = blocks;
    manager->SetDefaultParameters(defaults);
    return manager;
}

void CompareDownloads(bench::Comparisons& runs, World& w, unsigned blocks)
{
    auto manager = MakeManager(w, blocks);
    const auto temp = w.folder / manager->GetTempFileName(w.Url()).GetUtf8();
    const auto plain = w.folder / "plain.bin";
    const auto removeTemp = [&]
    {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        std::filesystem::remove(temp.string() + ".fdstate", ignored);
    };
    bench::Side ours{"file downloader, " + std::to_string(blocks) + " blocks",
                     [&]() -> uint64_t
                     {
                         auto file = manager->QueueDownload({w.Url(), {}}, {});
                         file->Wait(0);
                         return file->IsSucceeded() ? 1 : 0;
                     },
                     removeTemp,
                     {},
                     [&] { return World::FileDigest(temp); }};
    bench::Side base{"plain curl multi loop, the same " + std::to_string(blocks) + " ranges",
                     [&]() -> uint64_t { return PlainMultiRanges(w, plain, blocks) ? 1 : 0; },
                     [&]
                     {
                         std::error_code ignored;
                         std::filesystem::remove(plain, ignored);
                     },
                     {},
                     [&] { return World::FileDigest(plain); }};
    const bench::Figures f =
        runs.Compare("multi-block download of 64 MiB, " + std::to_string(blocks) + " blocks", ours, base,
                     {.throughput = true, .wall = 0.9, .processCpu = true});
    if (f.oursWall > 0 && World::FileDigest(temp) != w.ContentDigest())
        runs.Fail("the downloaded file differs from the served bytes");
    removeTemp();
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

// Stops a paced download near half way, then resumes it at full speed: the second request set
// must be exactly the unfinished ranges of the state file, and the result the served bytes.
void CheckResume(bench::Comparisons& runs, World& w)
{
    auto manager = MakeManager(w, 8);
    const auto temp = w.folder / manager->GetTempFileName(w.Url()).GetUtf8();
    std::filesystem::remove(temp);
    const std::filesystem::path statePath = temp.string() + ".fdstate";
    w.paced = true;
    auto first = manager->QueueDownload({w.Url(), {}}, {});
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
    Json::Value saved;
    {
        std::ifstream in(statePath, std::ios::binary);
        Json::CharReaderBuilder builder;
        std::string errors;
        Json::parseFromStream(builder, in, &saved, &errors);
    }
    Intervals named;
    double unfinished = 0;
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
    const bool exact = !named.empty() && !unranged && Union(fetched) == Union(named);
    const bool byteExact = second->IsSucceeded() && w.FileMatches(temp);
    std::printf("== resume near half way, 8 blocks\n  unfinished at the stop: %.1f MB; fetched exactly the "
                "unfinished ranges: %s; file equals the served bytes: %s\n",
                unfinished / double(1 << 20), exact ? "yes" : "NO", byteExact ? "yes" : "NO");
    if (!exact || !byteExact)
        runs.Fail("the resume did not fetch exactly the unfinished ranges into a whole file");
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    bench::TempFolder folder("filedownloader_bench");
    {
        World world(folder.Path());
        for (unsigned blocks : {8u, 64u, 512u})
            CompareDownloads(runs, world, blocks);
        if (runs.Wanted("resume"))
            CheckResume(runs, world);
    }
    return runs.ExitCode();
}
