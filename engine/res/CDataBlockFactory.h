#pragma once
// ob::res::CDataBlockFactory: the shared body of the particles and clips factories. Each id holds
// one block of prebuilt data: converted from the asset's source file when it is handed over, or
// taken as it is from a "_b_" file that the packager converted already.
//
// The conversions belong to the layers above (the particle description reader, the clip
// compiler); they register them with the factories. Without one, only "_b_" data loads.

#include "engine/fs/FileBuffer.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"

#include <functional>
#include <map>
#include <vector>

namespace ob::res
{

// Converts source data (XML) into a newly built block; false when the text cannot be read.
using BlockConverter = std::function<bool(const uint8_t* data, uint32_t size, std::vector<uint8_t>& block)>;

class CDataBlockFactory : public CResourceFactory
{
public:
    explicit CDataBlockFactory(const ob::ShortString& type);
    ~CDataBlockFactory() override;

    bool IsLoaded(const ob::ShortString& id) override { return m_Blocks.count(id) != 0; }
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;

    // The stored block of the id (loading it through the resource manager when absent), or null.
    const uint8_t* FindData(const ob::ShortString& id);
    const ob::fs::FileBuffer* FindBlock(const ob::ShortString& id);

protected:
    // The block converted from source data, ready to store; 0 or 0x80000006.
    virtual uint32_t Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source,
                             std::vector<uint8_t>& block) = 0;
    // Checks a "_b_" block before it is kept; false refuses it.
    virtual bool IsValidPrebuilt(const ob::fs::FileBuffer& block) const = 0;
    // Converted data is kept with this release kind unless the factory says otherwise.
    uint32_t HandOver(CXmlAssetDesc* desc, CAssetData* data, const char* invalidText, uint32_t prebuiltKind);
    // The same for an asset of a package: a prebuilt block is taken by the record's names without
    // building the description (the checks and answers as HandOver's).
    uint32_t HandOverAsset(CPackageAsset& asset, CAssetData* data, const char* invalidText,
                           uint32_t prebuiltKind);

    ob::ShortString m_Type;

private:
    // Keeps a checked "_b_" block under the id (0), or refuses it (0x80000006).
    uint32_t KeepPrebuilt(const ob::ShortString& id, CAssetData* data, uint32_t prebuiltKind);

protected:
    std::map<ob::ShortString, ob::fs::FileBuffer, ShortStringLess> m_Blocks;
};

} // namespace ob::res
