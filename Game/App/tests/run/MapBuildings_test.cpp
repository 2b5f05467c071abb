// The map's buildings on the product's path: content/replays/map_buildings.xml, replayed through the
// run command over the sample world, plays the first round (which lets the game store its saves),
// then sends the crow off the old watchtower through its occupation window, upgrades the tower
// through its window and confirms it, collects the full sawmill and upgrades it through its panel
// and its window, and pays for and clears the fallen rocks. Each is judged from the saved game the shell stand-in stored.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{

using testing_support::kDesignedLevelThreeLines;

class MapBuildingsTest : public testing_support::GameRunTest
{
protected:
    MapBuildingsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// An amount of the built content: the "value" of the first element the query finds.
int ContentValue(const std::string& file, const std::string& query)
{
    pugi::xml_document document;
    const std::string path = std::string(OB_BUILD_TREE) + "/content/" + file;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    const pugi::xpath_node node = document.select_node(query.c_str());
    EXPECT_TRUE(node) << file << ": " << query;
    return node.node().attribute("value").as_int();
}

// The saved state of the building of that id in the map state's list of that name.
Json::Value Building(const Json::Value& game, const char* list, const std::string& id)
{
    for (const Json::Value& building : game["game_state"]["map_state"][list])
        if (building["building_id"].asString() == id)
            return building;
    return Json::Value();
}

TEST_F(MapBuildingsTest, TheCrowLeavesTheTowerIsUpgradedTheSawmillCollectedAndUpgradedAndTheRocksCleared)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("map_buildings", log));
    for (const char* window :
         {"occupier_info_window", "upgrade_goal_house_window", "upgrade_house_window", "window_blocker"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
    // A building's part the scene lacks is shown to the player as an error box.
    EXPECT_EQ(log.find("caption: Error"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value& map = stored["game_state"]["map_state"];

    // The crow appeared on the tower and left it for the copper coin it asked for, which a new
    // player holds one of (properties/game.xml).
    ASSERT_EQ(ContentValue("properties/map/Occupiers.xml",
                           "//Occupier[@id='occupier_crow']/Level/Requirements/Artefact[@type='copper_coin']"),
              1);
    bool crow = false;
    for (const Json::Value& occupier : map["occupier_state"])
        if (occupier["occupier_id"].asString() == "occupier_crow")
        {
            crow = true;
            EXPECT_GT(occupier["started_time"].asInt64(), 0);
            EXPECT_FALSE(occupier["is_active"].asBool());
        }
    EXPECT_TRUE(crow) << map["occupier_state"].toStyledString();
    EXPECT_EQ(testing_support::ArtefactOf(stored, "copper_coin"), 0);

    // The tower, of two levels, stands built at its first: upgraded, its build confirmed, idle.
    const Json::Value tower = Building(stored, "goal_house_states", "goal_tower");
    ASSERT_TRUE(tower.isObject()) << map.toStyledString();
    EXPECT_EQ(tower["occupier_id"].asString(), "");
    EXPECT_EQ(tower["level"].asInt(), 1);
    EXPECT_EQ(tower["state"].asInt(), 3);
    EXPECT_FALSE(tower["confirm_upgrade"].asBool());
    EXPECT_EQ(tower["level_states"].size(), 2u);

    // The rocks are cleared: paid, waited for and passed with the tap.
    const Json::Value rocks = Building(stored, "blocker_states", "blocker_rocks");
    ASSERT_TRUE(rocks.isObject()) << map.toStyledString();
    EXPECT_TRUE(rocks["unblocked"].asBool());
    EXPECT_EQ(rocks["blocker_state"].asInt(), 3);
    EXPECT_FALSE(rocks["wait_confirm"].asBool());

    // The sawmill's full cycle was collected with a tap; a second tap opened its panel, whose
    // upgrade button opened its upgrade window: it builds its second level now.
    const Json::Value sawmill = Building(stored, "houses_states", "house_sawmill");
    ASSERT_TRUE(sawmill.isObject()) << map.toStyledString();
    EXPECT_EQ(sawmill["level"].asInt(), 2);
    EXPECT_EQ(sawmill["state"].asInt(), 2);
    EXPECT_FALSE(sawmill["is_full"].asBool());

    // The funds: a new game's, the round's price and reward at the library's first level, the
    // sawmill's cycle and its second level, the tower's first level and the rocks' price.
    const std::string start = "/game/initial_resources/Resource";
    const auto initial = [&](const char* type)
    { return ContentValue("properties/game.xml", start + "[@type='" + type + "']"); };
    const auto price = [](const std::string& file, const std::string& owner, const char* type)
    { return ContentValue(file, owner + "/Requirements/Resource[@type='" + type + "']"); };
    const std::string types = "properties/map/HouseTypes.xml";
    const std::string cycle = "//HouseType[@id='sawmill']/Level[@id='1']";
    const std::string sawmillLevel = "//HouseType[@id='sawmill']/Level[@id='2']";
    const std::string library = "properties/map/hogs/hog_old_library.xml";
    const std::string towerLevel = "//GoalHouse[@id='goal_tower']/Level[@id='1']";
    const std::string rocksPrice = "//Blocker[@id='blocker_rocks']";
    const int made = ContentValue(types, cycle);
    const int wood = initial("wood") + made - price(types, sawmillLevel, "wood") -
                     price("properties/map/Blockers.xml", rocksPrice, "wood");
    const int food = initial("food") - price(library, "/HogEntry/Level[@id='0']", "food") -
                     price("properties/map/GoalHouses.xml", towerLevel, "food");
    const int gold = initial("gold") +
                     ContentValue(library, "/HogEntry/Level[@id='0']/Rewards/Resource[@type='gold']") -
                     price("properties/map/GoalHouses.xml", towerLevel, "gold") -
                     price(types, sawmillLevel, "gold") - price("properties/map/Blockers.xml", rocksPrice, "gold");
    // The upgrade also dropped what the next cycle had made in the few seconds before it was paid.
    EXPECT_GE(testing_support::FundsOf(stored, "wood"), wood);
    EXPECT_LE(testing_support::FundsOf(stored, "wood"), wood + made / 10);
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), food);
    EXPECT_EQ(testing_support::FundsOf(stored, "gold"), gold);
}

} // namespace
