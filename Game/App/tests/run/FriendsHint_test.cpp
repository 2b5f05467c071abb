// A friend's hint in a round, on the product's path: content/replays/friends_hint.xml, replayed
// through the run command over the sample world, plays the first library round (which opens the
// friends' hint's quest), then opens the friends hint window from the next round's start window,
// takes the friend, starts the round with the friend's fenrik, lets it fly to the asked objects and
// wins the round. The saved game the shell stand-in stored holds the friend taken and its hint's
// cooldown started, the fenrik's use and the quest done; the HTTP stand-in holds the hint's
// statistics line; the log holds no error line.
#include "Game/App/GameEntry.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <sstream>
#include <string>

namespace
{

class FriendsHintTest : public testing_support::GameRunTest
{
protected:
    FriendsHintTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(FriendsHintTest, AFriendsFenrikIsChosenAndUsedInARound)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("friends_hint", log));
    EXPECT_EQ(testing_support::CountLines(log, "Window hog_friends_hint_window opened"), 1) << log;
    // The trail's effects and the marks are in the content: no particle or clip is missing. A
    // round's taps on objects it does not ask for are missed taps.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& game = stored["game_state"];
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    // The quest the fenrik's use completes, its end window closed.
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q_hint_fenrik_use"))
        << game["quests_state"].toStyledString();

    // The round's friend is the new player's one friend, and its hint cools down from the press,
    // which the replay's clock puts after the replay's start and before the save.
    const Json::Value& alliance = game["alliance_state"];
    EXPECT_EQ(alliance["last_hog_friend"].asString(), "fake_friend_who_follows_you_everywhere")
        << alliance.toStyledString();
    const int64_t start = game::kReplayStartMs / 1000;
    const int64_t stamped = std::stoll(alliance["fake"]["hint_time"].asString());
    EXPECT_GT(stamped, start) << alliance.toStyledString();
    EXPECT_LE(stamped, std::stoll(game["saved_time"].asString())) << alliance.toStyledString();

    // One use of the fenrik, the one charge the round gave.
    int uses = -1;
    for (const Json::Value& hint : game["funds_state"]["hints"])
        if (hint["id"].asString() == "hint_fenrik")
            uses = hint["usage_cnt"].asInt();
    EXPECT_EQ(uses, 1) << game["funds_state"]["hints"].toStyledString();

    // The statistics of the use, sent to the game server once: the place's hint event (and the
    // lights' use beside it), named by the fenrik.
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    int placeEvents = 0;
    std::istringstream lines(statistics);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("event=hint_fenrik\t", 0) == 0 &&
            line.find("\tst1=hog_old_library_hint\t") != std::string::npos)
            ++placeEvents;
    EXPECT_EQ(placeEvents, 1) << statistics;
    EXPECT_EQ(testing_support::CountLines(statistics, "event=hint_fenrik\t"), 2) << statistics;
}

} // namespace
