/*
 * Fills resources and artefacts from the static descriptions found by name, then puts the count on
 * top. Constructors and Load share a lookup that hands over to InitFromDescription, where images,
 * prices and localised texts are copied; a description holds no count, so that is set separately.
 * An artefact without its own image asks the funds holder each time, so its picture depends on
 * what the player's collections contain at that moment.
 */
#include "Game/Economy/CFundElement.h"

#include "Game/Data/DataMessages.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/EconomyData.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/res/CStringsFactory.h"

namespace game
{

ob::WString LocalizedText(uint32_t stringId)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    if (stringId == 0 || strings == nullptr)
        return {};
    return strings->GetString(static_cast<int32_t>(stringId));
}

// ---- resources

CGameResource::CGameResource(const ob::ShortString& name, int32_t quantity)
{
    LookUp(name);
    m_Quantity = quantity;
}

// Must run before the quantity is set: for an unknown name it resets the whole object, quantity
// and step included, so callers assign or restore both afterwards.
void CGameResource::LookUp(const ob::ShortString& name)
{
    if (const ResourceDescription description = economy::FindResourceDescription(name))
    {
        InitFromDescription(description);
        return;
    }
    // No description: the name stays, the rest is empty.
    *this = CGameResource();
    m_Name = name;
}

void CGameResource::InitFromDescription(const ResourceDescription& description)
{
    m_Name = description.Name();
    m_Image = description.GetImageId();
    m_SmallImage = description.GetSmallImageId();
    m_FullStorage = description.GetFullStorage();
    m_Price = description.GetPrice();
    m_MinStorage = static_cast<int32_t>(description.GetMinStorage());
    m_Title = LocalizedText(description.GetTitleSreId());
    m_Description = LocalizedText(description.GetDescriptionSreId());
}

void CGameResource::Load(const ob::core::CSettingsGroup& node)
{
    // Kept across LookUp, whose reset would zero them. A resource holding 5 still holds 5 when the
    // node has no "value".
    const int32_t quantity = m_Quantity;
    const float step = m_Step;
    LookUp(economy::ReadElementName(node));
    m_Quantity = quantity;
    m_Step = step;
    economy::ReadInt(node, "value", m_Quantity);
    economy::ReadFloat(node, "step", m_Step);
}

// ---- artefacts

CGameArtefact::CGameArtefact(const ob::ShortString& name, int32_t count)
{
    if (const ArtefactDescr description = economy::FindAdventureArtefact(name))
        InitFromDescription(description);
    else
    {
        DataMessage("CGameArtefact::CGameArtefact()", "Couldn't find element '%s' in collection",
                    name.c_str());
        m_Name = name;
    }
    m_Count = count;
}

CGameArtefact::CGameArtefact(const ArtefactDescr& description, bool ownImage) : m_OwnImage(ownImage)
{
    InitFromDescription(description);
}

void CGameArtefact::InitFromDescription(const ArtefactDescr& description)
{
    m_Name = description.Name();
    m_Image = description.GetImageId();
    m_Price = description.GetSkippingPrice();
    m_Chance = description.GetChance();
    m_Title = LocalizedText(description.GetTitleSreId());
    m_Description = LocalizedText(description.GetDescriptionSreId());
}

void CGameArtefact::Load(const ob::core::CSettingsGroup& node)
{
    const ob::ShortString name = economy::ReadElementName(node);
    if (const ArtefactDescr description = economy::FindAdventureArtefact(name))
        InitFromDescription(description);
    else
        // The artefact stays empty and gives nothing: name what the player's collections lack.
        DataMessage("CGameArtefact::Load()", "Couldn't find element '%s' in collection", name.c_str());
    economy::ReadInt(node, "value", m_Count);
}

const ob::ShortString& CGameArtefact::GetImage() const
{
    // Static, because the method returns a reference that has to outlive the call.
    static const ob::ShortString kEmpty;
    if (m_OwnImage)
        return m_Image;
    // The test against this ends the recursion: a price copy asks the holder's artefact, and if
    // that one has no own image either, it finds itself and answers with the empty string.
    if (const CFundsHolder* holder = CFundsHolder::Instance())
        if (const CGameArtefact* own = holder->FindArtefact(m_Name); own != nullptr && own != this)
            return own->GetImage();
    return kEmpty;
}

bool CGameArtefact::IsHintCollectionItem() const
{
    // Decided by name, so a copy in a price or reward gets the same answer as the player's own
    // artefact.
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr &&
           CArtefactCollections::FindByArtefact(holder->GetCollections().GetHints(), m_Name) != nullptr;
}

} // namespace game
