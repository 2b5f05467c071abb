// The pairs and shape rounds' hints on the product's path: content/replays/hog_kinds.xml, replayed
// through the run command over the sample world, wins a new player's first library round, which
// takes the library to the level whose next round is a pairs round; uses the dandelion in that round
// and leaves it, uses the amulet in the next pairs round and wins it, then wins the garden's shape
// round with the sphere. The saved game the shell stand-in stored holds each hint's charge spent
// and its use counted, the rounds' results and the funds they paid; the HTTP stand-in's statistics
// name the round kind each hint was used in; the log holds no error line but the missed taps.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace
{

using testing_support::ContentAmount;
using testing_support::ContentNumber;

class HogKindsTest : public testing_support::GameRunTest
{
protected:
    HogKindsTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    static std::string Content(const std::string& file)
    {
        return std::string(OB_BUILD_TREE) + "/content/" + file;
    }

    static const Json::Value& Entry(const Json::Value& game, const std::string& building)
    {
        for (const Json::Value& entry : game["game_state"]["map_state"]["hog_entry_states"])
            if (entry["building_id"].asString() == building)
                return entry;
        static const Json::Value none;
        return none;
    }
};

TEST_F(HogKindsTest, APairsRoundUsesTheDandelionAndTheAmuletAndAShapeRoundTheSphere)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("hog_kinds", log));
    // The shape round's passes tap places whose objects were found already.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& funds = stored["game_state"]["funds_state"];
    const std::string game = Content("properties/game.xml");
    const struct
    {
        const char* hint;
        const char* collection;
    } used[] = {{"hint_dandelion", "search_dandelions"},
                {"hint_amulet", "search_amulets"},
                {"hint_sphere", "search_spheres"}};
    for (const auto& row : used)
    {
        // A new game owns one; the press spent it and counted one use.
        const int owned = ContentNumber(
            game, std::string("/game/initial_resources/Artefact[@type='") + row.hint + "']", "value");
        ASSERT_EQ(owned, 1) << row.hint;
        const Json::Value* hint = testing_support::FindKeyed(funds["hints"], "id", row.hint);
        ASSERT_NE(hint, nullptr) << row.hint << "\n" << funds["hints"].toStyledString();
        EXPECT_EQ((*hint)["usage_cnt"].asInt(), 1) << row.hint;
        const Json::Value& collections =
            funds["artefacts_collections_container_state"]["artefacts_collections_states"];
        const Json::Value* collection = testing_support::FindKeyed(collections, "id", row.collection);
        ASSERT_NE(collection, nullptr) << row.collection << "\n" << collections.toStyledString();
        EXPECT_EQ((*collection)["super_artefact_state"]["count"].asInt(), 0) << row.collection;
    }

    // Each hint was used once in its own kind of round, as the statistics the stand-in kept say, with
    // the level the round was played at.
    const std::string statistics = testing_support::FileText(StandInsFolder() + "/serverdata/statistics.txt");
    const auto levelOfUse = [&statistics](const std::string& hint, const std::string& roundKind)
    {
        const std::string prefix = "st1=use_hints_lights_number_";
        int level = -1;
        int lines = 0;
        std::istringstream in(statistics);
        for (std::string line; std::getline(in, line);)
        {
            const size_t at = line.find(prefix);
            if (line.rfind("event=" + hint + "\t", 0) != 0 || at == std::string::npos)
                continue;
            ++lines;
            if (line.find("\tst2=" + roundKind + "\t") != std::string::npos)
                level = std::atoi(line.c_str() + at + prefix.size());
        }
        return lines == 1 ? level : -1;
    };
    const int pairsLevel = levelOfUse("hint_dandelion", "pairs");
    EXPECT_GE(pairsLevel, 1) << statistics;
    EXPECT_EQ(levelOfUse("hint_amulet", "pairs"), pairsLevel) << statistics;
    EXPECT_EQ(levelOfUse("hint_sphere", "shape"), 0) << statistics;

    // The rounds' results: the library's two won rounds and the garden's, whose quest ended.
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_moonlit_garden"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q01_library"));
    const Json::Value& library = Entry(stored, "hog_old_library")["hog_state"];
    EXPECT_GT(library["difficulty"].asInt(), pairsLevel) << "the pairs round's score\n"
                                                         << library.toStyledString();
    EXPECT_NE(library["mode"].asInt(), 2) << "a won pairs round draws another mode\n"
                                          << library.toStyledString();

    // The food of four rounds: the first at the library's first level, the pairs rounds at the level
    // they were played at, the garden's at its first.
    const int food = ContentNumber(game, "/game/initial_resources/Resource[@type='food']", "value");
    const std::string libraryEntry = Content("properties/map/hogs/hog_old_library.xml");
    const std::string gardenEntry = Content("properties/map/hogs/hog_moonlit_garden.xml");
    const int first = ContentAmount(libraryEntry, "/HogEntry/Level[@id='0']/Requirements/*", "food");
    const int pairs = ContentAmount(
        libraryEntry, "/HogEntry/Level[@id='" + std::to_string(pairsLevel) + "']/Requirements/*", "food");
    const int garden = ContentAmount(gardenEntry, "/HogEntry/Level[@id='0']/Requirements/*", "food");
    ASSERT_GT(pairs, 0) << "the entry prices level " << pairsLevel;
    EXPECT_EQ(testing_support::FundsOf(stored, "food"), food - first - 2 * pairs - garden);
}

} // namespace
