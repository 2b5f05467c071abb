// The run command's start-up path, headless, with both stand-ins: scripts/run on the built tree with
// every per-user folder (HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR, TMPDIR, the shared folder) inside the
// test's temporary folder, so neither the caller's folders nor a game the caller runs are touched.
#include "os/file.h"
#include "os/single_instance.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string Text(const std::string& path)
{
    std::string text;
    os::ReadWholeFile(path, text);
    return text;
}

bool Alive(int pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

// Distinct colours of a PNG (0 when it does not read).
size_t Colours(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return 0;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
        return 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return colours.size();
}

// What one run printed about its stand-ins.
struct StandIns
{
    int serverPid = -1, shellPid = -1, shellPort = -1;
};

StandIns ReadStandIns(const std::string& output)
{
    StandIns found;
    std::smatch match;
    static const std::regex line(
        R"(HTTP stand-in \(pid (\d+)\) on \S+, shell stand-in \(pid (\d+)\) on port (\d+))");
    if (std::regex_search(output, match, line))
    {
        found.serverPid = std::stoi(match[1]);
        found.shellPid = std::stoi(match[2]);
        found.shellPort = std::stoi(match[3]);
    }
    return found;
}

class RunCommandTest : public testing_support::TempTreeTest
{
protected:
    // The game's own data folder and the stand-ins' one beside it; their names follow game.xml.
    std::string GameFolder() { return Find("log.oblog"); }
    std::string StandInsFolder() { return Find("run.lock"); }
    std::string Find(const std::string& name)
    {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(m_AppData, ec))
            if (entry.path().filename() == name)
                return entry.path().parent_path().string();
        return std::string();
    }

    bool Start(testing_support::ChildProcess& run, const std::string& name, std::vector<std::string> gameArgs)
    {
        std::vector<std::string> args = {OB_RUN_SCRIPT, "--no-build", "--build-dir", OB_BUILD_TREE};
        args.insert(args.end(), gameArgs.begin(), gameArgs.end());
        return run.Start("/bin/bash", args, m_Dir.Path(), m_Dir / (name + ".out"));
    }

    // The run's exit code after it ended; a failure message carries its output and the game's log.
    ::testing::AssertionResult Finish(testing_support::ChildProcess& run, const std::string& name,
                                      int expected)
    {
        int code = -1;
        // Only a guard against a hung run: a start takes a few seconds.
        if (!run.Wait(240000, code))
        {
            run.Stop();
            return ::testing::AssertionFailure() << name << " did not end\n" << Text(m_Dir / (name + ".out"));
        }
        if (code == expected)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " ended with " << code << "\n"
                                             << Text(m_Dir / (name + ".out")) << "\n"
                                             << Text(GameFolder() + "/log.oblog");
    }

    ::testing::AssertionResult Run(const std::string& name, std::vector<std::string> gameArgs)
    {
        testing_support::ChildProcess run;
        if (!Start(run, name, std::move(gameArgs)))
            return ::testing::AssertionFailure() << "bash did not start";
        return Finish(run, name, 0);
    }

    // Waits until text shows in file (or the guard runs out).
    bool WaitFor(const std::function<std::string()>& file, const std::string& text)
    {
        for (int i = 0; i < 24000; ++i)
        {
            const std::string path = file();
            if (!path.empty() && Text(path).find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(RunCommandTest, AFirstStartLogsInThroughTheShellAndLandsOnTheMapAndASecondStartsAgainFromTheSameData)
{
    ASSERT_TRUE(Run("first", {"--frames", "120", "--screenshot", "first.png"}));
    const StandIns first = ReadStandIns(Text(m_Dir / "first.out"));
    ASSERT_GT(first.shellPort, 0) << Text(m_Dir / "first.out");
    // The stand-ins ended with the game.
    EXPECT_FALSE(Alive(first.serverPid));
    EXPECT_FALSE(Alive(first.shellPid));

    const std::string game = GameFolder(), standIns = StandInsFolder();
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(standIns.empty());
    EXPECT_EQ(fs::path(standIns).parent_path(), fs::path(game).parent_path());
    const std::string log = Text(game + "/log.oblog");
    EXPECT_NE(log.find("Window intro_window opened"), std::string::npos);
    EXPECT_NE(log.find("Window map_window opened"), std::string::npos);
    // The player is the shell's; the saved game was asked of the shell, the game server answered.
    const std::string shellLog = Text(standIns + "/shell.log");
    EXPECT_NE(shellLog.find("F2PClientSDKUserInfo.GetUserId 1000001"), std::string::npos) << shellLog;
    EXPECT_NE(shellLog.find("AppStorage.GetLargeData 1 key=state.save"), std::string::npos) << shellLog;
    EXPECT_NE(Text(standIns + "/server.log").find("GET /entry.php 200"), std::string::npos);
    EXPECT_TRUE(fs::exists(game + "/saves/local_state.save"));
    // A picture of the map screen, not one flat colour.
    EXPECT_GT(Colours(m_Dir / "first.png"), 16u);

    ASSERT_TRUE(Run("second", {"--frames", "60"}));
    const StandIns second = ReadStandIns(Text(m_Dir / "second.out"));
    EXPECT_GT(second.shellPort, 0);
    EXPECT_NE(Text(game + "/log.oblog").find("Window map_window opened"), std::string::npos);
    EXPECT_EQ(StandInsFolder(), standIns);
    // The same shell, on its storage of the first start, was asked for the saved game again.
    const std::string bothLogs = Text(standIns + "/shell.log");
    EXPECT_EQ(bothLogs.compare(0, shellLog.size(), shellLog), 0);
    EXPECT_NE(bothLogs.find("AppStorage.GetLargeData", shellLog.size()), std::string::npos) << bothLogs;
}

TEST_F(RunCommandTest, ASecondRunWhileOneRunsIsToldSoStartsNothingAndLeavesTheFirstAlone)
{
    testing_support::ChildProcess first;
    ASSERT_TRUE(Start(first, "first", {}));
    ASSERT_TRUE(WaitFor([this] { return GameFolder().empty() ? std::string() : GameFolder() + "/log.oblog"; },
                        "Window map_window opened"))
        << Text(m_Dir / "first.out");
    const StandIns running = ReadStandIns(Text(m_Dir / "first.out"));
    ASSERT_GT(running.shellPort, 0);
    const std::string portFile = StandInsFolder() + "/session/VestraSDKData.bin";
    const std::string serverOut = Text(StandInsFolder() + "/server.out");

    testing_support::ChildProcess second;
    ASSERT_TRUE(Start(second, "second", {"--frames", "10"}));
    ASSERT_TRUE(Finish(second, "second", 1));
    const std::string told = Text(m_Dir / "second.out");
    EXPECT_NE(told.find("already running"), std::string::npos) << told;
    EXPECT_EQ(told.find("stand-in ("), std::string::npos) << told;

    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(Alive(running.serverPid));
    EXPECT_TRUE(Alive(running.shellPid));
    EXPECT_EQ(std::stoi(Text(portFile)), running.shellPort);
    EXPECT_EQ(Text(StandInsFolder() + "/server.out"), serverOut);

    // A SIGTERM to the run ends the game as a log-off does, and then its stand-ins.
    ASSERT_EQ(::kill(first.Pid(), SIGTERM), 0);
    ASSERT_TRUE(Finish(first, "first", 0));
    EXPECT_FALSE(Alive(running.serverPid));
    EXPECT_FALSE(Alive(running.shellPid));
}

TEST_F(RunCommandTest, AGameRunningWithoutTheRunCommandAlsoKeepsARunFromStarting)
{
    // The game's own single-instance lock, as a game started by hand holds it.
    std::smatch product;
    const std::string gameXml = Text(std::string(OB_BUILD_TREE) + "/Game/game.xml");
    ASSERT_TRUE(std::regex_search(gameXml, product, std::regex(R"re(\sproduct="([^"]+)")re")));
    os::SingleInstanceLock game;
    ASSERT_TRUE(game.Acquire(product[1]));

    testing_support::ChildProcess run;
    ASSERT_TRUE(Start(run, "run", {"--frames", "10"}));
    ASSERT_TRUE(Finish(run, "run", 1));
    const std::string told = Text(m_Dir / "run.out");
    EXPECT_NE(told.find("already running"), std::string::npos) << told;
    EXPECT_EQ(told.find("stand-in ("), std::string::npos) << told;
    EXPECT_TRUE(GameFolder().empty());
}

} // namespace
