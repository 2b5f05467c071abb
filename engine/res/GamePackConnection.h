#pragma once
// Connects the game packs of the file layer to the resource manager: the packages stored in
// "game.pack" are registered with, and unregistered from, whichever manager exists at the time.
// The manager's construction does this; calling it again is harmless.

namespace ob::res
{

void ConnectGamePacks();

} // namespace ob::res
