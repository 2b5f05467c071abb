#pragma once
// The map window as map objects open windows over it: the hidden-object round full screen and its
// finish window as a modal child. The map window installs itself while it exists; the inert default
// has none, and nothing opens.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWindow.h"

#include <memory>

namespace game
{

class IHogMapWindow
{
public:
    virtual ~IHogMapWindow() = default;
    // A game window (game::CWindow); null without a map window.
    virtual ob::gui::WindowPtr GetMapWindow() = 0;

    static std::shared_ptr<IHogMapWindow> CreateDouble();
    inline static const CServiceDeclaration<IHogMapWindow> kServiceDeclaration{};
};

} // namespace game
