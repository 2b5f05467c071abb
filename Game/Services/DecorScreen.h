#pragma once
// What the decorations need of the map window beyond IMapScreen: the window as the host of the
// flying icons and the place buttons, its input-off flag (set during an icon's flight), its decor
// mode (the panel's up and down buttons), the screen size for the zoom-out over a decor's places,
// and the "get_decor" statistics event. The inert default has no window, ignores the flag and the
// mode and drops the event.

#include "Game/Services/ServiceRegistry.h"
#include "engine/graphics/Vectors.h"
#include "engine/gui/CBaseWidget.h"

#include <memory>
#include <string>

namespace game
{

class IDecorScreen
{
public:
    virtual ~IDecorScreen() = default;
    static std::shared_ptr<IDecorScreen> CreateDouble();
    inline static const CServiceDeclaration<IDecorScreen> kServiceDeclaration{};

    // The map window as a widget parent; null without one.
    virtual ob::gui::BaseWidgetPtr GetWindowWidget() = 0;
    virtual void SetInputOff(bool off) = 0;
    // The map window's decor mode (the decor panel open).
    virtual void SetDecorMode(bool on) = 0;
    virtual ob::misc::IntVector GetScreenSize() = 0;
    virtual void SendGetDecor(const std::string& decorId) = 0;
};

} // namespace game
