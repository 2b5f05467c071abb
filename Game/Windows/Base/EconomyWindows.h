#pragma once
// The windows the economy opens, installed as its IEconomyWindows: the game's info window.

#include "Game/Services/EconomyWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IEconomyWindows> MakeEconomyWindows();

} // namespace game
