#pragma once
// The start-up chain's view of the downloadable content: an IOnlineStartup that runs the downloading
// holder itself and hands every other call to `rest` (inert when null).

#include "Game/Services/OnlineStartup.h"

#include <memory>

namespace game
{

std::shared_ptr<IOnlineStartup> CreateDlcOnlineStartup(std::shared_ptr<IOnlineStartup> rest);

} // namespace game
