// A one-shot millisecond countdown with an elapsed signal, ticked once per frame by its owner.
#pragma once

#include "Game/Windows/Common/CSignal.h"

#include <cstdint>

namespace game
{

class CCountdown
{
public:
    CSignal<> elapsed;

    // Starts (or restarts) counting the duration; listeners stay connected.
    void Reset(int64_t durationMs);
    void Stop() { m_Running = false; }
    // Advances by the engine's frame step.
    void Update();
    // Advances by the step, capped at what remains; emits elapsed once when nothing remains.
    void Update(int64_t stepMs);

    bool IsRunning() const { return m_Running; }
    int64_t Duration() const { return m_Duration; }
    int64_t Remaining() const { return m_Remaining; }

private:
    bool m_Running = false;
    int64_t m_Duration = 0;
    int64_t m_Remaining = 0;
};

} // namespace game
