#pragma once
// The round's purchase windows behind IHogRoundWindows: the time purchase and the booster purchase
// open over the nearest window of the widget they are given, centred, as its modal child, and report
// their result when they close. The hint purchase goes to `rest` (the hint buying window is not
// built here).

#include "Game/Services/HogRoundWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogRoundWindows> MakeHogRoundWindows(std::shared_ptr<IHogRoundWindows> rest = nullptr);

} // namespace game
