#pragma once
// What the windows around a round provide to the round's parts through the game's registry.

#include "Game/Services/HogPunishmentWindows.h"
#include "Game/Services/HogWindowsStartup.h"

#include <memory>

namespace game
{

// Punishment windows over hidden-object windows that can host one (IHogPunishmentHost).
std::shared_ptr<IHogPunishmentWindows> MakeHogPunishmentWindows();
// The open round's window for the application (hidden while the game is inactive).
std::shared_ptr<IHogWindowsStartup> MakeHogWindowsStartup();

} // namespace game
