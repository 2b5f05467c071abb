#pragma once
// The hints badge of the map and event screens: "hints_count_text" shows the hint collections the
// player can assemble now; with none, it and "hints_count_circle" are hidden (keeping their room).

#include "engine/gui/CBaseWidget.h"

#include <cstdint>

namespace game
{

// 0 without funds.
int32_t CountAvailableHints();
void UpdateHintsCountBadge(const ob::gui::CBaseWidget& window, int32_t hints);
void UpdateHintsCountBadge(const ob::gui::CBaseWidget& window);

} // namespace game
