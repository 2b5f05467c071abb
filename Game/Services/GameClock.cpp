/*
 * Both shorthands look up the clock service on each call, caching neither clock nor time.
 */
#include "Game/Services/GameClock.h"
#include "Game/Services/ServiceRegistry.h"

namespace game
{

int64_t WallClockMs()
{
    return Service<IGameClock>()->NowMs();
}

int64_t WallClockSeconds()
{
    return Service<IGameClock>()->NowSeconds();
}

} // namespace game
