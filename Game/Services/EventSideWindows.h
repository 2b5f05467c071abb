#pragma once
// What the event window opens that comes from elsewhere: the event's leaderboard, collections,
// energy bank, next-reward and no-reward windows, and the map's cheat handler for the map cheat
// panel opened over the event window. Its test double (testing/services): nothing opens and
// the map panel's buttons do nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class CWindow;

class IEventSideWindows
{
public:
    virtual ~IEventSideWindows() = default;
    static std::shared_ptr<IEventSideWindows> CreateDouble();
    inline static const CServiceDeclaration<IEventSideWindows> kServiceDeclaration{};

    // Each opened centred over the event window as its modal child.
    virtual void OpenLeaderboard(CWindow& eventWindow) = 0;
    virtual void OpenCollections(CWindow& eventWindow) = 0;
    virtual void OpenEnergyBank(CWindow& eventWindow) = 0;
    // The next stage's rewards; the window for "no further reward" when `hasNextStage` is false.
    virtual void OpenNextReward(CWindow& eventWindow, bool hasNextStage) = 0;
    // Connects the map's cheat handler to the event signal of the panel "map_cheats_window".
    virtual void ConnectMapCheats(CWindow& panel) = 0;
};

} // namespace game
