/*
 * Supplies side windows that do not open. The calls ignore the window they are given and return
 * nothing, so a caller gets no sign that nothing appeared.
 */
#include "Game/Services/EventSideWindows.h"

namespace game
{

namespace
{

class CNoEventSideWindows final : public IEventSideWindows
{
public:
    void OpenLeaderboard(CWindow&) override {}
    void OpenCollections(CWindow&) override {}
    void OpenEnergyBank(CWindow&) override {}
    void OpenNextReward(CWindow&, bool) override {}
    void ConnectMapCheats(CWindow&) override {}
};

} // namespace

std::shared_ptr<IEventSideWindows> IEventSideWindows::CreateDouble()
{
    return std::make_shared<CNoEventSideWindows>();
}

} // namespace game
