/*
 * Searches a holder's artefact collections by name and reads a hint's extra attributes from
 * numbered slots. A miss gives a null record or an empty string. The hint's readers take their
 * limit from GetExtraCount, which keeps their slot numbers below the layout's maximum.
 */
#include "Game/Data/EconomyDescriptions.h"

namespace game
{

ArtefactsCollectionDescr ArtefactsCollectionsHolderDescr::FindCollection(const ob::ShortString& key) const
{
    const CCollectionHandle collections = GetCollections();
    const uint32_t count = collections.GetSize();
    for (uint32_t index = 0; index < count; ++index)
    {
        CCollectionElementIter iter(collections);
        if (!iter.Advance(index))
            return {};
        if (iter.Current().Name().Equals(key))
            return ArtefactsCollectionDescr(iter.Current());
    }
    return {};
}

// Collections are finished one at a time: a key that names an artefact in collection 0 and the own
// item of collection 1 gives the artefact from collection 0.
ArtefactDescr ArtefactsCollectionsHolderDescr::FindArtefact(const ob::ShortString& key) const
{
    const CCollectionHandle collections = GetCollections();
    const uint32_t count = collections.GetSize();
    for (uint32_t index = 0; index < count; ++index)
    {
        CCollectionElementIter iter(collections);
        if (!iter.Advance(index))
            return {};
        const ArtefactsCollectionDescr collection(iter.Current());
        // A collection without an own item is passed in silence: a look-up that misses logs nothing.
        const CCollectionHandle ownItems = collection.GetOwnItems();
        CCollectionElementIter own(ownItems);
        // Only the first own item is compared, and Advance must succeed before Current is read.
        if (ownItems.GetSize() > 0 && own.Advance(0) && own.Current().Name().Equals(key))
            return ArtefactDescr(own.Current());
        if (ArtefactDescr artefact(collection.GetArtefacts().FindElement(key)); artefact)
            return artefact;
    }
    return {};
}

uint32_t HintAdditionalInfoDescr::GetExtraCount() const
{
    const uint32_t count = U32(layout::hint::kExtraCount);
    return count < layout::hint::kMaxExtraAttributes ? count : layout::hint::kMaxExtraAttributes;
}

ob::ShortString HintAdditionalInfoDescr::GetExtraKey(uint32_t index) const
{
    // With 3 attributes, index 3 gives an empty string, the same answer as a stored empty value.
    return index < GetExtraCount() ? String(layout::hint::ExtraKey(index)) : ob::ShortString();
}

ob::ShortString HintAdditionalInfoDescr::GetExtraValue(uint32_t index) const
{
    return index < GetExtraCount() ? String(layout::hint::ExtraValue(index)) : ob::ShortString();
}

ob::ShortString HintAdditionalInfoDescr::GetHogMode() const
{
    const uint32_t count = GetExtraCount();
    // The first matching slot wins. The slots are read directly because i is already below the
    // limited count.
    for (uint32_t i = 0; i < count; ++i)
        if (String(layout::hint::ExtraKey(i)).CompareCString("hog_mode") == 0)
            return String(layout::hint::ExtraValue(i));
    return {};
}

} // namespace game
