#pragma once
// The start windows behind the seams that map objects open them through: the adventure start
// window of a hidden-object entry opens over the map window and hands the round's start to its
// entry once the player started the search and the window has closed.

#include "Game/Services/HogStartWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogStartWindows> MakeHogStartWindows();

} // namespace game
