/*
 * Defines the stored records of the player's funds and the keyed lookups that reach them. The Get
 * methods find or create, so the first mention of a name adds an element to the state; the Find
 * methods are const and hand back a pointer instead. The Store methods write through the Get
 * lookups, overwriting what they are given and leaving other elements as they were. Because the
 * key names and field names are part of the stored form, changing one separates the code from
 * existing data.
 */
#include "Game/State/Classes/CFundsState.h"

#include "Game/State/StateKey.h"

namespace game
{

CResourceState::CResourceState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_TypeName(this, "type_name"), m_Quantity(this, "quantity"),
      m_Purchased(this, "purchased")
{
}

CArtefactState::CArtefactState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Count(this, "count")
{
}

// The super artefact is a member of its own, outside the list, so the two lookups below don't
// search it.
CArtefactsCollectionState::CArtefactsCollectionState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_ArtefactsStates(this, "artefacts_states"),
      m_SuperArtefactState(this, "super_artefact_state")
{
}

CArtefactState& CArtefactsCollectionState::GetArtefactState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_ArtefactsStates, &CArtefactState::m_Id, name);
}

// For callers that must not grow the list: unlike GetArtefactState, it adds nothing for an unknown
// name.
CArtefactState* CArtefactsCollectionState::FindArtefactState(const ob::ShortString& name) const
{
    return gamestate::FindElement(m_ArtefactsStates, &CArtefactState::m_Id, name);
}

void CArtefactsCollectionState::Store(std::span<const ArtefactAmount> artefacts, int superArtefactAmount)
{
    // Amounts are set, not added. With A at 2 and B at 1 stored, passing only A with 5 leaves A at
    // 5 and B still at 1. To bring an artefact to zero it must be passed with amount 0. If a name
    // occurs twice, the later amount stays.
    for (const ArtefactAmount& artefact : artefacts)
        GetArtefactState(artefact.m_Name).m_Count.Set(artefact.m_Amount);
    // Only the count is written; the super artefact's own id is left alone.
    m_SuperArtefactState.m_Count.Set(superArtefactAmount);
}

CArtefactsCollectionsContainerState::CArtefactsCollectionsContainerState(gamestate::ISavable* parent,
                                                                         const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Collections(this, "artefacts_collections_states")
{
}

CArtefactsCollectionState& CArtefactsCollectionsContainerState::GetCollectionState(const ob::ShortString& id)
{
    return gamestate::FindOrCreateElement(m_Collections, &CArtefactsCollectionState::m_Id, id);
}

CArtefactsCollectionState*
CArtefactsCollectionsContainerState::FindCollectionState(const ob::ShortString& id) const
{
    return gamestate::FindElement(m_Collections, &CArtefactsCollectionState::m_Id, id);
}

CHintState::CHintState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_UsageCnt(this, "usage_cnt")
{
}

// This class is itself the container, so the hints sit directly under its name. The artefact
// collections above differ: their list lies one level deeper, inside a wrapping record.
CHintCollectionState::CHintCollectionState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableContainer(parent, name)
{
}

CHintState& CHintCollectionState::GetHintState(const std::string& id)
{
    // The key is a full std::string here, so long ids are not shortened before they are compared.
    return gamestate::FindOrCreateElement(*this, &CHintState::m_Id, id);
}

// A booster first created by a lookup counts as selected until something sets the flag to false.
CHogBoosterState::CHogBoosterState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_UserSelected(this, "user_selected", true),
      m_Tutored(this, "tutored"), m_Trigger(this, "trigger")
{
}

CHogBoostersCollectionState::CHogBoostersCollectionState(gamestate::ISavable* parent,
                                                         const ob::ShortString& name)
    : CSavableContainer(parent, name)
{
}

CHogBoosterState& CHogBoostersCollectionState::GetBoosterState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(*this, &CHogBoosterState::m_Id, name);
}

void CHogBoostersCollectionState::Store(std::span<const HogBoosterFlags> boosters)
{
    for (const HogBoosterFlags& booster : boosters)
    {
        // One lookup serves both flags. The booster's trigger is not part of the handed-over data
        // and keeps its stored state.
        CHogBoosterState& state = GetBoosterState(booster.m_Name);
        state.m_UserSelected.Set(booster.m_UserSelected);
        state.m_Tutored.Set(booster.m_Tutored);
    }
}

CMapBoosterState::CMapBoosterState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Quantity(this, "quantity"), m_Timer(this, "timer")
{
}

CMapBoostersCollectionState::CMapBoostersCollectionState(gamestate::ISavable* parent,
                                                         const ob::ShortString& name)
    : CSavableContainer(parent, name)
{
}

CMapBoosterState& CMapBoostersCollectionState::GetBoosterState(const ob::ShortString& id)
{
    return gamestate::FindOrCreateElement(*this, &CMapBoosterState::m_Id, id);
}

CMapBoosterNullPriceState::CMapBoosterNullPriceState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Res(this, "res")
{
}

CFundsState::CFundsState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_ResourceStates(this, "resource_states"),
      m_ArtefactsCollections(this, "artefacts_collections_container_state"), m_Gems(this, "gems"),
      m_RealGems(this, "real_gems"), m_Saved(this, "saved"), m_Hints(this, "hints"),
      m_Boosters(this, "boosters"), m_MapBoosters(this, "map_boosters"), m_NullBooster(this, "null_booster"),
      m_GrantedPurchases(this, "granted_purchases")
{
}

CResourceState& CFundsState::GetResourceState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_ResourceStates, &CResourceState::m_TypeName, name);
}

CResourceState* CFundsState::FindResourceState(const ob::ShortString& name) const
{
    return gamestate::FindElement(m_ResourceStates, &CResourceState::m_TypeName, name);
}

CHintState& CFundsState::GetHintState(const char* id)
{
    // Building a std::string from a null pointer is undefined, so null is turned into the empty id
    // first.
    return m_Hints.GetHintState(id != nullptr ? std::string(id) : std::string());
}

} // namespace game
