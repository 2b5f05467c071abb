// The event's side windows and its end on the product's path: content/replays/event_windows.xml,
// replayed through the run command over the sample world on a run of the event that ends three minutes
// into the replay. The player opens the event's description from the map, goes to the event from it,
// restores the scarecrow from the collections window, buys an energy pack in the event's bank and
// goes back to the map, where the run ends and its complete window, paged on to the place's
// artefact and asked about it, drops the place's reward, and the map's event button shows the wait
// for the next run. Judged
// from the saved game the shell stored, the player's run the HTTP stand-in keeps and the shell's
// billing; then a start after the end. While the run goes, the content server publishes a newer
// version of the installed packages: the wait window's look for content downloads it, its restart
// message ends the game, and the start after the end installs it.
#include "os/file.h"
#include "outside/server/Tools.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using testing_support::FileText;

constexpr char kRun[] = "harvest_moon_2";
// The file the content update adds to each installed item (its folder in the item is where it
// installs in the game's folder), and its text.
struct UpdateFile
{
    const char* item;
    const char* path;
    const char* text;
};
constexpr UpdateFile kUpdateFiles[] = {{"extras", "notes/extras_notes.txt", "Fernhollow extras, second edition.\n"},
                                       {"additional", "notes/additional_notes.txt", "More of Fernhollow.\n"}};

class EventWindowsTest : public testing_support::GameRunTest
{
protected:
    EventWindowsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The game reads a downloaded events folder in place of the shipped one: the sample's files with
    // the short run's schedule. The stand-in serves that run from its window beside the sample's.
    ::testing::AssertionResult PutShortRun()
    {
        return PutEventRun(kRun, "event_end_window.json", "event_end_schedule.xml");
    }

    // The content server's list moves to version 1.0.1: each item as installed and a file more. The
    // list keeps its address (the client's version names it), so the game finds the newer version
    // only when it next looks.
    ::testing::AssertionResult PublishContentUpdate()
    {
        const fs::path source = fs::path(m_Dir.Path()) / "content_update";
        std::error_code ec;
        fs::copy(std::string(OB_BUILD_TREE) + "/content/downloadable", source, fs::copy_options::recursive, ec);
        for (const UpdateFile& file : kUpdateFiles)
        {
            const fs::path path = source / file.item / file.path;
            fs::create_directories(path.parent_path(), ec);
            const std::string text = file.text;
            if (ec || !os::WriteFileAtomic(path.string(), text.data(), text.size()))
                return ::testing::AssertionFailure() << "cannot write the update's files in " << source;
        }
        outside::MakeContentOptions options;
        options.sourceFolder = source.string();
        options.dataFolder = StandInsFolder() + "/serverdata";
        options.listId = "Fernhollow_PC_ru_1.0.0";
        options.version = "1.0.1";
        options.minClient = "1.0.0";
        std::string error;
        if (!outside::MakeContent(options, error))
            return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }

    // The update state of the download manager's saved state ("" when it does not read).
    std::string UpdateState()
    {
        pugi::xml_document config;
        if (!config.load_file((GameFolder() + "/downloads/config/config.xml").c_str()))
            return "";
        return config.child("config").child("item_manager").attribute("update_state").value();
    }

    // The one player's run of the event the stand-in keeps.
    ::testing::AssertionResult ReadRun(Json::Value& run)
    {
        return testing_support::ReadEventRun(StandInsFolder(), kRun, run);
    }
};

// The saved record of an event's run: the object anywhere in the saved game whose "id" is the run's.
const Json::Value* FindRecord(const Json::Value& value, const std::string& id)
{
    if (value.isObject() && value["id"].isString() && value["id"].asString() == id &&
        value.isMember("finished"))
        return &value;
    if (value.isObject() || value.isArray())
        for (const Json::Value& child : value)
            if (const Json::Value* found = FindRecord(child, id))
                return found;
    return nullptr;
}

int Count(const std::string& text, const std::string& pattern)
{
    const std::regex expression(pattern);
    return static_cast<int>(
        std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator()));
}

int ContentAmount(const std::string& file, const std::string& query, const std::string& resource)
{
    return testing_support::ContentAmount(std::string(OB_BUILD_TREE) + "/content/" + file, query, resource);
}

TEST_F(EventWindowsTest, TheDescriptionCollectionsAndBankLeadToTheRunsEndAndItsRewardGrantedOnce)
{
    ASSERT_TRUE(PutShortRun());
    const std::string replay = m_Dir / "event_windows.replay";
    ASSERT_TRUE(WriteReplayFromPlan("event_windows.xml", replay));
    testing_support::ChildProcess play;
    ASSERT_TRUE(Start(play, "event_windows", {"--replay", replay}));
    // The first start fetched the content list at 1.0.0 and installed both packages from it; then
    // the server publishes 1.0.1.
    const bool installed =
        WaitForLog("Package fernhollow_extras registered") && WaitForLog("Package fernhollow_additional registered");
    const ::testing::AssertionResult published =
        installed ? PublishContentUpdate() : ::testing::AssertionFailure() << "the packages were not installed";
    int code = -1;
    if (!play.Wait(testing_support::kReplayRunLimitMs, code))
        play.Stop();
    const std::string log = GameLog();
    ASSERT_EQ(code, 0) << FileText(m_Dir / "event_windows.out") << "\n" << log;
    ASSERT_TRUE(published) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    // The windows the path goes through, in the order the replay opens them.
    size_t at = 0;
    for (const char* window :
         {"event_description_window", "event_window", "event_artefact_collections_window",
          "store_energy_window", "bargain_window", "message_box_yes_no", "event_complete_window",
          "artefact_info_window",
          "wait_event_window"})
    {
        at = log.find(std::string("Window ") + window + " opened", at);
        ASSERT_NE(at, std::string::npos) << window << "\n" << log;
    }
    EXPECT_EQ(Count(log, "Window event_complete_window opened"), 1) << log;
    // The run was announced and running, was finished, and the schedule waits for its next run.
    at = 0;
    for (const char* state :
         {"state 7 (harvest_moon_2)", "state 8 (harvest_moon_2)", "state 5 (harvest_moon_3)"})
    {
        at = log.find(std::string("Events schedule: ") + state, at);
        EXPECT_NE(at, std::string::npos) << state << "\n" << log;
    }

    const std::string description = "properties/events/harvest_moon_standard_event.xml";
    const int restore = testing_support::ContentNumber(
        std::string(OB_BUILD_TREE) + "/content/" + description,
        "/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']/requirements/Resource");
    const int restoreScore = testing_support::ContentNumber(
        std::string(OB_BUILD_TREE) + "/content/" + description,
        "/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']", "reward");
    // Three rivals score above the scarecrow's reward and none below: the player ends fourth.
    const int placeGold =
        ContentAmount(description, "/standard_event/rewards/reward[@start='4']/Resource", "gold");
    ASSERT_GT(restore, 0);
    ASSERT_GT(restoreScore, 0);
    ASSERT_GT(placeGold, 0);

    // The stand-in's run: the scarecrow restored from its row (its fire paid, its score given), the
    // run finished at the fourth place with that place's reward.
    Json::Value run;
    ASSERT_TRUE(ReadRun(run));
    EXPECT_EQ(run["entities"][0]["id"].asString(), "scarecrow");
    EXPECT_EQ(run["entities"][0]["level"].asInt(), 2) << run.toStyledString();
    EXPECT_EQ(run["score"].asInt(), restoreScore) << run.toStyledString();
    EXPECT_EQ(run["resources"]["eventfire"].asInt(), 100 - restore) << run.toStyledString();
    EXPECT_TRUE(run["finished"].asBool()) << run.toStyledString();
    EXPECT_EQ(run["resources"]["gold"].asInt(), placeGold) << run.toStyledString();

    // The game the shell stored: the run's record scored and finished, and the place's gold collected
    // beside the introduction's round.
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value* record = FindRecord(stored, kRun);
    ASSERT_NE(record, nullptr) << stored.toStyledString();
    EXPECT_TRUE((*record)["has"].asBool()) << record->toStyledString();
    EXPECT_TRUE((*record)["finished"].asBool()) << record->toStyledString();
    const std::string entry = "properties/map/hogs/hog_old_library.xml";
    const int roundGold = ContentAmount(entry, "/HogEntry/Rewards/Resource", "gold") +
                          ContentAmount(entry, "/HogEntry/Level[@id='0']/Rewards/Resource", "gold");
    EXPECT_EQ(testing_support::FundsOf(stored, "gold"),
              ContentAmount("properties/game.xml", "/game/initial_resources/Resource", "gold") + roundGold +
                  placeGold);
    // The place's artefacts were collected, the silver coin among them, whose tile the complete
    // window paged to and told of.
    for (const char* artefact : {"silver_coin", "trowel", "seed_bag"})
        EXPECT_EQ(testing_support::ArtefactOf(stored, artefact), 1) << artefact << "\n" << stored.toStyledString();

    // The energy pack was sold once through the shell's billing, and the purchase counted for the event.
    const std::string shell = FileText(StandInsFolder() + "/shell.log");
    EXPECT_EQ(Count(shell, "SellProduct 0 product=fernhollow\\.energy\\.small"), 1) << shell;
    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_NE(statistics.find("fernhollow.energy.small"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("st1=event_harvest_moon_2"), std::string::npos) << statistics;
    // The shell told the game servers of the sale, which credited the pack (its quantity and bonus)
    // to the run as bought energy; the bank's refresh after the purchase showed the run's energy
    // with it.
    const std::string bank = std::string(OB_BUILD_TREE) + "/content/properties/events/BankEnergy.xml";
    const std::string pack = "/EnergyBank/BankOption[@purchase_id='fernhollow.energy.small']";
    const int bought = testing_support::ContentNumber(bank, pack, "quantity") +
                       testing_support::ContentNumber(bank, pack, "bonus");
    ASSERT_GT(bought, 0);
    EXPECT_EQ(Count(shell, "sale-notice order-[0-9]+ 200"), 1) << shell;
    EXPECT_EQ(run["premium_energy"].asInt(), bought) << run.toStyledString();
    EXPECT_EQ(run["sale_orders"].size(), 1u) << run.toStyledString();
    EXPECT_EQ(Count(log, "Energy bank: the event's energy is " +
                             std::to_string(run["resources"]["energy"].asInt() + bought) + "\\b"),
              1)
        << log;

    // The wait window looked for content: only the newer version's new files were downloaded, each
    // once. "additional" changed, so the restart message showed and its OK ended the game before the
    // replay's last step; the update waits for the next start.
    std::string requests = FileText(StandInsFolder() + "/server.log");
    for (const UpdateFile& file : kUpdateFiles)
    {
        const std::string item = std::string("GET /content/files/") + file.item;
        EXPECT_EQ(testing_support::CountLines(requests, item + "/" + file.path + " 200 "), 1) << requests;
        EXPECT_EQ(testing_support::CountLines(requests, item + "/packages/fernhollow_" + file.item + ".pkg 200 "), 1)
            << requests;
        EXPECT_FALSE(fs::exists(GameFolder() + "/" + file.path)) << file.path;
    }
    EXPECT_EQ(testing_support::CountLines(log, "There is an update to version 1.0.1"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "Downloading of the item '' has completed (version 1.0.1)"), 1)
        << log;
    EXPECT_EQ(testing_support::CountLines(log, "Window message_box_ok opened"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "event_windows.replay played"), 0) << log;
    EXPECT_EQ(UpdateState(), "2");

    // A start after the run's end (on the machine's clock): its record is finished, so the schedule
    // drops the run without finishing it again, and nothing is shown or granted twice.
    const int gold = testing_support::FundsOf(stored, "gold");
    ASSERT_TRUE(Run("after_end", {"--frames", "360"}));
    const std::string again = GameLog();
    // It installed the downloaded update before anything else ran (in the pre-init, whose lines the
    // game's log does not hold), registered the items' packages again and fetched nothing more.
    EXPECT_EQ(UpdateState(), "0");
    for (const UpdateFile& file : kUpdateFiles)
    {
        EXPECT_EQ(testing_support::CountLines(again, std::string("Package fernhollow_") + file.item + " registered"), 1)
            << again;
        std::string text;
        ASSERT_TRUE(os::ReadWholeFile(GameFolder() + "/" + file.path, text)) << file.path;
        EXPECT_EQ(text, file.text);
    }
    pugi::xml_document cache;
    ASSERT_TRUE(cache.load_file((GameFolder() + "/downloads/config/contentCache.xml").c_str()));
    EXPECT_EQ(std::string(cache.child("downloadable_content").attribute("version").value()), "1.0.1");
    EXPECT_EQ(testing_support::CountLines(FileText(StandInsFolder() + "/server.log"), "GET /content/files/"),
              testing_support::CountLines(requests, "GET /content/files/"));
    EXPECT_NE(again.find("Events schedule: state 0 ()"), std::string::npos) << again;
    EXPECT_EQ(again.find("Events schedule: state 8"), std::string::npos) << again;
    EXPECT_EQ(again.find("event_complete_window"), std::string::npos) << again;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_EQ(testing_support::FundsOf(stored, "gold"), gold);
    ASSERT_TRUE(ReadRun(run));
    EXPECT_EQ(run["resources"]["gold"].asInt(), placeGold) << run.toStyledString();
}

} // namespace
