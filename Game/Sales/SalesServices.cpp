#include "Game/Sales/SalesServices.h"

#include "Game/Online/CUserManager.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/ServiceRegistry.h"

namespace game
{

namespace
{

class CSalesOnlineStartup : public IOnlineStartup
{
public:
    explicit CSalesOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
        : m_Rest(rest != nullptr ? std::move(rest) : IOnlineStartup::CreateInert())
    {
    }

    void CreateSalesManager() override
    {
        m_Rest->CreateSalesManager();
        CSalesManager::Create();
        CUserManager::Instance().Hooks().requestSales = []
        {
            if (CSalesManager* manager = CSalesManager::Instance())
                manager->RequestSales();
        };
    }
    void DestroySalesManager() override
    {
        if (CUserManager::Exists())
            CUserManager::Instance().Hooks().requestSales = nullptr;
        CSalesManager::Destroy();
        m_Rest->DestroySalesManager();
    }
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
    void CreateSaveManager() override { m_Rest->CreateSaveManager(); }
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
        m_Rest->LoadBeforeGameStart(std::move(continuation));
    }
    void DestroySaveManager() override { m_Rest->DestroySaveManager(); }
    void CreateSaveSynchronizerIfAbsent() override { m_Rest->CreateSaveSynchronizerIfAbsent(); }
    void UpdateSyncClient() override { m_Rest->UpdateSyncClient(); }
    void DestroySaveSynchronizer() override { m_Rest->DestroySaveSynchronizer(); }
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

class CMapSales final : public IMapSales
{
public:
    void Update() override
    {
        if (CSalesManager* manager = CSalesManager::Instance())
            manager->Update();
    }
    void RequestSales() override
    {
        if (CSalesManager* manager = CSalesManager::Instance())
            manager->RequestSales();
    }
};

} // namespace

std::shared_ptr<IOnlineStartup> CreateSalesOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CSalesOnlineStartup>(std::move(rest));
}

std::shared_ptr<IMapSales> MakeMapSales()
{
    return std::make_shared<CMapSales>();
}

} // namespace game
