// The sample's quests to their end on the product's path: content/replays/quest_line.xml, replayed
// through the run command over the sample world, plays the three quests of the old library and the
// moonlit garden and the garden line's two quests; the saved game the shell stand-in stored holds each
// quest confirmed and each reward landed.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>

namespace
{

class QuestLineTest : public testing_support::GameRunTest
{
protected:
    QuestLineTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// The sum of the values the query finds in a file of the built content.
int ContentSum(const std::string& file, const std::string& query)
{
    pugi::xml_document document;
    const std::string path = std::string(OB_BUILD_TREE) + "/content/" + file;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    int sum = 0;
    const pugi::xpath_node_set nodes = document.select_nodes(query.c_str());
    EXPECT_FALSE(nodes.empty()) << file << " " << query;
    for (const pugi::xpath_node& node : nodes)
        sum += node.attribute().as_int();
    return sum;
}

int QuestReward(const std::string& quest, const std::string& kind, const std::string& type)
{
    return ContentSum("properties/quests/quests.xml",
                      "//quest[@id='" + quest + "']/rewards/" + kind + "[@type='" + type + "']/@value");
}

TEST_F(QuestLineTest, EveryQuestOfTheSampleIsConfirmedAndEachRewardLands)
{
    std::string log;
    // A guard against a hung run only: five rounds take up to ten minutes in a sanitizer build on a
    // loaded machine.
    ASSERT_TRUE(PlayPlan("quest_line", log, testing_support::kLongReplayRunLimitMs));
    // Designed lines of that level, and each missed tap once the introduction is done.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    EXPECT_EQ(log.find("Start Punish"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    for (const char* quest : {"q00_orange", "q01_library", "q02_lens", "line_garden_01", "line_garden_02"})
        EXPECT_TRUE(testing_support::QuestComplete(stored, quest)) << quest;

    // A new game holds no hearts (properties/game.xml): the second quest's and the line's first.
    const int hearts =
        QuestReward("q01_library", "Resource", "heart") + QuestReward("line_garden_01", "Resource", "heart");
    ASSERT_EQ(hearts, 2);
    EXPECT_EQ(testing_support::FundsOf(stored, "heart"), hearts);
    // The second quest's trowel landed among the garden tools, and went with them into the golden rake
    // the line's skip assembled (a collection's head is skipped by assembling it).
    ASSERT_EQ(QuestReward("q01_library", "Artefact", "trowel"), 1);
    const Json::Value& saved = stored["game_state"]["funds_state"]["artefacts_collections_container_state"];
    const Json::Value* tools = nullptr;
    for (const Json::Value& collection : saved["artefacts_collections_states"])
        for (const Json::Value& piece : collection["artefacts_states"])
            if (piece["id"].asString() == "trowel")
                tools = &collection;
    ASSERT_NE(tools, nullptr) << saved.toStyledString();
    EXPECT_EQ((*tools)["super_artefact_state"]["count"].asInt(), 1) << tools->toStyledString();
    EXPECT_EQ(testing_support::ArtefactOf(stored, "trowel"), 0) << tools->toStyledString();

    // Gold: a new game's, each round's (at least its entry's first level's), the lens's and the line's
    // second quest's; nothing on the path pays gold.
    const int quests =
        QuestReward("q02_lens", "Resource", "gold") + QuestReward("line_garden_02", "Resource", "gold");
    ASSERT_GT(quests, 0);
    const int rounds = 4 * ContentSum("properties/map/hogs/hog_old_library.xml",
                                      "//Level[@id='0']/Rewards/Resource[@type='gold']/@value") +
                       ContentSum("properties/map/hogs/hog_moonlit_garden.xml",
                                  "//Level[@id='0']/Rewards/Resource[@type='gold']/@value");
    const int initial = ContentSum("properties/game.xml", "//Resource[@type='gold']/@value");
    EXPECT_GE(testing_support::FundsOf(stored, "gold"), initial + rounds + quests)
        << stored["game_state"]["funds_state"].toStyledString();
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_moonlit_garden"));
}

} // namespace
