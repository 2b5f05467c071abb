#pragma once
// The running game's wall clock and random source outside a replay: the system's clock and a source
// seeded from the system's entropy. Header only, as the tests' doubles of both interfaces are these.

#include "Game/Services/GameClock.h"
#include "Game/Services/RandomSource.h"

#include "os/clock.h"
#include "os/random.h"

#include <cstdint>
#include <random>

namespace game
{

class CSystemClock final : public IGameClock
{
public:
    int64_t NowMs() override { return os::UnixTimeMs(); }
};

class CSeededRandom final : public IRandomSource
{
public:
    explicit CSeededRandom(uint32_t seed) : m_Engine(seed) {}
    int Next() override { return static_cast<int>(m_Engine() >> 17) & kMax; }

private:
    std::mt19937 m_Engine;
};

// The current time's low bits when the system has no entropy to give.
inline uint32_t EntropySeed()
{
    uint32_t seed = 0;
    if (!os::RandomBytes(&seed, sizeof seed))
        seed = static_cast<uint32_t>(os::UnixTimeMs());
    return seed;
}

} // namespace game
