#pragma once
// What the artefact and collection windows need of the screen around them: the map's sources of an
// artefact and the ways there, the map's fire cost and a building's cluster, the map window and its
// badges, and whether the event screen or a hidden-object round is open. The map window installs it
// while it exists; the inert default has no map: no sources, cost 0, nothing moves or opens.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class ICollectionsScreen
{
public:
    virtual ~ICollectionsScreen() = default;

    // Whether some building of the map yields the artefact.
    virtual bool HasArtefactSource(const std::string& artefact) = 0;
    // Shows where the artefact comes from (the buildings, else the collections windows).
    virtual void GoToArtefactSource(const std::string& artefact) = 0;
    // Closes the window and every window between it and the map window, then goes to the source;
    // with null or the map window itself at once.
    virtual void GoToArtefactSourceAfterClose(const std::string& artefact, ob::gui::CWindow* window) = 0;
    virtual void GoToSuggestedHogEntry() = 0;
    // The store setting "fire_cost": the crystals one fire costs.
    virtual int32_t GetFireCost() = 0;
    // The cluster of the map's building of that name; false when the map has no such building.
    virtual bool GetBuildingCluster(const std::string& building, std::string& cluster) = 0;
    // The map window; null without one.
    virtual ob::gui::CWindow* GetMapWindow() = 0;
    virtual void UpdateArtefactsBadge() = 0;
    virtual void UpdateHintsCountBadge() = 0;
    virtual bool IsEventScreenOpen() = 0;
    // Closes the event window with its full-screen fade.
    virtual void CloseEventScreen() = 0;
    virtual bool IsHogRoundOpen() = 0;

    static std::shared_ptr<ICollectionsScreen> CreateDouble();
    inline static const CServiceDeclaration<ICollectionsScreen> kServiceDeclaration{};
};

} // namespace game
