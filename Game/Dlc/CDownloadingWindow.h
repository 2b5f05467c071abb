#pragma once
// The game's windows of the downloadable content.

#include "Game/Dlc/DownloadingContext.h"

#include <memory>

namespace game
{

std::shared_ptr<IDownloadingWindows> MakeDownloadingWindows();

} // namespace game
