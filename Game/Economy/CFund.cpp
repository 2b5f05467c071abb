/*
 * Reads funds, meaning lists of resources, artefacts and collections grouped by rate, and compares
 * them with what the player holds. Rate 0 is the base fund: elements outside a "Rate" element go
 * there, and the base getters, the cover check and the fire sums work on it alone. The list
 * functions at the end carry the shared rules: entries are found by name, adding merges counts,
 * and subtracting stops at 0. Lists filled through them therefore hold one entry per name, which
 * the searches and comparisons rely on.
 */
#include "Game/Economy/CFund.h"

#include "Game/Data/HogDescription.h"
#include "Game/Economy/CFundsHolder.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>

namespace game
{
namespace
{

bool IsTag(const ob::core::CSettingsGroup& node, const char* tag)
{
    return node.GetName().View() == tag;
}

// Null children are skipped, so visitors can take a reference without checking.
template <class Visit> void ForEachChild(const ob::core::CSettingsGroup& node, Visit visit)
{
    for (const ob::core::SettingsGroupPtr& child : node.GetChildren())
        if (child)
            visit(*child);
}

const ob::ShortString& FireName()
{
    static const ob::ShortString name("fire");
    return name;
}

// Elements of rate 0 or of one "Rate" element.
void LoadInto(CFund& fund, const ob::core::CSettingsGroup& child, bool lowerCaseResource)
{
    // Resources and artefacts of the same name are merged, while collections are appended as they
    // come, repeats included. The lower-case "resource" tag is accepted only for elements placed
    // directly in rate 0, not inside a "Rate" element. Other tags are ignored.
    if (IsTag(child, "Resource") || (lowerCaseResource && IsTag(child, "resource")))
    {
        CGameResource resource;
        resource.Load(child);
        AddResource(fund.m_Resources, resource);
    }
    else if (IsTag(child, "Artefact"))
    {
        CGameArtefact artefact;
        artefact.Load(child);
        AddArtefact(fund.m_Artefacts, artefact);
    }
    else if (IsTag(child, "ArtefactsCollection"))
    {
        CArtefactsCollection collection;
        collection.Load(child);
        fund.m_Collections.push_back(std::move(collection));
    }
}

// Returns a reference, so a missing resource needs an object that outlives the call. A map keeps
// its nodes in place, so earlier references stay valid when another name is added. A reference
// into the fund's own list lasts only until that list changes.
const CGameResource& BaseResource(const CFund* base, const char* name)
{
    if (base != nullptr)
        if (const CGameResource* found = FindResource(base->m_Resources, ob::ShortString(name)))
            return *found;
    // Built once from its description, kept for the life of the program.
    static std::map<std::string, CGameResource, std::less<>> zero;
    auto it = zero.find(std::string_view(name));
    if (it == zero.end())
        it = zero.emplace(name, CGameResource(name, 0)).first;
    return it->second;
}

} // namespace

void CFund::Load(const ob::core::CSettingsGroup& node)
{
    ForEachChild(node, [&](const ob::core::CSettingsGroup& child) { LoadInto(*this, child, false); });
}

CFundRates::CFundRates()
{
    // Rate 0 exists from the start, so loose elements have somewhere to go before any "Rate"
    // element is read.
    m_Rates.emplace(0, CFund());
}

void CFundRates::Load(const ob::core::CSettingsGroup& node)
{
    ForEachChild(node,
                 [&](const ob::core::CSettingsGroup& child)
                 {
                     if (IsTag(child, "Rate"))
                     {
                         const int32_t rate = static_cast<int32_t>(
                             ParseMedalKey(child.GetAttributeValue(ob::ShortString("value"))));
                         CFund fund;
                         fund.Load(child);
                         // The erase is needed because emplace keeps an existing entry. A second
                         // "Rate" element with the same value thus replaces the first instead of
                         // merging with it, and a rate of 0 discards the base elements read so
                         // far.
                         m_Rates.erase(rate);
                         m_Rates.emplace(rate, std::move(fund));
                         return;
                     }
                     // Rate 0 may have been replaced by a "Rate" element: later elements go to the
                     // replacement.
                     if (CFund* base = BaseFund())
                         LoadInto(*base, child, true);
                 });
}

CFund* CFundRates::BaseFund()
{
    auto it = m_Rates.find(0);
    return it != m_Rates.end() ? &it->second : nullptr;
}

const CFund* CFundRates::BaseFund() const
{
    auto it = m_Rates.find(0);
    return it != m_Rates.end() ? &it->second : nullptr;
}

const ResourceList& CFundRates::GetBaseResources() const
{
    // The static empty list gives the returned reference something lasting to refer to when there
    // is no base fund.
    static const ResourceList kEmpty;
    const CFund* base = BaseFund();
    return base != nullptr ? base->m_Resources : kEmpty;
}

const ArtefactList& CFundRates::GetBaseArtefacts() const
{
    static const ArtefactList kEmpty;
    const CFund* base = BaseFund();
    return base != nullptr ? base->m_Artefacts : kEmpty;
}

// An unknown rate falls back to rate 0, but a rate that exists without collections gives an empty
// list. The level limit is inclusive: a collection requiring level 5 is listed at 5 and left out
// at 4. The result holds copies, so changing them does not touch the fund.
CollectionList CFundRates::GetCollectionsForLevel(int32_t playerLevel, int32_t rate) const
{
    auto it = m_Rates.find(rate);
    if (it == m_Rates.end())
        it = m_Rates.find(0);
    CollectionList list;
    if (it == m_Rates.end())
        return list;
    for (const CArtefactsCollection& collection : it->second.m_Collections)
        if (collection.GetRequiredLevel() <= playerLevel)
            list.push_back(collection);
    return list;
}

const CGameResource& CFundRates::GetBaseExp() const
{
    return BaseResource(BaseFund(), "exp");
}

const CGameResource& CFundRates::GetBaseFire() const
{
    return BaseResource(BaseFund(), "fire");
}

void CFundRates::AddResource(const CGameResource& resource)
{
    if (CFund* base = BaseFund())
        game::AddResource(base->m_Resources, resource);
}

void CFundRates::AddArtefact(const CGameArtefact& artefact)
{
    if (CFund* base = BaseFund())
        game::AddArtefact(base->m_Artefacts, artefact);
}

// Held amounts are only compared, not taken. An empty base fund is covered by any lists, empty
// ones included.
bool CFundRates::IsCoveredBy(const ResourceList& resources, const ArtefactList& artefacts) const
{
    return HasEnoughResources(resources, GetBaseResources()) && HasArtefacts(artefacts, GetBaseArtefacts());
}

// With 10 fire asked and 4 held, 4 is payable and GetMissingFire gives 6. Without a funds holder
// nothing counts as held, so the whole amount is missing.
int32_t CFundRates::GetPayableFire() const
{
    const CGameResource* asked = FindResource(GetBaseResources(), FireName());
    const int32_t wanted = asked != nullptr ? asked->GetCount() : 0;
    const CFundsHolder* holder = CFundsHolder::Instance();
    const int32_t held = holder != nullptr ? holder->GetResource(FireName()).GetCount() : 0;
    return std::min(wanted, held);
}

int32_t CFundRates::GetMissingFire() const
{
    const CGameResource* asked = FindResource(GetBaseResources(), FireName());
    return (asked != nullptr ? asked->GetCount() : 0) - GetPayableFire();
}

// Tops the player up to what the base fund asks, for fire and artefacts only; other resources are
// passed over. With 10 asked and 4 held, 6 are added, and with 12 held the amount is 0.
void CFundRates::AddMissingToFunds() const
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    // Copies: giving changes the player's lists and may announce to listeners that change this fund.
    const ResourceList resources = GetBaseResources();
    const ArtefactList artefacts = GetBaseArtefacts();
    for (const CGameResource& resource : resources)
        if (resource.GetName() == FireName())
        {
            const int32_t missing =
                std::max(resource.GetCount() - holder->GetResource(FireName()).GetCount(), 0);
            holder->AddResource(CGameResource(FireName(), missing));
        }
    for (const CGameArtefact& required : artefacts)
    {
        // The artefact is looked up anew on each pass, because the previous AddArtefact may have
        // changed the player's list. One the player has no entry for is given in full.
        const CGameArtefact* own = holder->FindArtefact(required.GetName());
        const int32_t count =
            own != nullptr ? std::max(required.GetCount() - own->GetCount(), 0) : required.GetCount();
        holder->AddArtefact(CGameArtefact(required.GetName(), count));
    }
}

// ---- resource lists

CGameResource* FindResource(ResourceList& list, const ob::ShortString& name)
{
    // The pointer leads into the vector, so adding or erasing entries may invalidate it.
    for (CGameResource& resource : list)
        if (resource.GetName() == name)
            return &resource;
    return nullptr;
}

const CGameResource* FindResource(const ResourceList& list, const ob::ShortString& name)
{
    return FindResource(const_cast<ResourceList&>(list), name);
}

void AddResource(ResourceList& list, const CGameResource& resource)
{
    if (CGameResource* existing = FindResource(list, resource.GetName()))
        existing->AddCount(resource.GetCount());
    else
        list.push_back(resource);
}

void AddResources(ResourceList& list, const ResourceList& added)
{
    for (const CGameResource& resource : added)
        AddResource(list, resource);
}

// A name that is not in the list is ignored, so no debt is recorded. Taking 8 from 5 leaves an
// entry with 0, which stays until RemoveEmptyResources is called.
void SubtractResource(ResourceList& list, const CGameResource& resource)
{
    if (CGameResource* existing = FindResource(list, resource.GetName()))
        existing->SetCount(std::max(existing->GetCount() - resource.GetCount(), 0));
}

void SubtractResources(ResourceList& list, const ResourceList& taken)
{
    for (const CGameResource& resource : taken)
        SubtractResource(list, resource);
}

// Each requirement is checked by itself, so two entries for one name are not added up: 3 and 4
// would both pass against 5. A requirement of 0 still needs an entry of that name in the available
// list.
bool HasEnoughResources(const ResourceList& available, const ResourceList& required)
{
    return std::all_of(required.begin(), required.end(),
                       [&](const CGameResource& need)
                       {
                           const CGameResource* have = FindResource(available, need.GetName());
                           return have != nullptr && have->GetCount() >= need.GetCount();
                       });
}

void AddExpToList(ResourceList& list, int32_t amount)
{
    AddResource(list, CGameResource("exp", amount));
}

void AddFireToList(ResourceList& list, int32_t amount)
{
    AddResource(list, CGameResource("fire", amount));
}

void RemoveEmptyResources(ResourceList& list)
{
    // The remaining entries keep their order. Pointers obtained from FindResource must be fetched
    // again afterwards.
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const CGameResource& r) { return r.GetCount() <= 0; }),
        list.end());
}

bool IsBasicResource(const ob::ShortString& name)
{
    const std::string_view n = name.View();
    // The match is exact and case-sensitive, and "exp" is not among the basic resources.
    return n == "wood" || n == "food" || n == "gold" || n == "fire";
}

// ---- artefact lists

const CGameArtefact* FindArtefact(const ArtefactList& list, const ob::ShortString& name)
{
    for (const CGameArtefact& artefact : list)
        if (artefact.GetName() == name)
            return &artefact;
    return nullptr;
}

void AddArtefact(ArtefactList& list, const CGameArtefact& artefact)
{
    // FindArtefact has only a const form, so the cast restores write access to a list that was
    // passed in as modifiable.
    if (const CGameArtefact* existing = FindArtefact(list, artefact.GetName()))
        const_cast<CGameArtefact*>(existing)->AddCount(artefact.GetCount());
    else
        list.push_back(artefact);
}

void AddArtefacts(ArtefactList& list, const ArtefactList& added)
{
    for (const CGameArtefact& artefact : added)
        AddArtefact(list, artefact);
}

// Follows the same rule as HasEnoughResources: every name must be present with at least the needed
// count, and an empty requirement is always met.
bool HasArtefacts(const ArtefactList& available, const ArtefactList& required)
{
    return std::all_of(required.begin(), required.end(),
                       [&](const CGameArtefact& need)
                       {
                           const CGameArtefact* have = FindArtefact(available, need.GetName());
                           return have != nullptr && have->GetCount() >= need.GetCount();
                       });
}

} // namespace game
