// The content client as a program against a content server: killed half way through a big file and
// started again. Against the stand-in (also a program) it fetches only the rest, the server's log
// showing the ranges; against Debian's nginx the served file changes between the two runs.

#include "outside/server/Tools.h"

#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"
#include "testing/httpserver/NginxServer.h"

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr size_t kBigSize = 100u << 20;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Sha1OfFile(const std::string& path)
{
    const std::string bytes = ReadAll(path);
    return netlib::ToHexString(
        netlib::Sha1::Calculate(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// Waits up to `ms` for `done`.
template <class Done> bool WaitFor(Done done, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The resume state of the one ".fdstate" file in `folder`, or null.
Json::Value ResumeState(const std::string& folder)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".fdstate")
        {
            Json::Value state;
            std::istringstream in(ReadAll(entry.path().string()));
            if (Json::parseFromStream(Json::CharReaderBuilder(), in, &state, nullptr))
                return state;
        }
    return Json::Value();
}

struct LogLine
{
    std::string method, path, range;
    int status = 0;
    long long bytes = 0;
};

std::vector<LogLine> ReadLog(const std::string& path)
{
    std::vector<LogLine> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream words(line);
        std::string time, range;
        LogLine l;
        words >> time >> l.method >> l.path >> l.status >> l.bytes >> range;
        if (range.rfind("range=", 0) == 0)
            l.range = range.substr(6);
        out.push_back(l);
    }
    return out;
}

TEST(ContentResume, KilledClientFetchesOnlyTheMissingRange)
{
    testing_support::TempDir dir;
    {
        std::string big(kBigSize, '\0');
        for (size_t i = 0; i < big.size(); i += 4096)
            big[i] = static_cast<char>(i / 4096 * 31);
        dir.Write("src/big/media/big.bin", big);
        dir.Write("src/big/notes.txt", "two files in one item\n");
    }
    const std::string data = dir.MakeFolder("data");
    outside::MakeContentOptions options;
    options.sourceFolder = dir / "src";
    options.dataFolder = data;
    options.listId = "prof_ru_1.0";
    std::string error;
    ASSERT_TRUE(outside::MakeContent(options, error)) << error;
    // Slow enough to stop the client half way.
    dir.Write("data/faults.txt", "/content/files/big/media/big.bin rate=20000000\n");

    const std::string log = dir / "requests.log";
    testing_support::ChildProcess server;
    ASSERT_TRUE(
        server.Start(OUTSIDE_SERVER_PROGRAM, {"--data", data, "--log", log}, dir.Path(), dir / "server.out"));
    std::string url;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const std::string out = ReadAll(dir / "server.out");
            const size_t at = out.find("Listening on ");
            if (at == std::string::npos || out.find('\n', at) == std::string::npos)
                return false;
            url = out.substr(at + 13, out.find('\n', at) - at - 13);
            return true;
        },
        10000));

    const std::string client = dir.MakeFolder("client");
    const std::vector<std::string> args = {url + "/content", "prof", "ru", "1.0", client, "big"};
    testing_support::ChildProcess first;
    ASSERT_TRUE(first.Start(CONTENT_CLIENT_PROGRAM, args, client, dir / "client1.out"));
    Json::Value state;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            state = ResumeState(client + "/download");
            return state.isObject() && state["written"].asUInt64() >= kBigSize / 3;
        },
        60000))
        << ReadAll(dir / "client1.out");
    first.Stop();
    const uint64_t resumeAt = ResumeState(client + "/download")["blocks"][0]["cur_pos"].asUInt64();
    ASSERT_GT(resumeAt, 0u);
    ASSERT_LT(resumeAt, kBigSize);
    fs::remove(data + "/faults.txt");
    // The server logs the cut transfer once its next write fails.
    auto bigLines = [&]
    {
        size_t count = 0;
        for (const LogLine& l : ReadLog(log))
            count += l.path == "/content/files/big/media/big.bin" ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(WaitFor([&] { return bigLines() > 0; }, 10000));
    const size_t firstRunLines = ReadLog(log).size();

    testing_support::ChildProcess second;
    ASSERT_TRUE(second.Start(CONTENT_CLIENT_PROGRAM, args, client, dir / "client2.out"));
    int code = -1;
    ASSERT_TRUE(second.Wait(120000, code));
    ASSERT_EQ(code, 0) << ReadAll(dir / "client2.out");

    EXPECT_EQ(Sha1OfFile(client + "/install/media/big.bin"),
              Sha1OfFile(data + "/content/files/big/media/big.bin"));
    EXPECT_EQ(ReadAll(client + "/install/notes.txt"), "two files in one item\n");

    // The restarted client asked only for the rest (its line follows the reply, so wait for it).
    ASSERT_TRUE(WaitFor([&] { return bigLines() > 1; }, 10000));
    const auto lines = ReadLog(log);
    std::vector<LogLine> bigFirst, bigSecond;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].path == "/content/files/big/media/big.bin")
            (i < firstRunLines ? bigFirst : bigSecond).push_back(lines[i]);
    ASSERT_FALSE(bigFirst.empty());
    EXPECT_EQ(bigFirst[0].range, "");
    EXPECT_LT(bigFirst[0].bytes, static_cast<long long>(kBigSize));
    ASSERT_EQ(bigSecond.size(), 1u);
    EXPECT_EQ(bigSecond[0].status, 206);
    EXPECT_EQ(bigSecond[0].range, "bytes=" + std::to_string(resumeAt) + "-" + std::to_string(kBigSize - 1));
    EXPECT_EQ(bigSecond[0].bytes, static_cast<long long>(kBigSize - resumeAt));
    server.Stop();
}

// A content server made of nginx and a folder: the list "prof_ru_1.0" with one item "big" of one file,
// "files/big/media/big.bin", rewritten by the test. Transfers of the files are slowed to 4 MB/s
// while the switch file "slow" exists beside the folder.
class ContentNginxTest : public ::testing::Test
{
protected:
    static constexpr size_t kSize = size_t(64) << 20;
    static constexpr const char* kFile = "/files/big/media/big.bin";
    static constexpr const char* kNotes = "two files in one item\n";

    void SetUp() override
    {
        if (testing_support::NginxServer::Program().empty())
            GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it)";
        m_Root = m_Dir.MakeFolder("www");
        m_Slow = m_Dir / "slow";
        m_Nginx = std::make_unique<testing_support::NginxServer>(
            m_Root, "location /files/ { if (-f " + m_Slow + ") { set $limit_rate 4m; } }");
        m_Client = m_Dir.MakeFolder("client");
    }

    static std::string Bytes(size_t size, unsigned seed)
    {
        std::string bytes(size, '\0');
        uint32_t x = seed * 2654435761u + 1;
        for (char& c : bytes)
        {
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>(x >> 24);
        }
        return bytes;
    }

    // Serves `content` as the item's big file, beside a small one, and lists both with `version`; a
    // replaced file gets another modification time, so its validators change.
    void Publish(const std::string& content, const std::string& version)
    {
        const std::string path = m_Root + kFile;
        const bool replaced = fs::exists(path);
        const auto before = replaced ? fs::last_write_time(path) : fs::file_time_type();
        m_Dir.Write("www" + std::string(kFile), content);
        if (replaced)
            fs::last_write_time(path, before + std::chrono::seconds(10));
        m_Dir.Write("www/files/big/notes.txt", kNotes);
        const auto entry =
            [&](const std::string& relPath, const std::string& target, const std::string& bytes)
        {
            return "<file rel_path=\"" + relPath + "\" url=\"" + m_Nginx->Url(target) + "\" hash=\"" +
                   netlib::ToHexString(
                       netlib::Sha1::Calculate(bytes.data(), static_cast<unsigned int>(bytes.size()))) +
                   "\" size=\"" + std::to_string(bytes.size()) + "\"/>";
        };
        // The small file comes first: once it is in, the download's record is in the state file.
        m_Dir.Write("www/XML/ContentUpdate_prof_ru_1.0.xml", "<downloadable_content version=\"" + version +
                                                                 "\" min_client=\"1.0\" user_data=\"\">"
                                                                 "<item id=\"big\">" +
                                                                 entry("", "/files/big/notes.txt", kNotes) +
                                                                 entry("media", kFile, content) +
                                                                 "</item></downloadable_content>");
        m_Dir.Write("www/XML/MaxContentVersion_prof_ru_1.0.xml", "<version value=\"" + version + "\"/>");
    }

    bool StartClient(testing_support::ChildProcess& client, const std::string& output)
    {
        return client.Start(CONTENT_CLIENT_PROGRAM, {m_Nginx->Url(""), "prof", "ru", "1.0", m_Client, "big"},
                            m_Client, m_Dir / output);
    }

    // Runs the client until its resume state names a third of the big file written and its state file
    // holds the download with the small file in, then kills it.
    void KillPartWay()
    {
        m_Dir.Write("slow", "");
        testing_support::ChildProcess first;
        ASSERT_TRUE(StartClient(first, "client1.out"));
        Json::Value state;
        ASSERT_TRUE(WaitFor(
            [&]
            {
                state = ResumeState(m_Client + "/download");
                return state.isObject() && state["written"].asUInt64() >= kSize / 3 &&
                       ReadAll(m_Client + "/config/config.xml").find("completed=\"true\"") !=
                           std::string::npos;
            },
            60000))
            << ReadAll(m_Dir / "client1.out");
        first.Stop();
        state = ResumeState(m_Client + "/download");
        ASSERT_LT(state["written"].asUInt64(), kSize);
        fs::remove(m_Slow);
    }

    // The requests for the item's file that nginx logged since `from` requests.
    std::vector<testing_support::NginxLoggedRequest> FileRequests(size_t from = 0) const
    {
        std::vector<testing_support::NginxLoggedRequest> out;
        const auto all = m_Nginx->Requests();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].target.rfind(kFile, 0) == 0)
                out.push_back(all[i]);
        return out;
    }

    testing_support::TempDir m_Dir;
    std::string m_Root, m_Slow, m_Client;
    std::unique_ptr<testing_support::NginxServer> m_Nginx;
};

TEST_F(ContentNginxTest, AnItemFileThatGotShorterIsFetchedAnewInTheSameRun)
{
    Publish(Bytes(kSize, 1), "1");
    KillPartWay();
    if (HasFatalFailure())
        return;
    // The list moves on with the file; the client holds no list and fetches the new one.
    const std::string shorter = Bytes(size_t(1) << 20, 2);
    Publish(shorter, "2");
    fs::remove(m_Client + "/config/contentCache.xml");

    testing_support::ChildProcess second;
    ASSERT_TRUE(StartClient(second, "client2.out"));
    int code = -1;
    ASSERT_TRUE(second.Wait(120000, code));
    ASSERT_EQ(code, 0) << ReadAll(m_Dir / "client2.out");
    EXPECT_EQ(ReadAll(m_Client + "/install/media/big.bin"), shorter);
    EXPECT_EQ(ReadAll(m_Client + "/install/notes.txt"), kNotes);
}

TEST_F(ContentNginxTest, AFileThatNoLongerMatchesTheListIsNotFetchedOverAndOver)
{
    Publish(Bytes(kSize, 1), "1");
    KillPartWay();
    if (HasFatalFailure())
        return;
    // The server's file and list change; the client keeps the list it holds, whose hash no longer
    // matches what is served.
    Publish(Bytes(kSize, 3), "2");
    // The first run's cut transfer is logged once nginx notices it.
    ASSERT_TRUE(WaitFor([&] { return !FileRequests().empty(); }, 10000));
    const size_t before = m_Nginx->Requests().size();

    testing_support::ChildProcess second;
    ASSERT_TRUE(StartClient(second, "client2.out"));
    int code = -1;
    ASSERT_TRUE(second.Wait(120000, code));
    const std::string output = ReadAll(m_Dir / "client2.out");
    EXPECT_EQ(code, 1) << output;
    EXPECT_FALSE(fs::exists(m_Client + "/install/media/big.bin"));

    // The file came whole twice (a second download in case the first was damaged on its way, which
    // brought the same bytes); the other retries the item file downloader allows asked whether it
    // changed.
    long long bytes = 0;
    int whole = 0, unchanged = 0;
    for (const auto& r : FileRequests(before))
    {
        bytes += r.bodyBytes;
        whole += r.bodyBytes == static_cast<long long>(kSize) ? 1 : 0;
        unchanged += r.status == 304 ? 1 : 0;
    }
    EXPECT_EQ(whole, 2) << output;
    EXPECT_LT(bytes, static_cast<long long>(3 * kSize));
    EXPECT_EQ(unchanged, 4);
    EXPECT_NE(output.find("Hash invalid"), std::string::npos) << output;
    EXPECT_NE(output.find("unchanged on server"), std::string::npos) << output;
}

} // namespace
