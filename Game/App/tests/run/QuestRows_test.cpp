// Quest rows that zoom the map, boost a house and drive an occupier off a building, on the product's
// path: content/replays/quest_rows.xml, replayed through the run command over the sample world,
// double-clicks the map (which opens the lookout quest), presses its boost row's GO, turns the wheel
// over the map and boosts the sawmill from its panel; the fox's quest that follows brings the fox
// onto the watchtower the crow left, through the trigger "fox_in_tower"; its double click row's GO
// (a box), a second double click, its fox row's GO (the camera to the tower) and the fox bought off
// for a copper coin end it. Judged from the saved game the shell stand-in stored: the rows'
// condition states, the quests confirmed, the trigger fired, the tower free, the crystals of the
// boost and the coin spent.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;
using testing_support::CountLines;
using testing_support::FindKeyed;

class QuestRowsTest : public testing_support::GameRunTest
{
protected:
    QuestRowsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// Whether the saved condition of that key (its id followed by its type) is complete in a state's
// "conditions"; the text of the state when it has none.
::testing::AssertionResult ConditionDone(const Json::Value& state, const std::string& key)
{
    const Json::Value* condition = FindKeyed(state["conditions"], "id", key);
    if (condition == nullptr)
        return ::testing::AssertionFailure() << "no condition " << key << " in " << state.toStyledString();
    if (!(*condition)["compl"].asBool())
        return ::testing::AssertionFailure() << key << " is open: " << state.toStyledString();
    return ::testing::AssertionSuccess();
}

TEST_F(QuestRowsTest, ZoomsABoostAndTheFoxDrivenOffTheTowerCompleteTheirRows)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("quest_rows", log));
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));
    EXPECT_EQ(log.find("caption: Error"), std::string::npos) << log;
    // The crow's window and the fox's; the boost's purchase and the coin's.
    EXPECT_EQ(CountLines(log, "Window occupier_info_window opened"), 2) << log;
    EXPECT_EQ(CountLines(log, "Window purchase_confirm_window opened"), 2) << log;
    // The lookout's window once, the fox's twice; the box the double click row's GO shows.
    EXPECT_EQ(CountLines(log, "Window quest_simple_window opened"), 3) << log;
    EXPECT_EQ(CountLines(log, "Window message_box_ok opened"), 1) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& game = stored["game_state"];
    const Json::Value& quests = game["quests_state"]["quests"];
    const Json::Value* lookout = FindKeyed(quests, "id", "q06_lookout");
    const Json::Value* fox = FindKeyed(quests, "id", "q07_fox");
    ASSERT_NE(lookout, nullptr) << game["quests_state"].toStyledString();
    ASSERT_NE(fox, nullptr) << game["quests_state"].toStyledString();
    // The double click opened the lookout; the wheel and the boost are its rows.
    EXPECT_TRUE(ConditionDone(*lookout, "zoom_double_click"));
    EXPECT_TRUE(ConditionDone(*lookout, "zoom_scroll"));
    EXPECT_TRUE(ConditionDone(*lookout, "house_sawmillsawmillboost_house"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q06_lookout"));
    // The second double click and the fox off the tower are the fox's rows.
    EXPECT_TRUE(ConditionDone(*fox, "zoom_double_click"));
    EXPECT_TRUE(ConditionDone(*fox, "goal_toweroccupier_foxunlock_house"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q07_fox"));

    // The fox came through its trigger once its quest was available, and has gone again.
    const Json::Value* trigger = FindKeyed(game["triggers_state"]["triggers"], "id", "fox_in_tower");
    ASSERT_NE(trigger, nullptr) << game["triggers_state"].toStyledString();
    EXPECT_TRUE(ConditionDone(*trigger, "goal_toweroccupier_crowunlock_house"));
    EXPECT_TRUE(ConditionDone(*trigger, "q07_foxquest_available"));
    const Json::Value* tower = FindKeyed(game["map_state"]["goal_house_states"], "building_id", "goal_tower");
    ASSERT_NE(tower, nullptr) << game["map_state"].toStyledString();
    EXPECT_EQ((*tower)["occupier_id"].asString(), "");
    const Json::Value* foxState =
        FindKeyed(game["map_state"]["occupier_state"], "occupier_id", "occupier_fox");
    ASSERT_NE(foxState, nullptr) << game["map_state"].toStyledString();
    EXPECT_FALSE((*foxState)["is_active"].asBool());
    EXPECT_NE((*foxState)["started_time"].asInt64(), 0);

    // The crystals: the boost at the start of the sawmill's cycle (its whole boost cost) and the
    // coin the fox took, bought for its price; the coin itself is spent.
    const std::string content = std::string(OB_BUILD_TREE) + "/content/";
    const std::string root =
        std::string(OB_RUN_SCRIPT).substr(0, std::string(OB_RUN_SCRIPT).rfind("/scripts/"));
    const int gems = ContentNumber(content + "properties/game.xml", "/game", "initial_gems");
    const int boost = ContentNumber(content + "properties/map/HouseTypes.xml",
                                    "//HouseType[@id='sawmill']/Level[@id='1']", "boost_cost");
    const int coin = ContentNumber(root + "/content/sources/descriptions/adventure.xml",
                                   "//artefact[@id='copper_coin']", "skipping_price");
    ASSERT_GT(boost, 0);
    ASSERT_GT(coin, 0);
    const Json::Value& funds = game["funds_state"];
    EXPECT_EQ(funds["gems"].asInt() + funds["real_gems"].asInt(), gems - boost - coin)
        << funds.toStyledString();
    EXPECT_LE(testing_support::ArtefactOf(stored, "copper_coin"), 0);
}

} // namespace
