#include "Game/Hog/HogHistory.h"

#include "Game/State/Classes/CHogState.h"

namespace game
{

CRelaxingHiddenObjects::CRelaxingHiddenObjects(CHogState& state, const HogDescription& description)
    : m_State(state), m_Description(description)
{
}

gamestate::CSavable<int>& CRelaxingHiddenObjects::GetOrCreate(const ob::ShortString& name)
{
    return m_State.m_RelaxingHiddenObjects.GetOrAdd(name);
}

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
    return at != map.end() ? (*at)->m_Second.Get() : 0;
}

uint32_t CRelaxingHiddenObjects::CountResting(const std::vector<ob::ShortString>& names, size_t n) const
{
    uint32_t resting = 0;
    for (size_t i = 0; i < n && i < names.size(); ++i)
        resting += Counter(names[i]) > 0 ? 1u : 0u;
    return resting;
}

bool CRelaxingHiddenObjects::RestLess(const ob::ShortString& a, const ob::ShortString& b) const
{
    return Counter(a) < Counter(b);
}

} // namespace game
