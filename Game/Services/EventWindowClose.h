#pragma once
// What the user manager needs of the events when the player's guid changes: the open event window
// closed with its full-screen fade. Its test double (testing/services): no event window is
// open.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IEventWindowClose
{
public:
    virtual ~IEventWindowClose() = default;
    static std::shared_ptr<IEventWindowClose> CreateDouble();
    inline static const CServiceDeclaration<IEventWindowClose> kServiceDeclaration{};

    // Closes the current event window with its full-screen fade; nothing when none is open.
    virtual void CloseOpenEventWindow() = 0;
};

} // namespace game
