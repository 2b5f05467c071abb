#pragma once
// The visits in the game: the map's view of the visit (IMapVisit, the houses of a friend's map and
// the friend-location button), the map window's per-frame visit tick (IMapVisitTick), the friend's
// map screen for the rewards (a layer of IRewardsMap) and the start-up's finishing of its drops
// at close (a layer of IOnlineStartup).

#include "Game/Services/OnlineStartup.h"

#include <memory>

namespace game
{

// Each is kept when a stand-in was installed before; the rewards layer goes over the seam there now.
void InstallVisitServices();

std::shared_ptr<IOnlineStartup> CreateVisitsOnlineStartup(std::shared_ptr<IOnlineStartup> rest);

} // namespace game
