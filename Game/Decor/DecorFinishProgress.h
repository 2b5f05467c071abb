#pragma once
// What the decor quest finish window shows of a round's total against the quest's greenfires table:
// the thresholds in ascending order, the greenfires earned, and how far the two greenfire clips run
// (the earned greenfires on "only_fire_clip", the progress to the next threshold on
// "fire_progress_clip").

#include <cstdint>
#include <map>
#include <vector>

namespace game
{

struct DecorFinishProgress
{
    std::vector<int> m_Thresholds; // ascending
    int m_Maximum = 0;             // the largest value of the table
    int m_Earned = 0;
    int m_Reached = 0; // the threshold reached; 0 for none
    int m_Next = 0;
    float m_Percent = 0.0f; // towards the next threshold, 0 to 100
    // Where each clip stops, in ms from its start (it plays for as long); 0 plays nothing.
    int32_t m_FireClipMs = 0;
    int32_t m_ProgressClipMs = 0;
};

// `fireClipMs` and `progressClipMs` are the clips' lengths; 0 or less means the clip is not played.
DecorFinishProgress ComputeDecorFinishProgress(const std::map<int, int>& table, int total, int32_t fireClipMs,
                                               int32_t progressClipMs);

} // namespace game
