#pragma once
// The frame pacer: a thread that sets an auto-reset tick event every 1000/N ms; the frame update
// waits for the tick. Ticks that come while the event is still set are lost, so at most one frame
// starts per tick and a late frame is followed at once by the next.
//
// SetFrameRate runs on the main thread; the interval is atomic because the pacer thread reads it
// on every pass (a new rate takes effect after the current sleep).

#include <cstdint>

namespace ob::core
{

// Starts (n > 0), retunes or stops (n == 0, or n > 1000 where the interval is 0) the pacer. Stopping
// joins the thread before the event goes.
void SetFrameRate(unsigned framesPerSecond);

namespace pacer
{
// The interval in ms now (0: stopped).
uint32_t Interval();
bool HasThread();
bool HasEvent();
// Threads started since the process began (tests check one start per run).
unsigned ThreadsStarted();
// Waits for the next tick; returns at once when the pacer does not run.
void WaitTick();
} // namespace pacer

} // namespace ob::core
