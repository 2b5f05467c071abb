// A 64 MiB file on disk, served the way a server serves it (the project's test server's file route,
// which streams it from disk, and Debian's nginx started by the program), fetched by the file
// downloader in 8, 64 and 512 blocks, against the same byte ranges fetched all at once by a plain
// libcurl multi loop that is given the length beforehand (the physical limit: the same bytes over the
// same number of connections, with no first request to learn the length and no bookkeeping), each
// written at its place in a file allocated to the full length. Same server, same run, in turn; the
// clean-up of the previous file stays outside both timed windows, and both files must equal the
// served bytes. Prints the throughput ratio downloader / plain loop (target >= 0.9), the time from
// the main request to the last range request as the server saw them (target < 10 ms at 64 blocks),
// and the bytes the server sent against the file's length (with what the main request sent beyond
// its block's end and how many slow blocks were halved). Then checks a resume: a download stopped
// near half way, queued again, asks for exactly the ranges its ".fdstate" names as unfinished.

#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/DownloadManager.h"
#include "filedownloader/src/FileDownloader.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "netlib/SessionManager.h"
#include "testing/httpserver/NginxServer.h"
#include "testing/httpserver/TestHttpServer.h"

#include <curl/curl.h>
#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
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
constexpr const char* kFileName = "big.bin";
// nginx as deployed runs a worker per core; four serve the connections side by side and leave the
// client the machine's other cores.
constexpr unsigned kNginxWorkers = 4;

// One request as the server logged it.
struct Served
{
    double startMs = 0;
    long long bytes = 0;
    bool ranged = false;
};

// A server the comparisons run against: its URL of the file and its request log.
struct Server
{
    std::string name;
    std::string url;
    // Waits until every request made so far is logged as ended, hands them over and forgets them.
    std::function<std::vector<Served>()> settle;
};

uint64_t FileDigest(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bench::WordDigest(bytes.data(), bytes.size());
}

// Room for both sides' connections at 512 blocks, those still closing included.
testing_support::TestHttpServer::Options ServerOptions()
{
    testing_support::TestHttpServer::Options options;
    options.maxConnections = 4096;
    return options;
}

struct World
{
    std::filesystem::path folder;
    std::filesystem::path served; // the folder the servers serve
    std::string path;             // the file
    uint64_t digest = 0;
    testing_support::TestHttpServer testServer{ServerOptions()};
    std::unique_ptr<testing_support::NginxServer> nginx;

    explicit World(std::filesystem::path where) : folder(std::move(where)), served(folder / "www")
    {
        std::filesystem::create_directories(served);
        path = (served / kFileName).string();
        std::string content(kSize, '\0');
        uint32_t x = 12345;
        for (size_t i = 0; i < kSize; i += 4)
        {
            x = x * 1664525u + 1013904223u;
            std::memcpy(&content[i], &x, 4);
        }
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        digest = bench::WordDigest(content.data(), content.size());
        ServeSteadily();
        if (!testing_support::NginxServer::Program().empty())
            nginx = std::make_unique<testing_support::NginxServer>(served.string(), std::string(), kNginxWorkers);
        kesh::RegisterAllServiceFactories();
        kesh::detail::CreateKesh();
    }
    ~World()
    {
        testServer.Stop();
        nginx.reset();
        kesh::DestroyKesh();
    }

    // The file route as a server has it: the bytes streamed from the file, ranges, a validator.
    void ServeSteadily()
    {
        testing_support::HttpReply reply;
        reply.file = path;
        reply.Header("ETag", "\"big-1\"");
        testServer.Route(std::string("/") + kFileName, reply);
    }
    void ServePaced()
    {
        testing_support::HttpReply reply;
        reply.file = path;
        reply.Header("ETag", "\"big-1\"");
        reply.chunkSize = 256 << 10;
        reply.chunkDelayMs = 40;
        testServer.Route(std::string("/") + kFileName, reply);
    }

    std::vector<Server> Servers()
    {
        std::vector<Server> servers;
        servers.push_back({"test server", testServer.Url(std::string("/") + kFileName), [this]
                           {
                               std::vector<testing_support::HttpLoggedRequest> log;
                               for (int i = 0; i < 2000; ++i)
                               {
                                   log = testServer.Requests();
                                   if (std::all_of(log.begin(), log.end(), [](auto& r) { return r.endMs >= 0; }))
                                       break;
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                               }
                               testServer.ClearRequests();
                               std::vector<Served> out;
                               for (auto& r : log)
                                   out.push_back({r.startMs, r.bytes, r.HasHeader("Range")});
                               return out;
                           }});
        if (nginx)
            servers.push_back({"nginx", nginx->Url(std::string("/") + kFileName), [this]
                               {
                                   // A stopped transfer is logged once nginx notices the close.
                                   size_t seen = 0;
                                   int still = 0;
                                   std::vector<testing_support::NginxLoggedRequest> log;
                                   for (int i = 0; i < 2000 && still < 30; ++i)
                                   {
                                       log = nginx->Requests();
                                       still = log.size() == seen ? still + 1 : 0;
                                       seen = log.size();
                                       std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                   }
                                   nginx->ClearRequests();
                                   std::vector<Served> out;
                                   for (auto& r : log)
                                       out.push_back({r.startMs, r.bodyBytes, !r.range.empty()});
                                   return out;
                               }});
        return servers;
    }
};

// One range of the plain loop: its easy handle writes where the range lies in the file.
struct RangeTransfer
{
    CURL* easy = nullptr;
    int fd = -1;
    uint64_t at = 0;
    uint64_t end = 0;
    std::string range;
};

size_t WriteAt(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<RangeTransfer*>(user);
    const size_t bytes = std::min<uint64_t>(size * count, t->end - t->at);
    if (bytes > 0 && pwrite(t->fd, data, bytes, static_cast<off_t>(t->at)) != static_cast<ssize_t>(bytes))
        return 0;
    t->at += bytes;
    return size * count;
}

// The downloader's ranges, every one requested at the same moment over a connection of its own, the
// length known beforehand. The multi handle lives across units with the transfer pool's connection
// cache (32), so both sides reuse connections alike.
class PlainRangesAtOnce
{
public:
    PlainRangesAtOnce()
    {
        m_Multi = curl_multi_init();
        curl_multi_setopt(m_Multi, CURLMOPT_MAXCONNECTS, 32L);
    }
    ~PlainRangesAtOnce() { curl_multi_cleanup(m_Multi); }
    PlainRangesAtOnce(const PlainRangesAtOnce&) = delete;
    PlainRangesAtOnce& operator=(const PlainRangesAtOnce&) = delete;

    bool Fetch(const std::string& url, const std::filesystem::path& path, unsigned blocks)
    {
        const auto ranges = filedownloader::FileDownloader::PlanBlocks(kSize, blocks);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || posix_fallocate(fd, 0, static_cast<off_t>(kSize)) != 0)
            return false;
        std::vector<RangeTransfer> transfers(ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            RangeTransfer& t = transfers[i];
            t.fd = fd;
            t.at = ranges[i].first;
            t.end = ranges[i].second;
            t.easy = curl_easy_init();
            t.range = std::to_string(ranges[i].first) + "-" + std::to_string(ranges[i].second - 1);
            curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(t.easy, CURLOPT_NOPROXY, "*");
            curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(t.easy, CURLOPT_RANGE, t.range.c_str());
            curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, WriteAt);
            curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
            curl_multi_add_handle(m_Multi, t.easy);
        }
        int running = 1;
        while (running > 0)
        {
            curl_multi_perform(m_Multi, &running);
            int left = 0;
            while (curl_multi_info_read(m_Multi, &left) != nullptr)
            {
            }
            if (running > 0)
                curl_multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
        }
        bool complete = true;
        for (RangeTransfer& t : transfers)
        {
            complete = complete && t.at == t.end;
            curl_multi_remove_handle(m_Multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        close(fd);
        return complete;
    }

private:
    CURLM* m_Multi = nullptr;
};

std::shared_ptr<filedownloader::DownloadManager> MakeManager(const World& w, unsigned blocks)
{
    auto manager = std::make_shared<filedownloader::DownloadManager>();
    filedownloader::DownloadParameters defaults;
    defaults.tempDirectory = kesh::filesystem::Path(w.folder.string());
    defaults.maxBlocks = blocks;
    manager->SetDefaultParameters(defaults);
    return manager;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// What the server saw of one unit: from the first request to the last of the `ranges` ranged requests
// of the split (later ones are the halves of slow blocks), and the bytes it sent: in all, by the
// unranged main request beyond the first block's end, and the number of ranged requests.
struct UnitFigures
{
    UnitFigures(size_t rangesOfTheSplit, uint64_t firstBlockEnd) : ranges(rangesOfTheSplit), firstEnd(firstBlockEnd)
    {
    }
    size_t ranges;
    uint64_t firstEnd;
    std::vector<double> spreadMs;
    std::vector<double> sentBytes;
    std::vector<double> mainBeyondEnd;
    std::vector<double> rangedRequests;
    void Add(const std::vector<Served>& log)
    {
        if (log.empty())
            return;
        double first = log[0].startMs;
        std::vector<double> ranged;
        long long bytes = 0, unranged = 0;
        for (const Served& r : log)
        {
            first = std::min(first, r.startMs);
            if (r.ranged)
                ranged.push_back(r.startMs);
            else
                unranged += r.bytes;
            bytes += r.bytes;
        }
        std::sort(ranged.begin(), ranged.end());
        const double last = ranged.empty() ? first : ranged[std::min(ranges, ranged.size()) - 1];
        spreadMs.push_back(last - first);
        sentBytes.push_back(static_cast<double>(bytes));
        mainBeyondEnd.push_back(std::max(0.0, static_cast<double>(unranged) - static_cast<double>(firstEnd)));
        rangedRequests.push_back(static_cast<double>(ranged.size()));
    }
};

void CompareDownloads(bench::Comparisons& runs, World& w, const Server& server, PlainRangesAtOnce& plain,
                      unsigned blocks)
{
    const std::string title =
        "multi-block download of 64 MiB from " + server.name + ", " + std::to_string(blocks) + " blocks";
    if (!runs.Wanted(title))
        return;
    auto manager = MakeManager(w, blocks);
    const auto temp = w.folder / manager->GetTempFileName(server.url).GetUtf8();
    const auto plainPath = w.folder / "plain.bin";
    const auto plan = filedownloader::FileDownloader::PlanBlocks(kSize, blocks);
    const size_t split = plan.size();
    UnitFigures oursSeen(split - 1, plan[0].second), baseSeen(split, 0);
    const auto removeTemp = [&]
    {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        std::filesystem::remove(temp.string() + ".fdstate", ignored);
    };
    server.settle(); // what earlier comparisons left in the log
    bench::Side ours{"file downloader, " + std::to_string(blocks) + " blocks",
                     [&]() -> uint64_t
                     {
                         auto file = manager->QueueDownload({server.url, {}}, {});
                         file->Wait(0);
                         return file->IsSucceeded() ? 1 : 0;
                     },
                     removeTemp,
                     [&] { oursSeen.Add(server.settle()); },
                     [&] { return FileDigest(temp); }};
    bench::Side base{"plain curl multi loop, the same " + std::to_string(blocks) + " ranges at once",
                     [&]() -> uint64_t { return plain.Fetch(server.url, plainPath, blocks) ? 1 : 0; },
                     [&]
                     {
                         std::error_code ignored;
                         std::filesystem::remove(plainPath, ignored);
                     },
                     [&] { baseSeen.Add(server.settle()); },
                     [&] { return FileDigest(plainPath); }};
    const bench::Figures f =
        runs.Compare(title, ours, base, {.throughput = true, .wall = 0.9, .processCpu = true});
    if (f.oursWall > 0 && FileDigest(temp) != w.digest)
        runs.Fail("the downloaded file differs from the served bytes");
    removeTemp();
    if (oursSeen.spreadMs.empty())
        return;
    const double spread = Median(oursSeen.spreadMs);
    const bool spreadGoal = blocks != 64 || spread < 10;
    std::printf("  server saw: main request to the last range request of the split %.1f ms (the loop's "
                "first to last request %.1f ms)%s\n",
                spread, Median(baseSeen.spreadMs), blocks == 64 ? (spreadGoal ? "  target < 10 ms: met"
                                                                               : "  target < 10 ms: MISSED")
                                                                : "");
    const double sent = Median(oursSeen.sentBytes);
    std::printf("  server sent %.1f MB for a file of %.1f MB (%.3f; the loop %.3f)\n", sent / 1e6,
                double(kSize) / 1e6, sent / double(kSize), Median(baseSeen.sentBytes) / double(kSize));
    // Where the excess comes from: the unranged main request runs on past its block's end, and every
    // ranged request beyond the split's is the second half of a slow block, whose first half then
    // runs on past its new end.
    std::printf("  of the excess: %.1f MB by the main request beyond its block's end; %.0f ranged requests for "
                "the split's %zu (%.0f halves of slow blocks)\n",
                Median(oursSeen.mainBeyondEnd) / 1e6, Median(oursSeen.rangedRequests), split - 1,
                Median(oursSeen.rangedRequests) - double(split - 1));
    std::fflush(stdout);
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
    const std::string url = w.testServer.Url(std::string("/") + kFileName);
    const auto temp = w.folder / manager->GetTempFileName(url).GetUtf8();
    std::filesystem::remove(temp);
    const std::filesystem::path statePath = temp.string() + ".fdstate";
    w.ServePaced();
    auto first = manager->QueueDownload({url, {}}, {});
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

    w.ServeSteadily();
    w.testServer.ClearRequests();
    auto second = manager->QueueDownload({url, {}}, {});
    second->Wait(0);
    Intervals fetched;
    bool unranged = false;
    for (const auto& r : w.testServer.Requests())
    {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(r.Header("Range").c_str(), "bytes=%llu-%llu", &from, &to) == 2)
            fetched.emplace_back(from, to + 1);
        else
            unranged = true;
    }
    const bool exact = !named.empty() && !unranged && Union(fetched) == Union(named);
    const bool byteExact = second->IsSucceeded() && FileDigest(temp) == w.digest;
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
        if (!world.nginx)
            runs.Fail("nginx is not installed (scripts/install-deps installs it): its comparisons are missing");
        PlainRangesAtOnce plain;
        for (const Server& server : world.Servers())
            for (unsigned blocks : {8u, 64u, 512u})
                CompareDownloads(runs, world, server, plain, blocks);
        if (runs.Wanted("resume"))
            CheckResume(runs, world);
    }
    return runs.ExitCode();
}
