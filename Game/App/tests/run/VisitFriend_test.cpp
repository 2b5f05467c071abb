// A visit to a friend's map and back, twice, on the product's path: content/replays/visit_friend.xml,
// replayed through the run command over the sample world, wins the first round (so the game is
// stored), then takes the map's VISIT button to the stand-in's random user, helps at the friend's
// sawmill and goes HOME, two times over. The saved game the shell stand-in stored holds both helps'
// rewards, and the HTTP stand-in's statistics both visits.
#include "os/file.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace
{

using testing_support::CountLines;
using testing_support::FileText;

class VisitFriendTest : public testing_support::GameRunTest
{
protected:
    VisitFriendTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// A new game's wood, as the built content's properties/game.xml gives it.
int InitialWood()
{
    pugi::xml_document document;
    const std::string path = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    return document.select_node("/game/initial_resources/Resource[@type='wood']").node().attribute("value").as_int();
}

// The wood the game server pays for a help at any house of a friend's map (the stand-in's data).
int HelpWood()
{
    Json::Value data;
    std::istringstream text(FileText(std::string(OB_BUILD_TREE) + "/content/serverdata/game/game.json"));
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &data, nullptr));
    return data["location_rewards"]["*"]["wood"].asInt();
}

TEST_F(VisitFriendTest, TwoVisitsToTheFriendsMapEachHelpOnceAndComeHome)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("visit_friend", log));
    // Each visit opened the friend's map; a refused one, or a help refused, opens a message box.
    EXPECT_EQ(CountLines(log, "Window friend_location_quilo_window opened"), 2) << log;
    EXPECT_EQ(CountLines(log, "Window message_box_"), 0) << log;

    // Each visit's arrival is counted by the game server: the second could start only once HOME
    // had ended the first.
    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_EQ(CountLines(statistics, "event=drop_in\tuser_id="), 2) << statistics;
    EXPECT_EQ(CountLines(statistics, "st1=visit\t"), 2) << statistics;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    // Nothing on this path spends or earns wood but the two helps, whose drops flew home from the
    // friend's map into the player's funds.
    const int help = HelpWood();
    ASSERT_GT(help, 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "wood"), InitialWood() + 2 * help);
}

} // namespace
