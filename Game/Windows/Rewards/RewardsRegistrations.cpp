/*
 * Ties the type name "DroppedItem" to the factory that makes a bare item for a scene.
 */
#include "Game/Windows/Rewards/RewardsRegistrations.h"

#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Rewards/CDroppedItem.h"

namespace game
{

void ProvideRewardsCreators()
{
    CGameCreators::Instance().ProvideMapObject("DroppedItem", &CreateDroppedItemObject);
}

} // namespace game
