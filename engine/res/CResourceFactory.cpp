/*
 * Ties a factory's lifetime to the manager's type table: the constructors enter it under each type
 * name, the destructor takes it out, and OnNewAsset is the default route from a package to the
 * derived factory's OnNewResource.
 */
#include "engine/res/CResourceFactory.h"

#include "engine/res/CAssetData.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

CResourceFactory::CResourceFactory(const ob::ShortString& type) : CResourceFactory(&type, &type + 1) {}

CResourceFactory::CResourceFactory(const ob::ShortString* first, const ob::ShortString* last)
    : m_Types(first, last)
{
    if (CResourceManager* manager = CResourceManager::Instance())
        for (const auto& type : m_Types)
            manager->RegisterFactory(type, this);
}

CResourceFactory::~CResourceFactory()
{
    // The manager may be gone already, and then there is no table left to clean.
    if (CResourceManager* manager = CResourceManager::Instance())
        for (const auto& type : m_Types)
            manager->UnregisterFactory(type, this);
}

uint32_t CResourceFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    CXmlAssetDesc* desc = asset.Description();
    if (desc == nullptr)
    {
        // OnNewResource is not reached without a description, so the data block this call took
        // over has to be destroyed here.
        if (data)
            data->Destroy(false);
        return kResBadData;
    }
    return OnNewResource(desc, data);
}

CXmlAssetDesc* CResourceFactory::CreateAssetDescIn(DescriptionStore&, const ob::ShortString&,
                                                   const ob::ShortString&, const ob::ShortString&)
{
    return nullptr;
}

uint32_t CResourceFactory::PrepareDataForPackaginge(CXmlAssetDesc*, CAssetData*, bool)
{
    return 0;
}

void CResourceFactory::Update() {}

} // namespace ob::res
