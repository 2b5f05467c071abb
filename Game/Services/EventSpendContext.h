#pragma once
// Where crystals spent inside an event are reported: while the player is in the event window and an
// event runs, the event's "event_" name and its current stage ("stage_" and its number). The inert
// default: the player is in no event.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IEventSpendContext
{
public:
    virtual ~IEventSpendContext() = default;
    static std::shared_ptr<IEventSpendContext> CreateDouble();
    inline static const CServiceDeclaration<IEventSpendContext> kServiceDeclaration{};
    // False outside an event; the two texts are then left as they are.
    virtual bool GetEventStage(std::string& prefixedName, std::string& stageName) = 0;
};

} // namespace game
