// The save document and its readers: every level type-checked, nothing thrown, the game state's own
// document as "save".

#include "SavesFixture.h"

#include "Game/Saves/SaveDocument.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using saves_test::Json;
using saves_test::ServerDocument;

// Each case breaks the path save, game_state, member at a different level: a member of the wrong
// type, game_state as an array, save as text, no save at all, an array as the root. Each must end
// in a plain false, not an exception.
TEST(SaveDocument, TheReadersTakeOnlyTheExpectedTypes)
{
    struct Case
    {
        const char* document;
        bool hasText;  // "session_save_id" reads as text
        bool hasFunds; // "funds_state" reads as object
    };
    const Case cases[] = {
        {R"({"save": {"game_state": {"session_save_id": "a", "funds_state": {}}}})", true, true},
        {R"({"save": {"game_state": {"session_save_id": 1, "funds_state": []}}})", false, false},
        {R"({"save": {"game_state": []}})", false, false},
        {R"({"save": "text"})", false, false},
        {R"({"other": {}})", false, false},
        {R"([1, 2])", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.document);
        const auto document = Json(c.document);
        // The preset shows that a failed read leaves the output alone: the text changes to "a"
        // only in the first case and is still "kept" in the others.
        std::string text = "kept";
        EXPECT_EQ(game::GetSavedGameStateString(document, "session_save_id", text), c.hasText);
        EXPECT_EQ(text, c.hasText ? "a" : "kept");
        saves_test::JsonObject funds;
        EXPECT_EQ(game::GetSavedGameStateObject(document, "funds_state", funds), c.hasFunds);
    }
}

TEST(SaveDocument, TheSaveTextIsCompactAndEmptyWithoutASaveObject)
{
    // The version stands first in the input but second in the expected text, because members come
    // out sorted by name. The text is the inner save object without its "save" wrapper, and it
    // ends in a newline.
    EXPECT_EQ(game::GetSaveDocumentText(Json(R"({"save": {"version": 1, "game_state": {"a": [1, 2]}}})")),
              "{\"game_state\":{\"a\":[1,2]},\"version\":1}\n");
    EXPECT_EQ(game::GetSaveDocumentText(Json(R"({"save": "text"})")), "");
    // Names and texts that are not UTF-8 keep their bytes: read again, the save has every member.
    EXPECT_EQ(game::GetSaveDocumentText(Json("{\"save\": {\"\xff\": \"\xfe\", \"\xfe\": 2, \"\\u0000\": 3}}")),
              std::string("{\"\\u0000\":3,\"\xfe\":2,\"\xff\":\"\xfe\"}\n"));
    EXPECT_EQ(game::GetSaveDocumentText(Json(R"({"other": {}})")), "");
}

TEST(SaveDocument, TheServerSummaryReadsWhatIsThereAsItIs)
{
    struct Case
    {
        const char* name;
        std::string gameState;
        game::SaveSummary expected;
    };
    // The score is the quantity of the "heart" resource and the gems are gems plus real_gems, so
    // the first case gives 11 and 5 + 7 = 12. In the third case the heart without a quantity and
    // the one with the text "3" are passed over, 4 is taken, and the later 5 is ignored.
    const Case cases[] = {
        {"everything",
         R"("saved_time": "1700000000", "funds_state": {"gems": 5, "real_gems": 7, "resource_states":
            [{"type_name": "wood", "quantity": 9}, {"type_name": "heart", "quantity": 11}]})",
         {1700000000, 11, 12}},
        {"no funds, no time", R"("session_save_id": "x")", {0, 0, 0}},
        {"the first heart with a quantity wins",
         R"("funds_state": {"resource_states": [{"type_name": "heart"}, {"type_name": "heart", "quantity": "3"},
            {"type_name": "heart", "quantity": 4}, {"type_name": "heart", "quantity": 5}]})",
         {0, 4, 0}},
        {"members of other types",
         R"("saved_time": 17, "funds_state": {"gems": "5", "real_gems": 2.5, "resource_states": {"heart": 1}})",
         {0, 0, 0}},
        {"a time that is not decimal", R"("saved_time": "12a", "funds_state": "rich")", {0, 0, 0}},
        {"huge gems do not overflow",
         R"("funds_state": {"gems": 9223372036854775807, "real_gems": 9223372036854775807})",
         {0, 0, std::numeric_limits<int64_t>::max()}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const game::SaveSummary summary = game::ReadServerSaveSummary(ServerDocument(c.gameState));
        EXPECT_EQ(summary.savedTime, c.expected.savedTime);
        EXPECT_EQ(summary.score, c.expected.score);
        EXPECT_EQ(summary.gems, c.expected.gems);
    }
    // The number is 2^64, one more than 64 unsigned bits hold. The result must be 0 and not the
    // largest value, which a clamping parser such as strtoull would return.
    EXPECT_EQ(game::ParseSavedTime("18446744073709551616"), 0u) << "does not fit";
    // A sign makes the text invalid; strtoull would accept it and return a huge time instead.
    EXPECT_EQ(game::ParseSavedTime("-5"), 0u);
}

class SaveDocumentStateTest : public saves_test::SavesFixture
{
};

TEST_F(SaveDocumentStateTest, TheDocumentHoldsTheGameStateAfreshAndReadsBackIntoASummary)
{
    // The values all differ, so a mixed-up field shows: time 1234, score 8, gems 2 + 3 = 5.
    State().m_SessionSaveId.Set("first");
    State().m_SavedTime.Set("1234");
    State().m_FundsState.m_Gems.Set(2);
    State().m_FundsState.m_RealGems.Set(3);
    State().m_FundsState.GetResourceState(ob::ShortString("heart")).m_Quantity.Set(8);
    const saves_test::JsonObject document = game::BuildSaveDocument(State());
    std::string id;
    ASSERT_TRUE(game::GetSavedGameStateString(document, "session_save_id", id));
    EXPECT_EQ(id, "first");
    // The state's own JSON text goes through the same reader and writer as the document, so the
    // two texts can be compared byte for byte whatever the member order was.
    EXPECT_EQ(game::GetSaveDocumentText(document),
              netlib::ToString(netlib::converters::ToNetworkData(saves_test::Json(State().ToJsonText()))));
    const game::SaveSummary server = game::ReadServerSaveSummary(document);
    const game::SaveSummary local = game::ReadLocalSaveSummary(State());
    EXPECT_EQ(server.savedTime, 1234u);
    EXPECT_EQ(server.score, 8);
    EXPECT_EQ(server.gems, 5);
    // The conflict window shows both summaries side by side, so the same state must give the same
    // numbers whether read directly or through a document.
    EXPECT_EQ(local.savedTime, server.savedTime);
    EXPECT_EQ(local.score, server.score);
    EXPECT_EQ(local.gems, server.gems);

    // A second build after a change must show the new id, so a document cannot be kept and handed
    // out again.
    State().m_SessionSaveId.Set("second");
    ASSERT_TRUE(game::GetSavedGameStateString(game::BuildSaveDocument(State()), "session_save_id", id));
    EXPECT_EQ(id, "second");
}

} // namespace
