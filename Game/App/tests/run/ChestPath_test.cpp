// The chest on its schedule, on the product's path: content/replays/chest.xml, replayed through the
// run command over the sample world, lets the chest start on its schedule (content/replays/
// chests_schedule.xml, the game's debug schedule file, which the chest's scheduler reads in place of
// the downloaded one and times by the stand-in server's clock), wins the
// chest's round until the chest is found, and plays the old library's round, where the chest planted
// a piece of its collection; the saved game the shell stand-in stored holds the waiting chest and the
// landed piece.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <set>
#include <string>

namespace
{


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

TEST_F(ChestPathTest, TheScheduledChestIsFoundInItsRoundAndItsPieceDropsInTheLibrary)
{
    ASSERT_TRUE(PutInGameProperties("chests_schedule.xml", "chests_schedule.debug.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("chest", log));
    // Nothing the path's windows name is missing, and no artefact is read empty and lost.
    for (const char* line : {"Couldn't find element", "No row widget", "has no widget", "drop target widget",
                             "FitLabelBoxToText", "in none of the player's collections"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    // Every window of the path opened: the round's dialogs prove the taps reached the chest.
    for (const char* window : {"chest_start_end_window opened", "hog_start_chest_window opened",
                               "hog_finish_window_chest opened", "chest_window opened"})
        EXPECT_NE(log.find(window), std::string::npos) << window << "\n" << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& chest = stored["game_state"]["map_state"]["chest"];
    ASSERT_TRUE(chest.isObject()) << stored["game_state"]["map_state"].toStyledString();

    // The entry of the schedule running at the replay's start, with its prize booster.
    const pugi::xml_document schedule = Load(SourceTree() + "/content/replays/chests_schedule.xml");
    const pugi::xml_node entry = schedule.child("chests_schedule").first_child();
    EXPECT_EQ(chest["id"].asString(), entry.attribute("id").value()) << chest.toStyledString();
    EXPECT_EQ(chest["booster"].asString(), entry.child("map_booster").attribute("id").value());

    // Found and waiting (mode 6), its deadline the play time after its start, its round's score at
    // least the configured one.
    const pugi::xml_document config = Content("properties/map/Chests.xml");
    const pugi::xml_node chests = config.child("chests");
    EXPECT_EQ(chest["mode"].asInt(), 6) << chest.toStyledString();
    const long long deadline = chest["timer"].asInt64() - kReplayStartSeconds;
    const long long playTime = chests.attribute("play_time").as_llong();
    EXPECT_GT(deadline, playTime);
    EXPECT_LT(deadline, playTime + 120);
    const Json::Value& hog = chest["hog_state"];
    EXPECT_EQ(hog["hog_id"].asString(), chests.child("hogs").first_child().attribute("id").value());
    EXPECT_GE(hog["score"].asInt(), chests.attribute("score_for_chest").as_int()) << hog.toStyledString();
    EXPECT_GT(hog["score_record"].asInt(), 0);

    // The required collection is the first configured, its pieces planted one to a scene.
    const pugi::xml_node collections = chests.child("Requirements").child("collections");
    const std::string collection = collections.first_child().attribute("id").value();
    EXPECT_EQ(chest["collection"].asString(), collection);
    const pugi::xml_document adventure = Load(SourceTree() + "/content/sources/descriptions/adventure.xml");
    std::set<std::string> pieces;
    const std::string query = "//collection[artefact/@id='" + collection + "']/artefacts_list/artefact";
    for (const pugi::xpath_node& node : adventure.select_nodes(query.c_str()))
        pieces.insert(node.node().attribute("id").value());
    ASSERT_FALSE(pieces.empty()) << collection;
    std::set<std::string> scenes;
    std::string libraryPiece;
    for (const Json::Value& rule : chest["balance_mode_states"])
    {
        EXPECT_EQ(pieces.count(rule["art_id"].asString()), 1u) << rule.toStyledString();
        EXPECT_EQ(rule["min_passings"].asInt(), collections.attribute("passings_all").as_int() / 4);
        EXPECT_TRUE(scenes.insert(rule["hog_id"].asString()).second) << "one piece a scene";
        if (rule["hog_id"].asString() == "hog_old_library")
            libraryPiece = rule["art_id"].asString();
    }
    ASSERT_FALSE(libraryPiece.empty()) << chest["balance_mode_states"].toStyledString();

    // The library's round dropped its piece, which landed in the player's collections.
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_EQ(testing_support::ArtefactOf(stored, libraryPiece), 1)
        << libraryPiece << "\n"
        << stored["game_state"]["funds_state"]["artefacts_collections_container_state"].toStyledString();
}

} // namespace
