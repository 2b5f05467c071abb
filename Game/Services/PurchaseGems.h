#pragma once
// What the purchase layer needs of the funds holder: bought gems added (which also signals the funds
// change and saves the game state). Main thread only. Its test double (testing/services) has no funds holder.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IPurchaseGems
{
public:
    virtual ~IPurchaseGems() = default;
    static std::shared_ptr<IPurchaseGems> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseGems> kServiceDeclaration{};

    virtual void AddRealGems(int amount) = 0;
};

} // namespace game
