#include "engine/res/CDataBlockFactory.h"

#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/ResFiles.h"

#include <cstring>

namespace ob::res
{

namespace
{

ob::fs::FileBuffer OwnedCopy(const std::vector<uint8_t>& block)
{
    auto* bytes = new uint8_t[block.empty() ? 1 : block.size()];
    if (!block.empty())
        std::memcpy(bytes, block.data(), block.size());
    ob::fs::FileBuffer buffer;
    buffer.m_Data = bytes;
    buffer.m_Size = static_cast<uint32_t>(block.size());
    buffer.m_Kind = ob::fs::kFileBufferHeapArray;
    return buffer;
}

} // namespace

CDataBlockFactory::CDataBlockFactory(const ob::ShortString& type) : CResourceFactory(type), m_Type(type) {}

CDataBlockFactory::~CDataBlockFactory()
{
    ReleaseAllResources();
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type, const ob::ShortString& factoryType)
{
    return maker.template Make<CCommonAssetDesc>(factoryType, id, profile);
}

} // namespace

CXmlAssetDesc* CDataBlockFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                  const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type, m_Type);
}

CXmlAssetDesc* CDataBlockFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                    const ob::ShortString& profile,
                                                    const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type, m_Type);
}

uint32_t CDataBlockFactory::HandOver(CXmlAssetDesc* desc, CAssetData* data, const char* invalidText,
                                     uint32_t prebuiltKind)
{
    return RunNewResourceFrame(*this, desc, data, m_Type, invalidText,
                               [&]() -> uint32_t
                               {
                                   if (data == nullptr || data->m_Count == 0 ||
                                       data->m_Buffers[0].m_Data == nullptr)
                                       return kResBadData;
                                   const ob::fs::FileBuffer& source = data->m_Buffers[0];
                                   if (!desc->m_File.Empty() && IsBindumpName(desc->m_File))
                                       return KeepPrebuilt(desc->m_Id, data, prebuiltKind);
                                   std::vector<uint8_t> block;
                                   const uint32_t converted = Convert(*desc, source, block);
                                   if (converted != kResOk)
                                       return converted;
                                   m_Blocks[desc->m_Id] = OwnedCopy(block);
                                   data->Destroy(true);
                                   return kResOk;
                               });
}

uint32_t CDataBlockFactory::KeepPrebuilt(const ob::ShortString& id, CAssetData* data, uint32_t prebuiltKind)
{
    if (data == nullptr || data->m_Count == 0 || data->m_Buffers[0].m_Data == nullptr)
        return kResBadData;
    if (!IsValidPrebuilt(data->m_Buffers[0]))
        return kResBadData;
    ob::fs::FileBuffer kept = data->m_Buffers[0];
    if (prebuiltKind != 0xFFFFFFFFu)
        kept.m_Kind = prebuiltKind;
    m_Blocks[id] = kept;
    data->Destroy(false);
    return kResOk;
}

uint32_t CDataBlockFactory::HandOverAsset(CPackageAsset& asset, CAssetData* data, const char* invalidText,
                                          uint32_t prebuiltKind)
{
    // A prebuilt block needs only the id and the file name; source data is converted from the
    // description, which is built for it.
    if (const pkg::RecordNames* names = asset.Names())
    {
        ob::ShortString file;
        file.AssignImageChars(names->file.data(), names->file.size());
        if (file.Empty() || !IsBindumpName(file))
            return CResourceFactory::OnNewAsset(asset, data);
    }
    return RunNewAssetFrame(*this, asset, data, m_Type, invalidText,
                            [&](const ob::ShortString& id, const pkg::RecordNames&)
                            { return KeepPrebuilt(id, data, prebuiltKind); });
}

uint32_t CDataBlockFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Blocks.find(id);
    if (it == m_Blocks.end())
        return kResNotFound;
    ReleaseResourceBuffer(it->second);
    m_Blocks.erase(it);
    return kResOk;
}

uint32_t CDataBlockFactory::ReleaseAllResources()
{
    for (auto& [id, block] : m_Blocks)
        ReleaseResourceBuffer(block);
    m_Blocks.clear();
    return kResOk;
}

uint32_t CDataBlockFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool)
{
    if (desc == nullptr || data == nullptr || data->m_Count == 0 || data->m_Buffers[0].m_Data == nullptr)
        return kResBadData;
    // Data converted before (a "_b_" file listed as it is) goes in unchanged.
    if (IsBindumpName(desc->m_File))
        return IsValidPrebuilt(data->m_Buffers[0]) ? kResOk : kResBadData;
    std::vector<uint8_t> block;
    const uint32_t converted = Convert(*desc, data->m_Buffers[0], block);
    if (converted != kResOk)
        return converted;
    ReleaseResourceBuffer(data->m_Buffers[0]);
    data->m_Buffers[0] = OwnedCopy(block);
    desc->m_File = kBindumpPrefix + desc->m_File;
    return kResOk;
}

const ob::fs::FileBuffer* CDataBlockFactory::FindBlock(const ob::ShortString& id)
{
    auto it = m_Blocks.find(id);
    if (it == m_Blocks.end())
    {
        CResourceManager* manager = CResourceManager::Instance();
        if (manager == nullptr || manager->LoadAsset(id) != kResOk)
            return nullptr;
        it = m_Blocks.find(id);
        if (it == m_Blocks.end())
            return nullptr;
    }
    return &it->second;
}

const uint8_t* CDataBlockFactory::FindData(const ob::ShortString& id)
{
    const ob::fs::FileBuffer* block = FindBlock(id);
    return block ? block->m_Data : nullptr;
}

} // namespace ob::res
