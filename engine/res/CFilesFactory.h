#pragma once
// ob::res::CFilesFactory: assets of type "File" kept as their raw data, by id.

#include "engine/fs/FileBuffer.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"

#include <map>

namespace ob::res
{

struct FileEntry
{
    ob::fs::FileBuffer m_Buffer;
    ob::ShortString m_Name; // the description's m_File
};

class CFilesFactory : public CResourceFactory
{
public:
    // The process-wide factory, created on first use.
    static CFilesFactory* Instance();

    CFilesFactory();
    ~CFilesFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override { return m_Files.count(id) != 0; }
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    // 0 and a copy of the entry (the buffer stays the factory's), or 0x80000004.
    uint32_t GetFile(const ob::ShortString& id, FileEntry& out);

private:
    std::map<ob::ShortString, FileEntry, ShortStringLess> m_Files;
};

} // namespace ob::res
