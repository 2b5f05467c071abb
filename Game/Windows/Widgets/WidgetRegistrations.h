#pragma once
// The generic game widgets' creators, registered by type name in the engine's widget type registry.
// "button_widget" replaces the engine's own button: its creator is unregistered first (the first
// registration of a name wins).

namespace game
{

void RegisterGenericWidgetTypes();

} // namespace game
