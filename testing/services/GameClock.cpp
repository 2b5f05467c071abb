#include "Game/Services/GameClock.h"
#include "Game/Services/RandomSource.h"

#include "os/clock.h"
#include "os/random.h"

namespace game
{

namespace
{
class CSystemClock final : public IGameClock
{
public:
    int64_t NowMs() override { return os::UnixTimeMs(); }
};
} // namespace

std::shared_ptr<IGameClock> IGameClock::CreateDouble()
{
    return std::make_shared<CSystemClock>();
}

std::shared_ptr<IRandomSource> IRandomSource::CreateDouble()
{
    uint32_t seed = 0;
    if (!os::RandomBytes(&seed, sizeof seed))
        seed = static_cast<uint32_t>(os::UnixTimeMs());
    return std::make_shared<CSeededRandom>(seed);
}

} // namespace game
