#include "Game/Services/MapBoosterServices.h"

namespace game
{
namespace
{

class CInertBoosterEvents final : public IMapBoosterEvents
{
public:
    void RequestStart(IGameEvent&, bool) override {}
};

class CInertBoosterStatistics final : public IMapBoosterStatistics
{
public:
    void SendBoosterUse(const std::string&) override {}
};

} // namespace

std::shared_ptr<IMapBoosterEvents> IMapBoosterEvents::CreateInert()
{
    return std::make_shared<CInertBoosterEvents>();
}

std::shared_ptr<IMapBoosterStatistics> IMapBoosterStatistics::CreateInert()
{
    return std::make_shared<CInertBoosterStatistics>();
}

} // namespace game
