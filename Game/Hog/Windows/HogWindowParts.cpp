/*
 * Splits the space left over on each axis evenly, so a child larger than its window gets a
 * negative position; 100 within 800 lands at 350.
 */
#include "Game/Hog/Windows/HogWindowParts.h"

#include "engine/gui/CBaseWidget.h"

namespace game
{

void CenterChild(const ob::gui::CBaseWidget& window, ob::gui::CBaseWidget& child)
{
    const ob::misc::FloatVector outer = window.GetSize();
    ob::misc::FloatVector inner = child.GetSize();
    if (child.HasFlags(ob::gui::kWidgetPendingRemoval))
        inner = {0.0f, 0.0f};
    child.SetPosition((outer.x - inner.x) / 2.0f, (outer.y - inner.y) / 2.0f);
}

} // namespace game
