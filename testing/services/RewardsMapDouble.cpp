/*
 * Answers as if neither the player's map nor a friend's map were open: pointers are null, flags
 * are false and requests to change something are refused.
 */
#include "Game/Services/RewardsMap.h"

namespace game
{
namespace
{

class CNoMap final : public IRewardsMap
{
public:
    CDropManager* GetCurrentMapDropManager() override { return nullptr; }
    const ob::gui::CBaseWidget* GetMapWindow() override { return nullptr; }
    bool GetMapStateFlag(std::string_view) override { return false; }
    bool IsVisitShown() override { return false; }
    CDropManager* GetFriendMapDropManager() override { return nullptr; }
    const ob::gui::CBaseWidget* GetFriendMapScreen() override { return nullptr; }
    // False means nothing was granted, so a test of a decor reward needs its own map.
    bool GrantDecor(std::string_view) override { return false; }
    ob::gui::WidgetPtr GetDecorDropSlot() override { return {}; }
    ob::gui::WidgetPtr FindQuestWidgetSpendingArtefact(std::string_view) override { return {}; }
    bool AddQuestConditionProgress(std::string_view, int32_t) override { return false; }
    // No value rather than a zero vector, which could be taken for a real position.
    std::optional<ob::misc::FloatVector> GetMapBoosterTargetPosition(std::string_view) override
    {
        return std::nullopt;
    }
};

} // namespace

std::shared_ptr<IRewardsMap> IRewardsMap::CreateDouble()
{
    return std::make_shared<CNoMap>();
}

} // namespace game
