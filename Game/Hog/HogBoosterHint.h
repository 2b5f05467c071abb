#pragma once
// The booster hint of the tutorial, behind IHogBoosterTutorial: the start window's booster list
// starts it on the view of the first booster the player has never started (its clip
// "tutorial_<booster>" in the view's "tutorial_clip"); toggling that view swaps the clip for the
// window's "tutorial_research_arrow"; the window's next press hides the arrow and ends the hint.

#include "Game/Services/HogBoosterTutorial.h"

#include <memory>

namespace game
{

std::shared_ptr<IHogBoosterTutorial> MakeHogBoosterHint();

} // namespace game
