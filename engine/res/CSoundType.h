#pragma once
// ob::sound::CSoundType: the description of one named sound as the sounds factory keeps it. The
// sound system builds on this class (its playing instances start as copies of it); the factory
// only fills the values below and hands over the asset's data block, which the type owns.

#include "engine/res/CAssetData.h"

#include <cstdint>

namespace ob::sound {

class CSoundType
{
public:
    CSoundType() = default;
    CSoundType(const CSoundType&) = delete;
    CSoundType& operator=(const CSoundType&) = delete;
    // Destroys the data block with its buffers.
    virtual ~CSoundType()
    {
        if (m_Data)
            m_Data->Destroy(true);
    }

    uint8_t m_Group = 0; // sound group code
    float m_Volume = 100.0f;
    uint8_t m_RepeatCount = 1;
    uint8_t m_MaxConcurrent = 255;
    float m_ConcurrentDelay = -1.0f;
    ob::res::CAssetData* m_Data = nullptr; // owned
};

} // namespace ob::sound
