#pragma once
// What the purchase handler needs of the events: the running event, by its "event_" name and its
// current stage as text. Its test double (testing/services): no event runs.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IPurchaseEvents
{
public:
    virtual ~IPurchaseEvents() = default;
    static std::shared_ptr<IPurchaseEvents> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseEvents> kServiceDeclaration{};

    // False when no event runs.
    virtual bool GetCurrentEvent(std::string& prefixedName, std::string& stageText) = 0;
};

} // namespace game
