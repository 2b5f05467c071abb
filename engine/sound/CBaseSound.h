#pragma once
// ob::sound::CBaseSound: the parameters of a sound (volume, pan, priority, repeat count, group) and
// their timed changes. The description of a named sound (CSoundType) and every playing instance
// (CSoundImpl) derive from it; an instance starts as a copy of its description, ramps included.
//
// Only playing instances step ramps: a ramp set on a description waits there and runs, in step
// with time, in every instance started afterwards.

#include "engine/sound/CSoundRamp.h"

#include <cstdint>
#include <list>

namespace ob::sound
{

// The value of an optional argument that keeps the current one.
inline constexpr int32_t kKeepValue = -2;
inline constexpr float kKeepValueF = -2.0f;
// A repeat count that never runs out.
inline constexpr uint8_t kEndlessRepeat = 255;

inline float ClampSoundVolume(float v)
{
    return v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v);
}

inline float ClampSoundPan(float p)
{
    return p < -1.0f ? -1.0f : (p > 1.0f ? 1.0f : p);
}

class CBaseSound
{
public:
    CBaseSound() = default;
    CBaseSound(const CBaseSound&) = default;
    CBaseSound& operator=(const CBaseSound&) = default;
    virtual ~CBaseSound() = default;

    // Relative change: immediate (clamped) with no duration and no delay, else a new volume ramp
    // that adds to those already running.
    virtual void ChangeVolume(float delta, float duration, float delay)
    {
        if (duration == 0.0f && delay == 0.0f)
        {
            m_Volume = ClampSoundVolume(m_Volume + delta);
            return;
        }
        m_VolumeRamps.push_back(CSoundRamp::Make(delta, duration, delay));
    }

    // Absolute volume: drops the pending volume ramps, then the difference goes through the
    // ChangeVolume slot (a playing sound re-applies its gain there). -2 changes nothing.
    virtual void SetVolume(float volume, float duration, float delay)
    {
        if (volume == kKeepValueF)
            return;
        m_VolumeRamps.clear();
        ChangeVolume(ClampSoundVolume(volume) - m_Volume, duration, delay);
    }

    virtual void SetPriority(int32_t priority)
    {
        if (priority == kKeepValue)
            return;
        m_Priority = priority < 0 ? 0 : priority;
    }

    virtual void SetRepeatCount(int32_t count)
    {
        if (count == kKeepValue)
            return;
        m_RepeatCount = count < 0 ? kEndlessRepeat : static_cast<uint8_t>(count);
    }

    // Absolute pan: immediate, or the one pan ramp (replacing an earlier one). -2 changes nothing.
    virtual void SetPan(float pan, float duration, float delay)
    {
        if (pan == kKeepValueF)
            return;
        pan = ClampSoundPan(pan);
        if (duration == 0.0f && delay == 0.0f)
        {
            m_Pan = pan;
            return;
        }
        m_PanRamp = CSoundRamp::Make(pan - m_Pan, duration, delay);
    }

    // A description keeps nothing; a playing sound re-applies its gain.
    virtual void SetFactor(float) {}

    bool m_IsFinished = false;
    uint8_t m_Group = 0;
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    int32_t m_Priority = 0;
    float m_Pan = 0.0f;
    std::list<CSoundRamp> m_VolumeRamps;
    CSoundRamp m_PanRamp;
    CSoundRamp m_StopRamp;
};

} // namespace ob::sound
