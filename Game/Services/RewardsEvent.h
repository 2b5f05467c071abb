#pragma once
// What the rewards on screen need of the timed events: the event screen (its window and its drop
// manager, and its refresh after a credit) and the running event, which keeps its own resources,
// score and event artefacts.
//
// The window is answered as an address for identity only; the drop manager as an address that the
// drop manager's list of live managers checks before any use.
//
// The inert default has no event screen and no running event.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class CDropManager;
class CEventArtefact;
class CGameResource;

// The running event's side of a credit.
class IRewardsRunningEvent
{
public:
    virtual ~IRewardsRunningEvent() = default;
    // Merged by name into the event's own resources ("eventfire", "energy").
    virtual void AddResource(const CGameResource& resource) = 0;
    virtual void AddScore(int32_t amount) = 0;
    virtual void AddArtefact(const CEventArtefact& artefact) = 0;
};

class IRewardsEvent
{
public:
    virtual ~IRewardsEvent() = default;
    static std::shared_ptr<IRewardsEvent> CreateDouble();
    inline static const CServiceDeclaration<IRewardsEvent> kServiceDeclaration{};

    // Null while the event screen is not open.
    virtual const ob::gui::CBaseWidget* GetEventScreen() = 0;
    virtual CDropManager* GetEventScreenDropManager() = 0;
    // Shows the event's changed resources and score; nothing while the screen is not open.
    virtual void RefreshEventScreen() = 0;
    // Empty while no event runs.
    virtual std::shared_ptr<IRewardsRunningEvent> GetRunningEvent() = 0;
};

} // namespace game
