#pragma once
// Input and time for widget tests: pointer gestures delivered to a root widget in both passes, the
// hit-test pass first and then the broadcast pass, as the input manager delivers them; and a time
// system on a clock the test moves.

#include "engine/core/CTimeSystem.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetEventMask.h"
#include "os/clock.h"

#include <cstdint>

namespace gui_test
{

class ManualTime
{
public:
    // Moves the clock and steps the time system: one frame of ms milliseconds.
    void Advance(uint64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Step();
    }
    ob::core::CTimeSystem& System() { return m_Time; }

private:
    os::FakeClock m_Clock{1000};
    ob::core::CTimeSystem m_Time{m_Clock};
};

// Both passes of one drag event; the answer is the hit-test pass's.
inline bool Drag(ob::gui::CWidget& root, int32_t x, int32_t y, int32_t phase)
{
    const bool taken = root.OnDrag({x, y}, 0.0f, phase, false);
    root.OnDrag({x, y}, 0.0f, phase, true);
    return taken;
}

// Both passes of one pinch event (state 1 began, 2 changed).
inline bool Pinch(ob::gui::CWidget& root, int32_t x, int32_t y, float scale, int32_t state)
{
    const bool taken = root.OnGesture28({x, y}, scale, 0.0f, state, false);
    root.OnGesture28({x, y}, scale, 0.0f, state, true);
    return taken;
}

} // namespace gui_test
