// The chest on its schedule, on the product's path: content/replays/chest.xml, replayed through the
// run command over the sample world, lets the chest start on its schedule (content/replays/
// chests_schedule.xml, the game's debug schedule file, which the chest's scheduler reads in place of
// the downloaded one and times by the stand-in server's clock), wins the
// chest's round until the chest is found, and plays the old library's round, where the chest planted
// a piece of its collection; then it buys the rest of that collection in the collections window and
// opens the chest, and starts its prize booster in the info window that opens once the prize has
// landed. The saved game the shell stand-in stored holds the opened chest, its prize, the started
// booster and the funds it took; the statistics stand-in holds the booster's start.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace
{

using testing_support::ContentNumber;

// The replay's clock starts at 2026-01-01 00:00:00 UTC (the game's kReplayStartMs).
constexpr long long kReplayStartSeconds = 1767225600;

class ChestPathTest : public testing_support::GameRunTest
{
protected:
    ChestPathTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    static pugi::xml_document Load(const std::string& path)
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(path.c_str())) << path;
        return document;
    }
    // A file of the built content.
    static pugi::xml_document Content(const std::string& file)
    {
        return Load(std::string(OB_BUILD_TREE) + "/content/" + file);
    }
};

TEST_F(ChestPathTest, TheScheduledChestIsFoundItsPieceDropsInTheLibraryAndItOpensWithItsRequirements)
{
    ASSERT_TRUE(PutInGameProperties("chests_schedule.xml", "chests_schedule.debug.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("chest", log, testing_support::kLongReplayRunLimitMs));
    // Nothing the path's windows name is missing, and no artefact is read empty and lost; the prize
    // booster's button in the services list and its info window find their templates.
    for (const char* line :
         {"Couldn't find element", "No row widget", "has no widget", "drop target widget",
          "FitLabelBoxToText", "in none of the player's collections", "template '' is missing",
          "Booster button template", "is missing or does not read"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    // Every window of the path opened: the round's dialogs prove the taps reached the chest.
    for (const char* window :
         {"chest_start_end_window opened", "hog_start_chest_window opened", "hog_finish_window_chest opened",
          "chest_window opened", "artefact_collections_window opened", "purchase_confirm_window opened",
          "map_booster_info_window opened"})
        EXPECT_NE(log.find(window), std::string::npos) << window << "\n" << log;
    // The start window opened twice: on its own as the chest started, then from the chest's button in
    // the services list.
    const size_t first = log.find("Window chest_start_end_window opened");
    EXPECT_NE(log.find("Window chest_start_end_window opened", first + 1), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& chest = stored["game_state"]["map_state"]["chest"];
    ASSERT_TRUE(chest.isObject()) << stored["game_state"]["map_state"].toStyledString();

    // The entry of the schedule running at the replay's start, with its prize booster.
    const pugi::xml_document schedule = Load(SourceTree() + "/content/replays/chests_schedule.xml");
    const pugi::xml_node entry = schedule.child("chests_schedule").first_child();
    EXPECT_EQ(chest["id"].asString(), entry.attribute("id").value()) << chest.toStyledString();
    EXPECT_EQ(chest["booster"].asString(), entry.child("map_booster").attribute("id").value());

    // Opened with OPEN: the cooldown runs (mode 10, its end the cooldown after the opening, which
    // came within the play time), and the cooldown's start moved the chest on to the next configured
    // collection and emptied the drop rules of the scene it searched.
    const pugi::xml_document config = Content("properties/map/Chests.xml");
    const pugi::xml_node chests = config.child("chests");
    EXPECT_EQ(chest["mode"].asInt(), 10) << chest.toStyledString();
    const long long cooldownEnd = chest["timer"].asInt64() - kReplayStartSeconds;
    const long long cooldown = chests.attribute("cooldown").as_llong();
    EXPECT_GT(cooldownEnd, cooldown) << chest.toStyledString();
    EXPECT_LT(cooldownEnd, cooldown + chests.attribute("play_time").as_llong());
    const pugi::xml_node requirements = chests.child("Requirements");
    const pugi::xml_node collections = requirements.child("collections");
    const std::string purse = collections.first_child().attribute("id").value();
    EXPECT_EQ(chest["collection"].asString(),
              collections.first_child().next_sibling().attribute("id").value());
    EXPECT_EQ(chest["balance_mode_states"].size(), 0u) << chest.toStyledString();

    // The prize: one of the chest's booster, dropped on the map and counted in the saved boosters;
    // started from its info window once the drop had landed (it is consumed only when it ends).
    int prizes = -1;
    long long started = -1;
    for (const Json::Value& booster : stored["game_state"]["funds_state"]["map_boosters"])
        if (booster["id"].asString() == chest["booster"].asString())
        {
            prizes = booster["quantity"].asInt();
            started = booster["timer"].asInt64();
        }
    EXPECT_EQ(prizes, 1) << stored["game_state"]["funds_state"]["map_boosters"].toStyledString();
    EXPECT_GE(started, chest["timer"].asInt64() - cooldown)
        << "started after the chest opened\n"
        << stored["game_state"]["funds_state"]["map_boosters"].toStyledString();
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    std::istringstream lines(statistics);
    int uses = 0;
    for (std::string line; std::getline(lines, line);)
        uses += line.rfind("event=use\t", 0) == 0 &&
                line.find("\tst1=chests\tst2=boosters\tst3=" + chest["booster"].asString() + "\t") !=
                    std::string::npos;
    EXPECT_EQ(uses, 1) << statistics;

    // Its requirements taken: the purse and every coin, and the configured wood, spent only there and
    // on the chest's round (a twentieth of the storage: 25 at the start, as Chests.xml says). The gold
    // also comes and goes with the rounds, the quest and the purse's reward.
    const pugi::xml_document adventure = Load(SourceTree() + "/content/sources/descriptions/adventure.xml");
    const std::string collectionQuery = "//collection[artefact/@id='" + purse + "']";
    const std::string collection =
        adventure.select_node(collectionQuery.c_str()).node().attribute("id").value();
    bool purseFound = false;
    for (const Json::Value& saved :
         stored["game_state"]["funds_state"]["artefacts_collections_container_state"]
               ["artefacts_collections_states"])
        if (saved["id"].asString() == collection)
        {
            purseFound = true;
            EXPECT_EQ(saved["super_artefact_state"]["count"].asInt(), 0) << saved.toStyledString();
        }
    EXPECT_TRUE(purseFound) << collection;
    const std::string query = "//collection[artefact/@id='" + purse + "']/artefacts_list/artefact";
    const pugi::xpath_node_set coins = adventure.select_nodes(query.c_str());
    ASSERT_FALSE(coins.empty()) << purse;
    int allCoins = 0;
    for (const pugi::xpath_node& coin : coins)
    {
        EXPECT_EQ(testing_support::ArtefactOf(stored, coin.node().attribute("id").value()), 0);
        allCoins += coin.node().attribute("skipping_price").as_int();
    }
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const auto required = [&](const char* type)
    { return requirements.find_child_by_attribute("Resource", "type", type).attribute("value").as_int(); };
    constexpr int kRoundShare = 25;
    EXPECT_EQ(testing_support::FundsOf(stored, "wood"),
              ContentNumber(game, "/game/initial_resources/Resource[@type='wood']") - kRoundShare -
                  required("wood"));

    // The library's round dropped its planted coin: the red button bought only the other two, so the
    // crystals paid are all the coins' prices less one coin's.
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    const int paid =
        ContentNumber(game, "/game", "initial_gems") - stored["game_state"]["funds_state"]["gems"].asInt();
    bool oneCoinHeld = false;
    for (const pugi::xpath_node& coin : coins)
        oneCoinHeld = oneCoinHeld || paid == allCoins - coin.node().attribute("skipping_price").as_int();
    EXPECT_TRUE(oneCoinHeld) << "paid " << paid << " of " << allCoins;
}

} // namespace
