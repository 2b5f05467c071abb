// The doubles of the interfaces the application provides are the game's own answers while there is
// no application.
#include "Game/App/NoApplicationServices.h"

namespace game
{

std::shared_ptr<IScheduleHost> IScheduleHost::CreateDouble()
{
    return std::make_shared<CNoApplicationScheduleHost>();
}

std::shared_ptr<IGameSession> IGameSession::CreateDouble()
{
    return std::make_shared<CNoApplicationSession>();
}

std::shared_ptr<ISessionSettings> ISessionSettings::CreateDouble()
{
    return std::make_shared<CNoApplicationSettings>();
}

std::shared_ptr<IPurchaseObservers> IPurchaseObservers::CreateDouble()
{
    return std::make_shared<CNoPurchaseHandlerObservers>();
}

} // namespace game
