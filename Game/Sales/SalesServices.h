#pragma once
// The sales manager in the start-up chain and the map window's frame: an IOnlineStartup that makes
// and deletes the sales manager (and lets the user manager ask for the schedule once the player's id
// is known), handing every other call to `rest`; and the map window's per-frame sales update.

#include "Game/Services/MapFrameServices.h"
#include "Game/Services/OnlineStartup.h"

#include <memory>

namespace game
{

std::shared_ptr<IOnlineStartup> CreateSalesOnlineStartup(std::shared_ptr<IOnlineStartup> rest);
std::shared_ptr<IMapSales> MakeMapSales();

} // namespace game
