// The quests' rows and their ways there on the product's path: content/replays/quest_guide.xml,
// replayed through the run command over the sample world, sends the crow off the old watchtower,
// which opens the tower's quest; from its icon in the quest column its window's rows take the player
// to the watering can's source and to the fallen rocks, the can is bought in its information window
// and the rocks are cleared, which ends the quest; the village quest that follows takes the player to
// the sawmill's upgrade and to the rounds that take the glass; the watch quest beside it takes the player
// to the glass's tab of the hint collections and to the tower, whose next level is built. Each is
// judged from the saved game the shell stand-in stored.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

class QuestGuideTest : public testing_support::GameRunTest
{
protected:
    QuestGuideTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// The saved state of a plain quest.
Json::Value SavedQuest(const Json::Value& game, const std::string& id)
{
    for (const Json::Value& quest : game["game_state"]["quests_state"]["quests"])
        if (quest["id"].asString() == id)
            return quest;
    return Json::Value();
}

TEST_F(QuestGuideTest, TheRowsLeadToTheirPlacesTheCanIsBoughtAndTheRocksEndTheTowersQuest)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("quest_guide", log));
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));
    EXPECT_EQ(log.find("caption: Error"), std::string::npos) << log;
    // The tower's window opened from its icon three times, the village's and the watch's twice each.
    EXPECT_EQ(testing_support::CountLines(log, "Window quest_simple_window opened"), 7) << log;
    EXPECT_EQ(testing_support::CountLines(log, "Window artefact_info_window opened"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "Window hint_collections_window opened"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "Window upgrade_goal_house_window opened"), 1) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q03_tower"));
    const Json::Value village = SavedQuest(stored, "q04_village");
    ASSERT_TRUE(village.isObject()) << stored["game_state"]["quests_state"].toStyledString();
    EXPECT_FALSE(testing_support::QuestComplete(stored, "q04_village"));

    // The can, bought for its price from the crystals a new game holds.
    const std::string root = std::string(OB_RUN_SCRIPT).substr(0, std::string(OB_RUN_SCRIPT).rfind("/scripts/"));
    const int price = testing_support::ContentNumber(root + "/content/sources/descriptions/adventure.xml",
                                                     "//artefact[@id='watering_can']", "skipping_price");
    const int gems = testing_support::ContentNumber(std::string(OB_BUILD_TREE) + "/content/properties/game.xml",
                                                    "/game", "initial_gems");
    ASSERT_GT(price, 0);
    EXPECT_EQ(testing_support::ArtefactOf(stored, "watering_can"), 1);
    const Json::Value& funds = stored["game_state"]["funds_state"];
    EXPECT_EQ(funds["gems"].asInt() + funds["real_gems"].asInt(), gems - price) << funds.toStyledString();

    // The watch's tower row is done, its glass row not: the quest stays open.
    const Json::Value watch = SavedQuest(stored, "q05_watch");
    ASSERT_TRUE(watch.isObject()) << stored["game_state"]["quests_state"].toStyledString();
    EXPECT_FALSE(testing_support::QuestComplete(stored, "q05_watch"));
    bool towerRow = false;
    for (const Json::Value& condition : watch["conditions"])
        if (condition["id"].asString() == "goal_towerupgrade_house")
            towerRow = condition["compl"].asBool();
    EXPECT_TRUE(towerRow) << watch.toStyledString();

    // The tower stands built at its first level, its food paid beside the library round's.
    Json::Value tower;
    for (const Json::Value& goal : stored["game_state"]["map_state"]["goal_house_states"])
        if (goal["building_id"].asString() == "goal_tower")
            tower = goal;
    ASSERT_TRUE(tower.isObject()) << stored["game_state"]["map_state"].toStyledString();
    EXPECT_EQ(tower["level"].asInt(), 1);
    EXPECT_EQ(tower["state"].asInt(), 3);
    const std::string content = std::string(OB_BUILD_TREE) + "/content/";
    const int food =
        testing_support::ContentAmount(content + "properties/game.xml", "/game/initial_resources/Resource", "food") -
        testing_support::ContentAmount(content + "properties/map/hogs/hog_old_library.xml",
                                       "/HogEntry/Level[@id='0']/Requirements/Resource", "food") -
        testing_support::ContentAmount(content + "properties/map/GoalHouses.xml",
                                       "//GoalHouse[@id='goal_tower']/Level[@id='1']/Requirements/Resource", "food");
    ASSERT_GT(food, 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), food);

    // The rocks are cleared.
    bool rocks = false;
    for (const Json::Value& blocker : stored["game_state"]["map_state"]["blocker_states"])
        if (blocker["building_id"].asString() == "blocker_rocks")
            rocks = blocker["unblocked"].asBool();
    EXPECT_TRUE(rocks);
}

} // namespace
