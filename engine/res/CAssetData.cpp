/*
 * Ends an asset data block by deleting it, so it must come from new.
 */
#include "engine/res/CAssetData.h"

#include "engine/res/ResFiles.h"

namespace ob::res
{

void CAssetData::Destroy(bool releaseBuffers)
{
    if (releaseBuffers)
        for (uint32_t i = 0; i < m_Count && i < 2; ++i)
            ReleaseResourceBuffer(m_Buffers[i]);
    delete this;
}

} // namespace ob::res
