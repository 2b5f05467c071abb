// The checks over what a run left, on a small stand-ins folder: the shell's gzipped saved game, the
// sync stand-in's documents beside a shipped one, and log lines by level.
#include "testing/run/GameRun.h"

#include "netlib/NetworkData.h"
#include "os/file.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{

using namespace testing_support;

// Packs the whole text in one deflate call: the output buffer is sized up front with deflateBound,
// so a single Z_FINISH must reach Z_STREAM_END. The checks are EXPECT rather than ASSERT because
// an ASSERT returns without a value, which a function returning a string cannot do.
std::string Gzip(const std::string& text)
{
    // The braces zero the allocator fields, which makes zlib use its own allocation functions.
    z_stream stream{};
    // MAX_WBITS alone would give a zlib wrapper; adding 16 asks for a gzip header and trailer
    // instead.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string packed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // deflateBound gives an upper limit, so the unused tail is cut off to leave just the stream's
    // own bytes.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// One game serves as both the stored and the synced save. Each check finds a passing and a failing
// case here: a record of 340 against 0, and "confirmed" 1 against 0.
const char* const kGame = R"({"game_state": {
  "version": 1,
  "map_state": {"hog_entry_states": [
    {"building_id": "hog_old_library", "hog_state": {"score": 10, "score_record": 340}},
    {"building_id": "hog_moonlit_garden", "hog_state": {"score": 0, "score_record": 0}}]},
  "funds_state": {"resource_states": [{"type_name": "gold", "quantity": 1250}]},
  "quests_state": {"quests": [{"id": "q01", "confirmed": 1}, {"id": "q02", "confirmed": 0}]}}})";

TEST(GameRunChecks, TheStoredAndSyncedGamesReadAndTheChecksTellWhatTheyHold)
{
    TempDir dir;
    const std::string standIns = dir.MakeFolder("stand-ins");
    dir.Write("stand-ins/shell/keys/state.save", Gzip(kGame));
    // Has the same relative path as the shipped file below but different content, so leaving it
    // out of the player's saves cannot depend on equal text.
    dir.Write("stand-ins/serverdata/sync/fenrik/sample-friend.json", R"({"version": 1, "data": {}})");
    dir.Write("shipped/fenrik/sample-friend.json", "{}");
    // The package as the client uploads it: gzipped, its bytes as Base64 text in an array.
    const std::string packed = netlib::ToString(
        netlib::Base64Encode(netlib::NetworkData(Gzip(std::string(R"({"save": )") + kGame + "}"))));
    dir.Write("stand-ins/serverdata/sync/fenrik/1000001.json",
              R"({"version": 3, "data": {"progress_data": {"gzip": [")" + packed +
                  R"("]}, "package_versions": {"progress_data": {"aa:bb": 2}}}})");

    Json::Value stored, synced;
    ASSERT_TRUE(ReadStoredGame(standIns, stored));
    ASSERT_TRUE(ReadSyncedGame(standIns, dir / "shipped", synced));
    // With no shipped folder named, the sample friend counts as well, and two candidates must give
    // a failure instead of a pick.
    EXPECT_FALSE(ReadSyncedGame(standIns, "", synced)) << "two saves: which is the player's is not told";
    ASSERT_TRUE(ReadSyncedGame(standIns, dir / "shipped", synced));
    EXPECT_TRUE(SyncedEqualsStored(stored, synced));

    EXPECT_TRUE(RoundWon(stored, "hog_old_library"));
    EXPECT_FALSE(RoundWon(stored, "hog_moonlit_garden"));
    // A building, resource or quest the game does not list is no error: the round counts as not
    // won, the funds as 0 and the quest as not complete.
    EXPECT_FALSE(RoundWon(stored, "hog_none"));
    EXPECT_EQ(FundsOf(stored, "gold"), 1250);
    EXPECT_EQ(FundsOf(stored, "gems"), 0);
    EXPECT_TRUE(QuestComplete(stored, "q01"));
    EXPECT_FALSE(QuestComplete(stored, "q02"));
    EXPECT_FALSE(QuestComplete(stored, "q03"));

    // A package sent as it is reads the same; one without a save, or whose bytes do not unpack, not.
    Json::Value plain;
    // The same game placed directly under "save", with no "gzip" member, takes the path that needs
    // no unpacking.
    plain["progress_data"]["save"] = stored;
    EXPECT_TRUE(SyncedEqualsStored(stored, plain));
    Json::Value noPackage, notGzip, gzipNotArray, noSave;
    noPackage["package_versions"] = Json::objectValue;
    notGzip["progress_data"]["gzip"].append("AAAA");
    // The same text as in notGzip but outside an array, so here the shape of the member is wrong
    // too.
    gzipNotArray["progress_data"]["gzip"] = "AAAA";
    noSave["progress_data"] = Json::objectValue;
    for (const Json::Value& broken : {noPackage, notGzip, gzipNotArray, noSave})
        EXPECT_FALSE(SyncedEqualsStored(stored, broken)) << broken.toStyledString();

    // Changes the stored side alone, from 1250 to 1, while synced still holds 1250: one differing
    // number deep in "game_state" must break the equality.
    stored["game_state"]["funds_state"]["resource_states"][0]["quantity"] = 1;
    EXPECT_FALSE(SyncedEqualsStored(stored, synced));
    // Starts like a gzip stream and then breaks off into junk, so the failure has to come from
    // unpacking. The length is 3 escaped bytes plus 7 letters.
    dir.Write("stand-ins/shell/keys/state.save", std::string("\x1f\x8b\x08garbage", 10));
    EXPECT_FALSE(ReadStoredGame(standIns, stored));
    EXPECT_FALSE(ReadStoredGame(dir / "nowhere", stored));
}

// The log has one line for each level from 1 to 4, and a last line whose bracketed 9 does not
// stand in a log line's level field and so must not count.
TEST(GameRunChecks, OnlyLinesOfErrorLevelAndAboveCountUnlessAllowed)
{
    const std::string log = "[00:00:00:001][app][1]: started\n"
                            "[00:00:00:002][game][2]: a warning\n"
                            "[00:00:00:003][game][3]: Window map_window opened\n"
                            "[00:00:01:004][res][4]: Package 'x' is not registered\n"
                            "not a log line [9]\n";
    const ::testing::AssertionResult all = NoErrorLines(log);
    EXPECT_FALSE(all);
    // The failure message has to quote the offending lines of levels 3 and 4 and leave out the
    // level 2 warning.
    EXPECT_NE(std::string(all.message()).find("map_window"), std::string::npos);
    EXPECT_NE(std::string(all.message()).find("[res][4]"), std::string::npos);
    EXPECT_EQ(std::string(all.message()).find("a warning"), std::string::npos);
    // A pattern excuses just the lines it matches: the level 4 line still fails the check until
    // the second pattern covers it.
    EXPECT_FALSE(NoErrorLines(log, {"Window \\S+ opened"}));
    EXPECT_TRUE(NoErrorLines(log, {"Window \\S+ opened", "is not registered"}));
}

} // namespace
