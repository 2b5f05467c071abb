/*
 * Turns a round's total into an earned value, the way to the next threshold and the stop positions
 * of two clips. One ascending pass finds the last threshold met; both clips are then divided into
 * equal segments.
 */
#include "Game/Decor/DecorFinishProgress.h"

#include <algorithm>
#include <cmath>

namespace game
{

DecorFinishProgress ComputeDecorFinishProgress(const std::map<int, int>& table, int total, int32_t fireClipMs,
                                               int32_t progressClipMs)
{
    DecorFinishProgress result;
    auto reached = table.end();
    for (auto at = table.begin(); at != table.end(); ++at)
    {
        result.m_Thresholds.push_back(at->first);
        result.m_Maximum = std::max(result.m_Maximum, at->second);
        if (total >= at->first)
            reached = at;
    }
    // Without entries there is no first threshold to aim at; the zero clip positions play nothing.
    if (table.empty())
        return result;
    if (reached != table.end())
    {
        result.m_Earned = reached->second;
        result.m_Reached = reached->first;
    }

    // None reached: the first threshold; the last reached: one more step of the table's last, or
    // twice the threshold when the table has no step to repeat.
    if (reached == table.end())
        result.m_Next = table.begin()->first;
    else if (std::next(reached) != table.end())
        result.m_Next = std::next(reached)->first;
    else if (reached != table.begin())
        result.m_Next = 2 * reached->first - std::prev(reached)->first;
    else
        result.m_Next = 2 * reached->first;
    // With {100:1, 250:2, 400:3}, a total of 300 lies between 250 and 400, giving 33.3 percent. A
    // lone threshold of 0 leaves no span and counts as 100.
    const int span = result.m_Next - result.m_Reached;
    const double percent = span > 0 ? (static_cast<double>(total) - result.m_Reached) * 100.0 / span : 100.0;
    result.m_Percent = std::clamp(static_cast<float>(percent), 0.0f, 100.0f);

    // The extra segment keeps the divisor above zero. For maximum 3, earned 2, 33.3 percent and
    // 4000 ms clips, the stops are 2500 (mid-segment) and 2333.
    const int segments = result.m_Maximum + 1;
    if (fireClipMs > 0)
    {
        const int32_t segment = fireClipMs / segments;
        result.m_FireClipMs = result.m_Earned * segment + segment / 2;
    }
    if (progressClipMs > 0)
    {
        const float segment = static_cast<float>(progressClipMs) / static_cast<float>(segments);
        result.m_ProgressClipMs =
            static_cast<int32_t>(std::trunc(static_cast<float>(result.m_Earned) * segment)) +
            static_cast<int32_t>(std::trunc(result.m_Percent * segment * 0.01f));
    }
    return result;
}

} // namespace game
