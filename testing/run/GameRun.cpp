#include "testing/run/GameRun.h"

#include "BoundedJson/BoundedJson.h"
#include "netlib/GZip.h"
#include "netlib/NetworkData.h"
#include "os/file.h"
#include "os/folders.h"
#include "tools/replaygen/ReplayPlan.h"

#include <json/reader.h>
#include <json/writer.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace testing_support
{

namespace fs = std::filesystem;

namespace
{

// An empty text and an odd number of digits both count as not hexadecimal, so a text that passes
// splits evenly into bytes and suits FromHex.
bool IsHex(const std::string& text)
{
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Two digits make one byte: "1f8b" gives the bytes 0x1f and 0x8b. Call it after IsHex has accepted
// the text, because std::stoi throws on a pair that does not begin with a hexadecimal digit, and
// an odd last digit would be dropped.
std::string FromHex(const std::string& text)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// On failure text keeps its former content, so look at the result before using it.
bool Gunzip(const std::string& packed, std::string& text)
{
    const netlib::gzip::Result plain = netlib::gzip::Decompress(netlib::NetworkData(packed));
    if (!plain.success)
        return false;
    text = netlib::ToString(plain.data);
    return true;
}

bool ParseJson(const std::string& text, Json::Value& value, std::string& error)
{
    return bounded_json::ReadJson(text, value, &error);
}

// Merges into the target: files of the same name are overwritten and others stay. A missing source
// is no error and leaves the target untouched. Copy errors end in ec and are not passed on.
void CopyTree(const std::string& from, const std::string& to)
{
    std::error_code ec;
    if (!fs::exists(from, ec))
        return;
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

// The target is emptied first, so files that the source no longer has do not survive from an
// earlier copy. If the source is missing, the target ends up as an empty folder.
void ReplaceTree(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    CopyTree(from, to);
}

} // namespace

// The success flag of the read is dropped, which suits polling and failure messages. Where a
// missing file must be reported, the functions below call os::ReadWholeFile themselves.
std::string FileText(const std::string& path)
{
    std::string text;
    os::ReadWholeFile(path, text);
    return text;
}

// Counts lines, not occurrences: with the part "a", the text "a a\nb\na" gives 2. An empty part
// matches every line.
int CountLines(const std::string& text, const std::string& part)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Signal 0 delivers nothing and just checks that the process can be signalled. An errno other than
// ESRCH, such as EPERM, still means that the process exists. The test for a positive pid comes
// first because kill treats 0 and negative numbers as process groups. A process that has ended but
// was not yet waited for still counts as alive.
bool ProcessAlive(int pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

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

// Gives the folder that holds the entry, not the path of the entry itself. Directory order is
// unspecified, so a name that occurs twice may give either folder. An empty string means that
// nothing was found, or that m_AppData could not be read.
std::string GameRunTest::Find(const std::string& name)
{
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(m_AppData, ec))
        if (entry.path().filename() == name)
            return entry.path().parent_path().string();
    return std::string();
}

// Returns once the script is launched and does not wait for the game. The script's own options
// come first and gameArgs follow them.
bool GameRunTest::Start(ChildProcess& run, const std::string& name, const std::vector<std::string>& gameArgs)
{
    std::vector<std::string> args = {m_RunScript, "--no-build", "--build-dir", m_BuildTree};
    args.insert(args.end(), gameArgs.begin(), gameArgs.end());
    return run.Start("/bin/bash", args, m_Dir.Path(), m_Dir / (name + ".out"));
}

::testing::AssertionResult GameRunTest::Finish(ChildProcess& run, const std::string& name, int expected)
{
    int code = -1;
    // Only a guard against a hung run: a start takes a few seconds.
    if (!run.Wait(240000, code))
    {
        // The child is stopped before the failure is built, so that a hung run does not outlive
        // this call.
        run.Stop();
        return ::testing::AssertionFailure() << name << " did not end\n" << FileText(m_Dir / (name + ".out"));
    }
    if (code == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " ended with " << code << "\n"
                                         << FileText(m_Dir / (name + ".out")) << "\n"
                                         << GameLog();
}

::testing::AssertionResult GameRunTest::Run(const std::string& name, const std::vector<std::string>& gameArgs)
{
    ChildProcess run;
    if (!Start(run, name, gameArgs))
        return ::testing::AssertionFailure() << "bash did not start";
    return Finish(run, name, 0);
}

// The path comes from a callback that is asked again on every round, because the file's folder may
// not exist until the game has created it. 24000 rounds with a pause of 10 ms make at least 240
// seconds; reading a long file each time adds to that.
bool GameRunTest::WaitFor(const std::function<std::string()>& file, const std::string& text)
{
    for (int i = 0; i < 24000; ++i)
    {
        const std::string path = file();
        if (!path.empty() && FileText(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// An empty result means that the game folder is not there yet, which WaitFor takes as a reason to
// try again.
std::string GameRunTest::GameLogPath()
{
    const std::string folder = GameFolder();
    return folder.empty() ? std::string() : folder + "/log.oblog";
}

bool GameRunTest::WaitForLog(const std::string& text)
{
    return WaitFor([this] { return GameLogPath(); }, text);
}

::testing::AssertionResult GameRunTest::PlayPlan(const std::string& name, std::string& log, int limitMs)
{
    // Cleared at once, so that a failure before the end of the run does not leave the caller with
    // the log of an earlier one.
    log.clear();
    // One name ties the files together: for "intro" the plan is intro.xml, the replay intro.replay
    // and the output intro.out.
    const std::string replay = m_Dir / (name + ".replay");
    const ::testing::AssertionResult written = WriteReplayFromPlan(name + ".xml", replay);
    if (!written)
        return written;
    ChildProcess run;
    if (!Start(run, name, {"--replay", replay}))
        return ::testing::AssertionFailure() << "bash did not start";
    int code = -1;
    if (!run.Wait(limitMs, code))
    {
        run.Stop();
        return ::testing::AssertionFailure() << name << " did not end\n" << FileText(m_Dir / (name + ".out"));
    }
    // The log is handed over before the exit code is checked, so the caller has it after a failed
    // run too. After a timeout it stays empty.
    log = GameLog();
    if (code != 0)
        return ::testing::AssertionFailure() << name << " ended with " << code << "\n"
                                             << FileText(m_Dir / (name + ".out")) << "\n"
                                             << log;
    return ::testing::AssertionSuccess();
}

// Cuts at the last "/scripts/", so "/work/scripts/tree/scripts/run" gives "/work/scripts/tree". A
// script path without that part would come back whole.
std::string GameRunTest::SourceTree() const
{
    // <source>/scripts/run names the source tree.
    return m_RunScript.substr(0, m_RunScript.rfind("/scripts/"));
}

::testing::AssertionResult GameRunTest::PutInGameProperties(const std::string& file, const std::string& name)
{
    // The game's folders follow content/game.xml's company and product.
    const std::string folder = m_AppData + "/Vestra Fernwick/fernhollow/properties";
    std::string text;
    if (!os::ReadWholeFile(SourceTree() + "/content/replays/" + file, text))
        return ::testing::AssertionFailure() << "no content/replays/" << file;
    // This creates the properties folder itself but no folder named inside name. For a name such
    // as "events/schedule.xml" the events folder must already exist, as PutEventRun sees to.
    if (!os::CreateFolders(folder, 0700) || !os::WriteFileAtomic(folder + "/" + name, text.data(), text.size()))
        return ::testing::AssertionFailure() << "cannot write into " << folder;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameRunTest::PutEventRun(const std::string& scheduleId, const std::string& window,
                                                   const std::string& schedule)
{
    const std::string built = m_BuildTree + "/content";
    const fs::path events = fs::path(m_AppData) / "Vestra Fernwick/fernhollow/properties/events";
    const fs::path served = fs::path(m_AppData) / "Vestra Fernwick/fernhollow.stand-ins/serverdata/events" / scheduleId;
    std::error_code ec;
    fs::create_directories(events, ec);
    fs::create_directories(served, ec);
    fs::copy(built + "/properties/events", events,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec)
        return ::testing::AssertionFailure() << "cannot copy the events folder: " << ec.message();
    // The event's content is taken from harvest_moon_1 but stored under scheduleId, so a test can
    // serve the same event under an id of its own.
    fs::copy_file(built + "/serverdata/events/harvest_moon_1/harvest_moon_standard_event.xml",
                  served / "harvest_moon_standard_event.xml", fs::copy_options::overwrite_existing, ec);
    std::string text;
    // ec is tested first, so a failed copy skips the window file and ends in the same failure.
    if (ec || !os::ReadWholeFile(SourceTree() + "/content/replays/" + window, text) ||
        !os::WriteFileAtomic((served / "event.json").string(), text.data(), text.size()))
        return ::testing::AssertionFailure() << "cannot write the stand-in's window in " << served;
    // This has to come last: the copy of the events folder overwrites existing files, and would
    // replace the test's schedule if the build tree has a schedule.xml too.
    return PutInGameProperties(schedule, "events/schedule.xml");
}

::testing::AssertionResult GameRunTest::WriteReplayFromPlan(const std::string& plan, const std::string& outPath)
{
    const std::string source = SourceTree();
    std::string text;
    if (!os::ReadWholeFile(source + "/content/replays/" + plan, text))
        return ::testing::AssertionFailure() << "no plan " << source << "/content/replays/" << plan;
    // The name passed on has no extension: "intro.xml" becomes "intro", and a plan without ".xml"
    // keeps its name.
    const std::string name = plan.ends_with(".xml") ? plan.substr(0, plan.size() - 4) : plan;
    const ::testing::AssertionResult written = WriteReplayFromText(text, outPath, name);
    // The inner message does not know the file, so the plan's name is put in front of it.
    if (!written)
        return ::testing::AssertionFailure() << plan << ": " << written.message();
    return written;
}

::testing::AssertionResult GameRunTest::WriteReplayFromText(const std::string& text,
                                                            const std::string& outPath,
                                                            const std::string& name)
{
    const std::string content = m_BuildTree + "/content/";
    std::vector<tools::replaygen::Record> records;
    std::string error;
    // The plan refers to content by relative path, and the callback resolves it in the build tree,
    // while the plan itself came from the source tree. The content must therefore be built before
    // a replay is written.
    if (!tools::replaygen::BuildReplay(
            text, [&](const std::string& path, std::string& out) { return os::ReadWholeFile(content + path, out); },
            records, error, name))
        return ::testing::AssertionFailure() << error;
    const std::vector<uint8_t> bytes = tools::replaygen::Serialise(records);
    if (!os::WriteFileAtomic(outPath, bytes.data(), bytes.size()))
        return ::testing::AssertionFailure() << "could not write " << outPath;
    return ::testing::AssertionSuccess();
}

// Copies both data folders, so that RestoreData can bring back the same state later. An earlier
// copy in the same folder is replaced.
void GameRunTest::KeepData(const std::string& folder)
{
    ReplaceTree(m_AppData, folder + "/data");
    ReplaceTree(m_Shared, folder + "/shared");
}

// What the game wrote since KeepData is removed, not merged. Call KeepData with the same folder
// first: without a copy there, both data folders end up empty.
void GameRunTest::RestoreData(const std::string& folder)
{
    ReplaceTree(folder + "/data", m_AppData);
    ReplaceTree(folder + "/shared", m_Shared);
}

// Start launches bash, so run.Pid() is the script's process and the game is looked for among its
// direct children. Deeper descendants are not searched. The result is -1 when the game has not
// started or has already ended, and ProcessAlive answers false for that.
int GameRunTest::GamePid(const ChildProcess& run)
{
    std::istringstream list(
        FileText("/proc/" + std::to_string(run.Pid()) + "/task/" + std::to_string(run.Pid()) + "/children"));
    int pid = 0;
    while (list >> pid)
    {
        std::error_code ec;
        // The link to the executable names the program whatever its arguments are. A child that
        // ends between the two reads sets ec and is passed over.
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
        if (!ec && exe.filename() == "fernhollow")
            return pid;
    }
    return -1;
}

::testing::AssertionResult ReadStoredGameBytes(const std::string& standIns, std::string& bytes)
{
    const std::string path = standIns + "/shell/keys/state.save";
    if (!os::ReadWholeFile(path, bytes))
        return ::testing::AssertionFailure() << "the shell stand-in stored no saved game (" << path << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WriteStoredGame(const std::string& standIns, const std::string& text)
{
    // The game's own compressor, at the game's level.
    const netlib::gzip::Result result = netlib::gzip::Compress(netlib::NetworkData(text), 9);
    if (!result.success)
        return ::testing::AssertionFailure() << "the saved game does not pack";
    const std::string packed = netlib::ToString(result.data);
    // The packed bytes are written as they are, without the hexadecimal step. ReadStoredGame
    // accepts both forms, so a save written here can be read back with it.
    const std::string folder = standIns + "/shell/keys";
    if (!os::CreateFolders(folder, 0700) || !os::WriteFileAtomic(folder + "/state.save", packed.data(), packed.size()))
        return ::testing::AssertionFailure() << "cannot write into " << folder;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReadStoredGame(const std::string& standIns, Json::Value& game)
{
    std::string stored;
    const ::testing::AssertionResult read = ReadStoredGameBytes(standIns, stored);
    if (!read)
        return read;
    // The game stores its text gzipped, as hexadecimal digits.
    if (IsHex(stored))
        stored = FromHex(stored);
    std::string text;
    // 1f 8b is the gzip signature. The casts matter because char may be signed, in which case 0x8b
    // would compare as -117. Without the signature the text is taken as plain JSON; a JSON object
    // contains braces, so IsHex does not mistake it for digits.
    if (stored.size() >= 2 && uint8_t(stored[0]) == 0x1f && uint8_t(stored[1]) == 0x8b)
    {
        if (!Gunzip(stored, text))
            return ::testing::AssertionFailure() << "the stored game does not unpack";
    }
    else
        text = stored;
    std::string error;
    if (!ParseJson(text, game, error))
        return ::testing::AssertionFailure() << "the stored game is not JSON: " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReadLocalState(const std::string& gameFolder, Json::Value& local)
{
    // Unlike the stored game, this file is parsed as plain JSON with no unpacking.
    const std::string path = gameFolder + "/saves/local_state.save";
    std::string text, error;
    if (!os::ReadWholeFile(path, text))
        return ::testing::AssertionFailure() << "no local state " << path;
    if (!ParseJson(text, local, error))
        return ::testing::AssertionFailure() << "the local state is not JSON: " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ReadSyncedGame(const std::string& standIns, const std::string& shipped,
                                          Json::Value& data)
{
    std::vector<fs::path> saves;
    std::error_code ec;
    const fs::path folder = standIns + "/serverdata/sync";
    // A file that also exists under shipped at the same relative path was there before the run and
    // is left out; an empty shipped turns this off. If the folder is missing, ec is set, the loop
    // does not run and the count below is 0.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            (shipped.empty() || !fs::exists(fs::path(shipped) / fs::relative(entry.path(), folder))))
            saves.push_back(entry.path());
    // Exactly one save is required, since with two there would be no telling which one the run
    // wrote.
    if (saves.size() != 1)
        return ::testing::AssertionFailure()
               << "the sync stand-in holds " << saves.size() << " saves, not one";
    Json::Value document;
    std::string error;
    if (!ParseJson(FileText(saves[0].string()), document, error))
        return ::testing::AssertionFailure() << saves[0] << " is not JSON: " << error;
    if (!document.isObject() || !document.isMember("data"))
        return ::testing::AssertionFailure() << saves[0] << " has no \"data\"";
    data = document["data"];
    return ::testing::AssertionSuccess();
}

namespace
{

// Accepts a save with or without the outer "game_state" object, so callers need not know which
// form they hold. The result refers into game and must not outlive it.
const Json::Value& Root(const Json::Value& game)
{
    return game.isObject() && game.isMember("game_state") ? game["game_state"] : game;
}

} // namespace

// Returns a pointer into list, valid while the list lives and is unchanged; the first match wins.
// Reading a missing key from a const value gives null and adds nothing, so elements without the
// key are skipped.
const Json::Value* FindKeyed(const Json::Value& list, const char* key, const std::string& value)
{
    if (!list.isArray())
        return nullptr;
    for (const Json::Value& element : list)
        if (element.isObject() && element[key].isString() && element[key].asString() == value)
            return &element;
    return nullptr;
}

::testing::AssertionResult RoundWon(const Json::Value& game, const std::string& building)
{
    // Missing members along this path read as null, and FindKeyed answers nullptr for anything but
    // an array, so an incomplete save ends in the failure below.
    const Json::Value* entry =
        FindKeyed(Root(game)["map_state"]["hog_entry_states"], "building_id", building);
    if (entry == nullptr)
        return ::testing::AssertionFailure() << "the saved game has no hidden-object entry " << building;
    const Json::Value& record = (*entry)["hog_state"]["score_record"];
    // A missing record is null and fails isInt, so a round never scored and a score of 0 are both
    // refused.
    if (!record.isInt() || record.asInt() <= 0)
        return ::testing::AssertionFailure()
               << "the round of " << building << " has no score: " << (*entry)["hog_state"].toStyledString();
    return ::testing::AssertionSuccess();
}

// Looks through each list in the funds and takes the first entry for the resource. With {"a":
// [{"type_name": "coins", "quantity": 5}]}, "coins" gives 5. An absent resource also gives 0, so 0
// does not prove that the save has an entry.
int FundsOf(const Json::Value& game, const std::string& resource)
{
    const Json::Value& funds = Root(game)["funds_state"];
    for (const Json::Value& list : funds)
        if (const Json::Value* found = FindKeyed(list, "type_name", resource))
            return (*found)["quantity"].isInt() ? (*found)["quantity"].asInt() : 0;
    return 0;
}

// Returns -1 when no collection lists the artefact, which keeps it apart from a listed artefact
// with a count of 0.
int ArtefactOf(const Json::Value& game, const std::string& artefact)
{
    const Json::Value& collections =
        game["game_state"]["funds_state"]["artefacts_collections_container_state"]["artefacts_collections_states"];
    for (const Json::Value& collection : collections)
        for (const Json::Value& state : collection["artefacts_states"])
            if (state["id"].asString() == artefact)
                return state["count"].asInt();
    return -1;
}

::testing::AssertionResult QuestComplete(const Json::Value& game, const std::string& quest)
{
    // An id may belong to a free quest, a quest line or a child of a line. They are tried in that
    // order and the first hit stays, since later lookups run just while state is null.
    const Json::Value& quests = Root(game)["quests_state"];
    const Json::Value* state = FindKeyed(quests["quests"], "id", quest);
    if (state == nullptr)
        state = FindKeyed(quests["quest_lines"], "id", quest);
    for (const Json::Value& line : quests["quest_lines"])
        if (state == nullptr)
            state = FindKeyed(line["child_quests"], "id", quest);
    if (state == nullptr)
        return ::testing::AssertionFailure() << "the saved game has no quest " << quest;
    // A missing "confirmed" reads as null, which asInt turns into 0, so it counts as not complete.
    if ((*state)["confirmed"].asInt() != 1)
        return ::testing::AssertionFailure()
               << "the quest " << quest << " is not complete: " << state->toStyledString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SyncedSave(const Json::Value& data, Json::Value& game)
{
    // The null singleton gives the reference something lasting to bind to when data is no object,
    // and the next check then refuses it.
    const Json::Value& package = data.isObject() ? data["progress_data"] : Json::Value::nullSingleton();
    if (!package.isObject())
        return ::testing::AssertionFailure() << "the synced data holds no \"progress_data\"";
    // Without a "gzip" member the package itself is the document. Otherwise the parsed content
    // replaces this copy, and the caller's data stays unchanged.
    Json::Value document = package;
    // The client uploads the package gzipped, its bytes as Base64 text in a one-element array.
    if (package.isMember("gzip"))
    {
        const Json::Value& bytes = package["gzip"];
        if (!bytes.isArray() || bytes.size() != 1 || !bytes[0].isString())
            return ::testing::AssertionFailure() << "\"gzip\" is not one Base64 text";
        const netlib::NetworkData packed = netlib::Base64Decode(netlib::NetworkData(bytes[0].asString()));
        std::string text, error;
        // Base64 text that decodes to nothing is refused before unpacking is tried.
        if (packed.IsEmpty() || !Gunzip(netlib::ToString(packed), text))
            return ::testing::AssertionFailure() << "the synced package does not unpack";
        if (!ParseJson(text, document, error))
            return ::testing::AssertionFailure() << "the synced package is not JSON: " << error;
    }
    if (!document.isObject() || !document["save"].isObject())
        return ::testing::AssertionFailure() << "the synced package holds no \"save\"";
    game = document["save"];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SyncedEqualsStored(const Json::Value& stored, const Json::Value& synced)
{
    // The second argument is the "data" value from ReadSyncedGame, which still has to be unpacked;
    // the stored game is already parsed.
    Json::Value game;
    const ::testing::AssertionResult read = SyncedSave(synced, game);
    if (!read)
        return read;
    // Both sides go through Root, so a "game_state" wrapper on just one of them makes no
    // difference. The order of members does not matter either, but the order in arrays does.
    if (Root(stored) == Root(game))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the synchronised save differs from the stored one";
}

// Works on a copy, so the shared list stays as it is for other tests. The result fits the allowed
// patterns of NoErrorLines.
std::vector<std::string> DesignedLevelThreeLinesAnd(const std::vector<std::string>& more)
{
    std::vector<std::string> lines = kDesignedLevelThreeLines;
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

::testing::AssertionResult NoErrorLines(const std::string& log, const std::vector<std::string>& allowed)
{
    // The third bracket holds the level. "[10:15:02][net][3]: lost" is reported unless allowed,
    // while the same line with [2] passes. Lines of another shape, such as the continuation of a
    // longer message, are skipped.
    static const std::regex line(R"(^\[[0-9:]+\]\[[^\]]*\]\[(\d+)\]: .*$)");
    std::istringstream lines(log);
    std::string text, errors;
    while (std::getline(lines, text))
    {
        std::smatch match;
        if (!std::regex_match(text, match, line) || std::stoi(match[1]) < 3)
            continue;
        bool accepted = false;
        // Each pattern is a regular expression searched for anywhere in the line, time and level
        // included, so brackets and dots meant literally need escaping.
        for (const std::string& pattern : allowed)
            accepted = accepted || std::regex_search(text, std::regex(pattern));
        if (!accepted)
            errors += text + "\n";
    }
    if (errors.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the log has lines of error level:\n" << errors;
}

// Failed expectations mark the test as failed but do not stop it. The function then goes on with
// an empty node, whose attribute reads as 0. A missing attribute on a node that was found gives 0
// without a failure.
int ContentNumber(const std::string& path, const std::string& query, const char* attribute)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    const pugi::xml_node node = document.select_node(query.c_str()).node();
    EXPECT_TRUE(node) << path << ": " << query;
    return node.attribute(attribute).as_int();
}

::testing::AssertionResult ReadEventRun(const std::string& standIns, const std::string& scheduleId, Json::Value& run)
{
    const std::string players = standIns + "/serverdata/events/" + scheduleId + "/players";
    std::error_code ec;
    std::string text;
    int count = 0;
    // text is overwritten by each file read, which does no harm because a count other than 1 fails
    // below. A missing folder gives 0 runs.
    for (const auto& entry : fs::directory_iterator(players, ec))
        if (entry.path().extension() == ".json" && os::ReadWholeFile(entry.path().string(), text))
            ++count;
    if (count != 1)
        return ::testing::AssertionFailure() << count << " runs in " << players;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &run, &errors))
        return ::testing::AssertionFailure() << errors;
    return ::testing::AssertionSuccess();
}

// Adds up all matching nodes: two of type "coins" with values 50 and 25 give 75. A query that
// finds nothing gives 0 and records no failure, unlike ContentNumber.
int ContentAmount(const std::string& path, const std::string& query, const std::string& resource)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    int amount = 0;
    for (const pugi::xpath_node& node : document.select_nodes(query.c_str()))
        if (resource == node.node().attribute("type").value())
            amount += node.node().attribute("value").as_int();
    return amount;
}

} // namespace testing_support
