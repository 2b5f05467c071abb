#pragma once
// Small steps the windows around a hidden-object round share.

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

// Places the child at the centre of the window; a child pending removal counts as size 0.
void CenterChild(const ob::gui::CBaseWidget& window, ob::gui::CBaseWidget& child);

} // namespace game
