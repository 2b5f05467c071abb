// A file that changed on the server since its resume state was written: another version of the same
// length is fetched whole again (by If-Range, or by the validator of the reply), a shorter one that
// answers the resumed range with 416 starts over, and a state without a validator resumes as before.

#include "filedownloader/tests/DownloadFixture.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <set>
#include <sstream>

namespace fdtest
{
namespace
{

using namespace filedownloader;

constexpr size_t kLength = 100000;

// A resume state whose single unfinished block is [from, kLength), with `validator` unless empty.
std::string HalfDoneState(const std::string& url, size_t from, const std::string& validator)
{
    Json::Value root(Json::objectValue);
    root["version"] = 1;
    root["url"] = url;
    root["length"] = Json::UInt64(kLength);
    root["written"] = Json::UInt64(from);
    Json::Value block(Json::objectValue);
    block["cur_pos"] = Json::UInt64(from);
    block["end_pos"] = Json::UInt64(kLength);
    root["blocks"].append(block);
    if (!validator.empty())
        root["validator"] = validator;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, root);
}

struct ChangeCase
{
    const char* name;
    const char* recorded;                 // the state's validator, "" for a state without one
    std::vector<std::string> servedLines; // the validator lines of the reply
    bool ifRange;                         // the server honours If-Range
    bool changed;                         // the served bytes are another version
    const char* ifRangeSent;              // what the resumed request carries as If-Range, "" none
};

TEST_F(DownloadTest, AResumeOfAChangedFileFetchesTheNewVersionWhole)
{
    const std::string oldContent = Pattern(kLength, 1);
    const std::string newContent = Pattern(kLength, 2);
    const char* date = "Tue, 01 Dec 2026 10:00:00 GMT";
    const char* laterDate = "Wed, 02 Dec 2026 10:00:00 GMT";
    const ChangeCase cases[] = {
        {"new tag, If-Range honoured", "\"v1\"", {"ETag: \"v2\""}, true, true, "\"v1\""},
        {"new tag, If-Range ignored", "\"v1\"", {"ETag: \"v2\""}, false, true, "\"v1\""},
        {"same tag", "\"v1\"", {"ETag: \"v1\""}, true, false, "\"v1\""},
        {"new date, no tag", date, {std::string("Last-Modified: ") + laterDate}, false, true, date},
        {"weak tag, same date", date, {"ETag: W/\"w\"", std::string("Last-Modified: ") + date}, true, false,
         date},
        {"no validator any more", "\"v1\"", {}, true, true, "\"v1\""},
        {"state without a validator", "", {"ETag: \"v2\""}, true, false, ""},
    };
    int i = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string route = "/changed" + std::to_string(i++);
        const std::string& served = c.changed ? newContent : oldContent;
        HttpReply reply;
        reply.file = m_Dir.Write("served" + route, served);
        reply.headerLines = c.servedLines;
        reply.ifRange = c.ifRange;
        m_Server.Route(route, reply);
        const std::string url = m_Server.Url(route);
        const std::string temp = TempFileOf(url);
        // The first half of the old version is on disk.
        WriteFile(temp, oldContent.substr(0, kLength / 2) + std::string(kLength / 2, '\0'));
        WriteFile(temp + ".fdstate", HalfDoneState(url, kLength / 2, c.recorded));
        m_Server.ClearRequests();

        auto file = Queue(url, 4);
        ASSERT_TRUE(WaitDone(file));
        EXPECT_EQ(file->GetState(), kSucceededDownloadState);
        EXPECT_TRUE(SameBytes(ReadFile(temp), served));
        const auto gets = Gets();
        ASSERT_FALSE(gets.empty());
        EXPECT_EQ(gets[0].Header("Range"), "bytes=50000-99999");
        EXPECT_EQ(gets[0].Header("If-Range"), c.ifRangeSent);
        if (c.changed)
        {
            // Started over: an unranged main request follows the refused resume.
            ASSERT_GE(gets.size(), 2u);
            EXPECT_FALSE(gets[1].HasHeader("Range"));
        }
        else
            EXPECT_EQ(gets.size(), 1u);
    }
}

TEST_F(DownloadTest, TheResumeStateKeepsTheFirstRepliesValidator)
{
    // Paced, so the state written at the split is there to read while the ranges run.
    const std::string content = Pattern(kLength, 3);
    HttpReply reply;
    reply.file = m_Dir.Write("served/kept", content);
    reply.Header("ETag", "\"k1\"");
    reply.Header("Last-Modified", "Tue, 01 Dec 2026 10:00:00 GMT");
    reply.chunkSize = 1000;
    reply.chunkDelayMs = 100;
    m_Server.Route("/kept", reply);
    const std::string url = m_Server.Url("/kept");
    auto file = Queue(url, 4);
    // The ranged requests carry the tag.
    for (int wait = 0; wait < 3000 && Ranges().size() < 3; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(Ranges().size(), 3u);
    for (const auto& r : Gets())
        EXPECT_EQ(r.Header("If-Range"), r.HasHeader("Range") ? "\"k1\"" : "");
    Json::Value saved;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(ReadFile(TempFileOf(url) + ".fdstate"));
    ASSERT_TRUE(Json::parseFromStream(builder, in, &saved, &errors));
    EXPECT_EQ(saved["validator"].asString(), "\"k1\"");
    file->Cancel(true);
}

TEST_F(DownloadTest, AFileChangedBetweenTheMainReplyAndARangeStartsOver)
{
    // The main request sees the first version; every later request the second.
    const std::string first = Pattern(kLength, 4), second = Pattern(kLength, 5);
    const std::string firstPath = m_Dir.Write("served/v1", first);
    const std::string secondPath = m_Dir.Write("served/v2", second);
    for (const bool ifRange : {true, false})
    {
        SCOPED_TRACE(ifRange ? "If-Range honoured" : "If-Range ignored");
        const std::string route = ifRange ? "/moving" : "/moving-ignoring";
        auto served = std::make_shared<std::atomic<int>>(0);
        m_Server.Route(route,
                       [=](const HttpLoggedRequest&)
                       {
                           HttpReply reply;
                           const bool old = served->fetch_add(1) == 0;
                           reply.file = old ? firstPath : secondPath;
                           reply.Header("ETag", old ? "\"m1\"" : "\"m2\"");
                           reply.ifRange = ifRange;
                           return reply;
                       });
        m_Server.ClearRequests();
        const std::string url = m_Server.Url(route);
        auto file = Queue(url, 4);
        ASSERT_TRUE(WaitDone(file));
        EXPECT_EQ(file->GetState(), kSucceededDownloadState);
        EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), second));
        int unranged = 0;
        for (const auto& r : Gets())
            unranged += r.HasHeader("Range") ? 0 : 1;
        EXPECT_EQ(unranged, 2) << "the first main request and the one that started over";
    }
}

TEST_F(DownloadTest, AFileThatBecameShorterThanTheResumedRangeStartsOver)
{
    // 416 for the kept range: the state is dropped and the shorter file fetched whole, at once.
    const std::string shorter = Pattern(1000, 6);
    const std::string url = Serve("/shorter", shorter);
    const std::string temp = TempFileOf(url);
    WriteFile(temp, std::string(kLength, '\0'));
    WriteFile(temp + ".fdstate", HalfDoneState(url, kLength / 2, ""));
    auto file = Queue(url, 4);
    ASSERT_TRUE(WaitDone(file));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(temp).substr(0, shorter.size()), shorter));
    EXPECT_EQ(ReadFile(temp).size(), shorter.size());
    EXPECT_FALSE(FileExists(temp + ".fdstate"));
    const auto gets = Gets();
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(gets[0].status, 416);
    EXPECT_FALSE(gets[1].HasHeader("Range"));

    // A fresh download that is answered 416 without having asked for a range still fails as before.
    HttpReply refused(416, "");
    m_Server.Route("/refused", refused);
    auto failed = Queue(m_Server.Url("/refused"), 4);
    ASSERT_TRUE(WaitDone(failed));
    EXPECT_EQ(failed->GetState(), kFailedDownloadState);
    EXPECT_EQ(failed->GetError(), kServerDownloadError);
}

} // namespace
} // namespace fdtest
