#pragma once
// What the application and the saved game need of the map model: whether the current map exists, its part of
// a live save, and its drop manager at close. Its test double (testing/services): there is no current map.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class CMapState;

class IMapModelStartup
{
public:
    virtual ~IMapModelStartup() = default;
    static std::shared_ptr<IMapModelStartup> CreateDouble();
    inline static const CServiceDeclaration<IMapModelStartup> kServiceDeclaration{};

    virtual bool HasCurrentMap() = 0;
    // Before a live save: the current map, when one exists, writes its part.
    virtual void WriteMapState(CMapState& state) = 0;
    // Finishes at once every drop and collect effect of the map's own drop manager.
    virtual void FinishMapDrops() = 0;
};

} // namespace game
