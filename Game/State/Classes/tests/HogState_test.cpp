// The hidden-object round state over descriptions converted from a small XML fixture.

#include "Game/State/Classes/CHogState.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/State/StateKey.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// Each test gets its own parser set, filled from the XML descriptions in the hogs test directory,
// its own log file and one state, m_Hog.
class HogStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/hogs"}, image, error))
            << error;
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
        // A fixed seed makes draws from std::rand repeat from run to run.
        std::srand(7);
    }
    // The current parser is a raw pointer to the object m_Master owns, so it is cleared while the
    // fixture still exists.
    void TearDown() override { game::CMasterParser::SetCurrent(nullptr); }

    // Every call returns the same m_Hog, so two references taken in one test name one object. Only
    // the id, difficulty, level and score are set: the record and the mode carry over from earlier
    // calls unless the test sets them.
    game::CHogState& Hog(const char* id, int difficulty, int level, int score = 0)
    {
        EXPECT_TRUE(game::SetStateKey(m_Hog, id));
        m_Hog.m_Difficulty.Set(difficulty);
        m_Hog.m_Level.Set(level);
        m_Hog.m_Score.Set(score);
        return m_Hog;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    std::unique_ptr<game::CMasterParser> m_Master = game::BuildStaticDataParsers();
    game::CHogState m_Hog{nullptr, ob::ShortString()};
};

void ExpectProgress(const game::CHogState& hog, int level, int difficulty, int score, int record)
{
    EXPECT_EQ(hog.m_Level.Get(), level);
    EXPECT_EQ(hog.m_Difficulty.Get(), difficulty);
    EXPECT_EQ(hog.m_Score.Get(), score);
    EXPECT_EQ(hog.m_ScoreRecord.Get(), record);
}

} // namespace

TEST_F(HogStateTest, ScoreTurnsIntoLevelsAndKeepsTheRest)
{
    game::CHogState& hog = Hog("hog_steps", 0, -1);
    EXPECT_EQ(hog.GetNextLevelScore(), 100);
    hog.AddScore(250);
    ExpectProgress(hog, 1, 1, 150, 250);
    // 150 + 200 = 350 pays 200 for level 2 and leaves 150. The record stays at 250: it holds the
    // largest single addition, not the running score.
    hog.AddScore(200);
    ExpectProgress(hog, 2, 2, 150, 250);
    EXPECT_EQ(hog.GetNextLevelScore(), 300);

    // Too little for the next level: only score and record move.
    hog.AddScore(100);
    ExpectProgress(hog, 2, 2, 250, 250);

    // One addition may climb several levels: 250 + 1000 pays levels 3 (300), 4 (400) and 5 (500).
    hog.AddScore(1000);
    ExpectProgress(hog, 5, 5, 50, 1000);
}

TEST_F(HogStateTest, AtTheTopEveryLevelCostsTheLastEntry)
{
    game::CHogState& hog = Hog("hog_steps", 9, 9);
    EXPECT_EQ(hog.GetNextLevelScore(), 1000);
    // Difficulty stops at 9 while the level goes on. 2500 pays two levels at 1000 and leaves 500;
    // the next 1500 makes exactly 2000, which pays two more and leaves 0.
    hog.AddScore(2500);
    ExpectProgress(hog, 11, 9, 500, 2500);
    hog.AddScore(1500);
    ExpectProgress(hog, 13, 9, 0, 2500);

    // The first level-up counts on from the difficulty when the level was never set.
    game::CHogState& fresh = Hog("hog_steps", 8, -1);
    fresh.AddScore(1800);
    // Difficulty 8 makes the new level 9, not 0, for 1000 of the 1800. The record of 2500 is left
    // from the additions above, as Hog() does not clear it.
    ExpectProgress(fresh, 9, 9, 800, 2500);
}

TEST_F(HogStateTest, DamagedValuesNeverReadPastTheTable)
{
    game::CHogState& hog = Hog("hog_steps", 42, -1);
    EXPECT_EQ(hog.GetNextLevelScore(), 1000);
    // An index past the table gives its last entry, one below zero its first.
    EXPECT_EQ(hog.GetLevelScore(42), 1000);
    EXPECT_EQ(hog.GetLevelScore(-3), 50);
    hog.AddScore(1000);
    ExpectProgress(hog, 43, 9, 0, 1000);

    // Only -1 counts as a level never set, so -5 steps to -4, while the difficulty is brought back
    // into the table's range at 0.
    Hog("hog_steps", -7, -5).AddScore(100);
    EXPECT_EQ(m_Hog.m_Level.Get(), -4);
    EXPECT_EQ(m_Hog.m_Difficulty.Get(), 0);
}

TEST_F(HogStateTest, ALastEntryOfZeroGainsNothing)
{
    // Any score could pay an entry of 0 without getting smaller, so climbing stops there instead
    // of repeating without end, and the scene is reported in the log.
    game::CHogState& hog = Hog("hog_zero", 9, 9);
    hog.AddScore(500);
    ExpectProgress(hog, 9, 9, 500, 500);
    EXPECT_EQ(m_Log.Count("[game][3]: Hidden-object scene 'hog_zero'"), 1u);

    // Levels below it are still gained, up to the entry of 0.
    Hog("hog_zero", 7, 7).AddScore(2000);
    // 800 pays for level 8; the next entry is 0, so the remaining 1200 stays as score.
    ExpectProgress(m_Hog, 8, 8, 1200, 2000);
}

TEST_F(HogStateTest, WithoutADescriptionOnlyTheScoreMoves)
{
    game::CHogState& hog = Hog("hog_missing", 0, -1);
    EXPECT_EQ(hog.GetLevelScore(1), 0);
    EXPECT_TRUE(hog.GetAvailableModes().empty());
    EXPECT_EQ(hog.PickNextMode(), 5);
    hog.AddScore(300);
    ExpectProgress(hog, -1, 0, 300, 300);
    EXPECT_GE(m_Log.Count("Couldn't find element 'hog_missing' in collection"), 1u);
    // A missing description also gives a cost of 0, but it is reported by the lookup and not by
    // the warning for a zero entry.
    EXPECT_EQ(m_Log.Count("[game][3]"), 0u);
}

TEST_F(HogStateTest, NextModeAvoidsTheCurrentOneWhenThereIsAChoice)
{
    struct Case
    {
        const char* hog;
        int difficulty;
        int mode;
        std::set<int> picks;
    };
    const Case cases[] = {
        {"hog_one_mode", 0, 1, {1}},                               // a single mode is kept even when current
        {"hog_two_modes", 0, 1, {0}},                              // the current mode is removed
        {"hog_two_modes", 0, 5, {0, 1}},                           // none chosen yet: both
        {"hog_night", 0, 5, {2}},                                  // night text never, text not open yet
        {"hog_night", 2, 5, {0, 2}},     {"hog_steps", 0, 0, {5}}, // no modes at all
    };
    for (const Case& c : cases)
    {
        game::CHogState& hog = Hog(c.hog, c.difficulty, -1);
        hog.m_Mode.Set(c.mode);
        std::set<int> picks;
        // If two modes are equally likely, 50 draws miss one of them with a chance of about 2 in
        // 2^50, so the set shows each mode that can come up.
        for (int i = 0; i < 50; ++i)
            picks.insert(hog.PickNextMode());
        EXPECT_EQ(picks, c.picks) << c.hog << " at " << c.difficulty;
    }
    EXPECT_EQ(Hog("hog_night", 9, 9).GetAvailableModes(), (std::vector<int>{0, 2}));
}

TEST_F(HogStateTest, ResetStartsAgainAtLevelZero)
{
    game::CHogState& hog = Hog("hog_two_modes", 6, 6, 40);
    hog.m_ScoreRecord.Set(900);
    hog.m_Mode.Set(1);
    hog.m_RelaxingHiddenObjects.GetOrAdd("cup").Set(2);
    hog.m_HogAwards.GetOrAdd("medal").Set(1);
    hog.SetPlayMode(4);
    hog.Reset();
    // Reset does not bring back a new state's values: level and mode become 0, where a new state
    // has -1 and 5.
    ExpectProgress(hog, 0, 0, 0, 0);
    EXPECT_EQ(hog.m_Mode.Get(), 0);
    EXPECT_TRUE(hog.m_RelaxingHiddenObjects.Empty());
    EXPECT_TRUE(hog.m_HogAwards.Empty());
    EXPECT_EQ(hog.GetPlayMode(), 0);
}

TEST_F(HogStateTest, ModeNames)
{
    const std::pair<int, const char*> names[] = {{0, "text"}, {1, "shape"}, {2, "group"}, {3, ""}, {5, ""}};
    for (const auto& [mode, name] : names)
    {
        m_Hog.m_Mode.Set(mode);
        EXPECT_EQ(m_Hog.GetModeName().View(), name) << mode;
    }
}
