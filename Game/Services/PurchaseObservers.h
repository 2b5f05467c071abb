#pragma once
// The purchase handler's observer list as windows outside the purchase layer join it: the prices and
// outcomes of store products reach each observer by priority on the main thread. The inert default
// (no purchase layer) keeps nobody: no notice ever comes.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IProductPurchaseObserver;

class IPurchaseObservers
{
public:
    virtual ~IPurchaseObservers() = default;
    static std::shared_ptr<IPurchaseObservers> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseObservers> kServiceDeclaration{};

    // An observer already in the list stays where it is.
    virtual void AddObserver(IProductPurchaseObserver* observer, int priority) = 0;
    virtual void RemoveObserver(IProductPurchaseObserver* observer) = 0;
};

} // namespace game
