// Hints used up and bought inside a round, on the product's path: content/replays/hog_hints.xml,
// replayed through the run command over the sample world, uses the magnifying glass until none is
// left, buys the hint collection's missing pieces from the round's hint buying window (its price
// confirmed), uses the glass it gave and wins the round. The saved game the shell stand-in stored
// holds the crystals paid, the assembled collection and every use of the glass; the log holds no
// error line.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{

using testing_support::ContentNumber;

class HogHintsTest : public testing_support::GameRunTest
{
protected:
    HogHintsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(HogHintsTest, TheGlassIsUsedUpBoughtInTheRoundAndUsedAgain)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hog_hints", log));
    for (const char* window : {"hint_buying_hog_window", "purchase_confirm_window", "info_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n"
                                                                                            << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    const Json::Value& funds = stored["game_state"]["funds_state"];
    // The crystals a new game holds, less the two pieces' prices.
    const std::string descriptions = SourceTree() + "/content/sources/descriptions/adventure.xml";
    const std::string charms = "//collection[@id='search_charms']";
    const int price =
        ContentNumber(descriptions, charms + "//artefact[@id='owl_feather']", "skipping_price") +
        ContentNumber(descriptions, charms + "//artefact[@id='lens']", "skipping_price");
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    EXPECT_EQ(funds["gems"].asInt(), ContentNumber(game, "/game", "initial_gems") - price)
        << funds.toStyledString();
    // The three glasses a new game holds and the bought one, each used.
    bool used = false;
    for (const Json::Value& hint : funds["hints"])
        used = used ||
               (hint["id"].asString() == "hint_glass" &&
                hint["usage_cnt"].asInt() ==
                    ContentNumber(game, "/game/initial_resources/Artefact[@type='hint_glass']", "value") + 1);
    EXPECT_TRUE(used) << funds["hints"].toStyledString();
    // The pieces went into the glass, and every glass was used.
    EXPECT_EQ(testing_support::ArtefactOf(stored, "owl_feather"), 0);
    EXPECT_EQ(testing_support::ArtefactOf(stored, "lens"), 0);
    bool assembled = false;
    for (const Json::Value& collection :
         funds["artefacts_collections_container_state"]["artefacts_collections_states"])
        if (collection["id"].asString() == "search_charms")
        {
            assembled = true;
            EXPECT_EQ(collection["super_artefact_state"]["count"].asInt(), 0) << collection.toStyledString();
        }
    EXPECT_TRUE(assembled) << funds.toStyledString();
}

} // namespace
