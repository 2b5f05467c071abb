#pragma once
// Funds: bundles of resources, artefacts and whole collections (prices, requirements, rewards, drops,
// the starting funds). Fund rates give one thing a fund per medal: rate 0 is the fund itself. Also
// the list operations every funds user shares; adding to a list merges by exact name.

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFundElement.h"

#include <cstdint>
#include <map>
#include <vector>

namespace game
{

using ResourceList = std::vector<CGameResource>;
using ArtefactList = std::vector<CGameArtefact>;

class CFund
{
public:
    // "Resource" and "Artefact" children merge, "ArtefactsCollection" children append; others are skipped.
    void Load(const ob::core::CSettingsGroup& node);

    ResourceList m_Resources;
    ArtefactList m_Artefacts;
    CollectionList m_Collections;
};

class CFundRates
{
public:
    // Rate 0 with an empty fund.
    CFundRates();

    // "Resource"/"resource", "Artefact" and "ArtefactsCollection" go to rate 0; a "Rate" is a fund
    // stored under the medal number of its "value", replacing any fund of that rate (rate 0 too).
    void Load(const ob::core::CSettingsGroup& node);

    const ResourceList& GetBaseResources() const;
    const ArtefactList& GetBaseArtefacts() const;
    // The collections of that rate's fund (else rate 0's) whose required level is at most the player's.
    CollectionList GetCollectionsForLevel(int32_t playerLevel, int32_t rate) const;
    // The "exp" and "fire" of rate 0, or a shared zero-quantity one.
    const CGameResource& GetBaseExp() const;
    const CGameResource& GetBaseFire() const;
    // Merge into rate 0; nothing without rate 0.
    void AddResource(const CGameResource& resource);
    void AddArtefact(const CGameArtefact& artefact);
    bool IsCoveredBy(const ResourceList& resources, const ArtefactList& artefacts) const;

    // Against the player's funds (the funds holder): the "fire" rate 0 asks that the player holds,
    // and what is missing of it.
    int32_t GetPayableFire() const;
    int32_t GetMissingFire() const;
    // Gives the player what the requirement still lacks: the missing "fire" and the missing artefacts.
    void AddMissingToFunds() const;

    const std::map<int32_t, CFund>& GetRates() const { return m_Rates; }
    std::map<int32_t, CFund>& GetRates() { return m_Rates; }
    size_t GetRateCount() const { return m_Rates.size(); }

private:
    CFund* BaseFund();
    const CFund* BaseFund() const;

    std::map<int32_t, CFund> m_Rates;
};

// ---- resource lists

void AddResource(ResourceList& list, const CGameResource& resource);
void AddResources(ResourceList& list, const ResourceList& added);
// Quantities never drop below 0; a name the list lacks is ignored.
void SubtractResources(ResourceList& list, const ResourceList& taken);
void SubtractResource(ResourceList& list, const CGameResource& resource);
// Every required name present with at least the required quantity (an absent name fails even for 0).
bool HasEnoughResources(const ResourceList& available, const ResourceList& required);
void AddExpToList(ResourceList& list, int32_t amount);
void AddFireToList(ResourceList& list, int32_t amount);
void RemoveEmptyResources(ResourceList& list);
// "wood", "food", "gold" and "fire", exactly.
bool IsBasicResource(const ob::ShortString& name);
CGameResource* FindResource(ResourceList& list, const ob::ShortString& name);
const CGameResource* FindResource(const ResourceList& list, const ob::ShortString& name);

// ---- artefact lists

void AddArtefact(ArtefactList& list, const CGameArtefact& artefact);
void AddArtefacts(ArtefactList& list, const ArtefactList& added);
bool HasArtefacts(const ArtefactList& available, const ArtefactList& required);
const CGameArtefact* FindArtefact(const ArtefactList& list, const ob::ShortString& name);

} // namespace game
