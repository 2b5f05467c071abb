// The artefact store on the product's path: content/replays/artefact_store.xml, replayed through the
// run command over the sample world, wins the first round (so the game is stored), pays for the
// fallen rocks, boosts their work for crystals and clears them, opens their store, brings the seed
// bag to the carousel's front, buys the missing fire for crystals (confirmed), pays the fire and
// collects the seed bag that drops. The saved game the shell stand-in stored holds the seed bag, the
// crystals paid once each and no fire left.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;
using testing_support::CountLines;
using testing_support::kDesignedLevelThreeLines;

class ArtefactStoreTest : public testing_support::GameRunTest
{
protected:
    ArtefactStoreTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(ArtefactStoreTest, TheClearedRocksSellTheSeedBagForFireBoughtWithCrystals)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("artefact_store", log));
    for (const char* window : {"window_blocker", "boost_window", "store_artefacts_window"})
        EXPECT_NE(log.find(std::string("Window ") + window + " opened"), std::string::npos) << window << "\n"
                                                                                            << log;
    EXPECT_EQ(CountLines(log, "Window purchase_confirm_window opened"), 2) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
    EXPECT_EQ(log.find("caption: Error"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));

    // The seed bag costs its price over the store's fire rate, rounded. The player held the fire the
    // library's level-ups gave (one a level, from level 0); the rest was bought at the rate, then all
    // of it paid at once.
    const std::string build = std::string(OB_BUILD_TREE) + "/content/";
    const std::string descriptions = SourceTree() + "/content/sources/descriptions/adventure.xml";
    const int price = ContentNumber(descriptions, "//artefact[@id='seed_bag']", "skipping_price");
    const int rate =
        ContentNumber(build + "properties/common/StoreArtefacts.xml", "/StoreArtefacts", "fire_cost");
    ASSERT_GT(rate, 0);
    const int needed = static_cast<int>(static_cast<float>(price) / static_cast<float>(rate) + 0.5f);
    const Json::Value* library = testing_support::FindKeyed(
        stored["game_state"]["map_state"]["hog_entry_states"], "building_id", "hog_old_library");
    ASSERT_NE(library, nullptr);
    const int missing = needed - (*library)["hog_state"]["level"].asInt();
    ASSERT_GT(missing, 0) << "the skip button bought nothing";
    EXPECT_EQ(testing_support::ArtefactOf(stored, "seed_bag"), 1);
    for (const char* other : {"trowel", "watering_can"})
        EXPECT_EQ(testing_support::ArtefactOf(stored, other), 0) << other;
    EXPECT_EQ(testing_support::FundsOf(stored, "fire"), 0);
    // The boost's price is its "boost_cost" less the share of the work done, at least 1; the
    // statistics name it.
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    const std::string boostLine = "st1=buying_promo\tst2=all\tst3=boost\tv=";
    ASSERT_EQ(CountLines(statistics, boostLine), 1) << statistics;
    const int boost = std::stoi(statistics.substr(statistics.find(boostLine) + boostLine.size()));
    EXPECT_GE(boost, 1);
    EXPECT_LE(boost, ContentNumber(build + "properties/map/Blockers.xml", "//Blocker[@id='blocker_rocks']",
                                   "boost_cost"));
    EXPECT_EQ(stored["game_state"]["funds_state"]["gems"].asInt(),
              ContentNumber(build + "properties/game.xml", "/game", "initial_gems") - boost - missing * rate)
        << stored["game_state"]["funds_state"].toStyledString();

    // The statistics the stand-in kept: the fire bought and the fire paid, once each, for the rocks.
    EXPECT_EQ(CountLines(statistics, "st1=lights_buy\tst2=cluster_01\tst3=\tv=" + std::to_string(missing)), 1)
        << statistics;
    EXPECT_EQ(CountLines(statistics, "st1=lights_change\tst2=cluster_01\tst3=\tv=" + std::to_string(needed)),
              1)
        << statistics;
}

} // namespace
