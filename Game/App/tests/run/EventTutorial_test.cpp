// The event tutorial on the product's path: content/replays/event_tutorial.xml, replayed through the
// run command over the sample world on a run of the sample event whose new run leaves room for the
// house's energy. A new player enters the event and meets the tutorial's steps in their order (the
// resources, the rounds once the house is collected, the entities after a round, the entity's window,
// the congratulation, the leaderboard's score), each faded out with a touch. Judged from the stored
// tutorial state, the player's run the HTTP stand-in keeps (the step it was told last) and the tutorial
// statistics it received.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::FileText;

constexpr char kRun[] = "harvest_moon_4";

class EventTutorialTest : public testing_support::GameRunTest
{
protected:
    EventTutorialTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(EventTutorialTest, ANewPlayerMeetsTheStepsOnTheEventScreenInTheirOrder)
{
    ASSERT_TRUE(PutEventRun(kRun, "event_tutorial_window.json", "event_tutorial_schedule.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("event_tutorial", log));
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    size_t at = 0;
    for (const char* window : {"event_window", "hog_start_window_02", "hog_finish_event_window",
                               "entity_info_window", "leaderboard_pc_window"})
    {
        at = log.find(std::string("Window ") + window + " opened", at);
        ASSERT_NE(at, std::string::npos) << window << "\n" << log;
    }

    // The statistics of each step the screen showed: its start, in the steps' order, and its end.
    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    const std::string category = std::string("st1=event_") + kRun;
    size_t from = 0;
    for (const char* step : {"stage_2a", "stage_2b", "stage_3a", "stage_3b", "stage_3c", "stage_5"})
    {
        const size_t start = statistics.find(std::string("event=") + step + "_start\t", from);
        ASSERT_NE(start, std::string::npos) << step << "\n" << statistics;
        EXPECT_NE(statistics.find(category, start), std::string::npos) << step;
        EXPECT_NE(statistics.find(std::string("event=") + step + "_end\t", start), std::string::npos)
            << step << "\n" << statistics;
        from = start;
    }
    // None of the map's steps, nor the leaderboard's call (shown once three entities are restored; one
    // is here), which the leaderboard counts as done.
    for (const char* step : {"stage_1a", "stage_1b", "stage_4"})
        EXPECT_EQ(statistics.find(std::string("event=") + step + "_start"), std::string::npos) << step;

    // The stored tutorial state: the last step done ("stage_5", the table's ninth).
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    EXPECT_EQ(stored["game_state"]["tutorial_state"]["event_tutorial_stage"].asInt(), 8)
        << stored["game_state"]["tutorial_state"].toStyledString();

    // The run the stand-in keeps: the last step reported, the house collected before the round (its
    // energy went to the round's price), the round played and the scarecrow restored.
    Json::Value run;
    ASSERT_TRUE(testing_support::ReadEventRun(StandInsFolder(), kRun, run));
    EXPECT_EQ(run["tutorial_step"].asString(), "stage_5") << run.toStyledString();
    EXPECT_EQ(run["next_hog"].asInt(), 5) << "one round played";
    EXPECT_EQ(run["entities"][0]["id"].asString(), "scarecrow");
    EXPECT_EQ(run["entities"][0]["level"].asInt(), 2) << run.toStyledString();
    EXPECT_GE(run["resources"]["energy"].asInt(), 5) << "the house's 5 paid the round: " << run.toStyledString();
}

} // namespace
