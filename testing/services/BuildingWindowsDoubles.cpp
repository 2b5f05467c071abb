#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/CommunityLinks.h"

namespace game
{
namespace
{

class CNoBuildingStatistics final : public IBuildingStatistics
{
public:
    void SendLightsChangeEvent(int, std::string_view, std::string_view) override {}
    void SendLightsBuyEvent(int, std::string_view, std::string_view) override {}
    void SendLightsGemsSpent(std::string_view, std::string_view, int, int) override {}
};

class CNoCommunityLinks final : public ICommunityLinks
{
public:
    std::string GetUrl(std::string_view) override { return {}; }
    bool IsRewardTaken() override { return m_Taken; }
    void SetRewardTaken() override { m_Taken = true; }

private:
    // Starts false and has no way back once set; each CreateDouble call makes a new object, so the
    // flag is not shared between them.
    bool m_Taken = false;
};

} // namespace

std::shared_ptr<IBuildingStatistics> IBuildingStatistics::CreateDouble()
{
    return std::make_shared<CNoBuildingStatistics>();
}

std::shared_ptr<ICommunityLinks> ICommunityLinks::CreateDouble()
{
    return std::make_shared<CNoCommunityLinks>();
}

} // namespace game
