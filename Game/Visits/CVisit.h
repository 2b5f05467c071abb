#pragma once
// game::CVisit: the visit of a friend's map in progress: the friend, the visit counter (used of
// limit), the houses clicked with their expiry and the time the counter resets. Its changed signal
// tells the friend's map window to refresh its sign and houses.
//
// Main thread only.

#include "Game/Social/CFriendsHolder.h"
#include "Game/Windows/Common/CSignal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game
{

class CVisit
{
public:
    struct ClickedHouse
    {
        std::string house;
        int64_t expiry = 0; // local seconds since 1970
        int32_t value = 0;
    };

    // The clock in local seconds since 1970 (the game clock unless one is given).
    explicit CVisit(FriendInfo friendInfo, std::function<int64_t()> now = {});
    CVisit(const CVisit&) = delete;
    CVisit& operator=(const CVisit&) = delete;

    CSignal<>& Changed() { return m_Changed; }
    const FriendInfo& GetFriend() const { return m_Friend; }

    // Used 80 of 100, no reset time, no clicked house; then Tick, and when Tick reported no change,
    // changed is emitted.
    void Reset();
    // Drops the clicked houses whose expiry has passed and, once the reset time has passed, sets used
    // to 0; emits changed and answers true when either happened.
    bool Tick();
    bool IsHouseClicked(const std::string& house) const { return FindClickedHouse(house) != nullptr; }
    // The first entry of that name; null when none.
    const ClickedHouse* FindClickedHouse(const std::string& house) const;

    int32_t m_Used = 0;
    int32_t m_Limit = 0;
    std::vector<ClickedHouse> m_ClickedHouses;
    int64_t m_ResetTime = 0; // local seconds since 1970, 0 = none

private:
    CSignal<> m_Changed;
    FriendInfo m_Friend;
    std::function<int64_t()> m_Now;
};

} // namespace game
