/*
 * Keeps a visit's counter and clicked houses current against the clock it is given. Reset sets the
 * starting values and then runs Tick, which drops what has run out; both emit the changed signal
 * for listeners.
 */
#include "Game/Visits/CVisit.h"

#include "Game/Services/GameClock.h"

#include <algorithm>

namespace game
{

CVisit::CVisit(FriendInfo friendInfo, std::function<int64_t()> now)
    : m_Friend(std::move(friendInfo)), m_Now(std::move(now))
{
    if (!m_Now)
        m_Now = [] { return WallClockSeconds(); };
}

void CVisit::Reset()
{
    m_Used = 80;
    m_Limit = 100;
    m_ResetTime = 0;
    m_ClickedHouses.clear();
    if (!Tick())
        m_Changed.Emit();
}

bool CVisit::Tick()
{
    const int64_t now = m_Now();
    const size_t before = m_ClickedHouses.size();
    // The comparison is strict: an entry with expiry 100 stays while the clock reads 100 and goes
    // at 101. The reset time below works the same way.
    std::erase_if(m_ClickedHouses, [now](const ClickedHouse& entry) { return entry.expiry < now; });
    bool changed = m_ClickedHouses.size() != before;
    if (m_ResetTime != 0 && m_ResetTime < now)
    {
        m_ResetTime = 0;
        m_Used = 0;
        changed = true;
    }
    if (changed)
        m_Changed.Emit();
    return changed;
}

const CVisit::ClickedHouse* CVisit::FindClickedHouse(const std::string& house) const
{
    const auto found = std::find_if(m_ClickedHouses.begin(), m_ClickedHouses.end(),
                                    [&](const ClickedHouse& entry) { return entry.house == house; });
    return found != m_ClickedHouses.end() ? &*found : nullptr;
}

} // namespace game
