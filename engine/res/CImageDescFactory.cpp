/*
 * Makes image descriptions for the registered types and holds the loaded ones by id with their
 * data until they are released. A description made by MakeDesc is filled by the caller and comes
 * back through OnNewResource, which converts older animated records before holding them. The map
 * stores raw pointers, so each entry's converted flag decides how its description is freed.
 */
#include "engine/res/CImageDescFactory.h"

#include "engine/res/AssetConstants.h"
#include "engine/res/CAnimImageAssetDescV3.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

namespace
{

// MakeDesc picks classes by index into this table, so reordering it changes what gets built.
const ob::ShortString kTypes[] = {ob::ShortString("Image"), ob::ShortString("Atlas"),
                                  ob::ShortString("AnimatedImage.3"), ob::ShortString("AnimatedImage.2"),
                                  ob::ShortString("AnimatedImage")};

} // namespace

CImageDescFactory::CImageDescFactory() : CResourceFactory(std::begin(kTypes), std::end(kTypes)) {}

CImageDescFactory::~CImageDescFactory()
{
    // The map would not free its raw pointers by itself.
    ReleaseAllResources();
}

// Only a held animated description that names an image adds a dependency; an unknown id adds
// nothing and still returns kResOk.
uint32_t CImageDescFactory::CollectDependencies(std::vector<ob::ShortString>& names,
                                                const ob::ShortString& id)
{
    const auto* anim = dynamic_cast<const CAnimImageAssetDescV3*>(Find(id));
    if (anim && !anim->m_Image.Empty())
        names.push_back(anim->m_Image);
    return kResOk;
}

// Takes charge of both arguments on every path: when it fails, the data is destroyed here, so the
// caller must not use it again. On a duplicate id the asset already held stays.
uint32_t CImageDescFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    if (!desc)
    {
        if (data)
            data->Destroy(true);
        return kResMissingData;
    }
    // Copied because the description may be deleted below, before the id is used as the key.
    const std::string id(desc->m_Id.View());
    if (m_Held.count(id))
    {
        CXmlAssetDesc::DeleteIfOwned(desc);
        if (data)
            data->Destroy(true);
        return kResDuplicate;
    }
    if (auto* old = dynamic_cast<CAnimImageStoredRecord*>(desc))
    {
        std::unique_ptr<CAnimImageAssetDescV3> current = old->Convert();
        // The old record is let go whether or not the conversion worked, but only after Convert
        // has read it.
        CXmlAssetDesc::DeleteIfOwned(desc);
        if (!current)
        {
            if (data)
                data->Destroy(true);
            return kResBadData;
        }
        m_Held[id] = Held{current.release(), data, true};
        return kResOk;
    }
    m_Held[id] = Held{desc, data, false};
    return kResOk;
}

bool CImageDescFactory::IsLoaded(const ob::ShortString& id)
{
    return m_Held.count(std::string(id.View())) != 0;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    if (type == kTypes[0] || type == kTypes[1])
        return maker.template Make<CImageAssetDesc>(type, id, profile);
    if (type == kTypes[2])
        return maker.template Make<CAnimImageAssetDescV3>(type, id, profile);
    if (CAnimImageStoredRecord::IsOldType(type))
        return maker.template Make<CAnimImageStoredRecord>(type, id, profile);
    // Null tells the caller that no class here fits the type; CPackage then falls back to a common
    // description.
    return nullptr;
}

} // namespace

CXmlAssetDesc* CImageDescFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                                  const ob::ShortString& type)
{
    // Same choice of class as in CreateAssetDescIn; only the maker, and so the place of the
    // object, differs.
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CImageDescFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                    const ob::ShortString& profile,
                                                    const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

void CImageDescFactory::Release(Held& held)
{
    if (held.data)
        held.data->Destroy(true);
    // A converted description belongs to this factory and is deleted outright. One that arrived
    // may belong to its package, which clears m_Owned, so DeleteIfOwned decides.
    if (held.converted)
        delete held.desc;
    else
        CXmlAssetDesc::DeleteIfOwned(held.desc);
    held = Held{};
}

uint32_t CImageDescFactory::ReleaseResource(const ob::ShortString& id)
{
    const auto it = m_Held.find(std::string(id.View()));
    if (it == m_Held.end())
        return kResNotFound;
    // Release must come before the erase, which would lose the pointers.
    Release(it->second);
    m_Held.erase(it);
    return kResOk;
}

uint32_t CImageDescFactory::ReleaseAllResources()
{
    for (auto& [id, held] : m_Held)
        Release(held);
    m_Held.clear();
    return kResOk;
}

// The pointer is good only until the id is released.
const CXmlAssetDesc* CImageDescFactory::Find(const ob::ShortString& id) const
{
    const auto it = m_Held.find(std::string(id.View()));
    return it == m_Held.end() ? nullptr : it->second.desc;
}

} // namespace ob::res
