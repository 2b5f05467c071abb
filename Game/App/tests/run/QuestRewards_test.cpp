// A quest's rewards on the product's path: content/replays/second_quest.xml, replayed through the run
// command over the sample world, wins the library's round and the garden's and confirms the second
// quest; the saved game the shell stand-in stored holds every kind of its reward. The player then
// changes the settings on the map; the local state keeps them.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{

class QuestRewardsTest : public testing_support::GameRunTest
{
protected:
    QuestRewardsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// The quest's reward fund as the built content gives it: each "Resource" and "Artefact" with its value.
std::vector<std::pair<std::string, int>> Rewards(const std::string& quest, const char* kind)
{
    pugi::xml_document document;
    const std::string path = std::string(OB_BUILD_TREE) + "/content/properties/quests/quests.xml";
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    std::vector<std::pair<std::string, int>> rewards;
    const std::string query = "//quest[@id='" + quest + "']/rewards/" + kind;
    for (const pugi::xpath_node& node : document.select_nodes(query.c_str()))
        rewards.emplace_back(node.node().attribute("type").value(), node.node().attribute("value").as_int());
    return rewards;
}

TEST_F(QuestRewardsTest, TheSecondQuestsHeartAndTrowelReachTheSavedGame)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("second_quest", log));
    // An artefact the player's collections do not know is read empty and lost: neither may happen.
    for (const char* line : {"Couldn't find element", "in none of the player's collections"})
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_moonlit_garden"));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q01_library"));

    // A new game holds no hearts (properties/game.xml), and no quest but the second gives one here.
    const auto resources = Rewards("q01_library", "Resource");
    const auto artefacts = Rewards("q01_library", "Artefact");
    ASSERT_EQ(resources, (std::vector<std::pair<std::string, int>>{{"heart", 1}}));
    ASSERT_EQ(artefacts, (std::vector<std::pair<std::string, int>>{{"trowel", 1}}));
    EXPECT_EQ(testing_support::FundsOf(stored, "heart"), 1);
    // The trowel is one of the garden tools: their collection is saved, and holds it.
    EXPECT_EQ(testing_support::ArtefactOf(stored, "trowel"), 1)
        << stored["game_state"]["funds_state"]["artefacts_collections_container_state"].toStyledString();

    // Then the settings, opened by Escape on the map: both sliders dragged and the purchase check
    // box cleared are kept in the local state (a new player's sound and music are 0.7, the
    // confirmation on). The sound's thumb went left from the track's middle, the music's right.
    EXPECT_NE(log.find("Window settings_pc_window opened"), std::string::npos) << log;
    Json::Value local;
    ASSERT_TRUE(testing_support::ReadLocalState(GameFolder(), local));
    const Json::Value& settings = local["local_state"];
    ASSERT_TRUE(settings["sound"].isNumeric() && settings["music"].isNumeric()) << settings.toStyledString();
    EXPECT_GT(settings["sound"].asDouble(), 0.0);
    EXPECT_LT(settings["sound"].asDouble(), 0.5);
    EXPECT_GT(settings["music"].asDouble(), 0.7);
    EXPECT_LT(settings["music"].asDouble(), 1.0);
    EXPECT_FALSE(settings["proof_purchase"].asBool()) << settings.toStyledString();
    EXPECT_FALSE(settings["screen_mode"].asBool());
}

} // namespace
