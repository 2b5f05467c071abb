#pragma once
// What the application needs of the hidden-object windows: the open round's window, hidden while
// the main window is inactive. Inert until that subsystem installs itself: no round is open.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CBaseWidget.h"

#include <memory>

namespace game
{

class IHogWindowsStartup
{
public:
    virtual ~IHogWindowsStartup() = default;
    static std::shared_ptr<IHogWindowsStartup> CreateInert();
    inline static const CServiceDeclaration<IHogWindowsStartup> kServiceDeclaration{};

    // The open hidden-object window, or null.
    virtual ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() = 0;
};

} // namespace game
