#pragma once
// game::IEventLeave: leaving the running event from a window around a round (the cancel button of
// the network-pending overlay over an event round's clip). The events schedule installs it; until
// then leaving does nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IEventLeave
{
public:
    virtual ~IEventLeave() = default;
    static std::shared_ptr<IEventLeave> CreateDouble();
    inline static const CServiceDeclaration<IEventLeave> kServiceDeclaration{};

    // Silent: no message on the way back to the map.
    virtual void LeaveEvent(bool silent) = 0;
};

} // namespace game
