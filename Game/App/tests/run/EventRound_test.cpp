// The running event on the product's path: content/replays/event_round.xml, replayed through the run
// command over the sample world, enters the event from the map's event button, plays a round started
// by tapping its slot on the event scene, restores an entity from its window, collects the energy
// house and opens the leaderboard. Judged from what the run left: the saved game the shell stored and
// the player's run the HTTP stand-in keeps for the event.
#include "os/file.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace
{

using testing_support::FileText;

class EventRoundTest : public testing_support::GameRunTest
{
protected:
    EventRoundTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The one player's run of the event the stand-in keeps.
    ::testing::AssertionResult ReadRun(Json::Value& run)
    {
        return testing_support::ReadEventRun(StandInsFolder(), "harvest_moon_1", run);
    }
};

// A number of the built sample event's description, by XPath.
int Described(const char* query)
{
    pugi::xml_document document;
    const std::string path =
        std::string(OB_BUILD_TREE) + "/content/properties/events/harvest_moon_standard_event.xml";
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    return document.select_node(query).attribute().as_int(-1);
}

TEST_F(EventRoundTest, ARoundFromItsSlotAnEntityAndTheHouseReachTheEventsRun)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("event_round", log));
    // Designed lines of that level, and each missed tap once the introduction is done.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    EXPECT_EQ(log.find("Start Punish"), std::string::npos) << log;
    // The windows the path goes through, in the order the replay opens them.
    size_t at = 0;
    for (const char* window : {"event_window", "hog_start_window_02", "hog_window", "hog_finish_event_window",
                               "entity_info_window", "leaderboard_pc_window"})
    {
        at = log.find(std::string("Window ") + window + " opened", at);
        ASSERT_NE(at, std::string::npos) << window << "\n" << log;
    }

    // The game the shell stored: the introduction done, and the event's record of the player.
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));

    Json::Value event;
    ASSERT_TRUE(ReadRun(event));
    const int price = Described("/standard_event/hog_requirements/Resource[@type='energy']/@value");
    const int fire = Described("/standard_event/hogs/hog[@id='hog_old_library']/rewards/Resource/@value");
    const int restore = Described("/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']/requirements/"
                                  "Resource/@value");
    const int restoreScore = Described("/standard_event/entities/entity[@id='scarecrow']/Level[@id='1']/@reward");
    ASSERT_GT(price, 0);
    ASSERT_GT(fire, 0);
    ASSERT_GT(restore, 0);
    // The round: won from the first slot (which took the next scene) and paid in energy; its fire
    // came, and the scarecrow of the first entity slot took the fire of its first level.
    ASSERT_EQ(event["hogs"].size(), 4u);
    EXPECT_NE(event["hogs"][0]["key"].asString(), "1") << event.toStyledString();
    EXPECT_EQ(event["entities"][0]["id"].asString(), "scarecrow");
    EXPECT_EQ(event["entities"][0]["level"].asInt(), 2) << event.toStyledString();
    // A new run holds 100 event fire (the stand-in's start).
    EXPECT_EQ(event["resources"]["eventfire"].asInt(), 100 + fire - restore) << event.toStyledString();
    EXPECT_GT(event["score"].asInt(), restoreScore) << "the round's score and the scarecrow's";
    EXPECT_GT(event["artifacts"]["acorn"].asInt() + event["artifacts"]["sheaf"].asInt(), 0);
    // The house was collected after the round's price made room: a new run's 10, less the price,
    // and what the house had made by then.
    EXPECT_TRUE(event.isMember("house_collected_at"));
    EXPECT_GT(event["resources"]["energy"].asInt(), 10 - price) << event.toStyledString();
    EXPECT_LE(event["resources"]["energy"].asInt(), 10) << "within the house's limits";

    // The statistics the stand-in kept: the round's fire and the entity restored, for the event.
    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_NE(statistics.find("hog_result"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("interaction"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("st1=event_harvest_moon_1"), std::string::npos) << statistics;
}

} // namespace
