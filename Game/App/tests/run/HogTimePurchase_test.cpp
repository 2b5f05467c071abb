// A timed round run out of time, on the product's path: content/replays/decor_time_out.xml, replayed
// through the run command over the sample world with the decor quest on the path's schedule (as the
// decor path has it), starts the quest's round and lets its time run out; the time purchase window
// opens over the stopped round offering the freeze still owned, and its close gives the round up;
// the quest pays the lost round as a won one. Then the first library round, after which the shell
// stand-in stores the game. Judged from the stored game: the quest's round without a score and the
// greenfires of a score of 0, the freezes of the two rounds taken and nothing bought; and from the
// log: the time purchase window and the quest's finish window opened once each.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;

class HogTimePurchaseTest : public testing_support::GameRunTest
{
protected:
    HogTimePurchaseTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(HogTimePurchaseTest, ATimedRoundWhoseTimeRunsOutIsLostWhenNoTimeIsBought)
{
    ASSERT_TRUE(PutInGameProperties("decor_schedule.xml", "decor_schedule.debug.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("decor_time_out", log));

    const std::string start = "Window hog_start_decor_quest_window opened";
    EXPECT_NE(log.find(start), std::string::npos) << log;
    EXPECT_EQ(log.find(start), log.rfind(start)) << log;
    const std::string offer = "Window purchase_time_window opened";
    EXPECT_NE(log.find(offer), std::string::npos) << log;
    EXPECT_EQ(log.find(offer), log.rfind(offer)) << "the time ran out once\n" << log;
    // Nothing bought; the lost round paid as a won one, through the quest's finish window.
    EXPECT_EQ(log.find("Window purchase_confirm_window opened"), std::string::npos) << log;
    const std::string finish = "Window hog_finish_decor_quest_window opened";
    EXPECT_NE(log.find(finish), std::string::npos) << log;
    EXPECT_EQ(log.find(finish), log.rfind(finish)) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored)) << log;
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    // The quest's round lost with nothing found: no score, and the greenfires of a score of 0.
    const Json::Value& quest = stored["game_state"]["map_state"]["decor_quest"];
    ASSERT_TRUE(quest.isObject()) << stored["game_state"]["map_state"].toStyledString();
    EXPECT_EQ(quest["hog_state"]["score"].asInt(), 0) << quest.toStyledString();
    EXPECT_EQ(quest["hog_state"]["score_record"].asInt(), 0) << quest.toStyledString();
    const std::string decorQuest = std::string(OB_BUILD_TREE) + "/content/properties/decor_quest.xml";
    EXPECT_EQ(testing_support::FundsOf(stored, "greenfire"),
              ContentNumber(decorQuest, "//greenfires/g[@from='0']"));
    // One freeze into each round, none bought; the crystals untouched.
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const int initial =
        ContentNumber(game, "/game/initial_resources/HogBooster[@type='hint_freezing']", "value");
    EXPECT_EQ(testing_support::FundsOf(stored, "hint_freezing"), initial - 2);
    const Json::Value& funds = stored["game_state"]["funds_state"];
    EXPECT_EQ(funds["gems"].asInt() + funds["real_gems"].asInt(),
              ContentNumber(game, "/game", "initial_gems"))
        << funds.toStyledString();
}

TEST_F(HogTimePurchaseTest, AFreezeBoughtWhenTheTimeRunsOutKeepsTheRoundGoingUntilItIsLeft)
{
    // content/replays/decor_time_bought.xml: the library round first, so that the quest's round takes
    // the last freeze owned and the time purchase window offers one for crystals.
    ASSERT_TRUE(PutInGameProperties("decor_schedule.xml", "decor_schedule.debug.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("decor_time_bought", log));
    for (const char* window : {"purchase_time_window", "purchase_confirm_window", "hog_pause_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n"
                                                                                            << log;
    // Left, not lost: the quest pays nothing.
    EXPECT_EQ(log.find("Window hog_finish_decor_quest_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored)) << log;
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_EQ(stored["game_state"]["map_state"]["decor_quest"]["hog_state"]["score"].asInt(), 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "greenfire"), 0);
    // One freeze into each round, and the one bought used at once; its first pack's price paid once.
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const std::string boosters = std::string(OB_BUILD_TREE) + "/content/properties/HogBoosters.xml";
    const int initial =
        ContentNumber(game, "/game/initial_resources/HogBooster[@type='hint_freezing']", "value");
    EXPECT_EQ(testing_support::FundsOf(stored, "hint_freezing"), initial - 2);
    const Json::Value& funds = stored["game_state"]["funds_state"];
    EXPECT_EQ(funds["gems"].asInt() + funds["real_gems"].asInt(),
              ContentNumber(game, "/game", "initial_gems") -
                  ContentNumber(boosters, "//HogBooster[@id='hint_freezing']//BoosterPack[1]", "price"))
        << funds.toStyledString();
}

} // namespace
