/*
 * Supplies booster start requests and usage statistics that go nowhere. The event passed to
 * RequestStart is left unchanged, so no start follows and a caller has no result to wait for.
 */
#include "Game/Services/MapBoosterServices.h"

namespace game
{
namespace
{

class CBoosterEventsDouble final : public IMapBoosterEvents
{
public:
    void RequestStart(IGameEvent&, bool) override {}
};

class CBoosterStatisticsDouble final : public IMapBoosterStatistics
{
public:
    void SendBoosterUse(const std::string&) override {}
};

} // namespace

std::shared_ptr<IMapBoosterEvents> IMapBoosterEvents::CreateDouble()
{
    return std::make_shared<CBoosterEventsDouble>();
}

std::shared_ptr<IMapBoosterStatistics> IMapBoosterStatistics::CreateDouble()
{
    return std::make_shared<CBoosterStatisticsDouble>();
}

} // namespace game
