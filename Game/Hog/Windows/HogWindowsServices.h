#pragma once
// What the windows around a round provide to the round's parts through the game's registry.

#include "Game/Services/HogPunishmentWindows.h"

#include <memory>

namespace game
{

// Punishment windows over hidden-object windows that can host one (IHogPunishmentHost).
std::shared_ptr<IHogPunishmentWindows> MakeHogPunishmentWindows();

} // namespace game
