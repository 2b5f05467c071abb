#pragma once
// What the chest tells the trigger manager and the statistics: a won chest round ("hog_search" with
// the chest's object id), an opened chest and a bought extension. The inert default drops them.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IChestFeeds
{
public:
    virtual ~IChestFeeds() = default;
    virtual void OnHogSearch(const std::string& objectId) = 0;
    // The event action "open_chest", category "boosters", item the prize booster's id.
    virtual void SendOpenChest(const std::string& boosterId) = 0;
    // The item "extend": the item report, then the categories "all" and "chests", each with both parts.
    virtual void SendExtendGemsSpent(int promo, int real) = 0;

    static std::shared_ptr<IChestFeeds> CreateDouble();
    inline static const CServiceDeclaration<IChestFeeds> kServiceDeclaration{};
};

} // namespace game
