/*
 * Supplies a statistics service that discards each event it is sent. Nothing is counted or kept,
 * so a test cannot learn from it whether an event was sent or with what amounts; that takes a
 * recording implementation of the same interface.
 */
#include "Game/Services/CollectionsStatistics.h"

namespace game
{
namespace
{

class CNoCollectionsStatistics final : public ICollectionsStatistics
{
public:
    void SendBlockerGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendGoalGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendHouseGemsSpent(std::string_view, std::string_view, std::string_view, int, int) override {}
    void SendLightsBuyEvent(int, std::string_view, std::string_view) override {}
    void SendCollectionGemsSpent(std::string_view, int, int) override {}
    void SendEventHintGemsSpent(bool, std::string_view, int, int) override {}
    void SendHintUpgradeGemsSpent(bool, std::string_view, int, int) override {}
};

} // namespace

std::shared_ptr<ICollectionsStatistics> ICollectionsStatistics::CreateDouble()
{
    return std::make_shared<CNoCollectionsStatistics>();
}

} // namespace game
