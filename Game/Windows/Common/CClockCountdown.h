// A one-shot countdown on the game's wall clock, ticked by its owner. The wall clock is read in whole
// seconds (times 1000), so a countdown advances in whole seconds and runs on while the game is
// paused or minimised. The events, the appearance schedules, sales and the map window share it.
#pragma once

#include "Game/Windows/Common/CSignal.h"

#include <cstdint>

namespace game
{

class CClockCountdown
{
public:
    CClockCountdown() : CClockCountdown(0) {}
    // Not running; Restart counts the duration.
    explicit CClockCountdown(int64_t durationMs);

    CSignal<> elapsed;

    // Counts `ms` from now; listeners stay connected.
    void Start(int64_t ms);
    // Counts the last duration again from now.
    void Restart();
    void Stop() { m_Running = false; }
    // Only while running: lowers the remaining time by the wall-clock time since the last tick; at 0
    // or below it stops and emits elapsed once.
    void Update();

    bool IsRunning() const { return m_Running; }
    int64_t GetInitial() const { return m_Initial; }
    int64_t GetRemaining() const { return m_Remaining; }

    // The game wall clock in whole seconds, as milliseconds.
    static int64_t WallClockMs();

private:
    int64_t m_LastTick = 0;
    bool m_Running = false;
    int64_t m_Initial = 0;
    int64_t m_Remaining = 0;
};

} // namespace game
