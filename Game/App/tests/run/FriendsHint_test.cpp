// A friend's hint in a round, on the product's path: content/replays/friends_hint.xml, replayed
// through the run command over the sample world, plays the first library round (which opens the
// friends' hint's quest), then opens the friends hint window from the next round's start window,
// takes the friend, starts the round with the friend's fenrik, lets it fly to the asked objects and
// wins the round. The saved game the shell stand-in stored holds the friend taken and its hint's
// cooldown started, the fenrik's use and the quest done; the HTTP stand-in holds the hint's
// statistics line; the log holds no error line.
// The next start, on that stored game with three more friends in its saved people (the shell stand-in
// hands them out with the game), plays content/replays/friends_choice.xml: the game's own friend
// rests after his hint, other friends are chosen in the friends hint window, one of them once his
// rest ran out there, and he lends his fenrik; in the event (a run of its own, whose board holds the
// friend Ivy) restoring the scarecrow passes Ivy: the HTTP stand-in reports her overtaken, with her
// picture from the friends it hands out.
#include "Game/App/GameEntry.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <regex>
#include <sstream>
#include <string>

namespace
{

class FriendsHintTest : public testing_support::GameRunTest
{
protected:
    FriendsHintTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

int FenrikUses(const Json::Value& game)
{
    for (const Json::Value& hint : game["funds_state"]["hints"])
        if (hint["id"].asString() == "hint_fenrik")
            return hint["usage_cnt"].asInt();
    return -1;
}

TEST_F(FriendsHintTest, AFriendsFenrikIsChosenAndUsedInARound)
{
    // The event runs on a board of its own from the first start, so that its banner is seen there.
    ASSERT_TRUE(
        PutEventRun("harvest_moon_friends", "friends_event_window.json", "friends_event_schedule.xml"));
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
    EXPECT_EQ(FenrikUses(game), 1) << game["funds_state"]["hints"].toStyledString();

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

    // The next start: Wren and Ivy among the saved people, both rested (no hint lent yet), and Finn,
    // whose hour of rest (properties/game.xml) ends 15 s into the replay.
    constexpr int64_t kRest = 3600;
    const int64_t finnsLastHint = start + 15 - kRest;
    struct Person
    {
        const char* id;
        const char* name;
        int64_t hintTime;
    };
    Json::Value next = stored;
    for (const Person& friendOf : {Person{"sample-friend", "Wren", 0}, Person{"friend_ivy", "Ivy", 0},
                                   Person{"friend_finn", "Finn", finnsLastHint}})
    {
        Json::Value person = alliance["fake"];
        person["id"] = friendOf.id;
        person["guid"] = friendOf.id;
        person["name"] = friendOf.name;
        person["image_id"] = std::string(friendOf.id) + ".bmp";
        person["level"] = 3;
        person["hint_time"] = static_cast<Json::Int64>(friendOf.hintTime);
        next["game_state"]["alliance_state"]["people"].append(person);
    }
    ASSERT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), next.toStyledString()));
    ASSERT_TRUE(PlayPlan("friends_choice", log));
    EXPECT_EQ(testing_support::CountLines(log, "Window hog_friends_hint_window opened"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "Window overtake_point_window_new opened"), 1) << log;
    // The friend's face closed the notice: the event window behind it took the bank's button.
    EXPECT_EQ(testing_support::CountLines(log, "Window store_energy_window opened"), 1) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::DesignedLevelThreeLinesAnd({})));

    Json::Value after;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), after));
    const Json::Value& afterGame = after["game_state"];
    const Json::Value& friends = afterGame["alliance_state"];
    // Finn, tappable once his countdown ran out in the window, lent his fenrik within this run: the
    // resting friend's tap after Ivy's did not take her place, and his replaced hers. The others keep
    // their times.
    EXPECT_EQ(friends["last_hog_friend"].asString(), "friend_finn") << friends.toStyledString();
    const auto hintTime = [&friends](const char* id) -> int64_t
    {
        const Json::Value* person = testing_support::FindKeyed(friends["people"], "id", id);
        return person != nullptr ? std::stoll((*person)["hint_time"].asString()) : -1;
    };
    const int64_t lent = hintTime("friend_finn");
    EXPECT_GT(lent, start) << friends.toStyledString();
    EXPECT_LE(lent, std::stoll(afterGame["saved_time"].asString())) << friends.toStyledString();
    EXPECT_EQ(hintTime("friend_ivy"), 0) << friends.toStyledString();
    EXPECT_EQ(hintTime("sample-friend"), 0) << friends.toStyledString();
    EXPECT_EQ(std::stoll(friends["fake"]["hint_time"].asString()), stamped) << friends.toStyledString();
    EXPECT_EQ(FenrikUses(afterGame), 2) << afterGame["funds_state"]["hints"].toStyledString();

    // The HTTP stand-in handed out the friends of its script, kept the restore's score, which passed
    // Ivy's 20, and served her picture to the notice of her overtaking.
    Json::Value run;
    ASSERT_TRUE(testing_support::ReadEventRun(StandInsFolder(), "harvest_moon_friends", run));
    EXPECT_EQ(run["score"].asInt(), 40) << run.toStyledString();
    const std::string requests = testing_support::FileText(StandInsFolder() + "/server.log");
    EXPECT_TRUE(
        std::regex_search(requests, std::regex(R"(GET /entry\.php 200 \d+ action=get-friends-actions)")))
        << requests;
    EXPECT_EQ(testing_support::CountLines(requests, "GET /avatars/friend_ivy.bmp 200"), 1) << requests;
}

} // namespace
