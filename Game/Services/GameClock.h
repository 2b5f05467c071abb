#pragma once
// The game's wall clock: milliseconds since 1970. Every building, booster, chest, decoration and
// schedule timer reads it, so that a test moves all of them at once by installing one fake.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>

namespace game
{

class IGameClock
{
public:
    virtual ~IGameClock() = default;
    // Milliseconds since 1970.
    virtual int64_t NowMs() = 0;
    // Whole seconds since 1970, from the same reading.
    int64_t NowSeconds() { return FloorSeconds(NowMs()); }

    static int64_t FloorSeconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

    // The system's wall clock (the game's CSystemClock, Game/App/ClockAndRandom.h).
    static std::shared_ptr<IGameClock> CreateDouble();
    inline static const CServiceDeclaration<IGameClock> kServiceDeclaration{};
};

// Shorthands for the installed clock.
inline int64_t WallClockMs()
{
    return Service<IGameClock>()->NowMs();
}
inline int64_t WallClockSeconds()
{
    return Service<IGameClock>()->NowSeconds();
}

} // namespace game
