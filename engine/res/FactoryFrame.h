#pragma once
// The common frame of OnNewResource in the simple factories: a held id is a duplicate, a
// description of another type is refused with the factory's line, an owned description is deleted
// afterwards, and on any failure the data block is destroyed with its buffers. The hand-over runs
// only for a new id of the right type; it destroys the block itself only when it succeeds.

#include "engine/diag/CLog.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

template <typename HandOver>
uint32_t RunNewResourceFrame(CResourceFactory& factory, CXmlAssetDesc* desc, CAssetData* data,
                             const ob::ShortString& type, const char* invalidText, HandOver&& handOver)
{
    if (desc == nullptr)
    {
        if (data)
            data->Destroy(true);
        return kResNotFound;
    }
    uint32_t result;
    if (factory.IsLoaded(desc->m_Id))
        result = kResDuplicate;
    else if (desc->m_Type.Equals(type))
        result = handOver();
    else
    {
        ob::diag::CLog::Instance().Write("res", 3, "%s%s", invalidText, desc->m_Id.c_str());
        result = kResNotFound;
    }
    CXmlAssetDesc::DeleteIfOwned(desc);
    if (result != kResOk && data)
        data->Destroy(true);
    return result;
}

} // namespace ob::res
