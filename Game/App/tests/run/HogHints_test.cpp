// Hints used up and bought inside a round and on the map, on the product's path:
// content/replays/hog_hints.xml, replayed through the run command over the sample world, uses the
// magnifying glass until none is left, buys the hint collection's missing pieces from the round's hint
// buying window (its price confirmed), uses the glass it gave and wins the round; then the map's hints
// window buys the totems' pieces on its second page and the glasses' on its third. The saved game the
// shell stand-in stored holds the crystals paid, the assembled collections and every use of the glass;
// the statistics stand-in holds each purchase as a hint's; the log holds no error line.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <sstream>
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

TEST_F(HogHintsTest, TheGlassIsUsedUpBoughtInTheRoundAndUsedAgainAndHintsAreBoughtOnTheMap)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hog_hints", log));
    // The "?" beside the tokens told what they are in a message box.
    for (const char* window : {"hint_buying_hog_window", "hint_collections_window", "purchase_confirm_window",
                               "info_window", "message_box_ok"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n"
                                                                                            << log;
    // A press off the hints window's tabs opened the crystals bank.
    EXPECT_EQ(log.find("Window bank_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    const Json::Value& funds = stored["game_state"]["funds_state"];
    const std::string descriptions = SourceTree() + "/content/sources/descriptions/adventure.xml";
    const auto piecePrice = [&](const char* collection, const char* piece)
    {
        return ContentNumber(descriptions,
                             std::string("//collection[@id='") + collection + "']//artefact[@id='" + piece + "']",
                             "skipping_price");
    };
    const int charms = piecePrice("search_charms", "owl_feather") + piecePrice("search_charms", "lens");
    const int totems = piecePrice("search_totems", "carved_mask") + piecePrice("search_totems", "totem_pole");
    // The crystals a new game holds, less the charms' pieces twice (in the round, on the map) and the
    // totems' once.
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    EXPECT_EQ(funds["gems"].asInt(), ContentNumber(game, "/game", "initial_gems") - 2 * charms - totems)
        << funds.toStyledString();
    const auto owned = [&](const char* hint)
    {
        return ContentNumber(game, std::string("/game/initial_resources/Artefact[@type='") + hint + "']",
                             "value");
    };
    // The three glasses a new game holds and the one bought in the round, each used.
    bool used = false;
    for (const Json::Value& hint : funds["hints"])
        used = used || (hint["id"].asString() == "hint_glass" && hint["usage_cnt"].asInt() == owned("hint_glass") + 1);
    EXPECT_TRUE(used) << funds["hints"].toStyledString();
    // Every piece went into its hint: the glass bought on the map is left, and a totem beside a new
    // game's.
    for (const char* piece : {"owl_feather", "lens", "carved_mask", "totem_pole"})
        EXPECT_EQ(testing_support::ArtefactOf(stored, piece), 0) << piece;
    const struct
    {
        const char* collection;
        int count;
    } hints[] = {{"search_charms", 1}, {"search_totems", owned("hint_totem") + 1}};
    for (const auto& row : hints)
    {
        int count = -1;
        for (const Json::Value& collection :
             funds["artefacts_collections_container_state"]["artefacts_collections_states"])
            if (collection["id"].asString() == row.collection)
                count = collection["super_artefact_state"]["count"].asInt();
        EXPECT_EQ(count, row.count) << row.collection << "\n" << funds.toStyledString();
    }

    // The statistics the stand-in kept: each collection bought, in the round or on the map, counts as
    // a hint purchase ("hint", "hint_upgr" for an upgraded hint) for the story quest and under "all",
    // never in the economy's "hint_artifacts" of an artefact bought alone.
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_EQ(statistics.find("st3=hint_artifacts"), std::string::npos) << statistics;
    const auto purchases = [&](const std::string& hint)
    {
        int count = 0;
        std::istringstream lines(statistics);
        for (std::string line; std::getline(lines, line);)
            count += line.rfind("event=" + hint + "\t", 0) == 0 &&
                     (line.find("\tst2=all\tst3=hint\t") != std::string::npos ||
                      line.find("\tst2=all\tst3=hint_upgr\t") != std::string::npos);
        return count;
    };
    EXPECT_GE(purchases("hint_glass"), 2) << statistics;
    EXPECT_GE(purchases("hint_totem"), 1) << statistics;
}

} // namespace
