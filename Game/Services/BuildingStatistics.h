#pragma once
// The statistics senders of the building windows (upgrade windows, blocker dialog, artefact store):
// fire paid into a building, fire bought for crystals, and the crystals spent on it. The building
// windows' library installs the statistics client's senders; the inert default sends nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string_view>

namespace game
{

class IBuildingStatistics
{
public:
    virtual ~IBuildingStatistics() = default;
    // Fire paid: how much, the building's cluster, the building.
    virtual void SendLightsChangeEvent(int count, std::string_view cluster, std::string_view building) = 0;
    // Fire bought for crystals: how much, the building's cluster, the building.
    virtual void SendLightsBuyEvent(int count, std::string_view cluster, std::string_view building) = 0;
    // The crystals of that purchase: the current story quest, the item, earned and bought parts.
    virtual void SendLightsGemsSpent(std::string_view quest, std::string_view item, int promo, int real) = 0;

    static std::shared_ptr<IBuildingStatistics> CreateDouble();
    inline static const CServiceDeclaration<IBuildingStatistics> kServiceDeclaration{};
};

} // namespace game
