#pragma once
// What the punishment for random tapping needs of the round's windows: a new punishment window for
// the hidden-object window and the round's scene description. The round's windows install it; the
// inert default makes none, so nothing opens.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWindow.h"

#include <memory>

namespace game
{

class HogDescription;
class IHogWindow;

class IHogPunishmentWindows
{
public:
    virtual ~IHogPunishmentWindows() = default;
    // The punishment window over that hidden-object window; null when none can be made.
    virtual ob::gui::WindowPtr CreatePunishmentWindow(IHogWindow& window,
                                                      const HogDescription& description) = 0;

    static std::shared_ptr<IHogPunishmentWindows> CreateDouble();
    inline static const CServiceDeclaration<IHogPunishmentWindows> kServiceDeclaration{};
};

} // namespace game
