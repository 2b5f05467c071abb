#pragma once
// The event windows that the event map's objects open: the energy house's info window (the house's fill and
// the player's energy, read from the running event) and an entity's info window, whose closed result says
// whether the player chose to restore the entity. Its test double (testing/services): nothing opens, and an
// entity window counts as closed with 0 at once.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>

namespace game
{
class CFund;
}

namespace game
{

class IEventMapWindows
{
public:
    virtual ~IEventMapWindows() = default;
    static std::shared_ptr<IEventMapWindows> CreateDouble();
    inline static const CServiceDeclaration<IEventMapWindows> kServiceDeclaration{};

    // Centred over the event window.
    virtual void OpenEnergyHouseInfo() = 0;
    // The entity of that slot (counted from 0) of the running standard event, as the event
    // window's modal child; onClosed gets the window's result.
    virtual void OpenEntityInfo(int entityIndex, std::function<void(int result)> onClosed) = 0;
    // The stage-complete window for the reward and the stage's threshold, centred in the event
    // window and queued on it; onClosed gets its result.
    virtual void QueueStageComplete(const CFund& reward, int stage,
                                    std::function<void(int result)> onClosed) = 0;
};

} // namespace game
