// A round started without enough of its price and left from its punishment, on the product's path.
// The play-through is played first (its round completes the introduction, from which random tapping
// is punished, and stores the game); the stored game's food is then set below the library's price,
// as a player who spent it has it. content/replays/hog_round_paths.xml, replayed on that game: the
// library's start window closes at once (the stand-in's food sale is over for this player, so no
// sale runs for food); opened again, its SEARCH opens the
// resources deficit window, whose BUY (confirmed) sells the missing food for crystals and starts the
// round; five quick misses punish, the punishment's pause window goes on, five more punish again and
// its END leaves the round. Judged from the stored game (the food bought and paid once, the crystals
// of the deficit taken once, the round left without a result) and the HTTP stand-in's statistics.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <cmath>
#include <string>

namespace
{

using testing_support::ContentNumber;

constexpr int kFoodLeft = 3;

class HogRoundPathsTest : public testing_support::GameRunTest
{
protected:
    HogRoundPathsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    static std::string Content(const std::string& file)
    {
        return std::string(OB_BUILD_TREE) + "/content/" + file;
    }

    static Json::Value& Entry(Json::Value& game, const std::string& building)
    {
        for (Json::Value& entry : game["game_state"]["map_state"]["hog_entry_states"])
            if (entry["building_id"].asString() == building)
                return entry;
        static Json::Value none;
        return none;
    }

    static int Crystals(const Json::Value& game)
    {
        const Json::Value& funds = game["game_state"]["funds_state"];
        return funds["gems"].asInt() + funds["real_gems"].asInt();
    }

    static int Occurrences(const std::string& log, const std::string& text)
    {
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};

TEST_F(HogRoundPathsTest, ARoundStartedWithoutEnoughFoodBuysItsDeficitAndIsLeftFromItsPunishment)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("playthrough", log));
    Json::Value before;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), before));
    ASSERT_TRUE(testing_support::RoundWon(before, "hog_old_library"));
    // Food below the library's price at its level.
    bool set = false;
    for (Json::Value& list : before["game_state"]["funds_state"])
        if (list.isArray())
            for (Json::Value& resource : list)
                if (resource.isObject() && resource["type_name"].asString() == "food")
                {
                    resource["quantity"] = kFoodLeft;
                    set = true;
                }
    ASSERT_TRUE(set) << before["game_state"]["funds_state"].toStyledString();
    // The food sale the stand-in schedules is over for this player (bought before), so no sale runs
    // for the missing food and the start window's own paths are taken.
    bool saleOver = false;
    for (Json::Value& sale : before["game_state"]["sales"]["sales"])
        if (sale.isObject() && sale["id"].asString() == "sample_food_sale")
        {
            sale["compl"] = true;
            saleOver = true;
        }
    ASSERT_TRUE(saleOver) << before["game_state"]["sales"].toStyledString();
    ASSERT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), before.toStyledString()));

    const Json::Value roundBefore = Entry(before, "hog_old_library")["hog_state"];
    const int level =
        roundBefore["level"].asInt() >= 0 ? roundBefore["level"].asInt() : roundBefore["difficulty"].asInt();
    const int price = ContentNumber(Content("properties/map/hogs/hog_old_library.xml"),
                                    "/HogEntry/Level[@id='" + std::to_string(level) +
                                        "']/Requirements/Resource[@type='food']");
    ASSERT_GT(price, kFoodLeft);
    pugi::xml_document resources;
    // The resources' descriptions are packed in the built content; their source gives the price.
    ASSERT_TRUE(resources.load_file((SourceTree() + "/content/sources/descriptions/resources.xml").c_str()));
    const double perUnit =
        resources.select_node("//NEW_RESOURCE[@_id='food']").node().attribute("price").as_double(-1);
    ASSERT_GT(perUnit, 0);
    const int missing = price - kFoodLeft;

    ASSERT_TRUE(PlayPlan("hog_round_paths", log));
    for (const char* window : {"buy_in_addition_window", "purchase_confirm_window", "hog_window",
                               "hog_punishment_window", "hog_pause_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window;
    EXPECT_EQ(Occurrences(log, "Start Punish"), 2) << log;
    EXPECT_EQ(Occurrences(log, "Window hog_pause_window opened"), 2) << log;
    // Twice before the round, once on the map it left.
    EXPECT_EQ(Occurrences(log, "Window hog_start_window_02 opened"), 3) << log;
    // The missing food counted at each close of the start window (before the round and after it, the
    // food spent) and at its SEARCH.
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_EQ(Occurrences(statistics, "st1=lack_resource_adv\t"), 3) << statistics;
    // Missed taps are logged at the error level by design.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    Json::Value after;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), after));
    // The missing food bought, the whole price paid once.
    EXPECT_EQ(testing_support::FundsOf(after, "food"), kFoodLeft + missing - price);
    EXPECT_EQ(Crystals(before) - Crystals(after), int(std::ceil(float(missing) * float(perUnit))));
    // Left: no result, the scene's level and score as they were.
    const Json::Value& roundAfter = Entry(after, "hog_old_library")["hog_state"];
    for (const char* field : {"level", "difficulty", "score", "score_record"})
        EXPECT_EQ(roundAfter[field], roundBefore[field]) << field << "\n" << roundAfter.toStyledString();
}

} // namespace
