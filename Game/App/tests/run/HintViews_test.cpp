// The shape rounds' lamp and dust on the product's path, and a drag and the wheel over the hints
// window: content/replays/hint_views.xml, replayed through the run command over the sample world,
// wins a new player's first library round, then uses the lamp (rubbed by a drag, its smoke's object
// found) and the dust (dragged over the scene until its time is up) in the garden's shape round and
// wins it; on the map it drags and wheels the hints window's totem page and buys the totems' pieces
// there. The log holds each view's run (the lamp released by the rub, its smoke's object, the dust's
// shadows and its settling) and no error line but the missed taps; the saved game the shell stand-in
// stored holds each hint's charge spent and its use counted, and the totem assembled.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentNumber;
using testing_support::CountLines;

class HintViewsTest : public testing_support::GameRunTest
{
protected:
    HintViewsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(HintViewsTest, AShapeRoundUsesTheLampAndTheDustAndTheHintsWindowTakesADragAndTheWheel)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hint_views", log));
    // The shape round's passes tap places whose objects were found already.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    // The lamp: released by the rub, not by its time or a tap; one trail ("obj_count" 1), to the
    // object the plan taps next.
    EXPECT_EQ(CountLines(log, "The lamp is released (rubbed)"), 1) << log;
    EXPECT_EQ(CountLines(log, "The lamp is released ("), 1) << log;
    EXPECT_EQ(CountLines(log, "The lamp's smoke flies to '"), 1) << log;
    EXPECT_NE(log.find("The lamp's smoke flies to '0_flowerpot'"), std::string::npos) << log;
    // The dust: the butterfly's shadow, then its time up.
    EXPECT_GE(CountLines(log, "The dust shadows '"), 1) << log;
    EXPECT_EQ(CountLines(log, "The dust settles"), 1) << log;
    EXPECT_LT(log.find("The lamp's smoke flies to '"), log.find("The dust shadows '")) << log;
    EXPECT_LT(log.find("The dust shadows '"), log.find("The dust settles")) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_moonlit_garden"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q01_library"));
    const Json::Value& funds = stored["game_state"]["funds_state"];
    const Json::Value& collections =
        funds["artefacts_collections_container_state"]["artefacts_collections_states"];
    const std::string game = std::string(OB_BUILD_TREE) + "/content/properties/game.xml";
    const auto owned = [&](const std::string& hint)
    { return ContentNumber(game, "/game/initial_resources/Artefact[@type='" + hint + "']", "value"); };
    const struct
    {
        const char* hint;
        const char* collection;
    } used[] = {{"hint_lamp", "search_lamps"}, {"hint_dust", "search_dust"}};
    for (const auto& row : used)
    {
        // A new game owns one; the press spent it and counted one use.
        ASSERT_EQ(owned(row.hint), 1) << row.hint;
        const Json::Value* hint = testing_support::FindKeyed(funds["hints"], "id", row.hint);
        ASSERT_NE(hint, nullptr) << row.hint << "\n" << funds["hints"].toStyledString();
        EXPECT_EQ((*hint)["usage_cnt"].asInt(), 1) << row.hint;
        const Json::Value* collection = testing_support::FindKeyed(collections, "id", row.collection);
        ASSERT_NE(collection, nullptr) << row.collection << "\n" << collections.toStyledString();
        EXPECT_EQ((*collection)["super_artefact_state"]["count"].asInt(), 0) << row.collection;
    }

    // The drag and the wheel left the totems' page where its panel's red button is: its pieces were
    // bought and assembled into a totem beside a new game's.
    EXPECT_NE(log.find("Window purchase_confirm_window opened"), std::string::npos) << log;
    for (const char* piece : {"carved_mask", "totem_pole"})
        EXPECT_EQ(testing_support::ArtefactOf(stored, piece), 0) << piece;
    const Json::Value* totems = testing_support::FindKeyed(collections, "id", "search_totems");
    ASSERT_NE(totems, nullptr) << collections.toStyledString();
    EXPECT_EQ((*totems)["super_artefact_state"]["count"].asInt(), owned("hint_totem") + 1);
}

} // namespace
