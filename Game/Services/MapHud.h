#pragma once
// The map window's HUD and its buttons as the map window calls them: the counters refreshed, the
// question whether a point lies over the HUD, the HUD's pressed buttons, the click handlers of its
// four counter images and the one-second event timer step. The inert HUD has nothing of its own:
// the map window still refreshes its resource panel, no point is over the HUD and no event is taken.

#include "engine/graphics/Vectors.h"

#include <memory>

namespace ob::gui
{
class CBaseWidget;
class CWindow;
} // namespace ob::gui

namespace game
{

class IMapHud
{
public:
    virtual ~IMapHud() = default;
    static std::shared_ptr<IMapHud> CreateInert();

    // After the map window refreshed its resource panel.
    virtual void UpdateHud(ob::gui::CWindow& window) = 0;
    // The point in window coordinates.
    virtual bool IsOverHud(ob::gui::CWindow& window, const ob::misc::IntVector& point) = 0;
    // A named event of the map window; true when the HUD took it.
    virtual bool OnEvent(ob::gui::CWindow& window, const char* name, ob::gui::CBaseWidget* sender) = 0;
    // Connects the click handlers of "resources_image", "gems_image", "resources_heart", "fire_image".
    virtual void ConnectHudImages(ob::gui::CWindow& window) = 0;
    // Once a second (wall clock) while the map window exists.
    virtual void OnTimerStep(ob::gui::CWindow& window) = 0;
};

} // namespace game
