#pragma once
// What the game data load needs of the map windows: the map window, which creates the map with its
// scene. Its test double (testing/services): no map window.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CBaseWidget.h"

#include <memory>

namespace game
{

class IMapWindowsStartup
{
public:
    virtual ~IMapWindowsStartup() = default;
    static std::shared_ptr<IMapWindowsStartup> CreateDouble();
    inline static const CServiceDeclaration<IMapWindowsStartup> kServiceDeclaration{};

    // A new map window (it creates the map); the application makes it the root window. Null when
    // none can be made.
    virtual ob::misc::CRefPtr<ob::gui::CBaseWidget> CreateMapWindow() = 0;
};

} // namespace game
