// The event's stages and the event screen's other buttons on the product's path:
// content/replays/event_stages.xml, replayed through the run command over the sample world on a run of
// the sample event whose new run starts 40 points short of its last checkpoint and before the event
// tutorial's steps on the map. A new player meets the two map steps, enters the event, sees the next
// checkpoint, restores the scarecrow, which reaches the last checkpoint and shows its reward, finds no
// checkpoint left, and presses each of the screen's other buttons once. Judged from the log, the
// player's run the HTTP stand-in keeps and the statistics it received.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::FileText;

constexpr char kRun[] = "harvest_moon_stages";

class EventStagesTest : public testing_support::GameRunTest
{
protected:
    EventStagesTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(EventStagesTest, TheMapStepsTheCheckpointWindowsAndTheScreensButtonsOnANewRun)
{
    ASSERT_TRUE(PutEventRun(kRun, "event_stages_window.json", "event_stages_schedule.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("event_stages", log));
    // The crystals' bank names each pack's counter on the error level as it fills it.
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::DesignedLevelThreeLinesAnd(
                                                       {"\\[MyMessage\\]\\[3\\]: value_crystals_[0-9]+$"})));
    // The windows the path goes through, in the order the replay opens them; the replay played to its
    // end.
    size_t at = 0;
    for (const char* window :
         {"event_window", "event_next_reward_window", "info_window", "entity_info_window",
          "event_stage_completion_window", "info_window", "event_no_reward_window", "store_energy_window",
          "bank_window", "bank_window", "hint_collections_window", "settings_pc_window",
          "event_description_window", "message_box_ok"})
    {
        at = log.find(std::string("Window ") + window + " opened", at + 1);
        ASSERT_NE(at, std::string::npos) << window << "\n" << log;
    }
    EXPECT_EQ(testing_support::CountLines(log, "Window event_stage_completion_window opened"), 1) << log;
    EXPECT_EQ(testing_support::CountLines(log, "event_stages.replay played"), 1) << log;

    const std::string description =
        std::string(OB_BUILD_TREE) + "/content/properties/events/harvest_moon_standard_event.xml";
    const int restore = testing_support::ContentNumber(
        description, "/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']/requirements/Resource");
    const int restoreScore = testing_support::ContentNumber(
        description, "/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']", "reward");
    const int lastGold = testing_support::ContentAmount(
        description, "/standard_event/checkpoints/checkpoint[@id='1500']/Resource", "gold");
    ASSERT_EQ(restoreScore, 40);
    ASSERT_GT(lastGold, 0);

    // The stand-in's run: the scarecrow restored, its score reaching the last checkpoint, whose gold
    // and trowel the run was given; the map's second step was reported.
    Json::Value run;
    ASSERT_TRUE(testing_support::ReadEventRun(StandInsFolder(), kRun, run));
    EXPECT_EQ(run["entities"][0]["id"].asString(), "scarecrow");
    EXPECT_EQ(run["entities"][0]["level"].asInt(), 2) << run.toStyledString();
    EXPECT_EQ(run["score"].asInt(), 1460 + restoreScore) << run.toStyledString();
    EXPECT_EQ(run["resources"]["eventfire"].asInt(), 100 - restore) << run.toStyledString();
    EXPECT_EQ(run["resources"]["gold"].asInt(), lastGold) << run.toStyledString();
    EXPECT_EQ(run["artifacts"]["trowel"].asInt(), 1) << run.toStyledString();
    EXPECT_EQ(run["tutorial_step"].asString(), "stage_1b") << run.toStyledString();

    // The statistics: the map's two steps, then the resources' step, each started and ended; the
    // stage left for the last one when the score reached it.
    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    const std::string category = std::string("st1=event_") + kRun;
    size_t from = 0;
    for (const char* step : {"stage_1a", "stage_1b", "stage_2a"})
    {
        const size_t start = statistics.find(std::string("event=") + step + "_start\t", from);
        ASSERT_NE(start, std::string::npos) << step << "\n" << statistics;
        EXPECT_NE(statistics.find(category, start), std::string::npos) << step;
        EXPECT_NE(statistics.find(std::string("event=") + step + "_end\t", start), std::string::npos)
            << step << "\n"
            << statistics;
        from = start;
    }
    EXPECT_NE(statistics.find("event=stage_500_end\t"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("event=stage_1500_start\t"), std::string::npos) << statistics;
}

} // namespace
