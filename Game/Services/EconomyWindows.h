#pragma once
// The game window the economy opens: the info window that tells the player what a purchase gave.
// The game's message boxes install it. The inert default opens nothing.

#include "Game/Services/ServiceRegistry.h"
#include "engine/WChar.h"

#include <memory>
#include <string>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class IEconomyWindows
{
public:
    virtual ~IEconomyWindows() = default;
    // Opens the info window over parent with the title string id, an image and a message; answers
    // it (the GUI tree keeps it as the parent's modal child), or null when none was opened.
    virtual ob::gui::CWindow* ShowInfoWindow(ob::gui::CWindow* parent, int titleId, const std::string& image,
                                             const ob::WString& message) = 0;

    static std::shared_ptr<IEconomyWindows> CreateDouble();
    inline static const CServiceDeclaration<IEconomyWindows> kServiceDeclaration{};
};

} // namespace game
