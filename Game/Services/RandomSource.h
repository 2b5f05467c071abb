#pragma once
// The game's one pseudo-random source: every draw that would take the C library's generator (award
// picks, search modes, throw offsets) takes this one, so that a seed replays a whole run.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>

namespace game
{

class IRandomSource
{
public:
    static constexpr int kMax = 0x7fff; // the C library's RAND_MAX on the original platform

    virtual ~IRandomSource() = default;
    // A number from 0 to kMax.
    virtual int Next() = 0;
    // Next() modulo n, as callers of the C library's generator take it; 0 when n < 1.
    int Below(int n) { return n < 1 ? 0 : Next() % n; }

    // A source seeded from the system's entropy (the game's CSeededRandom, Game/App/ClockAndRandom.h).
    static std::shared_ptr<IRandomSource> CreateDouble();
    inline static const CServiceDeclaration<IRandomSource> kServiceDeclaration{};
};

} // namespace game
