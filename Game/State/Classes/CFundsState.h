#pragma once
// game::CFundsState: the game state's "funds_state", the stored form of the player's funds. The funds
// holder writes resources, artefact collections and hog boosters into it before each live save and
// builds itself from it at start; gems, hint usage and map boosters live only here. Elements are
// only ever added (or replaced by a load), so anything that once appeared stays stored.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Classes/CTriggerState.h"

#include <cstdint>
#include <span>
#include <string>

namespace game
{

class CResourceState : public gamestate::CSavableGameState
{
public:
    CResourceState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_TypeName; // "type_name", the key: the resource kind
    gamestate::CSavable<int> m_Quantity;             // "quantity": amount held
    gamestate::CSavable<int> m_Purchased;            // "purchased": total bought for gems
};

class CArtefactState : public gamestate::CSavableGameState
{
public:
    CArtefactState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key: the artefact's name
    gamestate::CSavable<int> m_Count;          // "count": amount held
};

// One artefact of a funds collection as the funds holder hands it over.
struct ArtefactAmount
{
    ob::ShortString m_Name;
    int m_Amount = 0;
};

class CArtefactsCollectionState : public gamestate::CSavableGameState
{
public:
    CArtefactsCollectionState(gamestate::ISavable* parent, const ob::ShortString& name);

    CArtefactState& GetArtefactState(const ob::ShortString& name);
    CArtefactState* FindArtefactState(const ob::ShortString& name) const;
    // Each artefact's amount, in order, into its artefact state; then the super artefact's.
    void Store(std::span<const ArtefactAmount> artefacts, int superArtefactAmount);

    gamestate::CSavable<ob::ShortString> m_Id;                      // "id", the key
    gamestate::CSavableContainer<CArtefactState> m_ArtefactsStates; // "artefacts_states"
    CArtefactState m_SuperArtefactState;                            // "super_artefact_state"
};

class CArtefactsCollectionsContainerState : public gamestate::CSavableGameState
{
public:
    CArtefactsCollectionsContainerState(gamestate::ISavable* parent, const ob::ShortString& name);

    CArtefactsCollectionState& GetCollectionState(const ob::ShortString& id);
    CArtefactsCollectionState* FindCollectionState(const ob::ShortString& id) const;

    gamestate::CSavableContainer<CArtefactsCollectionState> m_Collections; // "artefacts_collections_states"
};

class CHintState : public gamestate::CSavableGameState
{
public:
    CHintState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_Id; // "id", the key, compared as a whole string
    gamestate::CSavable<int> m_UsageCnt;   // "usage_cnt": uses so far
};

class CHintCollectionState : public gamestate::CSavableContainer<CHintState>
{
public:
    CHintCollectionState(gamestate::ISavable* parent, const ob::ShortString& name);

    CHintState& GetHintState(const std::string& id);
};

class CHogBoosterState : public gamestate::CSavableGameState
{
public:
    CHogBoosterState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key: the booster's name
    gamestate::CSavable<bool> m_UserSelected;  // "user_selected", true at first
    gamestate::CSavable<bool> m_Tutored;       // "tutored": the booster has been started
    CTriggerState m_Trigger;                   // "trigger": the booster's unlock trigger
};

// One hog booster as the funds holder hands it over.
struct HogBoosterFlags
{
    ob::ShortString m_Name;
    bool m_UserSelected = true;
    bool m_Tutored = false;
};

class CHogBoostersCollectionState : public gamestate::CSavableContainer<CHogBoosterState>
{
public:
    CHogBoostersCollectionState(gamestate::ISavable* parent, const ob::ShortString& name);

    CHogBoosterState& GetBoosterState(const ob::ShortString& name);
    // Each booster's two flags, in order, into its booster state.
    void Store(std::span<const HogBoosterFlags> boosters);
};

class CMapBoosterState : public gamestate::CSavableGameState
{
public:
    CMapBoosterState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key
    gamestate::CSavable<int> m_Quantity;       // "quantity": held; the booster starts only while not 0
    gamestate::CSavable<int64_t> m_Timer;      // "timer": start time (seconds) of the running booster, 0 none
};

class CMapBoostersCollectionState : public gamestate::CSavableContainer<CMapBoosterState>
{
public:
    CMapBoostersCollectionState(gamestate::ISavable* parent, const ob::ShortString& name);

    CMapBoosterState& GetBoosterState(const ob::ShortString& id);
};

class CMapBoosterNullPriceState : public gamestate::CSavableGameState
{
public:
    CMapBoosterNullPriceState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Res; // "res": the null-price booster's resource
};

class CFundsState : public gamestate::CSavableGameState
{
public:
    CFundsState(gamestate::ISavable* parent, const ob::ShortString& name);

    CResourceState& GetResourceState(const ob::ShortString& name);
    CResourceState* FindResourceState(const ob::ShortString& name) const;
    // Find-or-create in "hints"; a null text is the empty id.
    CHintState& GetHintState(const char* id);

    gamestate::CSavableContainer<CResourceState> m_ResourceStates; // "resource_states"
    CArtefactsCollectionsContainerState m_ArtefactsCollections;    // "artefacts_collections_container_state"
    gamestate::CSavable<int> m_Gems;                               // "gems": earned
    gamestate::CSavable<int> m_RealGems;                           // "real_gems": bought
    // "saved": written once by the funds holder; while false it adds the initial funds at start.
    gamestate::CSavable<bool> m_Saved;
    CHintCollectionState m_Hints;              // "hints"
    CHogBoostersCollectionState m_Boosters;    // "boosters"
    CMapBoostersCollectionState m_MapBoosters; // "map_boosters"
    CMapBoosterNullPriceState m_NullBooster;   // "null_booster"
    // "granted_purchases": the digests of the latest purchase tokens whose grant this state holds,
    // stored in the same write as the gems they bought.
    gamestate::CSavableContainer<ob::ShortString> m_GrantedPurchases;
};

} // namespace game
