/*
 * Answers as if no event were running: the screen, its drop manager and the running event are all
 * null, so callers must check each pointer before use.
 */
#include "Game/Services/RewardsEvent.h"

namespace game
{
namespace
{

class CNoEvent final : public IRewardsEvent
{
public:
    const ob::gui::CBaseWidget* GetEventScreen() override { return nullptr; }
    CDropManager* GetEventScreenDropManager() override { return nullptr; }
    void RefreshEventScreen() override {}
    std::shared_ptr<IRewardsRunningEvent> GetRunningEvent() override { return nullptr; }
};

} // namespace

std::shared_ptr<IRewardsEvent> IRewardsEvent::CreateDouble()
{
    return std::make_shared<CNoEvent>();
}

} // namespace game
