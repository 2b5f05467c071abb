#pragma once
// What a purchase outside the events asks of the running event: after an in-app sale was bought the
// event server is asked to start the running event again ("start-event"), and what it answers
// becomes the event's resources. Without a running event nothing is asked.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IEventPurchases
{
public:
    virtual ~IEventPurchases() = default;
    virtual void OnSaleBought() = 0;

    static std::shared_ptr<IEventPurchases> CreateDouble();
    inline static const CServiceDeclaration<IEventPurchases> kServiceDeclaration{};
};

} // namespace game
