/*
 * Ties the save manager and the visit synchroniser to the start-up sequence and to the services
 * other subsystems call. The start-up layer creates, updates and destroys both objects, while the
 * hooks and services look the save manager up on each call and do nothing when it is absent. The
 * synchroniser lives in a function-local static that is empty until the layer fills it.
 */
#include "Game/Saves/SavesStartup.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/OnlineStartupChain.h"
#include "Game/Saves/CSaveManager.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/GameStateLinks.h"

namespace game
{

namespace
{

std::unique_ptr<CSaveSynchronizationManager>& VisitSynchronizer()
{
    static std::unique_ptr<CSaveSynchronizationManager> synchronizer;
    return synchronizer;
}

void ConnectUserManagerHooks()
{
    UserManagerHooks& hooks = CUserManager::Instance().Hooks();
    // The hooks capture nothing and ask for Instance each time, so they stay usable after the save
    // manager is destroyed and created again.
    hooks.setSyncUserId = [](const std::string& guid)
    {
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->SetUserId(guid);
    };
    hooks.newLogin = []
    {
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->UserLoginStatusChanged();
    };
    hooks.closeAndQuit = []
    {
        // A copy: the close handler may replace the links.
        const std::shared_ptr<IApplicationControl> application = GetGameStateLinks().application;
        if (application)
        {
            application->OnClose();
            application->Quit();
        }
    };
}

class CSavesOnlineStartup : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;

    void CreateSaveManager() override
    {
        CSaveManager::Create();
        ConnectUserManagerHooks();
    }
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
        // Create comes first because the next statement uses Instance without a null check.
        CSaveManager::Create();
        CSaveManager::Instance()->LoadBeforeGameStart(
            [&continuation]
            {
                if (continuation)
                    continuation();
                return 0;
            });
    }
    void DestroySaveManager() override { CSaveManager::Destroy(); }
    void CreateSaveSynchronizerIfAbsent() override
    {
        // An existing synchroniser is kept, together with its user id and any command in flight.
        if (!VisitSynchronizer())
            VisitSynchronizer() = std::make_unique<CSaveSynchronizationManager>();
    }
    void UpdateSyncClient() override
    {
        // Both objects are tested, so a frame before their creation or after their destruction
        // does nothing for them.
        if (VisitSynchronizer())
            VisitSynchronizer()->Update();
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->Update();
    }
    // Pointers handed out by GetVisitSynchronizer dangle after this, so callers should fetch a new
    // one instead of keeping it.
    void DestroySaveSynchronizer() override { VisitSynchronizer().reset(); }
};

// One object for every save interface the other subsystems call.
class CSaveServices : public ISaveManager, public IMapSaveManager, public IPurchaseSaveManager
{
public:
    // This single override answers the call whichever of the interfaces it comes through.
    void StoreSessionSaveId() override
    {
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->StoreSessionSaveId();
    }
};

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    // The implementation installed first wins, so calling InstallSaveServices again replaces
    // nothing.
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

std::shared_ptr<IOnlineStartup> CreateSavesOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CSavesOnlineStartup>(std::move(rest));
}

CSaveSynchronizationManager* GetVisitSynchronizer()
{
    return VisitSynchronizer().get();
}

void InstallSaveServices()
{
    const auto services = std::make_shared<CSaveServices>();
    // The interface is named explicitly because it cannot be deduced from a pointer to
    // CSaveServices. The installed services share ownership of the one object.
    InstallUnlessPresent<ISaveManager>(services);
    InstallUnlessPresent<IMapSaveManager>(services);
    InstallUnlessPresent<IPurchaseSaveManager>(services);
}

} // namespace game
