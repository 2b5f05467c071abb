#pragma once
// The tutorial behind IHogWindowTutorial: the combo lesson of CTutorial and the areas of the
// tutorial overlay. Main thread only.

#include "Game/Services/HogWindowTutorial.h"

#include <memory>

namespace game
{

class CTutorial;

// The tutorial outlives the service (the game's is never destroyed).
std::shared_ptr<IHogWindowTutorial> MakeHogWindowTutorial(CTutorial& tutorial);

} // namespace game
