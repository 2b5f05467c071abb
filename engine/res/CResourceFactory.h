#pragma once
// Base of every resource factory: turns the assets of its types into loaded resources and keeps
// them by id until released. Construction registers the factory with the resource manager under
// each of its type names (a later registration of a name replaces the earlier one); destruction
// removes the names that still point at it.

#include "engine/ObString.h"
#include "engine/res/CXmlAssetDesc.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ob::res
{

struct CAssetData;
class CPackageAsset;
class DescriptionStore;

class CResourceFactory : public IAssetDependencies
{
public:
    explicit CResourceFactory(const ob::ShortString& type);
    CResourceFactory(const ob::ShortString* first, const ob::ShortString* last);
    ~CResourceFactory() override;
    CResourceFactory(const CResourceFactory&) = delete;
    CResourceFactory& operator=(const CResourceFactory&) = delete;

    // Takes an asset over: the description (deleted here only when m_Owned is 1) and the data
    // block, which the factory owns from now on (it destroys it on failure).
    virtual uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) = 0;
    // Takes an asset over from a package. The default asks for its description and hands both to
    // OnNewResource (a description that cannot be read destroys the data: 0x80000006); a factory
    // that needs only the id and the data may override it and leave the description unbuilt.
    virtual uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data);
    virtual bool IsLoaded(const ob::ShortString& id) = 0;
    // An empty owned description of the factory's class for the type, or null.
    virtual CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                           const ob::ShortString& type) = 0;
    // The same description made in a package's store (DescriptionStore::Make), for a description
    // filled from its stored record; null when the factory makes none there, and the package then
    // takes CreateAssetDesc's owned one.
    virtual CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                             const ob::ShortString& profile, const ob::ShortString& type);
    virtual uint32_t ReleaseResource(const ob::ShortString& id) = 0;
    virtual uint32_t ReleaseAllResources() = 0;
    // Converts source data into its prebuilt "_b_" form for the packager; the base keeps the data.
    virtual uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars);
    // Once per frame per registered type name.
    virtual void Update();

    const std::vector<ob::ShortString>& Types() const { return m_Types; }

protected:
    std::vector<ob::ShortString> m_Types;
};

} // namespace ob::res
