#pragma once
// The creators of the event scene's three map object types, provided to the game's registrations.

namespace game
{

// "event_energy_house", "event_hog_place" and "standard_entity_place".
void ProvideEventMapCreators();
// The same three straight into the quest engine's type registry (tests).
void RegisterEventMapTypes();

} // namespace game
