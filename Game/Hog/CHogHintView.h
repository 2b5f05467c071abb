#pragma once
// game::CHogHintView: the running view of a hint the player used, as the round's parts see it: the
// time it has left (kNoTimer: none), whether it has finished, and its pause. The hint views themselves
// come with the hints; the hint button and the interface changers only read and pause them. Main
// thread only.

#include <climits>
#include <cstdint>

namespace game
{

class CHogHintView
{
public:
    static constexpr int32_t kNoTimer = INT_MAX;

    virtual ~CHogHintView() = default;

    virtual void SetPaused(bool paused) { m_Paused = paused; }

    // INT_MAX or -1: the view runs without a timer.
    bool HasTimer() const { return m_TimeLeftMs != kNoTimer && m_TimeLeftMs != -1; }

    int32_t m_TimeLeftMs = kNoTimer;
    bool m_Finished = false;
    bool m_Paused = false;
};

} // namespace game
