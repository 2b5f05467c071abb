/*
 * Reads the economy's static descriptions through the current CMasterParser and attribute values
 * from settings nodes. The lookups fetch the current master anew on each call and keep nothing, so
 * before a master is set, or after it is cleared, they return a default-constructed description
 * and callers test the result. The adventure artefact lookup goes through the holder lookup first.
 */
#include "Game/Economy/EconomyData.h"

#include "Game/Economy/CArtefactsCollection.h"
#include "engine/core/CSettingsGroup.h"

namespace game::economy
{

ResourceDescription FindResourceDescription(const ob::ShortString& name)
{
    const CMasterParser* master = CMasterParser::Current();
    return master != nullptr ? master->GetResource(name) : ResourceDescription();
}

ArtefactsCollectionsHolderDescr FindAdventureHolder()
{
    const CMasterParser* master = CMasterParser::Current();
    return master != nullptr
               ? master->GetArtefactsCollectionsHolder(ob::ShortString(kAdventureArtefactsCollections))
               : ArtefactsCollectionsHolderDescr();
}

ArtefactDescr FindAdventureArtefact(const ob::ShortString& name)
{
    const ArtefactsCollectionsHolderDescr holder = FindAdventureHolder();
    // An empty holder is tested before it is searched, so a missing master and a missing holder
    // both end in an empty description.
    return holder ? holder.FindArtefact(name) : ArtefactDescr();
}

HintAdditionalInfoDescr FindHintDescription(const ob::ShortString& name)
{
    const CMasterParser* master = CMasterParser::Current();
    return master != nullptr ? master->GetHintAdditionalInfo(name) : HintAdditionalInfoDescr();
}

ob::ShortString ReadElementName(const ob::core::CSettingsGroup& node)
{
    ob::ShortString name = node.GetFixedString(ob::ShortString("type"));
    if (name.Empty())
        name = node.GetFixedString(ob::ShortString("id"));
    return name;
}

void ReadInt(const ob::core::CSettingsGroup& node, const char* key, int32_t& value)
{
    const ob::ShortString k(key);
    // The presence test is what keeps the caller's default: value is written only for an attribute
    // that exists.
    if (node.FindAttribute(k) != nullptr)
        value = node.GetAttributeInt(k);
}

void ReadFloat(const ob::core::CSettingsGroup& node, const char* key, float& value)
{
    const ob::ShortString k(key);
    if (node.FindAttribute(k) != nullptr)
        value = node.GetFloat(k);
}

void ForEachElement(const CCollectionHandle& collection, const std::function<void(const DescrRecord&)>& visit)
{
    const uint32_t count = collection.GetSize();
    for (uint32_t index = 0; index < count; ++index)
    {
        // Each pass builds a fresh iterator and advances it by the full index, so no position
        // carries over between elements. For index 2 a new iterator is advanced by 2.
        CCollectionElementIter iter(collection);
        if (!iter.Advance(index))
            return;
        visit(iter.Current());
    }
}

} // namespace game::economy
