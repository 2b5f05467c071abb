#pragma once
// What the event client needs of the events schedule: whether the game runs in debug-event mode
// ("debug_event" = "true" in the game configuration's settings), in which event requests are
// answered from canned reply files. The inert default is off: every request goes to the server.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IEventsDebugMode
{
public:
    virtual ~IEventsDebugMode() = default;
    static std::shared_ptr<IEventsDebugMode> CreateDouble();
    inline static const CServiceDeclaration<IEventsDebugMode> kServiceDeclaration{};

    virtual bool IsDebugEvent() = 0;
};

} // namespace game
