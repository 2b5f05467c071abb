// The decor quest finish window's figures: greenfires earned, the next threshold and the two clips.

#include "Game/Decor/DecorFinishProgress.h"

#include <gtest/gtest.h>

namespace
{

TEST(DecorFinishProgress, EarnedNextThresholdAndClips)
{
    struct Case
    {
        const char* name;
        std::map<int, int> table;
        int total;
        int earned;
        int next;
        float percent;
        int fireMs;
        int progressMs;
    };
    // Clip lengths 900 (fire) and 600 (progress).
    const std::vector<Case> cases = {
        // Below the first threshold: half a segment in, progress on the first segment.
        {"below", {{100, 1}, {300, 2}}, 50, 0, 100, 50.0f, 150, 100},
        {"between", {{100, 1}, {300, 2}}, 200, 1, 300, 50.0f, 450, 300},
        // At the top: the last step again (300 + 200).
        {"top", {{100, 1}, {300, 2}}, 400, 2, 500, 50.0f, 750, 500},
        {"single entry doubles", {{100, 2}}, 150, 2, 200, 50.0f, 750, 500},
        {"capped at 100", {{0, 1}, {10, 2}}, 1000, 2, 20, 100.0f, 750, 600},
        {"span of 0", {{0, 1}}, 0, 1, 0, 100.0f, 675, 600},
    };
    for (const Case& c : cases)
    {
        const game::DecorFinishProgress p = game::ComputeDecorFinishProgress(c.table, c.total, 900, 600);
        EXPECT_EQ(p.m_Earned, c.earned) << c.name;
        EXPECT_EQ(p.m_Next, c.next) << c.name;
        EXPECT_FLOAT_EQ(p.m_Percent, c.percent) << c.name;
        EXPECT_EQ(p.m_FireClipMs, c.fireMs) << c.name;
        EXPECT_EQ(p.m_ProgressClipMs, c.progressMs) << c.name;
    }
}

TEST(DecorFinishProgress, ThresholdsAscendEmptyTablesAndUnplayableClips)
{
    const game::DecorFinishProgress sorted =
        game::ComputeDecorFinishProgress({{5000, 5}, {0, 1}, {1000, 3}}, 999, 0, -1);
    EXPECT_EQ(sorted.m_Thresholds, (std::vector<int>{0, 1000, 5000}));
    EXPECT_EQ(sorted.m_Earned, 1);
    EXPECT_EQ(sorted.m_FireClipMs, 0) << "a clip of length 0 does not play";
    EXPECT_EQ(sorted.m_ProgressClipMs, 0) << "nor one of length -1";

    const game::DecorFinishProgress empty = game::ComputeDecorFinishProgress({}, 500, 900, 600);
    EXPECT_EQ(empty.m_Earned, 0);
    EXPECT_EQ(empty.m_FireClipMs, 0) << "both clips at their start";
    EXPECT_EQ(empty.m_ProgressClipMs, 0);
}

} // namespace
