// A resource sale and the cross-promotion quests on the product's path. The play-through's replay
// wins the first round (so the game is stored); the test then takes the food below a round's price
// and puts three cross quests into the stored game, as a save that came with them would hold them.
// content/replays/sale_cross_quest.xml, replayed on that game, closes the installed quest's
// completion window, starts the new quest from its preview, and buys the stand-in's food sale from
// the moonlit garden's start window. The saved game the shell stand-in stored holds the food and the
// gems of the sale bought once, the quests' ends and the completed one's gems.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <string>

namespace
{

using testing_support::ContentNumber;
using testing_support::CountLines;
using testing_support::FileText;
using testing_support::kDesignedLevelThreeLines;

constexpr int kCompletedGems = 7;
// Deadlines in seconds: far ahead of the replay's clock and of the machine's, and long gone.
constexpr int64_t kLater = 1893456000;
constexpr int64_t kGone = 1700000000;

class SaleCrossQuestTest : public testing_support::GameRunTest
{
protected:
    SaleCrossQuestTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

Json::Value CrossQuest(const char* id, const char* package, int gems, int64_t end, bool started)
{
    Json::Value quest;
    quest["id"] = id;
    quest["link"] = "";
    quest["package"] = package;
    quest["gems"] = gems;
    quest["time_end"] = Json::Int64(end);
    quest["started"] = started;
    quest["banner"] = std::string(id) + "_banner.bmp";
    quest["icon"] = std::string(id) + "_icon.bmp";
    quest["title"] = "Moss Valley";
    quest["descr"] = "PLAY MOSS VALLEY";
    quest["final"] = "YOU PLAYED %s";
    quest["period"] = 0;
    return quest;
}

// The sale of that id among the stand-in's sales.
pugi::xml_node Sale(const pugi::xml_document& sales, const char* id)
{
    return sales.select_node((std::string("/sales/sale[@id='") + id + "']").c_str()).node();
}

TEST_F(SaleCrossQuestTest, TheFoodSaleIsBoughtOnceAndTheCrossQuestsEndStartAndPay)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("playthrough", log));
    Json::Value before;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), before));
    ASSERT_TRUE(testing_support::QuestComplete(before, "q00_orange"));
    Json::Value& funds = before["game_state"]["funds_state"];
    bool food = false;
    for (Json::Value& resource : funds["resource_states"])
        if (resource["type_name"].asString() == "food")
        {
            resource["quantity"] = 1;
            food = true;
        }
    ASSERT_TRUE(food) << funds.toStyledString();
    const int gems = funds["gems"].asInt();
    Json::Value& quests = before["game_state"]["crossquests"];
    quests["passed"] = Json::Value(Json::arrayValue);
    quests["active"] = Json::Value(Json::arrayValue);
    quests["active"].append(CrossQuest("cq_installed", "installed", kCompletedGems, kLater, true));
    quests["active"].append(CrossQuest("cq_new", "", 5, kLater, false));
    quests["active"].append(CrossQuest("cq_gone", "", 5, kGone, true));
    ASSERT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), before.toStyledString()));

    ASSERT_TRUE(PlayPlan("sale_cross_quest", log));
    for (const char* window :
         {"cross_quest_complete_window", "cross_quest_preview_window", "hog_start_window_02", "sale_window",
          "bargain_window", "message_box_ok_cancel"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n"
                                                                                            << log;
    EXPECT_EQ(CountLines(log, "Window sale_window opened"), 1) << log;
    EXPECT_EQ(CountLines(log, "Window message_box_ok_cancel opened"), 1) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    // The food sale: its pack added once to the one food left, its price taken once, the sale done.
    pugi::xml_document sales;
    const std::string salesFile = std::string(OB_BUILD_TREE) + "/content/serverdata/game/res/sales.xml";
    ASSERT_TRUE(sales.load_file(salesFile.c_str())) << salesFile;
    const pugi::xml_node sale = Sale(sales, "food_pack");
    ASSERT_TRUE(sale) << salesFile;
    const pugi::xml_node pack = sale.child("sale_pack").child("pack");
    const int bought = pack.attribute("amount1").as_int() + pack.attribute("amount2").as_int();
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), 1 + bought);
    EXPECT_EQ(stored["game_state"]["funds_state"]["gems"].asInt(),
              gems - sale.attribute("price").as_int() + kCompletedGems)
        << stored["game_state"]["funds_state"].toStyledString();

    // The cross quests: the installed one ended and paid, the gone one ended without a window, the
    // new one started and still running.
    const Json::Value& held = stored["game_state"]["crossquests"];
    std::string passed;
    for (const Json::Value& id : held["passed"])
        passed += id.asString() + " ";
    EXPECT_EQ(passed, "cq_gone cq_installed ") << held.toStyledString();
    ASSERT_EQ(held["active"].size(), 1u) << held.toStyledString();
    EXPECT_EQ(held["active"][0]["id"].asString(), "cq_new");
    EXPECT_TRUE(held["active"][0]["started"].asBool());
    EXPECT_EQ(CountLines(log, "Window cross_quest_complete_window opened"), 1) << log;

    const std::string statistics = FileText(StandInsFolder() + "/serverdata/statistics.txt");
    EXPECT_EQ(CountLines(statistics, "st1=sales\tst2=food_pack"), 2) << statistics;
}

} // namespace
