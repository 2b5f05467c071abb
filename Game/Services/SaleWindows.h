#pragma once
// The sale windows as the sales manager and the services list open them: the pop-up of a scheduled
// in-app sale (queued over the event window while one is open, else the map window), and the
// window of a sale button, opened at once over the pressing window. Sales are shared, so a window
// keeps its sale whatever the manager does meanwhile. The inert default opens nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace ob::gui
{
class CWindow;
}

namespace game
{

class CSale;

class ISaleWindows
{
public:
    virtual ~ISaleWindows() = default;
    static std::shared_ptr<ISaleWindows> CreateDouble();
    inline static const CServiceDeclaration<ISaleWindows> kServiceDeclaration{};

    virtual void OpenScheduledSale(const std::shared_ptr<CSale>& sale) = 0;
    virtual void OpenSaleFromButton(ob::gui::CWindow& over, const std::shared_ptr<CSale>& sale) = 0;
};

} // namespace game
