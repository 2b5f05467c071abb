// The text round's totem and torch on the product's path: content/replays/hint_kinds.xml, replayed
// through the run command over the sample world, uses the glass the first round's lesson asks for,
// lets the totem send its ring out by itself, finds
// what it marked, carries the torch over the scene and wins the round. The saved game the shell
// stand-in stored holds each hint's charge spent and its use counted; the log holds no error line.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;

class HintKindsTest : public testing_support::GameRunTest
{
protected:
    HintKindsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(HintKindsTest, TheTotemAndTheTorchAreEachUsedOnceInTheFirstRound)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hint_kinds", log));
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    const Json::Value& funds = stored["game_state"]["funds_state"];
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const struct
    {
        const char* hint;
        const char* collection;
    } used[] = {{"hint_totem", "search_totems"}, {"hint_torch", "search_torches"}};
    for (const auto& row : used)
    {
        // A new game owns some; each press spent one and counted one use.
        const int owned = ContentNumber(
            game, std::string("/game/initial_resources/Artefact[@type='") + row.hint + "']", "value");
        ASSERT_GE(owned, 1) << row.hint;
        const Json::Value* hint = testing_support::FindKeyed(funds["hints"], "id", row.hint);
        ASSERT_NE(hint, nullptr) << row.hint << "\n" << funds["hints"].toStyledString();
        EXPECT_EQ((*hint)["usage_cnt"].asInt(), 1) << row.hint;
        const Json::Value& collections =
            funds["artefacts_collections_container_state"]["artefacts_collections_states"];
        const Json::Value* collection = testing_support::FindKeyed(collections, "id", row.collection);
        ASSERT_NE(collection, nullptr) << row.collection << "\n" << collections.toStyledString();
        EXPECT_EQ((*collection)["super_artefact_state"]["count"].asInt(), owned - 1) << row.collection;
    }
    // The glass, which the first round's lesson asks for first, kept its place among them.
    for (const Json::Value& hint : funds["hints"])
    {
        if (hint["id"].asString() == "hint_glass")
        {
            EXPECT_EQ(hint["usage_cnt"].asInt(), 1);
        }
    }
}

} // namespace
