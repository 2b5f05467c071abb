/*
 * Sets up the game's folders, then the local state, then the online services, before the
 * application object is created and initialised.
 */
#include "Game/App/CGameApplication.h"
#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"
#include "Game/App/DebugWritePause.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/core/CGameConfig.h"

namespace game
{

void PreInit()
{
    ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
    CGamePaths::Instance().Init(config.m_UserFolder);
#ifdef OB_TEST_HOOKS
    // Takes the root path, so it has to follow Init.
    InstallDebugWritePause(CGamePaths::Instance().GetRootPath());
#endif
    CLocalState::Instance();
    CLocalState::Get()->Load();
    auto online = Service<IOnlineStartup>();
    // GameApplicationTest expects these four calls in exactly this order.
    online->CreateDownloadingHolder();
    online->CreateSalesManager();
    online->StartDownloadingProfile();
    online->CreateStatistics();
}

} // namespace game
