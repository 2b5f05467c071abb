// The running game has every service installed: the start-up check names, with one error line each,
// the interfaces nothing installed when the subsystems' services are in, and an interface asked for
// with nothing installed is named before the program stops; neither a first start playing the
// play-through nor a second start on its saved game writes such a line.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testing_support::FileText;

class NoUninstalledServiceTest : public testing_support::GameRunTest
{
protected:
    NoUninstalledServiceTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    // The log's lines that name an interface nothing installed.
    static std::string UninstalledLines(const std::string& log)
    {
        std::string lines;
        size_t at = 0;
        while ((at = log.find("[services][3]: Nothing installed for ", at)) != std::string::npos)
        {
            const size_t end = log.find('\n', at);
            lines += log.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
            at = end == std::string::npos ? log.size() : end;
        }
        return lines;
    }

    const std::string m_Replay = std::string(OB_BUILD_TREE) + "/content/replays/playthrough.replay";
};

TEST_F(NoUninstalledServiceTest, AFirstStartThatPlaysThePlayThroughAsksForNothingUninstalled)
{
    ASSERT_TRUE(Run("first", {"--replay", m_Replay}));
    const std::string log = GameLog();
    ASSERT_NE(log.find("Window hog_window opened"), std::string::npos) << log;
    EXPECT_EQ(UninstalledLines(log), "");
    // Error lines also reach the run's output, with those written before the log was opened.
    EXPECT_EQ(UninstalledLines(FileText(m_Dir / "first.out")), "");
}

TEST_F(NoUninstalledServiceTest, ASecondStartOnTheSavedGameAsksForNothingUninstalled)
{
    ASSERT_TRUE(Run("first", {"--replay", m_Replay}));
    ASSERT_TRUE(Run("second", {"--frames", "240"}));
    const std::string log = GameLog();
    ASSERT_NE(log.find("Window map_window opened"), std::string::npos) << log;
    EXPECT_EQ(UninstalledLines(log), "");
    EXPECT_EQ(UninstalledLines(FileText(m_Dir / "second.out")), "");
}

} // namespace
