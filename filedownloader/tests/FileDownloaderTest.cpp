// Whole downloads against the loopback test server: ranges, single block, headers, errors.

#include "filedownloader/tests/DownloadFixture.h"

#include <algorithm>
#include <set>
#include <thread>

namespace fdtest
{
namespace
{

using namespace filedownloader;

TEST_F(DownloadTest, MultiBlockDownloadSplitsIntoSixRangesAndConfirms)
{
    const std::string content = Pattern(100000);
    const std::string url = Serve("/data/file.bin", content);
    auto file = Queue(url, 8, true);
    ASSERT_TRUE(file);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_EQ(file->GetError(), kNoDownloadError);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), content));
    EXPECT_FALSE(FileExists(TempFileOf(url) + ".fdstate"));
    EXPECT_FALSE(FileExists(TempFileOf(url) + ".fdstate_tmp"));
    EXPECT_EQ(file->GetProgress().downloaded, 100000u);
    EXPECT_EQ(file->GetProgress().expected, 100000u);
    EXPECT_EQ(file->GetFileName().GetUtf8(), "data\\file.bin");

    ASSERT_TRUE(m_Server.WaitForAnswered(7, 5000));
    const auto log = m_Server.Requests();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_FALSE(log[0].HasHeader("Range"));
    const auto requested = Ranges();
    const std::set<std::string> ranges(requested.begin(), requested.end());
    const std::set<std::string> expected = {"bytes=16666-33331", "bytes=33332-49997", "bytes=49998-66663",
                                            "bytes=66664-83329", "bytes=83330-99999"};
    EXPECT_EQ(ranges, expected);
    EXPECT_EQ(requested.size(), 5u);
    EXPECT_EQ(log.back().method, "HEAD");
    EXPECT_EQ(log.back().target, "/data/file.bin?ok");
    for (const auto& r : log)
    {
        const std::string encoding = r.Header("Accept-Encoding");
        EXPECT_EQ(encoding.find("gzip"), std::string::npos) << r.target;
    }
}

TEST_F(DownloadTest, ServerWithoutRangesGivesOneBlockWithoutStateOrConfirmation)
{
    const std::string content = Pattern(70000);
    HttpReply reply(200, content);
    reply.ranges = false;
    m_Server.Route("/plain", reply);
    const std::string url = m_Server.Url("/plain");
    // A stale, longer temporary file is replaced, not overwritten in place.
    WriteFile(TempFileOf(url), Pattern(90000, 3));
    auto file = Queue(url, 8, true);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), content));
    EXPECT_FALSE(FileExists(TempFileOf(url) + ".fdstate"));
    ASSERT_TRUE(m_Server.WaitForAnswered(1, 5000));
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    EXPECT_EQ(file->GetProgress().expected, 70000u);
    EXPECT_EQ(file->GetFileName().GetUtf8(), "plain.bin");
}

TEST_F(DownloadTest, ContentRangeTotalGivesLengthAndRanges)
{
    // The first answer is a 200 with a range header for its first 100 bytes of 5000; the downloader
    // then asks for the rest by range.
    const std::string content = Pattern(5000);
    m_Server.Route("/cr",
                   [content](const HttpLoggedRequest& r)
                   {
                       if (!r.HasHeader("Range"))
                       {
                           HttpReply first(200, content.substr(0, 100));
                           first.ranges = false;
                           first.Header("Content-Range", "bytes 0-99/5000");
                           first.Header("Content-Type", "image/png");
                           return first;
                       }
                       HttpReply rest(200, content);
                       return rest; // the server answers the range with 206
                   });
    auto file = Queue(m_Server.Url("/cr"), 8);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_EQ(file->GetProgress().expected, 5000u);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(m_Server.Url("/cr"))), content));
    EXPECT_EQ(Ranges(), std::vector<std::string>{"bytes=100-4999"});
    EXPECT_EQ(file->GetFileName().GetUtf8(), "cr.png");
}

TEST_F(DownloadTest, BlocksGoToTheRedirectTargetResolvedAgainstTheUrl)
{
    const std::string content = Pattern(60000);
    Serve("/files/real.bin", content);
    HttpReply moved(302, "");
    moved.Header("Location", "real.bin");
    m_Server.Route("/files/old", moved);
    const std::string url = m_Server.Url("/files/old?v=1");
    auto file = Queue(url, 3, true);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), content));
    EXPECT_EQ(file->GetFileName().GetUtf8(), "files\\old.bin") << "named after the queued URL";
    const auto log = m_Server.Requests();
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[0].target, "/files/old?v=1");
    EXPECT_EQ(log[1].target, "/files/real.bin");
    for (size_t i = 2; i + 1 < log.size(); ++i)
        EXPECT_EQ(log[i].target, "/files/real.bin") << "ranges go to the target directly";
    EXPECT_EQ(log.back().method, "HEAD");
    EXPECT_EQ(log.back().target, "/files/real.bin?ok");
}

struct CodeCase
{
    int status;
    DownloadError error;
};

TEST_F(DownloadTest, MainBlockCodesStopWithTheirErrors)
{
    const CodeCase cases[] = {
        {404, kNotFoundDownloadError}, {500, kServerDownloadError}, {302, kServerDownloadError}};
    for (const auto& c : cases)
    {
        const std::string route = "/code" + std::to_string(c.status);
        HttpReply reply(c.status, "error page");
        m_Server.Route(route, reply);
        ListenerLog listener;
        auto file = Queue(m_Server.Url(route), 4, false, listener.Listener());
        ASSERT_TRUE(WaitDone(file)) << c.status;
        EXPECT_EQ(file->GetState(), kFailedDownloadState) << c.status;
        EXPECT_EQ(file->GetError(), c.error) << c.status;
        EXPECT_EQ(listener.States(),
                  (std::vector<DownloadState>{kConnectingDownloadState, kFailedDownloadState}));
        EXPECT_FALSE(FileExists(TempFileOf(m_Server.Url(route)))) << "no file for an error page";
    }
}

TEST_F(DownloadTest, FreeSpaceEqualToTheLengthIsNotEnough)
{
    const std::string content = Pattern(40000);
    const std::string url = Serve("/big", content);
    const struct
    {
        uint64_t free;
        DownloadState state;
    } cases[] = {
        {40000, kFailedDownloadState}, {39999, kFailedDownloadState}, {40001, kSucceededDownloadState}};
    for (const auto& c : cases)
    {
        filedownloader::detail::SetFileManagerForTests(std::make_shared<SmallDisk>(c.free));
        std::remove(TempFileOf(url).c_str());
        auto file = Queue(url, 2);
        ASSERT_TRUE(WaitDone(file));
        EXPECT_EQ(file->GetState(), c.state) << c.free;
        if (c.state == kFailedDownloadState)
        {
            EXPECT_EQ(file->GetError(), kDiskSpaceDownloadError) << c.free;
        }
    }
}

// Answers the ranged requests of a 100,000-byte file by a script of drops.
struct DropScript
{
    std::string content = Pattern(100000);
    std::vector<long long> drops; // per ranged request: drop after that many bytes, -1 serves it all
    std::mutex mutex;
    size_t next = 0;

    HttpReply Answer(const HttpLoggedRequest& r)
    {
        HttpReply reply(200, content);
        reply.chunkSize = 8192;
        reply.chunkDelayMs = 1;
        if (!r.HasHeader("Range"))
        {
            reply.Header("Accept-Ranges", "bytes");
            reply.dropAfter = 1; // the main request: headers and a byte (so they are read), then it goes
            return reply;
        }
        std::lock_guard lock(mutex);
        reply.dropAfter = next < drops.size() ? drops[next] : -1;
        ++next;
        return reply;
    }
};

TEST_F(DownloadTest, TenBlockErrorsInARowStopTheDownload)
{
    DropScript script;
    script.drops.assign(20, 0);
    m_Server.Route("/drop", [&](const HttpLoggedRequest& r) { return script.Answer(r); });
    auto file = Queue(m_Server.Url("/drop"), 1);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kFailedDownloadState);
    EXPECT_EQ(file->GetError(), kTooManyErrorsDownloadError);
    // The main request and nine restarts; the tenth error restarts nothing.
    EXPECT_EQ(m_Server.RequestCount(), 10u);
}

TEST_F(DownloadTest, AGoodWriteBetweenErrorsResetsTheCount)
{
    DropScript script;
    // Main request (drop), five drops, a request that writes more than 49,152 bytes before it drops,
    // eight more drops (nine errors since the write; fifteen in all), then the rest.
    script.drops = {0, 0, 0, 0, 0, 60000, 0, 0, 0, 0, 0, 0, 0, 0};
    m_Server.Route("/drop", [&](const HttpLoggedRequest& r) { return script.Answer(r); });
    auto file = Queue(m_Server.Url("/drop"), 1);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(m_Server.Url("/drop"))), script.content));
    // Every restart asks for the bytes from where the file stands.
    const auto ranges = Ranges();
    ASSERT_EQ(ranges.size(), 15u);
    EXPECT_EQ(ranges[0], "bytes=0-99999");
    EXPECT_NE(ranges.back(), "bytes=0-99999");
}

TEST_F(DownloadTest, ABlockAnswered404NeverWritesIntoTheFile)
{
    const std::string content = Pattern(100000);
    const std::string path = m_Dir.Write("served/f", content);
    std::mutex mutex;
    int refusals = 0;
    m_Server.Route("/f",
                   [&](const HttpLoggedRequest& r)
                   {
                       HttpReply reply;
                       reply.file = path;
                       // Any block but the main one: when the main block's range is written before
                       // block 1 is answered, the second half is split again and asked in parts.
                       const std::string range = r.Header("Range");
                       if (!range.empty() && range.rfind("bytes=0-", 0) != 0)
                       {
                           std::lock_guard lock(mutex);
                           if (refusals++ < 2)
                               return HttpReply(404, std::string(50000, 'E'));
                       }
                       return reply;
                   });
    auto file = Queue(m_Server.Url("/f"), 2);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(m_Server.Url("/f"))), content));
    EXPECT_GE(refusals, 2);
}

TEST_F(DownloadTest, ATransferPoolThatIsGoneFailsTheDownloadInsteadOfHanging)
{
    HttpReply slow;
    slow.file = m_Dir.Write("served/slow", Pattern(200000));
    slow.chunkSize = 60000;
    slow.chunkDelayMs = 20000;
    m_Server.Route("/slow", slow);
    auto file = Queue(m_Server.Url("/slow"), 2);
    for (int i = 0; i < 500 && file->GetState() != kDownloadingDownloadState; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(file->GetState(), kDownloadingDownloadState);
    // The session manager goes (its pools stop) while the blocks still hold their sessions: every
    // restart fails at once.
    DestroyEntry();
    EXPECT_TRUE(WaitDone(file, 10));
    EXPECT_EQ(file->GetState(), kFailedDownloadState);
    EXPECT_EQ(file->GetError(), kTooManyErrorsDownloadError);
    CreateEntry();
}

TEST_F(DownloadTest, EmptyUrlOrNoTemporaryFolderIsRefused)
{
    ListenerLog listener;
    EXPECT_FALSE(Queue("", 1, false, listener.Listener()));
    auto bare = std::make_shared<DownloadManager>();
    DownloadRequest request;
    request.url = m_Server.Url("/x");
    EXPECT_FALSE(bare->QueueDownload(request, listener.Listener()));
    // A file where the folder should be.
    const std::string blocked = m_Dir.Write("blocked", "x");
    request.parameters.tempDirectory = kesh::filesystem::Path(blocked + "/sub");
    EXPECT_FALSE(bare->QueueDownload(request, listener.Listener()));
    EXPECT_TRUE(listener.States().empty());
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

} // namespace
} // namespace fdtest
