// The decor quest on its schedule, on the product's path: content/replays/decor.xml, replayed through
// the run command over the sample world, lets the quest start on its schedule (content/replays/
// decor_schedule.xml, the game's debug schedule file, which the quest's scheduler reads in place of
// the downloaded one), wins the quest's round, whose greenfires earn the lantern, collects the
// lantern into the decor panel and places it from there with the accept button over its place;
// then plays the first library round, after which the shell stand-in stores the game.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>

namespace
{


class DecorPathTest : public testing_support::GameRunTest
{
protected:
    DecorPathTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    static pugi::xml_document Load(const std::string& path)
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(path.c_str())) << path;
        return document;
    }
};

TEST_F(DecorPathTest, TheScheduledQuestsRoundEarnsTheLanternWhichIsPlacedFromTheDecorPanel)
{
    ASSERT_TRUE(PutInGameProperties("decor_schedule.xml", "decor_schedule.debug.xml"));
    std::string log;
    ASSERT_TRUE(PlayPlan("decor", log));

    // Every window of the path opened once: the quest's round was started once, from its place.
    for (const char* window : {"decor_quest_window opened", "hog_start_decor_quest_window opened",
                               "hog_finish_decor_quest_window opened"})
        EXPECT_NE(log.find(window), std::string::npos) << window << "\n" << log;
    const std::string start = "hog_start_decor_quest_window opened";
    EXPECT_EQ(log.find(start), log.rfind(start)) << "a second round means the greenfires came late\n" << log;
    // Nothing the decor subsystem logs at error level, and nothing its windows name is missing.
    for (const char* line : {"[CDecorQuest][3]", "[CDecorQuest][4]", "[CDecorStore][3]", "[CDecorPlace][3]",
                             "[decor][3]", "Couldn't find element", "FitLabelBoxToText", "has no widget",
                             "drop target widget"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& map = stored["game_state"]["map_state"];

    // The quest ran the schedule's entry with its first decor, and is waiting for the next entry.
    const pugi::xml_document schedule = Load(SourceTree() + "/content/replays/decor_schedule.xml");
    const pugi::xml_node entry = schedule.child("decor_schedule").first_child();
    const Json::Value& quest = map["decor_quest"];
    ASSERT_TRUE(quest.isObject()) << map.toStyledString();
    EXPECT_EQ(quest["quest_id"].asString(), entry.attribute("id").value()) << quest.toStyledString();
    const std::string decor = entry.child("decor").attribute("id").value();
    EXPECT_EQ(quest["decor_id"].asString(), decor);
    EXPECT_EQ(quest["mode"].asInt(), 1) << "the decor earned ends the period";
    EXPECT_EQ(quest["timer"].asInt64(), 0);
    EXPECT_GT(quest["last_schedule_time"].asInt64(), 0);

    // The lantern is the player's and stands on its one place.
    const pugi::xml_document decors = Load(SourceTree() + "/content/properties/decors.xml");
    const std::string xpath = "//decors/*[@id='" + decor + "']/place";
    const pugi::xpath_node place = decors.select_node(xpath.c_str());
    ASSERT_TRUE(place) << decor;
    bool found = false;
    for (const Json::Value& record : map["decors"])
        if (record["id"].asString() == decor)
        {
            found = true;
            EXPECT_TRUE(record["acquired"].asBool()) << record.toStyledString();
            EXPECT_EQ(record["place"].asString(), place.node().attribute("id").value()) << record.toStyledString();
        }
    EXPECT_TRUE(found) << map["decors"].toStyledString();

    // The greenfires the lantern cost are spent, and the library's round was won and stored.
    EXPECT_EQ(testing_support::FundsOf(stored, "greenfire"), 0);
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
}

} // namespace
