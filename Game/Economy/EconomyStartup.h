#pragma once
// What the start-up chain asks of the game data and the economy, installed as the game's
// IGameDataStartup: the static descriptions (the master made current at start, freed at shutdown)
// and the funds holder (created, fed the saved funds, asked for its part before a live save,
// destroyed), and the data-file check against "properties/resources.crc".

#include "Game/Services/GameDataStartup.h"

#include <memory>

namespace game
{

std::shared_ptr<IGameDataStartup> MakeEconomyStartup();

} // namespace game
