#pragma once
// game::CreateHogHintView: the view a used hint opens, by the hint's kind. Main thread only.

#include "Game/Hog/CHogHintView.h"

#include <memory>

namespace game
{

// Kind 0 (the fenrik hint) gives the pair view in pairs rounds and the standard view otherwise; kind 1
// the totem, 3 the torch and 6 the dust (single-object rounds only), 2 the glass, 4 the amulet and 7
// the dandelion (pairs rounds only), 5 the lamp, 8 the sphere. The other kinds' views
// are not part of the game yet: they, and a hint of no kind, give no view.
std::shared_ptr<CHogHintView> CreateHogHintView(CHogHintView::ParamsT params);

} // namespace game
