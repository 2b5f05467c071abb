#include "Game/Saves/SavesStartup.h"

#include "Game/Online/CUserManager.h"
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

class CSavesOnlineStartup : public IOnlineStartup
{
public:
    explicit CSavesOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
        : m_Rest(rest ? std::move(rest) : IOnlineStartup::CreateInert())
    {
    }

    void CreateSaveManager() override
    {
        CSaveManager::Create();
        ConnectUserManagerHooks();
    }
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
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
        if (!VisitSynchronizer())
            VisitSynchronizer() = std::make_unique<CSaveSynchronizationManager>();
    }
    void UpdateSyncClient() override
    {
        if (VisitSynchronizer())
            VisitSynchronizer()->Update();
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->Update();
    }
    void DestroySaveSynchronizer() override { VisitSynchronizer().reset(); }

    void CreateDownloadingHolder() override { m_Rest->CreateDownloadingHolder(); }
    void StartDownloadingProfile() override { m_Rest->StartDownloadingProfile(); }
    void UpdateDownloadingHolder() override { m_Rest->UpdateDownloadingHolder(); }
    void BindDownloadStates() override { m_Rest->BindDownloadStates(); }
    void StartAdditionalProfile() override { m_Rest->StartAdditionalProfile(); }
    void DownloadMandatoryItems(std::shared_ptr<ILoadingWindow> progressOwner, IStartupHost& host) override
    {
        m_Rest->DownloadMandatoryItems(std::move(progressOwner), host);
    }
    void DestroyDownloadingHolder() override { m_Rest->DestroyDownloadingHolder(); }
    void CreateSalesManager() override { m_Rest->CreateSalesManager(); }
    void DestroySalesManager() override { m_Rest->DestroySalesManager(); }
    void CreateStatistics() override { m_Rest->CreateStatistics(); }
    void UpdateStatistics() override { m_Rest->UpdateStatistics(); }
    void SendSessionStart() override { m_Rest->SendSessionStart(); }
    void CancelAndDestroyStatistics() override { m_Rest->CancelAndDestroyStatistics(); }
    bool HasUserManager() override { return m_Rest->HasUserManager(); }
    void ConnectLoginListener(const void* owner, std::function<void(int status)> listener) override
    {
        m_Rest->ConnectLoginListener(owner, std::move(listener));
    }
    void RemoveLoginListener(const void* owner) override { m_Rest->RemoveLoginListener(owner); }
    void AnnounceLogin() override { m_Rest->AnnounceLogin(); }
    void RequestPlayerId() override { m_Rest->RequestPlayerId(); }
    void UpdateUserManager() override { m_Rest->UpdateUserManager(); }
    void DestroyUserManager() override { m_Rest->DestroyUserManager(); }
    void CreatePushClient() override { m_Rest->CreatePushClient(); }
    bool HasPushClient() override { return m_Rest->HasPushClient(); }
    void UpdatePushClient() override { m_Rest->UpdatePushClient(); }
    void FetchPushNow() override { m_Rest->FetchPushNow(); }
    void BuildPersonsRegistry() override { m_Rest->BuildPersonsRegistry(); }
    bool IsPersonsRegistryBuilt() override { return m_Rest->IsPersonsRegistryBuilt(); }
    void UpdatePersonsRegistry() override { m_Rest->UpdatePersonsRegistry(); }
    void CreateVersionChecker() override { m_Rest->CreateVersionChecker(); }
    void TickVersionChecker() override { m_Rest->TickVersionChecker(); }
    void DestroyVersionChecker() override { m_Rest->DestroyVersionChecker(); }
    bool FinishVisitDrops() override { return m_Rest->FinishVisitDrops(); }

private:
    std::shared_ptr<IOnlineStartup> m_Rest;
};

// One object for every save interface the other subsystems call.
class CSaveServices : public ISaveManager, public IMapSaveManager, public IPurchaseSaveManager
{
public:
    void StoreSessionSaveId() override
    {
        if (CSaveManager* manager = CSaveManager::Instance())
            manager->StoreSessionSaveId();
    }
};

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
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
    InstallUnlessPresent<ISaveManager>(services);
    InstallUnlessPresent<IMapSaveManager>(services);
    InstallUnlessPresent<IPurchaseSaveManager>(services);
}

} // namespace game
