#pragma once
// The round's purchase windows behind IHogRoundWindows: the time purchase, the hint buying window
// and the booster purchase open over the nearest window of the widget they are given, centred, as
// its modal child, and report their result when they close.

#include "Game/Services/HogRoundWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogRoundWindows> MakeHogRoundWindows();

} // namespace game
