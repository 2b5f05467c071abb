#pragma once
// The generic game widgets' creators, provided to the game's registrations (Game/Windows/Common/
// GameCreators.h) under their type names; "button_widget" among them replaces the engine's button.

namespace game
{

void ProvideGenericWidgetCreators();

} // namespace game
