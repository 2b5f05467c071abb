#pragma once
// The game's side of IHogHintReports: the trigger manager, the statistics senders, the running event
// and the push-message client.

#include "Game/Services/HogHintReports.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogHintReports> MakeHogHintReports();

} // namespace game
