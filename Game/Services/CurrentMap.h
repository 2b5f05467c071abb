#pragma once
// The player's map model as the rest of the game reaches it: whether one exists, its resource
// capacities and its part of the saved game. The map model installs itself while it exists; the
// inert default is "no current map".

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class CMapState;

class ICurrentMap
{
public:
    virtual ~ICurrentMap() = default;
    virtual bool Exists() const = 0;
    // The larger of the map's production and the resource's base capacity.
    virtual int GetResourceCapacity(const std::string& resource) = 0;
    // Writes the map's script state and camera into the state before the game state is saved.
    virtual void SaveToMapState(CMapState* state) = 0;

    // No map: capacity 0, nothing written.
    static std::shared_ptr<ICurrentMap> CreateDouble();
    inline static const CServiceDeclaration<ICurrentMap> kServiceDeclaration{};
};

} // namespace game
