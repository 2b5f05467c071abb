#pragma once
// What the appearance schedules need of the game application: the properties folder their files
// are downloaded into, and the main window's activation. The inert default knows no folder (no
// schedule file is read or kept) and never reports an activation.

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class IScheduleHost
{
public:
    virtual ~IScheduleHost() = default;
    static std::shared_ptr<IScheduleHost> CreateDouble();
    inline static const CServiceDeclaration<IScheduleHost> kServiceDeclaration{};

    // UTF-8 path without a trailing "/"; empty when there is none.
    virtual std::string GetPropertiesFolder() = 0;
    // The listener is called on the main thread with true each time the main window becomes active,
    // until it is disconnected by its tag.
    virtual void ConnectActivation(const void* tag, std::function<void(bool)> listener) = 0;
    virtual void DisconnectActivation(const void* tag) = 0;
};

} // namespace game
