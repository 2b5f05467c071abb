// A booster bought in a round's start window, on the product's path: content/replays/hog_booster.xml,
// replayed through the run command over the sample world, wins the first library round (which takes
// one of a new game's freezes, selected in its start window), opens the library's start window again,
// buys the freeze's first pack
// from the booster purchase window (its price confirmed), closes the notice and the purchase window,
// and starts and wins the round, which takes one freeze more. The saved game the shell stand-in
// stored holds the freezes and the crystals paid once.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;

class HogBoosterTest : public testing_support::GameRunTest
{
protected:
    HogBoosterTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(HogBoosterTest, AFreezeBoughtInTheStartWindowIsTakenIntoTheRound)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hog_booster", log));
    // The second round opened after the purchase.
    size_t rounds = 0;
    for (size_t at = log.find("Window hog_window opened"); at != std::string::npos;
         at = log.find("Window hog_window opened", at + 1))
        ++rounds;
    EXPECT_EQ(rounds, 2u) << log;
    // Each missed tap of the second round is logged at that level too.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    EXPECT_EQ(log.find("Start Punish"), std::string::npos) << log;
    // The purchase window opened over the second start window, and its notice.
    for (const char* window : {"event_hint_buy_window", "purchase_confirm_window", "bargain_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const std::string boosters = std::string(OB_BUILD_TREE) + "/content/properties/HogBoosters.xml";
    const std::string pack = "//HogBooster[@id='hint_freezing']//BoosterPack[@id='freeze_3']";
    const int initial =
        ContentNumber(game, "/game/initial_resources/HogBooster[@type='hint_freezing']", "value");
    const int bought = ContentNumber(boosters, pack, "quantity") + ContentNumber(boosters, pack, "bonus");
    // One freeze into each round, the pack's between them: the first round's from the new game's.
    const std::string taken = "Booster hint_freezing taken into the round (";
    EXPECT_EQ(testing_support::CountLines(log, taken), 2) << log;
    EXPECT_NE(log.find(taken + std::to_string(initial - 1) + " left)"), std::string::npos) << log;
    EXPECT_LT(log.find(taken), log.find("Window event_hint_buy_window opened")) << log;
    EXPECT_EQ(testing_support::FundsOf(stored, "hint_freezing"), initial - 1 + bought - 1);
    const Json::Value* freeze =
        testing_support::FindKeyed(stored["game_state"]["funds_state"]["boosters"], "id", "hint_freezing");
    ASSERT_NE(freeze, nullptr) << stored["game_state"]["funds_state"].toStyledString();
    EXPECT_TRUE((*freeze)["tutored"].asBool()) << freeze->toStyledString();
    const Json::Value& funds = stored["game_state"]["funds_state"];
    EXPECT_EQ(funds["gems"].asInt() + funds["real_gems"].asInt(),
              ContentNumber(game, "/game", "initial_gems") - ContentNumber(boosters, pack, "price"))
        << funds.toStyledString();
}

} // namespace
