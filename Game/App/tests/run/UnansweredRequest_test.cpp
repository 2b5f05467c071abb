// A game server that takes the first "get-user-id" and never answers, on the product's path: the
// HTTP stand-in's fault switch withholds that one reply, and a run through the run command still gets
// the player identified. The request ends at the game's request time-out as a failed one, the user
// manager asks again after its wait, and what waits for the player's guid goes out: "update-user",
// the cloud-save check of a new login, the push messages. Judged from the stand-in's request log, the
// game's log and the stored game's "game_id".
#include "os/file.h"
#include "os/folders.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <string>

namespace
{

using testing_support::FileText;

class UnansweredRequestTest : public testing_support::GameRunTest
{
protected:
    UnansweredRequestTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The stand-ins' data folder, which scripts/run leaves the fault switches in.
    std::string ServerData() const { return m_AppData + "/Vestra Fernwick/fernhollow.stand-ins/serverdata"; }

    // A run whose HTTP stand-in takes the first get-user-id and never answers it, long enough at 60
    // frames a second for the default time-out (15 s) and the first retry's wait (5 s) several times
    // over (a slower machine only makes the frames longer). Checks the stand-in's log: the withheld
    // exchange (logged with nothing sent once the game hung up), then the answered retry and what the
    // guid starts.
    void RunWithTheFirstReplyWithheld(const std::string& name)
    {
        ASSERT_TRUE(os::CreateFolders(ServerData(), 0700));
        const std::string withhold = "/entry.php action=get-user-id silent times=1\n";
        const std::string faults = ServerData() + "/faults.txt";
        ASSERT_TRUE(os::WriteFileAtomic(faults, withhold.data(), withhold.size()));
        const size_t logged = FileText(ServerData() + "/../server.log").size();
        ASSERT_TRUE(Run(name, {"--frames", "3000"}));
        std::remove(faults.c_str());

        const std::string requests = FileText(StandInsFolder() + "/server.log").substr(logged);
        const size_t withheld = requests.find(" GET /entry.php 0 0 action=get-user-id\n");
        ASSERT_NE(withheld, std::string::npos) << requests;
        const size_t answered = requests.find(" GET /entry.php 200 ", withheld);
        ASSERT_NE(answered, std::string::npos) << requests;
        const size_t end = requests.find('\n', answered);
        EXPECT_NE(requests.substr(answered, end - answered).find(" action=get-user-id"), std::string::npos)
            << requests;
        EXPECT_NE(requests.find("action=update-user\n", answered), std::string::npos) << requests;
        EXPECT_NE(requests.find("action=get-messages\n", answered), std::string::npos) << requests;
    }
};

// A new player: what the guid starts includes the cloud-save check of a new login.
TEST_F(UnansweredRequestTest, AWithheldGetUserIdReplyTimesOutAndTheRetryIdentifiesANewPlayer)
{
    RunWithTheFirstReplyWithheld("withheld");
    const std::string log = GameLog();
    EXPECT_NE(log.find("[OnSyncError][3]: Package not found: progress_data"), std::string::npos) << log;
}

// A player whose game is stored (the play-through's) but whom the servers never named on this device:
// no "game_id" in the stored game, no cloud save yet. The game saved at the run's end holds the guid.
TEST_F(UnansweredRequestTest, TheStoredGameGetsItsGameIdThoughTheFirstReplyIsWithheld)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("playthrough", log));
    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    Json::Value& userInfo = stored["game_state"]["network_state"]["user_info"];
    const std::string guid = userInfo["game_id"].asString();
    ASSERT_FALSE(guid.empty()) << userInfo.toStyledString();
    userInfo["game_id"] = "";
    ASSERT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), stored.toStyledString()));
    std::remove((ServerData() + "/sync/fenrik/" + guid + ".json").c_str());

    RunWithTheFirstReplyWithheld("withheld");
    Json::Value saved;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), saved));
    EXPECT_EQ(saved["game_state"]["network_state"]["user_info"]["game_id"].asString(), guid);
}

} // namespace
