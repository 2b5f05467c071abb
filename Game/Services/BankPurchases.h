#pragma once
// What the bank windows ask of the purchase manager: buy a product, and ask the store for the prices
// of products. Prices and outcomes come back later through the purchase handler and the bank's open
// window. The inert default has no store: nothing is bought and no price ever arrives.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class IBankPurchases
{
public:
    virtual ~IBankPurchases() = default;
    // Starts the purchase of the store product.
    virtual void Purchase(std::string_view purchaseId) = 0;
    // Asks the store for the prices of the products and waits for its answer; called on a thread of
    // its own, never on the main thread.
    virtual void RequestPrices(const std::vector<std::string>& productIds) = 0;

    static std::shared_ptr<IBankPurchases> CreateDouble();
    inline static const CServiceDeclaration<IBankPurchases> kServiceDeclaration{};
};

} // namespace game
