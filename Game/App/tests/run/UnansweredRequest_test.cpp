// A game server that takes the first "get-user-id" and never answers, on the product's path: the
// HTTP stand-in's fault switch withholds that one reply, and a new player's run through the run command
// still gets identified. The request ends at the game's request time-out as a failed one, the user
// manager asks again after its wait, and what waits for the player's guid goes out: "update-user",
// the cloud-save check of a new login, the push messages. Judged from the stand-in's request log and
// the game's log.
#include "os/file.h"
#include "os/folders.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>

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
};

TEST_F(UnansweredRequestTest, AWithheldGetUserIdReplyTimesOutAndTheRetryIdentifiesThePlayer)
{
    ASSERT_TRUE(os::CreateFolders(ServerData(), 0700));
    const std::string withhold = "/entry.php action=get-user-id silent times=1\n";
    ASSERT_TRUE(os::WriteFileAtomic(ServerData() + "/faults.txt", withhold.data(), withhold.size()));

    // Long enough at 60 frames a second for the default time-out (15 s) and the first retry's wait
    // (5 s) several times over; a slower machine only makes the frames longer.
    ASSERT_TRUE(Run("withheld", {"--frames", "3000"}));
    const std::string log = GameLog();
    const std::string requests = FileText(StandInsFolder() + "/server.log");

    // The first get-user-id was taken and never answered: logged with nothing sent once the game
    // hung up. Every later exchange was answered.
    const size_t withheld = requests.find(" GET /entry.php 0 0 action=get-user-id\n");
    ASSERT_NE(withheld, std::string::npos) << requests;
    const size_t answered = requests.find(" GET /entry.php 200 ", withheld);
    ASSERT_NE(answered, std::string::npos) << requests;
    EXPECT_EQ(requests.compare(requests.find(" action=", answered), 20, " action=get-user-id\n"), 0)
        << requests;
    // What the guid starts.
    EXPECT_NE(requests.find("action=update-user\n", answered), std::string::npos) << requests;
    EXPECT_NE(requests.find("action=get-messages\n", answered), std::string::npos) << requests;
    EXPECT_NE(log.find("[OnSyncError][3]: Package not found: progress_data"), std::string::npos) << log;
}

} // namespace
