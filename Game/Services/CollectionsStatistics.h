#pragma once
// The statistics senders of the requirement strip and the collection panels that the statistics
// client does not have yet. The inert default sends nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string_view>

namespace game
{

class ICollectionsStatistics
{
public:
    virtual ~ICollectionsStatistics() = default;
    // Crystals paid for a requirement of a blocker, goal house or house (story quest, the object,
    // the requirement, earned and bought parts).
    virtual void SendBlockerGemsSpent(std::string_view quest, std::string_view object, std::string_view item,
                                      int promo, int real) = 0;
    virtual void SendGoalGemsSpent(std::string_view quest, std::string_view object, std::string_view item,
                                   int promo, int real) = 0;
    virtual void SendHouseGemsSpent(std::string_view quest, std::string_view object, std::string_view item,
                                    int promo, int real) = 0;
    // Fire bought for a requirement: how much, where (a cluster), the resource.
    virtual void SendLightsBuyEvent(int count, std::string_view place, std::string_view resource) = 0;
    // A collection's missing members bought and assembled.
    virtual void SendCollectionGemsSpent(std::string_view item, int promo, int real) = 0;
    // A hint collection's missing members bought while the event screen is open: for the running
    // event and its stage.
    virtual void SendEventHintGemsSpent(bool upgraded, std::string_view item, int promo, int real) = 0;
    // Otherwise: "hint" ("hint_upgr" for an upgraded hint), for the current story quest.
    virtual void SendHintUpgradeGemsSpent(bool upgraded, std::string_view item, int promo, int real) = 0;

    static std::shared_ptr<ICollectionsStatistics> CreateDouble();
    inline static const CServiceDeclaration<ICollectionsStatistics> kServiceDeclaration{};
};

} // namespace game
