#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/CollectionsStatistics.h"

namespace game
{
namespace
{

class CNoCollectionsScreen final : public ICollectionsScreen
{
public:
    bool HasArtefactSource(const std::string&) override { return false; }
    void GoToArtefactSource(const std::string&) override {}
    void GoToArtefactSourceAfterClose(const std::string&, ob::gui::CWindow*) override {}
    void GoToSuggestedHogEntry() override {}
    int32_t GetFireCost() override { return 0; }
    bool GetBuildingCluster(const std::string&, std::string&) override { return false; }
    ob::gui::CWindow* GetMapWindow() override { return nullptr; }
    void UpdateArtefactsBadge() override {}
    void UpdateHintsCountBadge() override {}
    bool IsEventScreenOpen() override { return false; }
    void CloseEventScreen() override {}
    bool IsHogRoundOpen() override { return false; }
};

class CNoCollectionsStatistics final : public ICollectionsStatistics
{
public:
    void SendBlockerGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendGoalGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendHouseGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendLightsBuyEvent(int, std::string_view, std::string_view) override {}
    void SendCollectionGemsSpent(std::string_view, int, int) override {}
    void SendEventHintGemsSpent(bool, std::string_view, int, int) override {}
};

} // namespace

std::shared_ptr<ICollectionsScreen> ICollectionsScreen::CreateDouble()
{
    return std::make_shared<CNoCollectionsScreen>();
}

std::shared_ptr<ICollectionsStatistics> ICollectionsStatistics::CreateDouble()
{
    return std::make_shared<CNoCollectionsStatistics>();
}

} // namespace game
