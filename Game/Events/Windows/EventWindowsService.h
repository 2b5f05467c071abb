#pragma once
// The event windows the schedule and the running event open, behind IEventWindows: the completion
// window queued on the map window, the reload notice centred over it and the reminder queued on it.
// Without a map window nothing opens, and a completion counts as closed at once so that its rewards
// are still collected. The description opens over the event window, else over the root window.

#include "Game/Services/EventWindows.h"

#include <memory>

namespace game
{

std::shared_ptr<IEventWindows> MakeEventWindows();

} // namespace game
