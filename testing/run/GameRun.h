#pragma once
// The game's end-to-end runs through scripts/run with both stand-ins, headless, every per-user
// folder inside the test's temporary folder; and the checks a replayed run is judged by, each a
// function over what the run left: the saved game the shell stand-in stored, the save the sync
// stand-in holds, the game's log.

#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support
{

std::string FileText(const std::string& path);
// The lines of text that hold part.
int CountLines(const std::string& text, const std::string& part);
bool ProcessAlive(int pid);

// What one run printed about its stand-ins.
struct StandIns
{
    int serverPid = -1, shellPid = -1, shellPort = -1;
};
StandIns ReadStandIns(const std::string& output);

// How long a replay run through the run command may take before its test gives up: a replay's
// length is fixed, a loaded machine (every slow run side by side under ASan) only makes it slower.
inline constexpr int kReplayRunLimitMs = 840000;
// The same for the longest plans (several rounds), whose tests have the longer time of their own.
inline constexpr int kLongReplayRunLimitMs = 1150000;

// Lines the game logs at level 3 (error) by design on every played path: the windows, the
// scripts' blocks, the downloads, a new player's missing cloud save.
inline const std::vector<std::string> kDesignedLevelThreeLines = {
    "Window \\S+ opened", "block '[^']*' complete", "Download1",
    "Download link is:", "Package not found: progress_data",
    // The sample's downloadable packages start downloading on a first start.
    "\\[DOWNLOAD\\]\\[3\\]: Try to download: (extras|additional)$",
    "\\[DOWNLOAD\\]\\[3\\]: Success download item with id: (extras|additional)$"};
// Those and the lines a path adds.
std::vector<std::string> DesignedLevelThreeLinesAnd(const std::vector<std::string>& more);
// Each missed tap in a round once the introduction is done, logged at that level: a pass over a
// round's objects taps some it does not ask for yet (never five within 3 s, which would punish).
inline const std::string kMissedTapLine =
    "\\[CHogPunishmentController::OnTapGesture\\(\\)\\]\\[3\\]: app time = [0-9]+$";

class GameRunTest : public TempTreeTest
{
protected:
    // The test program names the run command and the build tree it runs.
    GameRunTest(std::string runScript, std::string buildTree)
        : m_RunScript(std::move(runScript)), m_BuildTree(std::move(buildTree))
    {
    }

    // The game's own data folder and the stand-ins' one beside it; their names follow game.xml.
    std::string GameFolder() { return Find("log.oblog"); }
    std::string StandInsFolder() { return Find("run.lock"); }
    std::string Find(const std::string& name);

    bool Start(ChildProcess& run, const std::string& name, const std::vector<std::string>& gameArgs);
    // The run's exit code after it ended; a failure message carries its output and the game's log.
    ::testing::AssertionResult Finish(ChildProcess& run, const std::string& name, int expected);
    ::testing::AssertionResult Run(const std::string& name, const std::vector<std::string>& gameArgs);
    // Waits until text shows in the file file() names (or the guard runs out).
    bool WaitFor(const std::function<std::string()>& file, const std::string& text);
    // The game's log ("" before the game made its data folder), and waiting for text in it.
    std::string GameLogPath();
    std::string GameLog() { return FileText(GameLogPath()); }
    bool WaitForLog(const std::string& text);

    // The plan content/replays/<name>.xml played through the run command: its replay written into
    // the test's folder, the run (named name) waited for up to limitMs, a guard against a hung run
    // only, and ended with 0. Gives the game's log; a failure carries the run's output and the log.
    ::testing::AssertionResult PlayPlan(const std::string& name, std::string& log,
                                        int limitMs = kReplayRunLimitMs);

    // The per-user data (the game's and the stand-ins'), copied whole to folder and back, so that
    // two runs start from the same data.
    void KeepData(const std::string& folder);
    void RestoreData(const std::string& folder);

    // The game program the run started (its child), once it runs; -1 when there is none.
    int GamePid(const ChildProcess& run);
    // The plan content/replays/<plan> of the source tree, written by replaygen's library over the
    // built content (<build>/content) into the replay file outPath; its name (without ".xml") seeds
    // the run unless the plan states a seed.
    ::testing::AssertionResult WriteReplayFromPlan(const std::string& plan, const std::string& outPath);
    // The same for a plan's text; without a name or a seed in the plan the run hashes the file.
    ::testing::AssertionResult WriteReplayFromText(const std::string& text, const std::string& outPath,
                                                   const std::string& name = {});
    // The source tree the run command belongs to.
    std::string SourceTree() const;
    // The file content/replays/<file> of the source tree in the game's properties folder as `name`:
    // a path's debug schedule, which the game reads in place of the downloaded one.
    ::testing::AssertionResult PutInGameProperties(const std::string& file, const std::string& name);
    // A run of the sample event of a path's own: the shipped events folder in the game's properties
    // (read in place of the shipped one) with the schedule content/replays/<schedule>, and the run's
    // window content/replays/<window> with the sample's description in the HTTP stand-in's data.
    ::testing::AssertionResult PutEventRun(const std::string& scheduleId, const std::string& window,
                                           const std::string& schedule);

    std::string m_RunScript, m_BuildTree;
};

// The saved game the shell stand-in stored ("state.save" of its storage, unpacked), as JSON.
::testing::AssertionResult ReadStoredGame(const std::string& standIns, Json::Value& game);
// The game's local state ("saves/local_state.save" of its data folder: the settings, the
// downloader's state), as JSON.
::testing::AssertionResult ReadLocalState(const std::string& gameFolder, Json::Value& local);
// Puts text (a saved game's JSON) in the shell stand-in's storage as the game stores it (gzipped),
// for the next run to start on.
::testing::AssertionResult WriteStoredGame(const std::string& standIns, const std::string& text);
// The raw bytes of that key: what two runs compare.
::testing::AssertionResult ReadStoredGameBytes(const std::string& standIns, std::string& bytes);
// The one save of the player the sync stand-in holds (its "data"); the saves the content ships for
// the stand-in (under shipped, "" for none: the sample friends) are not the player's.
::testing::AssertionResult ReadSyncedGame(const std::string& standIns, const std::string& shipped,
                                          Json::Value& data);

// The one player's run of an event (by its schedule id) that the HTTP stand-in keeps, as JSON.
::testing::AssertionResult ReadEventRun(const std::string& standIns, const std::string& scheduleId,
                                        Json::Value& run);
// The first object of the JSON array whose text member key equals value; null when none does.
const Json::Value* FindKeyed(const Json::Value& list, const char* key, const std::string& value);
// The round played from the hidden-object entry building was won: its "score_record" above zero.
::testing::AssertionResult RoundWon(const Json::Value& game, const std::string& building);
// A resource's "quantity" (0 when the game holds none).
int FundsOf(const Json::Value& game, const std::string& resource);
// An artefact's "count" in the saved collections; -1 when no saved collection lists it.
int ArtefactOf(const Json::Value& game, const std::string& artefact);
// The quest, quest line or child of a line is complete: "confirmed" 1.
::testing::AssertionResult QuestComplete(const Json::Value& game, const std::string& quest);
// The saved game in synced data (ReadSyncedGame's): the "save" of its package "progress_data",
// unpacked when the client sent it gzipped.
::testing::AssertionResult SyncedSave(const Json::Value& data, Json::Value& game);
// The saved game in synced data is the stored one ("game_state" compared).
::testing::AssertionResult SyncedEqualsStored(const Json::Value& stored, const Json::Value& synced);
// The whole number in attribute of the node that query (XPath) selects in the XML file path: a
// figure read from the built content, so that a check follows the content.
int ContentNumber(const std::string& path, const std::string& query, const char* attribute = "value");
// The sum of the "value" of the nodes query selects whose "type" is resource (0 for none): an amount
// of the built content's funds.
int ContentAmount(const std::string& path, const std::string& query, const std::string& resource);
// No log line of level 3 (error) or worse, but for those whose text matches one of allowed.
::testing::AssertionResult NoErrorLines(const std::string& log, const std::vector<std::string>& allowed = {});

} // namespace testing_support
