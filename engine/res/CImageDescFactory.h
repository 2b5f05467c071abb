#pragma once
// The description side of the image types: creates CImageAssetDesc for "Image" and "Atlas" and
// CAnimImageAssetDescV3 for "AnimatedImage.3", so that the packager can pack them, and keeps the
// assets it is handed by id. Records of the older animated types ("AnimatedImage.2",
// "AnimatedImage") are converted to the current form when they arrive; the factory owns the
// converted description. The graphics factory, which builds textures on these descriptions,
// registers the same names and takes its place where it exists.

#include "engine/res/CAssetData.h"
#include "engine/res/CResourceFactory.h"

#include <map>
#include <string>

namespace ob::res
{

class CImageDescFactory : public CResourceFactory
{
public:
    CImageDescFactory();
    ~CImageDescFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    // The description of a held asset, or null.
    const CXmlAssetDesc* Find(const ob::ShortString& id) const;

private:
    struct Held
    {
        CXmlAssetDesc* desc = nullptr;
        CAssetData* data = nullptr;
        bool converted = false; // desc is ours, made from an older record
    };
    static void Release(Held& held);

    std::map<std::string, Held> m_Held;
};

} // namespace ob::res
