// The stand-in as a program: killed and restarted under the game's client, killed in the middle of
// large writes, its command line errors, and the updater's notices against the HTTP stand-in.

#include "outside/server/StandInServer.h"
#include "outside/server/Tools.h"
#include "outside/shell/ShellStandIn.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "StyledJson/StyledJsonWriter.h"
#include "testing/ChildProcess.h"
#include "testing/SigningFixture.h"
#include "testing/TempDir.h"
#include "testing/ZipFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <zmq.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace
{

using testing_support::ChildProcess;
using testing_support::TempDir;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the file to exist (or 20 s).
bool WaitForFile(const std::string& path)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class ShellProgramTest : public ::testing::Test
{
protected:
    // Starts the program on a free port and waits for its port file.
    void StartShell(std::vector<std::string> extra = {})
    {
        std::filesystem::remove(m_Dir / "game/VestraSDKData.bin");
        std::vector<std::string> args = {"--game", m_Dir.MakeFolder("game"), "--storage", m_Dir / "storage"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_Shell.Start(OUTSIDE_SHELL_PROGRAM, args, m_Dir.Path(), m_Dir / "shell.out"));
        ASSERT_TRUE(WaitForFile(m_Dir / "game/VestraSDKData.bin")) << ReadAll(m_Dir / "shell.out");
    }
    void KillShell()
    {
        ::kill(m_Shell.Pid(), SIGKILL);
        int code = 0;
        ASSERT_TRUE(m_Shell.Wait(20000, code));
    }
    int Port() { return std::stoi(m_Dir.Read("game/VestraSDKData.bin")); }

    TempDir m_Dir;
    ChildProcess m_Shell;
};

TEST_F(ShellProgramTest, SavedGameSurvivesAKilledShell)
{
    StartShell();
    vestra::ClientOptions options;
    options.folder = m_Dir / "game";
    options.pollPurchases = false;
    vestra::InitClientSDK(options);
    vestra::Bytes saved(50000);
    for (size_t i = 0; i < saved.size(); ++i)
        saved[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_EQ(vestra::AppStorage::SetLargeData("state.save", saved), 0);
    vestra::ShutdownClientSDK();
    KillShell();

    StartShell();
    vestra::InitClientSDK(options);
    vestra::Bytes read;
    EXPECT_EQ(vestra::AppStorage::GetLargeData("state.save", read), 0);
    vestra::ShutdownClientSDK();
    EXPECT_EQ(read, saved);
}

TEST_F(ShellProgramTest, KilledDuringALargeWriteLeavesOldOrNewBytes)
{
    const size_t kSize = 2 * 1024 * 1024;
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::string path = m_Dir / "storage/keys/state.save";
    // The request as the client writes it, with the data put in per round.
    Json::Value request;
    request["class"] = "AppStorage";
    request["method"] = "SetLargeData";
    request["params"]["_key"] = "state.save";
    request["params"]["_data"] = "@";
    const std::string text = WriteStyledJson(request);
    const std::string prefix = text.substr(0, text.find('@'));
    const std::string suffix = text.substr(text.find('@') + 1) + std::string(1, '\0');
    // Fills whose two hex digits are equal (0x00, 0x11, ... 0xff), so a request is quick to build.
    const auto requestOf = [&](int digit)
    { return prefix + std::string(2 * kSize, "0123456789abcdef"[digit]) + suffix; };
    // One whole write first: the old bytes of the first round, and how long a write takes here, so
    // the kills spread over reading, decoding and writing.
    std::chrono::microseconds span{};
    {
        StartShell();
        const std::string bytes = requestOf(15);
        zmq::context_t context(1);
        zmq::socket_t socket(context, ZMQ_REQ);
        socket.set(zmq::sockopt::linger, 0);
        socket.connect("tcp://127.0.0.1:" + std::to_string(Port()));
        const auto begin = std::chrono::steady_clock::now();
        ASSERT_TRUE(socket.send(zmq::buffer(bytes), zmq::send_flags::none));
        zmq::message_t reply;
        ASSERT_TRUE(socket.recv(reply));
        span =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
        ASSERT_NE(reply.to_string().find("\"return_value\" : 0"), std::string::npos) << reply.to_string();
        KillShell();
    }
    char previous = static_cast<char>(0xff);
    int whole = 0;
    for (int round = 0; round < 50; ++round)
    {
        StartShell();
        const int digit = round % 15;
        const char fill = static_cast<char>(digit * 0x11);
        const std::string bytes = requestOf(digit);
        zmq::context_t context(1);
        zmq::socket_t socket(context, ZMQ_REQ);
        socket.set(zmq::sockopt::linger, 0);
        socket.connect("tcp://127.0.0.1:" + std::to_string(Port()));
        ASSERT_TRUE(socket.send(zmq::buffer(bytes), zmq::send_flags::none));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (span.count() + 1)));
        KillShell();

        const std::string content = ReadAll(path);
        ASSERT_EQ(content.size(), kSize) << "round " << round;
        const char first = content[0];
        ASSERT_TRUE(first == fill || first == previous) << "round " << round;
        ASSERT_EQ(content.find_first_not_of(first), std::string::npos) << "mixed bytes in round " << round;
        whole += first == fill;
        previous = first;
    }
    // Not an expectation: how many writes finished depends on the machine.
    std::cout << whole << " of 50 writes finished before the kill\n";
}

TEST_F(ShellProgramTest, CommandLineErrorsEndAtOnce)
{
    const std::string game = m_Dir.MakeFolder("game");
    const std::string catalogue = m_Dir.Write("bad.txt", "gems | inapp | 1\n");
    const std::string file = m_Dir.Write("a-file", "x");
    outside::ShellStandIn holder;
    outside::ShellSettings held;
    held.gameFolder = game;
    held.storageFolder = m_Dir / "held";
    std::string error;
    ASSERT_TRUE(holder.Open(held, error)) << error;
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage:"},
        {{"--game", game}, 2, "--game and --storage are needed"},
        {{"--game", game, "--storage", m_Dir / "s", "--port"}, 2, "needs a value"},
        {{"--game", game, "--storage", m_Dir / "s", "--port", "x"}, 2, "needs a number"},
        {{"--game", game, "--storage", m_Dir / "s", "--port", std::to_string(holder.Port())},
         2,
         "cannot listen"},
        {{"--game", game, "--storage", file + "/s"}, 2, "cannot write to the folder"},
        {{"--game", game, "--storage", m_Dir / "s", "--catalogue", catalogue}, 2, "catalogue line 1"},
        {{"--game", game, "--storage", m_Dir / "s", "--bogus"}, 2, "unexpected argument"},
    };
    for (const Case& c : cases)
    {
        ChildProcess shell;
        ASSERT_TRUE(shell.Start(OUTSIDE_SHELL_PROGRAM, c.args, m_Dir.Path(), m_Dir / "out.txt"));
        int code = -1;
        ASSERT_TRUE(shell.Wait(20000, code));
        EXPECT_EQ(code, c.code) << c.message;
        EXPECT_NE(ReadAll(m_Dir / "out.txt").find(c.message), std::string::npos)
            << ReadAll(m_Dir / "out.txt");
    }
}

TEST_F(ShellProgramTest, OnceEndsAfterThatManyRequests)
{
    StartShell({"--once", "2", "--log", m_Dir / "shell.log"});
    vestra::ClientOptions options;
    options.folder = m_Dir / "game";
    options.pollPurchases = false;
    options.timeout = std::chrono::milliseconds(2000);
    vestra::InitClientSDK(options);
    EXPECT_TRUE(vestra::AppStorage::IsAvailable());
    EXPECT_EQ(vestra::F2PClientSDKUserInfo::GetFirstName(), "Test");
    int code = -1;
    EXPECT_TRUE(m_Shell.Wait(20000, code));
    EXPECT_EQ(code, 0);
    vestra::ShutdownClientSDK();
    const std::string log = ReadAll(m_Dir / "shell.log");
    EXPECT_NE(log.find("AppStorage.IsAvailable true\n"), std::string::npos) << log;
    EXPECT_NE(log.find("F2PClientSDKUserInfo.GetFirstName \"Test\"\n"), std::string::npos) << log;
}

// The updater installs a package from the HTTP stand-in and reports to this shell.
TEST(ShellUpkeeperNotices, ProgressDownloadFinishAndCompletedInOrder)
{
    TempDir dir;
    const std::string data = dir.MakeFolder("data");
    const std::string zip = dir / "p10.zip";
    std::string payload(300000, '\0');
    std::mt19937 random(1);
    for (char& c : payload)
        c = static_cast<char>(random()); // incompressible, so the download takes several callbacks
    ASSERT_TRUE(testing_support::WriteZip(zip, {{"data/a.txt", "v1.0"}, {"big.bin", payload}}));
    std::string error;
    ASSERT_TRUE(outside::AddUpdate({data, "C", "K", "0.0.0", "1.0", zip}, error)) << error;
    outside::ServerConfig config;
    config.dataFolder = data;
    outside::StandInServer server(config);
    const std::string settings = dir.Write("app/upkeeper.conf", "update_service = " + server.Url("") +
                                                                    "\npublic_key = publisher.pem\n");
    dir.Write("app/publisher.pem", ReadAll(data + "/keys/publisher.pem"));
    testing_support::EnvOverride env;
    env.Set("OB_UPKEEPER_SETTINGS", settings);

    outside::ShellSettings shellSettings;
    shellSettings.gameFolder = dir.MakeFolder("game");
    shellSettings.storageFolder = dir / "storage";
    shellSettings.notices = true;
    shellSettings.logFile = dir / "shell.log";
    outside::ShellStandIn shell;
    ASSERT_TRUE(shell.Open(shellSettings, error)) << error;
    std::atomic<bool> stop{false};
    std::thread serving([&] { shell.Serve(stop, {}); });

    ChildProcess updater;
    ASSERT_TRUE(updater.Start(UPKEEPER_PROGRAM, {"C", "K", std::to_string(shell.Port()), dir / "app/shell"},
                              dir / "app", dir / "updater.out"));
    int code = -1;
    EXPECT_TRUE(updater.Wait(60000, code));
    EXPECT_EQ(code, 0) << ReadAll(dir / "updater.out");
    stop = true;
    serving.join();
    EXPECT_EQ(dir.Read("app/data/a.txt"), "v1.0");

    const std::string log = ReadAll(dir / "shell.log");
    const size_t progress = log.find(" notice progress ");
    const size_t finish = log.find(" notice DownloadFinish\n");
    const size_t completed = log.find(" notice completed\n");
    ASSERT_NE(progress, std::string::npos) << log;
    ASSERT_NE(finish, std::string::npos) << log;
    ASSERT_NE(completed, std::string::npos) << log;
    EXPECT_LT(progress, finish);
    EXPECT_LT(finish, completed);
}

} // namespace
