// Resume state: the table of saved states, and a download killed in a child process and resumed.

#include "filedownloader/tests/DownloadFixture.h"
#include "os/clock.h"
#include "os/known_folders.h"
#include "testing/ChildProcess.h"
#include "testing/KeshLogCapture.h"

#include <json/reader.h>
#include <json/value.h>

#include <csignal>
#include <cstdlib>
#include <set>

namespace fdtest
{
namespace
{

using namespace filedownloader;

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Zeroed(std::string content, const std::vector<std::pair<size_t, size_t>>& holes)
{
    for (auto [from, to] : holes)
        std::fill(content.begin() + from, content.begin() + to, '\0');
    return content;
}

struct ResumeCase
{
    const char* name;
    const char* state;   // "" for none; %URL% is the queued URL
    const char* tmpCopy; // "" for none
    int tempFile; // 0 none, 1 all zeros, 2 the content, 3 content with the saved blocks zeroed, 4 empty
    unsigned maxBlocks;
    std::vector<std::string> ranges; // ranged requests expected, in any order
    bool noRequestAtAll;             // completed inside QueueDownload
    const char* record = "";         // the start of a log record the case must write
};

TEST_F(DownloadTest, SavedStatesResumeOrStartOver)
{
    const std::string content = Pattern(100000);
    const char* threeBlocks =
        R"({"blocks":[{"cur_pos":10000,"end_pos":20000},{"cur_pos":40000,"end_pos":50000},)"
        R"({"cur_pos":90000,"end_pos":100000}],"length":100000,"url":"%URL%","version":1,"written":70000})";
    const char* oneBlock =
        R"({"blocks":[{"cur_pos":50000,"end_pos":100000}],"length":100000,"url":"%URL%","version":1,"written":50000})";
    const ResumeCase cases[] = {
        {"version 2",
         R"({"blocks":[{"cur_pos":0,"end_pos":100000}],"length":100000,"url":"%URL%","version":2,"written":0})",
         "",
         1,
         1,
         {},
         false,
         "Unsupported fdstate version"},
        {"other url",
         R"({"blocks":[{"cur_pos":0,"end_pos":100000}],"length":100000,"url":"http://other/","version":1,"written":0})",
         "",
         1,
         1,
         {},
         false,
         "Urls in fdstate and requested download are not the same:"},
        {"written equals length",
         R"({"blocks":[],"length":100000,"url":"%URL%","version":1,"written":100000})",
         "",
         2,
         1,
         {},
         true},
        {"empty state beside a copy", "", oneBlock, 3, 1, {"bytes=50000-99999"}, false},
        {"three blocks with a maximum of 1",
         threeBlocks,
         "",
         3,
         1,
         {"bytes=10000-19999", "bytes=40000-49999", "bytes=90000-99999"},
         false},
        {"complete file without state", "", "", 2, 1, {"bytes=0-0"}, false},
        {"empty file without state", "", "", 4, 1, {}, false},
        {"cur_pos above end_pos",
         R"({"blocks":[{"cur_pos":60000,"end_pos":50000}],"length":100000,"url":"%URL%","version":1,"written":0})",
         "",
         1,
         1,
         {},
         false,
         "Fdstate has a block outside the file. Can't continue"},
        {"end_pos above length",
         R"({"blocks":[{"cur_pos":0,"end_pos":100001}],"length":100000,"url":"%URL%","version":1,"written":0})",
         "",
         1,
         1,
         {},
         false,
         "Fdstate has a block outside the file. Can't continue"},
        {"block of the wrong kind",
         R"({"blocks":[{"cur_pos":"0","end_pos":100000}],"length":100000,"url":"%URL%","version":1,"written":0})",
         "",
         1,
         1,
         {},
         false,
         "Fdstate has a damaged block. Can't continue"},
        {"not JSON", "garbage", "", 1, 1, {}, false, "Unsupported fdstate version"},
    };
    int i = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string url = Serve("/r" + std::to_string(i++), content);
        const std::string temp = TempFileOf(url);
        m_Server.ClearRequests();
        if (*c.state || std::string(c.name) == "empty state beside a copy")
            WriteFile(temp + ".fdstate", Replace(c.state, "%URL%", url));
        if (*c.tmpCopy)
            WriteFile(temp + ".fdstate_tmp", Replace(c.tmpCopy, "%URL%", url));
        switch (c.tempFile)
        {
        case 1:
            WriteFile(temp, std::string(content.size(), '\0'));
            break;
        case 2:
            WriteFile(temp, content);
            break;
        case 3:
            WriteFile(temp, Zeroed(content, c.ranges.size() == 1
                                                ? std::vector<std::pair<size_t, size_t>>{{50000, 100000}}
                                                : std::vector<std::pair<size_t, size_t>>{
                                                      {10000, 20000}, {40000, 50000}, {90000, 100000}}));
            break;
        case 4:
            WriteFile(temp, "");
            break;
        }

        testing_support::KeshLogCapture capture;
        auto file = Queue(url, c.maxBlocks);
        ASSERT_TRUE(file);
        if (c.noRequestAtAll)
        {
            EXPECT_EQ(file->GetState(), kSucceededDownloadState);
        }
        ASSERT_TRUE(WaitDone(file));
        EXPECT_EQ(file->GetState(), kSucceededDownloadState);
        EXPECT_TRUE(SameBytes(ReadFile(temp), content));
        EXPECT_FALSE(FileExists(temp + ".fdstate"));
        EXPECT_FALSE(FileExists(temp + ".fdstate_tmp"));
        if (*c.record)
        {
            bool found = false;
            for (const auto& r : capture.Records())
                found = found || r.text.rfind(c.record, 0) == 0;
            EXPECT_TRUE(found) << c.record;
        }
        if (c.noRequestAtAll)
        {
            EXPECT_EQ(m_Server.RequestCount(), 0u);
            continue;
        }
        const auto gets = Gets();
        ASSERT_FALSE(gets.empty());
        if (c.ranges.empty())
        {
            // Started over: the main request carries no range.
            EXPECT_FALSE(gets[0].HasHeader("Range"));
            EXPECT_EQ(gets.size(), 1u);
        }
        else
        {
            const auto requested = Ranges();
            EXPECT_EQ(std::multiset<std::string>(requested.begin(), requested.end()),
                      std::multiset<std::string>(c.ranges.begin(), c.ranges.end()));
            EXPECT_EQ(gets.size(), c.ranges.size());
        }
    }
}

TEST_F(DownloadTest, AProbedFileOnAServerWithoutRangesIsFetchedWhole)
{
    const std::string content = Pattern(30000);
    HttpReply reply(200, content);
    reply.ranges = false;
    m_Server.Route("/plain", reply);
    const std::string url = m_Server.Url("/plain");
    WriteFile(TempFileOf(url), Pattern(30000, 99));
    auto file = Queue(url, 4);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), content));
    ASSERT_EQ(Gets().size(), 1u);
    EXPECT_EQ(Gets()[0].Header("Range"), "bytes=0-0");
}

// The child half of the kill test: downloads until the parent kills it.
TEST(ChildProcessDownload, DISABLED_DownloadsUntilKilled)
{
    const char* url = std::getenv("FD_CHILD_URL");
    const char* folder = std::getenv("FD_CHILD_FOLDER");
    ASSERT_TRUE(url && folder);
    CreateEntry();
    auto manager = std::make_shared<DownloadManager>();
    DownloadParameters defaults;
    defaults.tempDirectory = kesh::filesystem::Path(folder);
    defaults.maxBlocks = 6;
    manager->SetDefaultParameters(defaults);
    auto file = manager->QueueDownload({url, {}}, {});
    ASSERT_TRUE(file);
    file->Wait(60ull * 10000000);
    ADD_FAILURE() << "not killed in time";
}

struct SavedBlock
{
    uint64_t cur, end;
};

// The blocks of a state file once some block has moved on; empty until then.
std::vector<SavedBlock> ProgressedBlocks(const std::string& path)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(ReadFile(path));
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject() ||
        root["written"].asUInt64() == 0)
        return {};
    std::vector<SavedBlock> blocks;
    for (const auto& b : root["blocks"])
        blocks.push_back({b["cur_pos"].asUInt64(), b["end_pos"].asUInt64()});
    return blocks;
}

TEST_F(DownloadTest, ADownloadKilledAfterAStateSaveResumesItsRanges)
{
    const std::string content = Pattern(600000);
    const std::string path = m_Dir.Write("served/slow", content);
    HttpReply slow;
    slow.file = path;
    slow.chunkSize = 4096;
    slow.chunkDelayMs = 60;
    m_Server.Route("/slow", slow);
    const std::string url = m_Server.Url("/slow");
    const std::string temp = TempFileOf(url);

    testing_support::EnvOverride env;
    env.Set("FD_CHILD_URL", url);
    env.Set("FD_CHILD_FOLDER", m_Folder);
    testing_support::ChildProcess child;
    ASSERT_TRUE(child.Start(os::ExecutablePath(),
                            {"--gtest_filter=ChildProcessDownload.DISABLED_DownloadsUntilKilled",
                             "--gtest_also_run_disabled_tests"},
                            m_Dir.Path(), m_Dir / "child.log"));
    std::vector<SavedBlock> saved;
    const uint64_t deadline = os::MonotonicMs() + 30000;
    while (saved.empty() && os::MonotonicMs() < deadline && child.Running())
    {
        saved = ProgressedBlocks(temp + ".fdstate");
        if (saved.empty())
            os::SleepMs(5);
    }
    ::kill(child.Pid(), SIGKILL);
    int code = 0;
    ASSERT_TRUE(child.Wait(10000, code));
    ASSERT_FALSE(saved.empty()) << ReadFile(m_Dir / "child.log");
    // The file as the kill left it: what the state names was saved after its write.
    saved = ProgressedBlocks(temp + ".fdstate");
    ASSERT_FALSE(saved.empty());

    HttpReply fast;
    fast.file = path;
    m_Server.Route("/slow", fast);
    m_Server.ClearRequests();
    auto file = Queue(url, 6);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(temp), content));
    EXPECT_FALSE(FileExists(temp + ".fdstate"));

    // Every saved range is asked for as saved, and nothing outside the saved ranges is fetched again.
    const auto requested = Ranges();
    EXPECT_EQ(Gets().size(), requested.size()) << "no request without a range";
    for (const auto& b : saved)
    {
        const std::string range = "bytes=" + std::to_string(b.cur) + "-" + std::to_string(b.end - 1);
        EXPECT_NE(std::find(requested.begin(), requested.end(), range), requested.end()) << range;
    }
    for (const auto& r : requested)
    {
        uint64_t from = 0, to = 0;
        ASSERT_EQ(std::sscanf(r.c_str(), "bytes=%lu-%lu", &from, &to), 2) << r;
        bool inside = false;
        for (const auto& b : saved)
            inside = inside || (from >= b.cur && to < b.end);
        EXPECT_TRUE(inside) << r;
    }
}

} // namespace
} // namespace fdtest
