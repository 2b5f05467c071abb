// Purchases from the HUD on the product's path: content/replays/purchases.xml, replayed through the run
// command over the sample world, buys the crystals bank's first pack through the shell stand-in's
// billing, the shop's first food offer for gems and the game server's scheduled sale through the
// billing again; the saved game the shell stand-in stored and the stand-in's purchase records show
// each granted exactly once, the food the garden line's first quest asked for, and the line ended by
// its second quest's skip in the quest window, which the bought sale's trigger, removed with the sale,
// no longer heard.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace
{

using testing_support::FileText;

class PurchasesTest : public testing_support::GameRunTest
{
protected:
    PurchasesTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// An attribute of the first node the query finds in a file of the built content.
int ContentNumber(const std::string& file, const char* query, const char* attribute)
{
    pugi::xml_document document;
    const std::string path = std::string(OB_BUILD_TREE) + "/content/" + file;
    EXPECT_TRUE(document.load_file(path.c_str())) << path;
    const pugi::xml_node node = document.select_node(query).node();
    EXPECT_TRUE(node) << file << " " << query;
    return node.attribute(attribute).as_int();
}

TEST_F(PurchasesTest, TheCrystalsPackTheShopsFoodAndTheScheduledSaleAreGrantedOnce)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("purchases", log));
    EXPECT_EQ(log.find("the shop is empty"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value& funds = stored["game_state"]["funds_state"];

    // The bank's first pack (its crystals and bonus) and the sale's gems (its pack's two amounts), each
    // bought once, as bought gems.
    const int pack = ContentNumber("properties/common/BankOptions.xml", "//BankOption[@id='1']", "crystals") +
                     ContentNumber("properties/common/BankOptions.xml", "//BankOption[@id='1']", "bonus");
    const int sale = ContentNumber("serverdata/game/res/sales.xml", "//sale[@id='gems_pack']/sale_pack/pack",
                                   "amount1") +
                     ContentNumber("serverdata/game/res/sales.xml", "//sale[@id='gems_pack']/sale_pack/pack",
                                   "amount2");
    ASSERT_GT(pack, 0);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(funds["real_gems"].asInt(), pack + sale) << funds.toStyledString();
    EXPECT_EQ(funds["granted_purchases"].size(), 2u) << funds.toStyledString();
    // The scheduled sale was shown and bought: it is over for good. The food sale beside it, offered
    // only to a round's start window that lacks food, was never shown.
    const Json::Value& sales = stored["game_state"]["sales"]["sales"];
    const Json::Value* gemsSale = testing_support::FindKeyed(sales, "id", "sample_gems_sale");
    ASSERT_NE(gemsSale, nullptr) << stored["game_state"]["sales"].toStyledString();
    EXPECT_NE((*gemsSale)["last_shown"].asInt64(), 0);
    EXPECT_TRUE((*gemsSale)["compl"].asBool());
    const Json::Value* foodSale = testing_support::FindKeyed(sales, "id", "sample_food_sale");
    ASSERT_NE(foodSale, nullptr) << stored["game_state"]["sales"].toStyledString();
    EXPECT_EQ((*foodSale)["last_shown"].asInt64(), 0);
    EXPECT_FALSE((*foodSale)["compl"].asBool());
    // The first food offer, paid from the earned gems a new game starts with.
    const int price = ContentNumber("properties/shop.xml", "//food/item[1]", "price");
    const int food = ContentNumber("properties/shop.xml", "//food/item[1]", "amount");
    EXPECT_LT(funds["gems"].asInt(), ContentNumber("properties/game.xml", "/game", "initial_gems") - price)
        << "the skip is paid from the earned gems";
    // The food a new game starts with, less the round's price at the library's first level, and the offer's.
    EXPECT_EQ(testing_support::FundsOf(stored, "food"),
              ContentNumber("properties/game.xml", "//initial_resources/Resource[@type='food']", "value") -
                  ContentNumber("properties/map/hogs/hog_old_library.xml",
                                "//Level[@id='0']/Requirements/Resource[@type='food']", "value") +
                  food);
    // The food completed the garden line's first quest, and its end window's close gave its heart.
    EXPECT_TRUE(testing_support::QuestComplete(stored, "line_garden_01"));
    EXPECT_EQ(testing_support::FundsOf(stored, "heart"), 1);

    // The line's second quest: the rake skipped for earned gems in the quest window ends the line, and
    // the quest's gold reached the funds (beside the round's and the assembled garden tools' own).
    EXPECT_TRUE(testing_support::QuestComplete(stored, "line_garden_02"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "line_garden"));
    // The bought sale left the sales manager, and its trigger the trigger manager, before the line
    // ended: its saved trigger state kept the line's first quest done and never heard the line's end.
    const Json::Value& offer = (*gemsSale)["tr"];
    const Json::Value* opened =
        testing_support::FindKeyed(offer["conditions"], "id", "line_garden_01complete_quest");
    const Json::Value* ended =
        testing_support::FindKeyed(offer["conditions"], "id", "line_gardencomplete_quest");
    ASSERT_NE(opened, nullptr) << offer.toStyledString();
    ASSERT_NE(ended, nullptr) << offer.toStyledString();
    EXPECT_TRUE((*opened)["compl"].asBool()) << offer.toStyledString();
    EXPECT_FALSE((*ended)["compl"].asBool()) << offer.toStyledString();
    EXPECT_GE(testing_support::FundsOf(stored, "gold"),
              ContentNumber("properties/game.xml", "//initial_resources/Resource[@type='gold']", "value") +
                  ContentNumber("properties/quests/quests.xml", "//quest[@id='line_garden_02']/rewards/Resource",
                                "value"));

    // The shell sold two products and the game consumed their tokens: nothing is left owned.
    Json::Value purchases;
    std::istringstream text(FileText(StandInsFolder() + "/shell/billing/purchases.json"));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &purchases, nullptr));
    EXPECT_EQ(purchases["next_order"].asInt(), 3) << purchases.toStyledString();
    EXPECT_EQ(purchases["purchases"].size(), 0u) << purchases.toStyledString();
    const std::string shell = FileText(StandInsFolder() + "/shell.log");
    EXPECT_NE(shell.find("SellProduct 0 product=gems_small"), std::string::npos) << shell;
    EXPECT_NE(shell.find("SellProduct 0 product=com.fenrik.sale_gems"), std::string::npos) << shell;
}

} // namespace
