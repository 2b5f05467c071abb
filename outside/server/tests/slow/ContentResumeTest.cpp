// The stand-in server and a content client, both as programs: the client is killed half way through a
// 100 MB file, started again, and fetches only the rest (the server's log shows the ranges).

#include "outside/server/Tools.h"

#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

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

} // namespace
