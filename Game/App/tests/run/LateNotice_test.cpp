// A notice that comes late, on the product's path: the project's play-through (content/replays/
// playthrough.xml) replayed through the run command while the HTTP stand-in refuses the event's first
// time reply (its fault switch). The schedule asks again after its retry wait, so the event starts
// and its banner is queued while the round is open, not on the map before it. The banner then waits
// behind the windows the round's end opens: the player's tap on the quest end window's OK confirms
// the quest instead of leading into the event. Judged from the saved game and the log.
#include "os/file.h"
#include "os/folders.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

class LateNoticeTest : public testing_support::GameRunTest
{
protected:
    LateNoticeTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The stand-ins' data folder beside the game's; scripts/run copies the sample's server data into
    // it and leaves the fault switches in place.
    std::string ServerData() const { return m_AppData + "/Vestra Fernwick/fernhollow.stand-ins/serverdata"; }
};

TEST_F(LateNoticeTest, ABannerQueuedDuringTheRoundWaitsBehindTheQuestEndWindow)
{
    ASSERT_TRUE(os::CreateFolders(ServerData(), 0700));
    const std::string faults = "/entry.php when=action:time when=class:event status=503 times=1\n";
    ASSERT_TRUE(os::WriteFileAtomic(ServerData() + "/faults.txt", faults.data(), faults.size()));

    std::string log;
    ASSERT_TRUE(PlayPlan("playthrough", log));
    const std::string refused = "[CTimeRequest][3]: received response with code 503";
    EXPECT_EQ(testing_support::CountLines(log, refused), 1) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd(
                 {"\\[CTimeRequest\\]\\[3\\]: received response with code 503$"})));

    // The banner came late: it was made (and logged) once the round had opened.
    const size_t round = log.find("Window hog_window opened");
    const size_t banner = log.find("Window event_banner_window opened");
    ASSERT_NE(round, std::string::npos) << log;
    ASSERT_NE(banner, std::string::npos) << log;
    EXPECT_LT(round, banner) << log;
    EXPECT_NE(log.find("Window quest_simple_end_window opened"), std::string::npos) << log;
    // The tap meant for the quest end window did not lead into the event.
    EXPECT_EQ(log.find("Window event_window opened"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
}

} // namespace
