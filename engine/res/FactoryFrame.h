#pragma once
// The common frame of OnNewResource in the simple factories: a held id is a duplicate, a
// description of another type is refused with the factory's line, an owned description is deleted
// afterwards, and on any failure the data block is destroyed with its buffers. The hand-over runs
// only for a new id of the right type; it destroys the block itself only when it succeeds.

#include "engine/diag/CLog.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CPackageAsset.h"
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

// Whether a record's name (a RecordNames view) reads as `name`: its text before any zero.
inline bool RecordNameIs(std::string_view stored, const ob::ShortString& name)
{
    return stored == name.View() ||
           (stored.size() > name.Length() && stored.substr(0, name.Length()) == name.View() &&
            stored[name.Length()] == 0);
}

// The same frame for an asset taken from a package by its record's names, without its description
// (CPackageAsset::Names, the record holding the description class's `recordSize` bytes): a record
// that cannot be read destroys the data (0x80000006), as the default hand-over does; then the same
// checks in the same order, the id and the names given to the hand-over.
template <typename HandOver>
uint32_t RunNewAssetFrame(CResourceFactory& factory, CPackageAsset& asset, CAssetData* data,
                          const ob::ShortString& type, const char* invalidText, HandOver&& handOver,
                          size_t recordSize = pkg::DescriptionRecord::kSize)
{
    const pkg::RecordNames* names = asset.Names(recordSize);
    if (names == nullptr)
    {
        if (data)
            data->Destroy(false);
        return kResBadData;
    }
    // The views run on within their images, so their whole character areas can be copied.
    ob::ShortString id;
    id.AssignImageChars(names->id.data(), names->id.size());
    uint32_t result;
    if (factory.IsLoaded(id))
        result = kResDuplicate;
    else if (RecordNameIs(names->type, type))
        result = handOver(id, *names);
    else
    {
        ob::diag::CLog::Instance().Write("res", 3, "%s%s", invalidText, id.c_str());
        result = kResNotFound;
    }
    if (result != kResOk && data)
        data->Destroy(true);
    return result;
}

} // namespace ob::res
