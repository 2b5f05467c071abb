// The wall clock's and the random source's doubles are the game's own system sources.
#include "Game/App/ClockAndRandom.h"

namespace game
{

std::shared_ptr<IGameClock> IGameClock::CreateDouble()
{
    return std::make_shared<CSystemClock>();
}

std::shared_ptr<IRandomSource> IRandomSource::CreateDouble()
{
    return std::make_shared<CSeededRandom>(EntropySeed());
}

} // namespace game
