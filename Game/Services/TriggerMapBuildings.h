#pragma once
// What the conditions, the goal check and the occupation action need of the current map's
// buildings: the saved levels of its houses and goal houses, its blockers, the artefacts their
// requirements name, and the occupation of a building. Everything is answered as copies, never as
// pointers into the map, so a completion that changes the map while a caller walks an answer harms
// nothing. The game installs the map model's answer (Game/Map/MapModelServices.h), which looks up the
// current map on every call; the inert default, like that answer while no map is current, is "no
// map": no buildings, no blockers, no occupiers.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

// A house or goal house of the current map as saved.
struct TriggerHouseView
{
    std::string name;
    std::string type;
    bool clusterOpen = false;
    int level = 0; // the saved "level"
    int state = 0; // the saved "state" (2: upgrading)
};

// A goal house or blocker and the artefacts its requirement names, in the requirement's order.
struct TriggerArtefactRequirement
{
    std::string objectId;
    std::vector<std::string> artefacts;
};

class ITriggerMapBuildings
{
public:
    virtual ~ITriggerMapBuildings() = default;
    // In the map's order.
    virtual std::vector<TriggerHouseView> GetHouses() = 0;
    virtual std::vector<TriggerHouseView> GetGoalHouses() = 0;
    // The first blocker of that name exists and its saved state says "unblocked".
    virtual bool IsBlockerUnblocked(const std::string& blocker) = 0;
    // Every goal house, then every blocker.
    virtual std::vector<TriggerArtefactRequirement> GetArtefactRequirements() = 0;

    // A top-level object of that name in the current map's scene is a building.
    virtual bool HasBuilding(const std::string& building) = 0;
    // The map's occupier registry knows the occupier (exact name).
    virtual bool HasOccupier(const std::string& occupier) = 0;
    virtual bool IsOccupied(const std::string& building) = 0;
    // The building takes the occupier (its occupy operation, which saves the occupation).
    virtual void Occupy(const std::string& building, const std::string& occupier) = 0;

    static std::shared_ptr<ITriggerMapBuildings> CreateDouble();
    inline static const CServiceDeclaration<ITriggerMapBuildings> kServiceDeclaration{};
};

} // namespace game
