#include "engine/res/CFilesFactory.h"

#include "engine/res/AssetConstants.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/ResFiles.h"

namespace ob::res
{

namespace
{
CFilesFactory* g_FilesFactory = nullptr;
}

CFilesFactory* CFilesFactory::Instance()
{
    if (g_FilesFactory == nullptr)
        new CFilesFactory();
    return g_FilesFactory;
}

CFilesFactory::CFilesFactory() : CResourceFactory(kTypeFile)
{
    g_FilesFactory = this;
}

CFilesFactory::~CFilesFactory()
{
    ReleaseAllResources();
    if (g_FilesFactory == this)
        g_FilesFactory = nullptr;
}

uint32_t CFilesFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    return RunNewResourceFrame(*this, desc, data, kTypeFile,
                               "CFilesFactory::OnNewResource called with invalid asset: ",
                               [&]() -> uint32_t
                               {
                                   FileEntry entry;
                                   if (data && data->m_Count > 0)
                                       entry.m_Buffer = data->m_Buffers[0];
                                   entry.m_Name = desc->m_File;
                                   m_Files[desc->m_Id] = entry;
                                   if (data)
                                       data->Destroy(false);
                                   return kResOk;
                               });
}

uint32_t CFilesFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // A file needs only its id, its file name and its data: the description is not built.
    return RunNewAssetFrame(*this, asset, data, kTypeFile,
                            "CFilesFactory::OnNewResource called with invalid asset: ",
                            [&](const ob::ShortString& id, const pkg::RecordNames& names) -> uint32_t
                            {
                                FileEntry entry;
                                if (data && data->m_Count > 0)
                                    entry.m_Buffer = data->m_Buffers[0];
                                entry.m_Name.AssignImageChars(names.file.data(), names.file.size());
                                m_Files[id] = entry;
                                if (data)
                                    data->Destroy(false);
                                return kResOk;
                            });
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    if (!type.Equals(kTypeFile))
        return nullptr;
    return maker.template Make<CCommonAssetDesc>(kTypeFile, id, profile);
}

} // namespace

CXmlAssetDesc* CFilesFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                              const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CFilesFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CFilesFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Files.find(id);
    if (it == m_Files.end())
        return kResNotFound;
    ReleaseResourceBuffer(it->second.m_Buffer);
    m_Files.erase(it);
    return kResOk;
}

uint32_t CFilesFactory::ReleaseAllResources()
{
    for (auto& [id, entry] : m_Files)
        ReleaseResourceBuffer(entry.m_Buffer);
    m_Files.clear();
    return kResOk;
}

uint32_t CFilesFactory::GetFile(const ob::ShortString& id, FileEntry& out)
{
    auto it = m_Files.find(id);
    if (it == m_Files.end())
    {
        CResourceManager* manager = CResourceManager::Instance();
        if (manager != nullptr && manager->LoadAsset(id) == kResOk)
            it = m_Files.find(id);
        if (it == m_Files.end())
            return kResNotFound;
    }
    out = it->second;
    return kResOk;
}

} // namespace ob::res
