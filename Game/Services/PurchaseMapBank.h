#pragma once
// What the purchase layer needs of the map model: the bank of the current map, shared so that it stays valid
// while a purchase is applied even if the map goes meanwhile. Its test double (testing/services): no current
// map.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

class CBank;

namespace game
{

class IPurchaseMapBank
{
public:
    virtual ~IPurchaseMapBank() = default;
    static std::shared_ptr<IPurchaseMapBank> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseMapBank> kServiceDeclaration{};

    // Null before the game data is loaded (no current map).
    virtual std::shared_ptr<CBank> CurrentBank() = 0;
};

} // namespace game
