/*
 * Keeps two sets of counters: one by which collection awards come due, one that lets hidden
 * objects rest. CHogAwards works on a map it only refers to, which must outlive it: Increment
 * raises counters, and a successful take resets or removes one. Artefacts are drawn at random, and
 * a draw that yields nothing leaves the counter as it was. CRelaxingHiddenObjects works straight
 * on the state's own map, where a counter above zero means resting.
 */
#include "Game/Hog/HogHistory.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogRandom.h"
#include "Game/State/Classes/CHogState.h"

#include <algorithm>

namespace game
{

std::unique_ptr<CGameArtefact> PickCollectionArtefact(const ob::ShortString& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CArtefactsCollection* collection = holder ? holder->GetCollections().FindByName(name) : nullptr;
    if (collection == nullptr)
        return nullptr;
    // The draw, 1 to 100, falls into consecutive bands as wide as each member's chance. With
    // chances 30 and 50, draws 1 to 30 clone the first member, 31 to 80 the second, and 81 to 100
    // give null.
    const int draw = HogRand() % 100 + 1;
    int sum = 0;
    for (const CGameArtefact& member : collection->GetMembers())
    {
        if (sum < draw && draw <= sum + member.GetChance())
            return member.Clone();
        sum += member.GetChance();
    }
    return nullptr;
}

CHogAwards::CHogAwards(CHogState& state) : m_Counters(state.m_HogAwards)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    const CArtefactCollections& collections = holder->GetCollections();
    // Gives each known collection an entry up front, since IsReady refuses a name that has none.
    for (const CollectionList* list : {&collections.GetRegular(), &collections.GetHints()})
        for (const CArtefactsCollection& collection : *list)
            m_Counters.GetOrAdd(collection.GetName());
}

CHogAwards::CHogAwards(gamestate::CSavableMap<ob::ShortString, int>& counters) : m_Counters(counters) {}

int CHogAwards::Counter(const ob::ShortString& name) const
{
    const auto at = m_Counters.FindByKey(name);
    // -1 marks a missing entry and keeps it apart from a counter of 0.
    return at != m_Counters.end() ? (*at)->m_Second.Get() : -1;
}

void CHogAwards::Increment(const std::vector<ob::ShortString>& names)
{
    for (const ob::ShortString& name : names)
    {
        gamestate::CSavable<int>& counter = m_Counters.GetOrAdd(name);
        counter.Set(counter.Get() + 1);
    }
}

bool CHogAwards::IsReady(const ob::ShortString& name, uint32_t threshold) const
{
    const auto at = m_Counters.FindByKey(name);
    if (at == m_Counters.end())
        return false;
    const auto counter = static_cast<uint32_t>((*at)->m_Second.Get());
    // Drawn before the threshold test, so each call for a known name uses up one random number,
    // even when the award is certain.
    const int draw = HogRand();
    // Below the threshold the chance grows with the counter: threshold 4 and counter 3 give 3 * 25
    // = 75, ready on draws 1 to 75. A counter of 0 is never ready here. A threshold of 0 skips
    // this branch, and with it the division.
    if (counter < threshold)
        return counter * (100 / threshold) >= static_cast<uint32_t>(draw % 100 + 1);
    return true;
}

std::unique_ptr<CGameArtefact> CHogAwards::TakeAward(const ob::ShortString& name, uint32_t threshold)
{
    if (!IsReady(name, threshold))
        return nullptr;
    std::unique_ptr<CGameArtefact> artefact = PickCollectionArtefact(name);
    if (artefact)
        m_Counters.GetOrAdd(name).Set(0);
    return artefact;
}

std::unique_ptr<CGameArtefact> CHogAwards::TakeBestAward(const std::vector<ob::ShortString>& names)
{
    if (names.empty())
        return nullptr;
    ob::ShortString best = names.front();
    for (size_t i = 1; i < names.size(); ++i)
    {
        const int current = Counter(best);
        const int candidate = Counter(names[i]);
        // Strictly greater, so a tie keeps the earlier name: counters 2, 5, 5 choose the second.
        if (current >= 0 && candidate >= 0 && candidate > current)
            best = names[i];
    }
    std::unique_ptr<CGameArtefact> artefact = PickCollectionArtefact(best);
    if (artefact)
        m_Counters.GetOrAdd(best).Set(0);
    return artefact;
}

bool CHogAwards::TakeIfReady(const ob::ShortString& name, uint32_t threshold)
{
    auto& map = m_Counters;
    // An unknown name starts at 1, not 0: a threshold of 1 is met on the first call, while 2 needs
    // an Increment in between.
    if (map.FindByKey(name) == map.end())
        map.GetOrAdd(name).Set(1);
    const auto at = map.FindByKey(name);
    if (static_cast<uint32_t>((*at)->m_Second.Get()) < threshold)
        return false;
    // Removing the entry, rather than zeroing it, makes the next call start again at 1.
    map.Remove(at);
    return true;
}

CRelaxingHiddenObjects::CRelaxingHiddenObjects(CHogState& state, const HogDescription& description)
    : m_State(state), m_Description(description)
{
}

gamestate::CSavable<int>& CRelaxingHiddenObjects::GetOrCreate(const ob::ShortString& name)
{
    return m_State.m_RelaxingHiddenObjects.GetOrAdd(name);
}

// Counters stop at 0, so an object set to 3 is free after three calls.
void CRelaxingHiddenObjects::DecrementAll()
{
    for (const auto& pair : m_State.m_RelaxingHiddenObjects)
        if (pair->m_Second.Get() > 0)
            pair->m_Second.Set(pair->m_Second.Get() - 1);
}

int CRelaxingHiddenObjects::Counter(const ob::ShortString& name) const
{
    const auto& map = m_State.m_RelaxingHiddenObjects;
    const auto at = map.FindByKey(name);
    // A missing entry reads as 0, meaning not resting, and the lookup does not create one.
    return at != map.end() ? (*at)->m_Second.Get() : 0;
}

// Looks at the first n names only; an n beyond the list's size counts the whole list.
uint32_t CRelaxingHiddenObjects::CountResting(const std::vector<ob::ShortString>& names, size_t n) const
{
    uint32_t resting = 0;
    for (size_t i = 0; i < n && i < names.size(); ++i)
        resting += Counter(names[i]) > 0 ? 1u : 0u;
    return resting;
}

// Equal counters compare false both ways, as a standard sort requires of its comparator.
bool CRelaxingHiddenObjects::RestLess(const ob::ShortString& a, const ob::ShortString& b) const
{
    return Counter(a) < Counter(b);
}

} // namespace game
