#pragma once
// ob::sound::CAudioManager: the audio manager the engine creates. It owns the OpenAL device,
// context and source pool with its streaming thread, shows on the main thread the message a device
// switch left behind, and with "debug" 3 or more writes the sound statistics every 5 s:
// "sound_stat_<n>" in the current directory, n an 8-bit counter, one "%20s %i" line per
// description with playing instances, in name order.

#include "engine/sound/CBaseAudioManager.h"

#include <cstdint>

namespace os
{
class IClock;
}

namespace ob::sound
{

class CAudioManager : public CBaseAudioManager
{
public:
    // The process's manager: the first call constructs it, starts OpenAL with the pool and the
    // device notifier and keeps whether that worked.
    static CAudioManager* Instance();
    // The same on a time system of its own (tests); an existing manager is returned as it is.
    static CAudioManager* Create(ob::core::CTimeSystem& time);
    // Deletes the manager (the application's shutdown); the next Instance() makes a new one.
    static void DestroyInstance();
    // Whether a manager exists, without creating one.
    static bool Exists();

    ~CAudioManager() override;
    bool Update() override;

    // The tick count of the statistics (default: the monotonic clock); not owned.
    void SetStatisticsClock(os::IClock* clock) { m_StatClock = clock; }

private:
    explicit CAudioManager(ob::core::CTimeSystem& time);
    void WriteStatistics();

    os::IClock* m_StatClock = nullptr;
    bool m_StatStarted = false;
    uint64_t m_StatTick = 0;
    uint8_t m_StatCounter = 0;
};

} // namespace ob::sound
