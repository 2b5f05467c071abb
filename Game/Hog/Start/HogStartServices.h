#pragma once
// The start windows behind the seams that map objects open them through: the adventure start
// window of a hidden-object entry opens over the map window and hands the round's start to its
// entry once the player started the search and the window has closed; the start window's friend
// change opens the friends hint window.

#include "Game/Services/HogFriendsHintWindow.h"
#include "Game/Services/HogStartWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogStartWindows> MakeHogStartWindows();
// The friends hint window over the start window, centred, as its modal child.
std::shared_ptr<IHogFriendsHintWindow> MakeHogFriendsHintWindow();

} // namespace game
