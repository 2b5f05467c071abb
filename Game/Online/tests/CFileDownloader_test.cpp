// A 200 body replaces the target and calls back; anything else leaves both alone.

#include "Game/Online/CFileDownloader.h"
#include "OnlineFixture.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::HttpReply;
using testing_support::PollUntil;

class FileDownloaderTest : public online_test::OnlineTest
{
protected:
    // Downloads `path` into target.txt (holding "old" before); whether the callback ran, after the
    // reply was polled.
    bool Download(const std::string& path)
    {
        m_Target = m_Dir.Write("target.txt", "old");
        game::CFileDownloader downloader(m_Server.Url(path), m_Target);
        bool called = false;
        const size_t before = m_Server.RequestCount();
        downloader.Download([&] { called = true; });
        EXPECT_TRUE(m_Server.WaitForAnswered(before + 1, 20000));
        EXPECT_TRUE(PollUntil(downloader, [&] { return called || downloader.PendingCount() == 0; }));
        return called;
    }

    std::string m_Target;
};

TEST_F(FileDownloaderTest, ReplacesTheTargetOnlyOn200)
{
    struct Case
    {
        HttpReply reply;
        bool called;
        std::string content;
    };
    const Case cases[] = {
        {HttpReply(200, "new\0data"), true, "new"},
        {HttpReply(200, std::string("a\0b", 3)), true, std::string("a\0b", 3)},
        {HttpReply(200, ""), true, ""},
        {HttpReply(404, "missing"), false, "old"},
        {HttpReply(500, "error"), false, "old"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = "/res/file" + std::to_string(n++);
        m_Server.Route(path, c.reply);
        EXPECT_EQ(Download(path), c.called) << c.reply.status;
        EXPECT_EQ(m_Dir.Read("target.txt"), c.content) << c.reply.status;
        EXPECT_EQ(m_Server.Requests().back().query,
                  "hash=" + testing_support::Md5HexForTest(online_test::kSalt));
    }
}

// A file is held to a stall limit, not to the whole-request time-out of game requests.
TEST_F(FileDownloaderTest, AFileSlowerThanTheRequestTimeOutArrivesAndAStalledOneFails)
{
    m_Settings.Set("request_timeout", "1");
    HttpReply paced(200, std::string(150, 'p'));
    // Fifteen pieces 150 ms apart: more than a second in all, a byte never far from the last.
    paced.chunkSize = 10;
    paced.chunkDelayMs = 150;
    m_Server.Route("/res/paced", paced);
    EXPECT_TRUE(Download("/res/paced"));
    EXPECT_EQ(m_Dir.Read("target.txt"), std::string(150, 'p'));

    HttpReply silent(200, "never");
    silent.silent = true;
    m_Server.Route("/res/silent", silent);
    EXPECT_FALSE(Download("/res/silent"));
    EXPECT_EQ(m_Dir.Read("target.txt"), "old");
}

TEST_F(FileDownloaderTest, AnUnwritableTargetStillCallsBack)
{
    m_Server.Route("/res/f", HttpReply(200, "body"));
    game::CFileDownloader downloader(m_Server.Url("/res/f"), m_Dir / "no/such/folder/file.txt");
    bool called = false;
    downloader.Download([&] { called = true; });
    EXPECT_TRUE(PollUntil(downloader, [&] { return called; }));
}

} // namespace
