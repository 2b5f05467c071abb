#pragma once
// ob::sound::CSoundType: the description of one named sound as the sounds factory keeps it: its
// parameters, the sound file in memory, the measured length and the concurrency bookkeeping that
// every instance started from it updates.

#include "engine/res/CAssetData.h"
#include "engine/sound/CBaseSound.h"

#include <cstdint>

namespace ob::sound
{

class CSoundType : public CBaseSound
{
public:
    CSoundType() : m_Timer(CreateSoundTimer()) {}
    CSoundType(const CSoundType&) = delete;
    CSoundType& operator=(const CSoundType&) = delete;
    // Destroys the data block with its buffers.
    ~CSoundType() override
    {
        if (m_Data)
            m_Data->Destroy(true);
    }

    // The sound file (the first buffer of the asset's data): null and 0 without one.
    const void* DataPointer() const
    {
        return (m_Data && m_Data->m_Count > 0) ? m_Data->m_Buffers[0].m_Data : nullptr;
    }
    uint32_t DataSize() const { return (m_Data && m_Data->m_Count > 0) ? m_Data->m_Buffers[0].m_Size : 0; }

    // Whether an instance may start or resume now: the delay since the last start and the number
    // of running instances.
    bool AllowsPlay() const
    {
        const float now = m_Timer ? static_cast<float>(m_Timer->m_Elapsed) : 0.0f;
        if (m_ConcurrentDelay >= 0.0f && m_LastPlayTime + m_ConcurrentDelay > now)
            return false;
        return m_Instances < m_MaxConcurrent;
    }
    void StampPlay() { m_LastPlayTime = m_Timer ? static_cast<float>(m_Timer->m_Elapsed) : 0.0f; }
    void DropInstance()
    {
        if (m_Instances > 0)
            --m_Instances;
    }

    ob::res::CAssetData* m_Data = nullptr; // owned
    double m_Length = -1.0;                // ms; -1 until the first instance measured it
    int32_t m_Instances = 0;               // started, unpaused and unfinished instances
    float m_LastPlayTime = 0.0f;           // m_Timer's elapsed time at the last start or resume
    uint8_t m_MaxConcurrent = 255;
    float m_ConcurrentDelay = -1.0f; // ms; below 0 no delay applies
    ob::core::CTimerHandle m_Timer;  // the clock of the two limits
};

} // namespace ob::sound
