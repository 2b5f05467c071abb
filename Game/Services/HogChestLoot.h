#pragma once
// What a hidden-object entry asks of the current map's chest after a won round: count the round for
// the chest's planted artefacts, and the artefacts the chest drops in that scene now. The inert
// default (no chest) counts nothing and drops nothing.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game
{

class IHogChestLoot
{
public:
    virtual ~IHogChestLoot() = default;
    virtual void CountDropPassing(std::string_view sceneId) = 0;
    // Artefact names with their counts.
    virtual std::vector<std::pair<std::string, int32_t>> GetArtefactDrops(std::string_view sceneId) = 0;

    static std::shared_ptr<IHogChestLoot> CreateDouble();
    inline static const CServiceDeclaration<IHogChestLoot> kServiceDeclaration{};
};

} // namespace game
