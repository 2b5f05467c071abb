// The collections window and a collection the player assembles, on the product's path:
// content/replays/collections.xml, replayed through the run command over the sample world, wins the
// first round (so the game is stored), opens the collections window from the map, buys the old coins'
// missing pieces with the panel's red button, confirms the price and closes the notice and the
// window. The saved game the shell stand-in stored holds the assembled collection, the crystals
// paid and the collection's reward.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>

namespace
{

using testing_support::ContentNumber;

class CollectionsRunTest : public testing_support::GameRunTest
{
protected:
    CollectionsRunTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// One value of a document: the "value" (or another) attribute of the first node the query finds.
const Json::Value* SavedCollection(const Json::Value& game, const std::string& id)
{
    for (const Json::Value& collection : game["game_state"]["funds_state"]["artefacts_collections_container_state"]
                                             ["artefacts_collections_states"])
        if (collection["id"].asString() == id)
            return &collection;
    return nullptr;
}

TEST_F(CollectionsRunTest, TheOldCoinsAreBoughtWholeAndAssembledFromTheCollectionsWindow)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("collections", log));
    // The price was confirmed, and the assembly ended with its notice.
    for (const char* window : {"artefact_collections_window", "purchase_confirm_window", "info_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n" << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value* coins = SavedCollection(stored, "old_coins");
    ASSERT_NE(coins, nullptr) << stored["game_state"]["funds_state"].toStyledString();
    // One of each piece went into the purse: the copper coin a new player holds and the two bought.
    for (const Json::Value& piece : (*coins)["artefacts_states"])
        EXPECT_EQ(piece["count"].asInt(), 0) << piece["id"].asString();
    EXPECT_EQ((*coins)["super_artefact_state"]["count"].asInt(), 1);

    const std::string descriptions = SourceTree() + "/content/sources/descriptions/adventure.xml";
    const char* const collection = "//collection[@id='old_coins']";
    const int price =
        ContentNumber(descriptions, (std::string(collection) + "//artefact[@id='silver_coin']").c_str(),
                      "skipping_price") +
        ContentNumber(descriptions, (std::string(collection) + "//artefact[@id='gold_coin']").c_str(),
                      "skipping_price");
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    EXPECT_EQ(stored["game_state"]["funds_state"]["gems"].asInt(),
              ContentNumber(game, "/game", "initial_gems") - price);
    // The gold: a new game's, the library round's at its first level, and the collection's reward.
    const int gold =
        ContentNumber(game, "/game/initial_resources/Resource[@type='gold']") +
        ContentNumber(std::string(OB_BUILD_TREE) + "/content/properties/map/hogs/hog_old_library.xml",
                      "/HogEntry/Level[@id='0']/Rewards/Resource[@type='gold']") +
        ContentNumber(descriptions, (std::string(collection) + "/rewards_list/reward[@id='gold']").c_str());
    EXPECT_EQ(testing_support::FundsOf(stored, "gold"), gold);
}

} // namespace
