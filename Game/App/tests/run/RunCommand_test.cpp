// The run command's start-up path, headless, with both stand-ins: scripts/run on the built tree with
// every per-user folder (HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR, TMPDIR, the shared folder) inside the
// test's temporary folder, so neither the caller's folders nor a game the caller runs are touched.
#include "os/file.h"
#include "os/folders.h"
#include "os/single_instance.h"
#include "outside/server/Services.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <png.h>
#include <pugixml.hpp>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testing_support::FileText;
using testing_support::kDesignedLevelThreeLines;
using testing_support::ProcessAlive;
using testing_support::ReadStandIns;
using testing_support::StandIns;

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

class RunCommandTest : public testing_support::GameRunTest
{
protected:
    RunCommandTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // A replay written by the replay writer over the built content: clicks on the map's decor
    // places and waits; it ends the run by itself.
    std::string MapReplay()
    {
        const std::string plan = R"(<?xml version="1.0"?>
<replay screen="2732 1536" start="2000" pause="700">
  <scene name="map" file="levels/main_level/map.xml"/>
  <click scene="map" object="decor_fountain_square"/>
  <click scene="map" object="decor_fountain_hill"/>
  <wait ms="1500"/>
</replay>)";
        return WriteReplay(plan, "map.replay");
    }

    // Writes the replay of a plan over the built content into the test's folder; gives its path.
    std::string WriteReplay(const std::string& plan, const std::string& name)
    {
        const std::string path = m_Dir / name;
        EXPECT_TRUE(WriteReplayFromText(plan, path));
        return path;
    }

    // A moment of the play-through to kill the game at, named by what the game's own log shows, so
    // that it follows the play-through at any speed: the occurrence-th line holding after (and a
    // line holding then after it), then delayMs; or, with watch set, the first file whose name
    // starts with watch created in that folder ("game:" the game's data folder, "stand-ins:" the
    // stand-ins') once the line showed.
    struct KillPoint
    {
        KillPoint(const char* name, std::string after, int occurrence, int delayMs,
                  std::string watchFolder = std::string(), std::string watch = std::string(),
                  std::string then = std::string())
            : name(name), after(std::move(after)), occurrence(occurrence), delayMs(delayMs),
              watchFolder(std::move(watchFolder)), watch(std::move(watch)), then(std::move(then))
        {
        }
        const char* name;
        std::string after;
        int occurrence;
        int delayMs;
        std::string watchFolder; // "stand-ins:shell/keys"; "" for none
        std::string watch;
        std::string then; // a line that must follow after's, "" for none
    };

    // The packed bytes of the stored game the shell stand-in holds ("" when none).
    static std::string Packed(const std::string& stored)
    {
        const bool hex = !stored.empty() && stored.size() % 2 == 0 &&
                         stored.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        if (!hex)
            return stored;
        std::string bytes;
        for (size_t i = 0; i + 1 < stored.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(stored.substr(i, 2), nullptr, 16)));
        return bytes;
    }

    std::string StoredBytes()
    {
        std::string bytes;
        testing_support::ReadStoredGameBytes(StandInsFolder(), bytes);
        return bytes;
    }

    // The packed size of the last save the shell stand-in took (-1 when none).
    int LastStoreSize()
    {
        static const std::regex line(R"(AppStorage\.SetLargeData 0 key=state\.save bytes=(\d+))");
        const std::string log = FileText(StandInsFolder() + "/shell.log");
        int size = -1;
        for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
            size = std::stoi((*it)[1]);
        return size;
    }

    // Waits, watching the stored game, until the point is reached and kills the game there; gives
    // the stored game last seen before the kill. A watched file lives for a moment only, so its
    // creation is watched (inotify), not looked for.
    std::string KillAt(testing_support::ChildProcess& run, const KillPoint& point, const std::string& out)
    {
        const std::string log = GameLogPath();
        std::string stored;
        int inotify = -1;
        size_t from = 0;
        int seen = 0;
        bool reached = false, hit = false;
        std::chrono::steady_clock::time_point reachedAt;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(8);
        while (!hit && run.Running() && std::chrono::steady_clock::now() < deadline)
        {
            const std::string bytes = StoredBytes();
            if (!bytes.empty())
                stored = bytes;
            if (!reached)
            {
                const std::string text = FileText(log);
                for (size_t at = text.find(point.after, from); at != std::string::npos && seen < point.occurrence;
                     at = text.find(point.after, from))
                {
                    ++seen;
                    from = at + point.after.size();
                }
                reached = seen >= point.occurrence && (point.then.empty() || text.find(point.then, from) != std::string::npos);
                reachedAt = std::chrono::steady_clock::now();
                if (reached && !point.watch.empty())
                {
                    const bool game = point.watchFolder.rfind("game:", 0) == 0;
                    const std::string folder = (game ? GameFolder() : StandInsFolder()) + "/" +
                                               point.watchFolder.substr(point.watchFolder.find(':') + 1);
                    inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
                    EXPECT_GE(::inotify_add_watch(inotify, folder.c_str(), IN_CREATE), 0) << folder;
                }
                if (!reached)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if (inotify >= 0)
            {
                alignas(inotify_event) char events[4096];
                const ssize_t got = ::read(inotify, events, sizeof events);
                for (ssize_t at = 0; at < got;)
                {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    hit = hit || (event->len > 0 && std::string(event->name).rfind(point.watch, 0) == 0);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
                if (!hit)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            else if (std::chrono::steady_clock::now() - reachedAt >= std::chrono::milliseconds(point.delayMs))
                hit = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (inotify >= 0)
            ::close(inotify);
        EXPECT_TRUE(hit) << "the run never reached " << point.name << " (" << seen << " lines)\n"
                         << FileText(out) << FileText(log);
        const int game = GamePid(run);
        if (game > 0)
            ::kill(game, SIGKILL);
        return stored;
    }

    // The game's data folder before its first run (its company and product follow content/game.xml).
    std::string GameDataFolder() const { return m_AppData + "/Vestra Fernwick/fernhollow"; }

    // Kills the game (SIGKILL) at each point of the play-through and starts it again each time: the
    // stored game is the one stored before the kill or the one being stored, never a broken or a
    // third one; once one was stored, one stays; it reads; and the next start lands on the map on it.
    // With paused set (a file name of the game's saves folder), the debug build's writer waits
    // between that file's temporary and its rename, and the kill lands there.
    void KillAndRestart(const std::vector<KillPoint>& points, const std::string& paused = std::string())
    {
        const std::string replay = std::string(OB_BUILD_TREE) + "/content/replays/playthrough.replay";
        KeepData(m_Dir / "fresh");
        for (size_t i = 0; i < points.size(); ++i)
        {
            const KillPoint& point = points[i];
            SCOPED_TRACE(std::string("kill ") + std::to_string(i) + " at " + point.name);
            RestoreData(m_Dir / "fresh");
            const std::string pause = GameDataFolder() + "/write_pause.debug.xml";
            if (!paused.empty())
            {
                const std::string text = "<?xml version=\"1.0\"?><write_pause file=\"" + paused + "\" ms=\"4000\"/>";
                ASSERT_TRUE(os::CreateFolders(GameDataFolder(), 0700));
                ASSERT_TRUE(os::WriteFileAtomic(pause, text.data(), text.size()));
            }
            testing_support::ChildProcess run;
            const std::string name = "killed" + std::to_string(i);
            const std::string out = m_Dir / (name + ".out");
            ASSERT_TRUE(Start(run, name, {"--replay", replay}));
            ASSERT_TRUE(WaitForLog("replay " + replay + " started")) << FileText(out);
            const std::string before = KillAt(run, point, out);
            int code = -1;
            ASSERT_TRUE(run.Wait(240000, code));
            EXPECT_EQ(code, 128 + SIGKILL) << "the run ends with the killed game's status";
            const StandIns killed = ReadStandIns(FileText(out));
            EXPECT_FALSE(ProcessAlive(killed.serverPid));
            EXPECT_FALSE(ProcessAlive(killed.shellPid));

            const std::string after = StoredBytes();
            if (!before.empty())
            {
                ASSERT_FALSE(after.empty()) << "a stored game went with the kill";
            }
            if (!paused.empty())
            {
                // The play-through stored the game before; the kill left the replace half done: the
                // temporary file holds the whole new content, the file the old one, both reading.
                EXPECT_FALSE(before.empty()) << "no game was stored before the kill";
                std::string temp, held;
                std::error_code ec;
                for (const auto& entry : fs::directory_iterator(GameFolder() + "/saves", ec))
                    if (entry.path().filename().string().rfind(paused + ".tmp", 0) == 0)
                        temp = entry.path().string();
                ASSERT_FALSE(temp.empty()) << "the kill did not land in the middle of the replace";
                Json::Value newer, older;
                EXPECT_TRUE(Json::Reader().parse(FileText(temp), newer) && newer.isObject()) << FileText(temp);
                ASSERT_TRUE(os::ReadWholeFile(GameFolder() + "/saves/" + paused, held)) << "the old file went";
                EXPECT_TRUE(Json::Reader().parse(held, older) && older.isObject()) << held;
                ASSERT_TRUE(os::RemoveFile(pause));
            }
            Json::Value left;
            if (!after.empty())
            {
                ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), left));
                EXPECT_TRUE(after == before || static_cast<int>(Packed(after).size()) == LastStoreSize())
                    << "neither the save stored before the kill nor the one being stored";
                EXPECT_TRUE(left["game_state"].isObject());
            }
            std::string localText;
            if (os::ReadWholeFile(GameFolder() + "/saves/local_state.save", localText))
            {
                Json::Value local;
                EXPECT_TRUE(Json::Reader().parse(localText, local) && local.isObject()) << localText;
            }

            // Two seconds: a start on no saved game shows the intro's title first.
            ASSERT_TRUE(Run("restart" + std::to_string(i), {"--frames", "120"}));
            const std::string restartLog = GameLog();
            EXPECT_NE(restartLog.find("Window map_window opened"), std::string::npos) << restartLog;
            EXPECT_EQ(restartLog.find("cannot be read"), std::string::npos) << restartLog;
            if (!after.empty())
            {
                // It ran on what the kill left: no intro again, the same installation, the round kept.
                EXPECT_EQ(restartLog.find("Window intro_window opened"), std::string::npos) << restartLog;
                Json::Value next;
                ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), next));
                EXPECT_EQ(next["game_state"]["installation_guid"], left["game_state"]["installation_guid"]);
                EXPECT_EQ(static_cast<bool>(testing_support::RoundWon(next, "hog_old_library")),
                          static_cast<bool>(testing_support::RoundWon(left, "hog_old_library")));
            }
            const std::string shipped = std::string(OB_BUILD_TREE) + "/content/serverdata/sync";
            const std::string sync = StandInsFolder() + "/serverdata/sync";
            bool players = false;
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(sync, ec))
            {
                std::string text;
                if (entry.is_regular_file())
                {
                    EXPECT_TRUE(os::ReadWholeFile(entry.path().string(), text)) << entry.path();
                }
                players = players || (entry.is_regular_file() &&
                                      !fs::exists(shipped / fs::relative(entry.path(), sync)));
            }
            if (players)
            {
                Json::Value data;
                EXPECT_TRUE(testing_support::ReadSyncedGame(StandInsFolder(), shipped, data));
            }
        }
    }

    // The saved games a run left: the one the shell stand-in stored ("" when none) and the game's
    // own saves folder, file by file.
    std::map<std::string, std::string> Saves()
    {
        std::map<std::string, std::string> saves;
        std::string stored;
        if (testing_support::ReadStoredGameBytes(StandInsFolder(), stored))
            saves["shell:state.save"] = stored;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(GameFolder() + "/saves", ec))
            if (entry.is_regular_file())
                saves[entry.path().filename().string()] = FileText(entry.path().string());
        return saves;
    }
};

TEST_F(RunCommandTest, AFirstStartLogsInThroughTheShellAndLandsOnTheMapAndASecondStartsAgainFromTheSameData)
{
    ASSERT_TRUE(Run("first", {"--frames", "120", "--screenshot", "first.png"}));
    const StandIns first = ReadStandIns(FileText(m_Dir / "first.out"));
    ASSERT_GT(first.shellPort, 0) << FileText(m_Dir / "first.out");
    // The stand-ins ended with the game.
    EXPECT_FALSE(ProcessAlive(first.serverPid));
    EXPECT_FALSE(ProcessAlive(first.shellPid));

    const std::string game = GameFolder(), standIns = StandInsFolder();
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(standIns.empty());
    EXPECT_EQ(fs::path(standIns).parent_path(), fs::path(game).parent_path());
    const std::string log = FileText(game + "/log.oblog");
    EXPECT_NE(log.find("Window intro_window opened"), std::string::npos);
    EXPECT_NE(log.find("Window map_window opened"), std::string::npos);
    // The player is the shell's; the saved game was asked of the shell, the game server answered.
    const std::string shellLog = FileText(standIns + "/shell.log");
    EXPECT_NE(shellLog.find("F2PClientSDKUserInfo.GetUserId 1000001"), std::string::npos) << shellLog;
    EXPECT_NE(shellLog.find("AppStorage.GetLargeData 1 key=state.save"), std::string::npos) << shellLog;
    const std::string serverLog = FileText(standIns + "/server.log");
    EXPECT_NE(serverLog.find("GET /entry.php 200"), std::string::npos);
    // The content profile asked the stand-in's content service for its list, and got it.
    EXPECT_TRUE(std::regex_search(serverLog, std::regex("GET /content/XML/ContentUpdate_\\S+ 200 ")))
        << serverLog;
    EXPECT_TRUE(fs::exists(game + "/saves/local_state.save"));
    // A picture of the map screen, not one flat colour.
    EXPECT_GT(Colours(m_Dir / "first.png"), 16u);

    // The first start saved no game yet (that waits for the first quest), so the intro shows again.
    ASSERT_TRUE(Run("second", {"--frames", "120"}));
    const StandIns second = ReadStandIns(FileText(m_Dir / "second.out"));
    EXPECT_GT(second.shellPort, 0);
    EXPECT_NE(FileText(game + "/log.oblog").find("Window map_window opened"), std::string::npos);
    EXPECT_EQ(StandInsFolder(), standIns);
    // The same shell, on its storage of the first start, was asked for the saved game again.
    const std::string bothLogs = FileText(standIns + "/shell.log");
    EXPECT_EQ(bothLogs.compare(0, shellLog.size(), shellLog), 0);
    EXPECT_NE(bothLogs.find("AppStorage.GetLargeData", shellLog.size()), std::string::npos) << bothLogs;
}

TEST_F(RunCommandTest, ASecondRunWhileOneRunsIsToldSoStartsNothingAndLeavesTheFirstAlone)
{
    testing_support::ChildProcess first;
    ASSERT_TRUE(Start(first, "first", {}));
    ASSERT_TRUE(WaitForLog("Window map_window opened"))
        << FileText(m_Dir / "first.out");
    const StandIns running = ReadStandIns(FileText(m_Dir / "first.out"));
    ASSERT_GT(running.shellPort, 0);
    const std::string portFile = StandInsFolder() + "/session/VestraSDKData.bin";
    const std::string serverOut = FileText(StandInsFolder() + "/server.out");

    testing_support::ChildProcess second;
    ASSERT_TRUE(Start(second, "second", {"--frames", "10"}));
    ASSERT_TRUE(Finish(second, "second", 1));
    const std::string told = FileText(m_Dir / "second.out");
    EXPECT_NE(told.find("already running"), std::string::npos) << told;
    EXPECT_EQ(told.find("stand-in ("), std::string::npos) << told;

    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(ProcessAlive(running.serverPid));
    EXPECT_TRUE(ProcessAlive(running.shellPid));
    EXPECT_EQ(std::stoi(FileText(portFile)), running.shellPort);
    EXPECT_EQ(FileText(StandInsFolder() + "/server.out"), serverOut);

    // A SIGTERM to the run ends the game as a log-off does, and then its stand-ins.
    ASSERT_EQ(::kill(first.Pid(), SIGTERM), 0);
    ASSERT_TRUE(Finish(first, "first", 0));
    EXPECT_FALSE(ProcessAlive(running.serverPid));
    EXPECT_FALSE(ProcessAlive(running.shellPid));
}

TEST_F(RunCommandTest, AGameRunningWithoutTheRunCommandAlsoKeepsARunFromStarting)
{
    // The game's own single-instance lock, as a game started by hand holds it.
    std::smatch product;
    const std::string gameXml = FileText(std::string(OB_BUILD_TREE) + "/Game/game.xml");
    ASSERT_TRUE(std::regex_search(gameXml, product, std::regex(R"re(\sproduct="([^"]+)")re")));
    os::SingleInstanceLock game;
    ASSERT_TRUE(game.Acquire(product[1]));

    testing_support::ChildProcess run;
    ASSERT_TRUE(Start(run, "run", {"--frames", "10"}));
    ASSERT_TRUE(Finish(run, "run", 1));
    const std::string told = FileText(m_Dir / "run.out");
    EXPECT_NE(told.find("already running"), std::string::npos) << told;
    EXPECT_EQ(told.find("stand-in ("), std::string::npos) << told;
    EXPECT_TRUE(GameFolder().empty());
}

TEST_F(RunCommandTest, AReplayRunEndsByItselfAndTwoRunsFromTheSameStartDataSaveTheSameBytes)
{
    const std::string replay = MapReplay();
    KeepData(m_Dir / "start");
    ASSERT_TRUE(Run("first", {"--replay", replay}));
    const StandIns first = ReadStandIns(FileText(m_Dir / "first.out"));
    EXPECT_FALSE(ProcessAlive(first.serverPid));
    EXPECT_FALSE(ProcessAlive(first.shellPid));
    const std::string log = GameLog();
    EXPECT_NE(log.find("replay " + replay + " played 6 records"), std::string::npos) << log;
    const std::map<std::string, std::string> saves = Saves();
    EXPECT_TRUE(saves.count("local_state.save")) << "the run ended as a quit does: it saved";

    RestoreData(m_Dir / "start");
    ASSERT_TRUE(Run("second", {"--replay", replay}));
    const std::map<std::string, std::string> again = Saves();
    ASSERT_EQ(again.size(), saves.size());
    for (const auto& [name, bytes] : saves)
        EXPECT_TRUE(again.at(name) == bytes) << name << " differs between the two runs";
}

TEST_F(RunCommandTest, StartedWithoutTheStandInsItNamesTheSilentShellAndStillWritesItsScreenshot)
{
    // The program on its own: no shell answers, which is no fault of any save.
    testing_support::ChildProcess game;
    const std::string shot = m_Dir / "alone.png";
    ASSERT_TRUE(game.Start(std::string(OB_BUILD_TREE) + "/Game/fernhollow",
                           {"--frames", "1800", "--screenshot", shot}, m_Dir.Path(), m_Dir / "alone.out"));
    int code = -1;
    ASSERT_TRUE(game.Wait(240000, code));
    const std::string out = FileText(m_Dir / "alone.out");
    const std::string log = GameLog();
    EXPECT_EQ(code, 0) << out << log;
    EXPECT_NE(out.find("THE SAVED GAME CANNOT BE READ"), std::string::npos) << out;
    EXPECT_NE(log.find("The saved game cannot be read: the shell does not answer"), std::string::npos) << log;
    EXPECT_NE(log.find("screenshot " + shot + " written"), std::string::npos) << log;
    EXPECT_GT(Colours(shot), 0u) << "the screenshot reads";
}

TEST_F(RunCommandTest, AReplayThatDoesNotLoadEndsTheRunWithAnErrorBeforeTheGameStarts)
{
    const std::string damaged = m_Dir.Write("damaged.replay", std::string("\x0f\0\0\0\0\0\0\0", 8));
    for (const std::string& replay : {damaged, std::string(m_Dir / "missing.replay")})
    {
        testing_support::ChildProcess run;
        ASSERT_TRUE(Start(run, "bad", {"--replay", replay}));
        ASSERT_TRUE(Finish(run, "bad", 1));
        const std::string told = FileText(m_Dir / "bad.out");
        EXPECT_NE(told.find("fernhollow: the replay " + replay), std::string::npos) << told;
        const StandIns standIns = ReadStandIns(told);
        EXPECT_FALSE(ProcessAlive(standIns.serverPid));
        EXPECT_FALSE(ProcessAlive(standIns.shellPid));
    }
}

// Kills the game (SIGKILL) at moments spread over the play-through and starts it again each time:
// before its first save, while a save is on its way to the shell and while the shell stores it,
// after it (the round's finish, the rewards landed, the quest's end, the quest confirmed), and at
// the quit right after the local state was replaced. Each group is a test of its own, so that the
// slow replays run side by side.
TEST_F(RunCommandTest, AGameKilledBeforeItsFirstSaveStartsAfresh)
{
    KillAndRestart({{"the intro", "replay ", 1, 1500},
                    {"the first round", "Window hog_window opened", 1, 4000},
                    {"the first save on its way", "Storing the saved game", 1, 0}});
}

TEST_F(RunCommandTest, AGameKilledWhileTheShellStoresItsFirstSaveStartsAgainOnIt)
{
    KillAndRestart({{"the shell storing the first save", "Storing the saved game", 1, 0, "stand-ins:shell/keys",
                     "state.save.tmp"},
                    {"the round's finish", "Window hog_finish_window_02 opened", 1, 3000}});
}

// The later moments one to a test: each replays most of the play-through before its kill.
TEST_F(RunCommandTest, AGameKilledAsTheRoundsRewardsLandStartsAgainOnWhatItLeft)
{
    KillAndRestart({{"the round's rewards landed", "Storing the saved game", 2, 0}});
}

TEST_F(RunCommandTest, AGameKilledAtTheQuestsEndStartsAgainOnWhatItLeft)
{
    KillAndRestart({{"the quest's end", "Window quest_simple_end_window opened", 1, 1000}});
}

TEST_F(RunCommandTest, AGameKilledAsTheQuestIsConfirmedStartsAgainOnWhatItLeft)
{
    KillAndRestart({{"the quest confirmed", "Storing the saved game", 4, 0}});
}

// The quit replaces the local state and then sends the game's save: the kill lands as that save
// is on its way, the local state just replaced (its temporary file lives too briefly to be caught).
TEST_F(RunCommandTest, AGameKilledAtItsQuitStartsAgainOnWhatItLeft)
{
    KillAndRestart({{"the quit's save on its way", " played ", 1, 0, "", "", "Storing the saved game"}});
}

// The quit replaces "saves/local_state.save" before it stores the game. Its temporary file lives
// too briefly to be caught, so the debug build's writer waits there (write_pause.debug.xml) and says
// so in the log: the kill lands with the new content in the temporary file and the old one in place.
TEST_F(RunCommandTest, AGameKilledWhileItReplacesItsLocalStateStartsAgainOnWhatItLeft)
{
#ifndef OB_TEST_HOOKS
    GTEST_SKIP() << "only a debug build pauses its writes for a test";
#endif
    KillAndRestart({{"the quit replacing the local state", " played ", 1, 0, "", "", "Debug write pause: "}},
                   "local_state.save");
}

// The play-through the build writes from content/replays/playthrough.xml over the sample world: the
// old library's first round with the glass, its finish, the first quest's end, the quit.
class PlaythroughTest : public RunCommandTest
{
protected:
    const std::string m_Replay = std::string(OB_BUILD_TREE) + "/content/replays/playthrough.replay";

    // The amount of a resource among the "Resource" elements a query selects in a built content
    // file; 0 when none names it.
    static int ContentAmount(const std::string& file, const std::string& query, const std::string& resource)
    {
        return testing_support::ContentAmount(std::string(OB_BUILD_TREE) + "/content/" + file, query, resource);
    }
};

// The lines the sample world once wrote on this path for a name it lacked (a resource's
// description, a row or drop target widget, a title box): each is a gap in the content.
const std::vector<std::string> kMissingNameLines = {"Couldn't find element", "No row widget", "has no widget",
                                                    "drop target widget", "FitLabelBoxToText"};

TEST_F(PlaythroughTest, WinsTheFirstRoundCompletesTheFirstQuestAndTwoRunsSaveTheSameBytes)
{
    KeepData(m_Dir / "start");
    ASSERT_TRUE(Run("first", {"--replay", m_Replay}));
    const std::string log = GameLog();
    EXPECT_NE(log.find("Window hog_window opened"), std::string::npos) << log;
    EXPECT_NE(log.find("Window quest_simple_end_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
    for (const std::string& line : kMissingNameLines)
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;

    // Play reached the shell while it went on (the round's result, the quest), not only at the quit.
    const std::string shellLog = FileText(StandInsFolder() + "/shell.log");
    const std::regex store("AppStorage\\.SetLargeData 0 key=state\\.save");
    EXPECT_GE(std::distance(std::sregex_iterator(shellLog.begin(), shellLog.end(), store), std::sregex_iterator()),
              3)
        << shellLog;
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    // A new game holds 50 food and no fire (properties/game.xml); the round cost 5 food and gave a
    // fire for each level the entry climbed from its first.
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), 45);
    const Json::Value& entries = stored["game_state"]["map_state"]["hog_entry_states"];
    int level = 0;
    for (const Json::Value& entry : entries)
        if (entry["building_id"].asString() == "hog_old_library")
            level = entry["hog_state"]["level"].asInt();
    EXPECT_GT(level, 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "fire"), level);
    // The round was played at the entry's first level (0): it paid the entry's experience and that
    // level's own reward, both collected from the map's drops; the first quest, the introduction,
    // drops nothing.
    const std::string entry = "properties/map/hogs/hog_old_library.xml";
    const std::string start = "/game/initial_resources/Resource";
    for (const char* resource : {"gold", "exp"})
    {
        const int reward = ContentAmount(entry, "/HogEntry/Rewards/Resource", resource) +
                           ContentAmount(entry, "/HogEntry/Level[@id='0']/Rewards/Resource", resource);
        EXPECT_GT(reward, 0) << resource;
        EXPECT_EQ(testing_support::FundsOf(stored, resource),
                  ContentAmount("properties/game.xml", start, resource) + reward)
            << resource;
    }
    // The glass was pressed once.
    bool glass = false;
    for (const Json::Value& hint : stored["game_state"]["funds_state"]["hints"])
        glass = glass || (hint["id"].asString() == "hint_glass" && hint["usage_cnt"].asInt() == 1);
    EXPECT_TRUE(glass) << stored["game_state"]["funds_state"]["hints"].toStyledString();

    const std::map<std::string, std::string> saves = Saves();
    RestoreData(m_Dir / "start");
    ASSERT_TRUE(Run("second", {"--replay", m_Replay}));
    const std::map<std::string, std::string> again = Saves();
    ASSERT_EQ(again.size(), saves.size());
    for (const auto& [name, bytes] : saves)
        EXPECT_TRUE(again.at(name) == bytes) << name << " differs between the two runs";
}

// A player who saved on another device starts on this one. The sync stand-in holds that device's
// copy of the save, of another session; the new login here finds it, the conflict window offers it,
// the player takes it: the game installs it, uploads it, says so and ends. Its next start runs on it.
class SavesConflictTest : public RunCommandTest
{
protected:
    // The other device's session and one of its numbers, to tell its copy from this one's.
    static constexpr const char* kOtherSession = "0ther5e55100fdev1ce";
    static constexpr int kOtherFood = 77;

    // Closes the event's greeting, takes the server copy, confirms "$82"; the last step, long after,
    // goes out only when the game did not end by itself.
    std::string TakeServerCopyReplay()
    {
        // The start leaves the new login's check seconds to be answered before the first step.
        const std::string plan = R"(<?xml version="1.0"?>
<replay screen="2048 1536" start="6000" pause="800">
  <gui name="banner" file="src/gui/event_banner_window.xml"/>
  <gui name="saves" file="src/gui/save_window.xml"/>
  <gui name="message" file="src/gui/message_box_window.xml"/>
  <click gui="banner" window="event_banner_window" button="close_button"/>
  <click gui="saves" window="save_window" button="server_button"/>
  <wait ms="2000"/>
  <click gui="message" window="message_box_ok" button="ok_button"/>
  <wait ms="20000"/>
  <click gui="banner" window="event_banner_window" button="close_button"/>
</replay>)";
        return WriteReplay(plan, "take_server_copy.replay");
    }

    // The other device's upload in the sync stand-in's store ({"version", "data"}): its save as a
    // package sent as it is, beside its own device version.
    void SeedOtherDevicesCopy(const std::string& guid)
    {
        Json::Value game;
        game["intro_played"] = true;
        game["session_save_id"] = kOtherSession;
        game["saved_time"] = "1767000000";
        game["network_state"]["user_info"]["game_id"] = guid;
        Json::Value& funds = game["funds_state"];
        funds["gems"] = 4;
        funds["real_gems"] = 3;
        for (const auto& [type, quantity] : {std::pair<const char*, int>{"food", kOtherFood}, {"heart", 12}})
        {
            Json::Value resource;
            resource["type_name"] = type;
            resource["quantity"] = quantity;
            funds["resource_states"].append(resource);
        }
        Json::Value document;
        document["version"] = 2;
        document["data"]["progress_data"]["save"]["version"] = 1;
        document["data"]["progress_data"]["save"]["game_state"] = game;
        document["data"]["package_versions"]["progress_data"]["0a:1b:2c:3d:4e:5f"] = 2;
        const std::string text = document.toStyledString();
        const std::string path = StandInsFolder() + "/serverdata/sync/fenrik/" + guid + ".json";
        ASSERT_TRUE(os::WriteFileAtomic(path, text.data(), text.size())) << path;
    }
};

TEST_F(SavesConflictTest, ANewDeviceTakesTheServerCopyUploadsItAndEndsAndItsNextStartRunsOnIt)
{
    const std::string shipped = std::string(OB_BUILD_TREE) + "/content/serverdata/sync";
    // A first start: the new player has no package on the sync stand-in yet, which is no fault.
    ASSERT_TRUE(Run("new", {"--frames", "90"}));
    const std::string firstLog = GameLog();
    EXPECT_NE(firstLog.find("[OnSyncError][3]: Package not found: progress_data"), std::string::npos)
        << firstLog;
    EXPECT_TRUE(testing_support::NoErrorLines(firstLog, kDesignedLevelThreeLines));
    Json::Value data;
    EXPECT_FALSE(testing_support::ReadSyncedGame(StandInsFolder(), shipped, data));

    // The player the shell logs in, as the game servers name it.
    std::smatch user;
    const std::string shellLog = FileText(StandInsFolder() + "/shell.log");
    ASSERT_TRUE(std::regex_search(shellLog, user, std::regex(R"(F2PClientSDKUserInfo\.GetUserId (\d+))")))
        << shellLog;
    const std::string guid = outside::UnscriptedPlayerGuid(user[1]);
    SeedOtherDevicesCopy(guid);

    const std::string replay = TakeServerCopyReplay();
    ASSERT_TRUE(Run("conflict", {"--replay", replay}));
    const std::string log = GameLog();
    EXPECT_NE(log.find("Window save_window opened"), std::string::npos) << log;
    EXPECT_NE(log.find("ReloadSavesDuringGameplay"), std::string::npos) << log;
    EXPECT_NE(log.find("Window message_box_ok opened"), std::string::npos) << log;
    EXPECT_EQ(log.find("replay " + replay + " played"), std::string::npos)
        << "the OK on \"$82\" ended the game";
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));

    // The upload went on top of the other device's (no conflict), and both copies are the server's.
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::ReadSyncedGame(StandInsFolder(), shipped, data));
    EXPECT_TRUE(testing_support::SyncedEqualsStored(stored, data));
    EXPECT_EQ(stored["game_state"]["session_save_id"].asString(), kOtherSession);
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), kOtherFood);
    Json::Value store;
    ASSERT_TRUE(Json::Reader().parse(FileText(StandInsFolder() + "/serverdata/sync/fenrik/" + guid + ".json"),
                                     store));
    EXPECT_EQ(store["version"].asInt(), 3);
    EXPECT_EQ(store["data"]["package_versions"]["progress_data"].size(), 2u) << "both devices' versions";
    // This device remembers the id it uploaded, so its next check finds its own copy.
    Json::Value local;
    ASSERT_TRUE(Json::Reader().parse(FileText(GameFolder() + "/saves/local_state.save"), local));
    EXPECT_EQ(local["local_state"]["session_save_id"].asString(), kOtherSession);

    // The next start runs on the chosen copy: its intro was played, so the map comes at once.
    ASSERT_TRUE(Run("next", {"--frames", "90"}));
    const std::string nextLog = GameLog();
    EXPECT_EQ(nextLog.find("Window intro_window opened"), std::string::npos) << nextLog;
    EXPECT_NE(nextLog.find("Window map_window opened"), std::string::npos) << nextLog;
    EXPECT_EQ(nextLog.find("Window save_window opened"), std::string::npos) << nextLog;
    EXPECT_TRUE(testing_support::NoErrorLines(nextLog, kDesignedLevelThreeLines));
}

} // namespace
