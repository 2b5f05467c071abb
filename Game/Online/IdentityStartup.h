#pragma once
// The start-up chain's view of the user manager, the statistics client and the push-message client:
// an IOnlineStartup that runs those parts itself and hands every other call to `rest` (the downloads,
// sales, saves, persons, version checker and visits of their own subsystems; inert when null).

#include "Game/Services/OnlineStartup.h"

#include <memory>

namespace game
{

std::shared_ptr<IOnlineStartup> CreateIdentityOnlineStartup(std::shared_ptr<IOnlineStartup> rest);

} // namespace game
