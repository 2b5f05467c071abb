#pragma once
// The rewards' creators for the game's registrations: the map object type "DroppedItem". Called
// before the application starts.

namespace game
{

void ProvideRewardsCreators();

} // namespace game
