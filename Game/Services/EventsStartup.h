#pragma once
// What the application needs of the events at close: the event window's drop manager and the event
// tutorial's queue. Its test double
// (testing/services): no event window is open.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IEventsStartup
{
public:
    virtual ~IEventsStartup() = default;
    static std::shared_ptr<IEventsStartup> CreateDouble();
    inline static const CServiceDeclaration<IEventsStartup> kServiceDeclaration{};

    // When the event window is open: finishes every drop and collect effect of its drop manager at
    // once and answers true; false when no event window is open.
    virtual bool FinishEventWindowDrops() = 0;
    // Before the windows close at the quit: the event tutorial lets go of the windows it queued, so
    // that they close with the others while the game state still lives.
    virtual void ReleaseTutorial() = 0;
};

} // namespace game
