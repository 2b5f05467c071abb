#pragma once
// Queues a window on a parent window: the parent opens its queued windows one at a time as modal
// children, each laid out and centred over it. The inert default opens the window at once, centred
// over the parent.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWindow.h"

#include <memory>

namespace game
{

class ICenteredWindowQueue
{
public:
    virtual ~ICenteredWindowQueue() = default;
    static std::shared_ptr<ICenteredWindowQueue> CreateDouble();
    inline static const CServiceDeclaration<ICenteredWindowQueue> kServiceDeclaration{};

    virtual void QueueCenteredWindow(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window) = 0;
};

} // namespace game
