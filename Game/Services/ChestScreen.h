#pragma once
// Where the chest's windows open: the map window, and the event window while one is open (the map
// window and the event screen install themselves here). The requirements widget of map windows is
// filled by the map windows. The inert default knows no window: nothing opens, nothing is filled.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class CFundRates;
class CWindow;

class IChestScreen
{
public:
    virtual ~IChestScreen() = default;
    virtual CWindow* GetMapWindow() = 0;
    // Null while no event window is open.
    virtual CWindow* GetEventWindow() = 0;
    // Fills a "requirements" widget with the requirements for the window (source kind and owner id as
    // the requirements widget reports them).
    virtual void FillRequirements(ob::gui::CBaseWidget& widget, const CFundRates& requirements,
                                  CWindow& window, int sourceKind, const std::string& ownerId) = 0;

    static std::shared_ptr<IChestScreen> CreateDouble();
    inline static const CServiceDeclaration<IChestScreen> kServiceDeclaration{};
};

} // namespace game
