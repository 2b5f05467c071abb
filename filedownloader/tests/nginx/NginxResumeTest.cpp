// Resumes against Debian's nginx, started by the test: a download stopped part way is queued again
// after the served file was replaced by another version of the same length, or by a shorter one; a
// finished one is restarted only if the served file changed.

#include "filedownloader/tests/DownloadFixture.h"
#include "testing/httpserver/NginxServer.h"

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace fdtest
{
namespace
{

using namespace filedownloader;
using testing_support::NginxServer;

constexpr size_t kLength = size_t(8) << 20;

Json::Value ReadState(const std::string& path)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(ReadFile(path));
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject())
        return Json::Value();
    return root;
}

class NginxResumeTest : public DownloadTest
{
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        if (NginxServer::Program().empty())
            GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
        m_Root = m_Dir.MakeFolder("www");
        // Slow enough per connection that a download can be stopped part way.
        m_Nginx = std::make_unique<NginxServer>(m_Root, "limit_rate 1m;");
    }
    void TearDown() override
    {
        m_Nginx.reset();
        DownloadTest::TearDown();
    }

    // Replaces the served file with other bytes and a modification time that moves its validators.
    void Replace(const std::string& name, const std::string& content)
    {
        const std::string path = m_Root + "/" + name;
        const auto before = std::filesystem::last_write_time(path);
        WriteFile(path, content);
        std::filesystem::last_write_time(path, before + std::chrono::seconds(10));
    }

    // Downloads `name` in 4 blocks until its resume state names at least an eighth of it written,
    // then cancels without deleting: the temporary file and its state stay for the resume.
    // Stops once an eighth is written and the first block holds at least `firstBlock` bytes (the
    // other blocks may run ahead of it: its transfer waits while they start).
    Json::Value StopPartWay(const std::string& url, uint64_t firstBlock = 0)
    {
        const std::string state = TempFileOf(url) + ".fdstate";
        auto file = Queue(url, 4);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto farEnough = [&]
        {
            const Json::Value saved = ReadState(state);
            return saved["written"].asUInt64() >= kLength / 8 &&
                   saved["blocks"][0]["cur_pos"].asUInt64() >= firstBlock;
        };
        while (std::chrono::steady_clock::now() < deadline && !file->IsFinished() && !farEnough())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        file->Cancel(false);
        return ReadState(state);
    }

    std::string m_Root;
    std::unique_ptr<NginxServer> m_Nginx;
};

TEST_F(NginxResumeTest, AFileReplacedByAnotherOfTheSameLengthIsFetchedAnewNotMixed)
{
    const std::string oldContent = Pattern(kLength, 1), newContent = Pattern(kLength, 2);
    WriteFile(m_Root + "/same.bin", oldContent);
    const std::string url = m_Nginx->Url("/same.bin");
    const Json::Value saved = StopPartWay(url);
    ASSERT_GE(saved["written"].asUInt64(), kLength / 8);
    ASSERT_LT(saved["written"].asUInt64(), kLength);
    const std::string validator = saved["validator"].asString();
    ASSERT_FALSE(validator.empty()) << "the state keeps nginx's ETag";

    Replace("same.bin", newContent);
    m_Nginx->ClearRequests();
    auto file = Queue(url, 4);
    ASSERT_TRUE(WaitDone(file, 60));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), newContent));
    EXPECT_FALSE(FileExists(TempFileOf(url) + ".fdstate"));

    // The resumed range named the old version and was answered whole; the rest started over.
    const auto requests = m_Nginx->Requests();
    bool refusedResume = false;
    for (const auto& r : requests)
    {
        if (r.ifRange == validator)
            refusedResume = refusedResume || r.status == 200;
        else
            EXPECT_TRUE(r.ifRange.empty() || r.status == 206) << r.range << " " << r.ifRange;
    }
    EXPECT_TRUE(refusedResume);
}

TEST_F(NginxResumeTest, AFileThatBecameShorterStartsOverInsteadOfFailing)
{
    const std::string shorter = Pattern(10000, 3);
    for (const bool keepValidator : {true, false})
    {
        SCOPED_TRACE(keepValidator ? "state with a validator" : "state without a validator");
        const std::string name = keepValidator ? "short1.bin" : "short2.bin";
        WriteFile(m_Root + "/" + name, Pattern(kLength, 4));
        const std::string url = m_Nginx->Url("/" + name);
        const std::string temp = TempFileOf(url);
        Json::Value saved = StopPartWay(url, shorter.size());
        ASSERT_GE(saved["blocks"][0]["cur_pos"].asUInt64(), shorter.size());
        if (!keepValidator)
        {
            // As written before validators were kept: nginx then answers the kept range 416.
            saved.removeMember("validator");
            Json::StreamWriterBuilder writer;
            writer["indentation"] = "";
            WriteFile(temp + ".fdstate", Json::writeString(writer, saved));
        }

        Replace(name, shorter);
        m_Nginx->ClearRequests();
        auto file = Queue(url, 4);
        ASSERT_TRUE(WaitDone(file, 60));
        EXPECT_EQ(file->GetState(), kSucceededDownloadState);
        EXPECT_TRUE(SameBytes(ReadFile(temp), shorter));
        // The stopped transfers may be logged late, so the resume's requests are told by their ranges.
        const std::string kept = "bytes=" + std::to_string(saved["blocks"][0]["cur_pos"].asUInt64()) + "-" +
                                 std::to_string(saved["blocks"][0]["end_pos"].asUInt64() - 1);
        int resumed = 0, whole = 0;
        for (const auto& r : m_Nginx->Requests())
        {
            if (r.range == kept && r.status != 206)
            {
                ++resumed;
                EXPECT_EQ(r.status, keepValidator ? 200 : 416);
            }
            whole +=
                r.range.empty() && r.status == 200 && r.bodyBytes == static_cast<long long>(shorter.size());
        }
        EXPECT_EQ(resumed, 1);
        EXPECT_EQ(whole, 1);
    }
}

TEST_F(NginxResumeTest, ARestartIfChangedKeepsAnUnchangedFileAndFetchesAChangedOne)
{
    const std::string first = Pattern(200000, 5), shorter = Pattern(50000, 6);
    WriteFile(m_Root + "/kept.bin", first);
    const std::string url = m_Nginx->Url("/kept.bin");
    auto file = Queue(url, 4);
    ASSERT_TRUE(WaitDone(file, 60));
    ASSERT_EQ(file->GetState(), kSucceededDownloadState);
    const std::string validator = file->GetValidator();
    ASSERT_FALSE(validator.empty()) << "nginx sends an ETag";
    EXPECT_FALSE(file->IsUnchanged());

    // Unchanged on the server: "not modified", and the kept bytes are the download.
    m_Nginx->ClearRequests();
    file->RestartIfChanged();
    ASSERT_TRUE(WaitDone(file, 60));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(file->IsUnchanged());
    EXPECT_EQ(file->GetValidator(), validator);
    EXPECT_EQ(file->GetProgress().downloaded, first.size());
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), first));
    auto requests = m_Nginx->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].status, 304);

    // Changed (and shorter): fetched whole, nothing of the kept file stays.
    Replace("kept.bin", shorter);
    file->RestartIfChanged();
    ASSERT_TRUE(WaitDone(file, 60));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_FALSE(file->IsUnchanged());
    EXPECT_NE(file->GetValidator(), validator);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), shorter));
}

TEST_F(DownloadTest, NginxWithWorkerProcessesServesADownloadAndEndsWithTheServer)
{
    if (NginxServer::Program().empty())
        GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
    const std::string root = m_Dir.MakeFolder("www");
    const std::string content = Pattern(kLength, 3);
    WriteFile(root + "/big.bin", content);
    auto nginx = std::make_unique<NginxServer>(root, std::string(), 2);
    const std::string url = nginx->Url("/big.bin");
    auto file = Queue(url, 8);
    ASSERT_TRUE(WaitDone(file, 60));
    EXPECT_EQ(file->GetState(), kSucceededDownloadState);
    EXPECT_TRUE(SameBytes(ReadFile(TempFileOf(url)), content));
    EXPECT_GE(nginx->Requests().size(), 8u) << "every block is in the workers' shared log";

    // A worker left behind would still hold the listening socket.
    const uint16_t port = nginx->Port();
    nginx->Stop();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    EXPECT_NE(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

} // namespace
} // namespace fdtest
