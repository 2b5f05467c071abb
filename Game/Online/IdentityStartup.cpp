#include "Game/Online/IdentityStartup.h"

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"

namespace game
{

namespace
{

class CIdentityOnlineStartup : public IOnlineStartup
{
public:
    explicit CIdentityOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
        : m_Rest(rest ? std::move(rest) : IOnlineStartup::CreateInert())
    {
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
    void CreateSalesManager() override { m_Rest->CreateSalesManager(); }
    void DestroySalesManager() override { m_Rest->DestroySalesManager(); }

    void CreateStatistics() override { CStatistics::CreateClient(); }
    void UpdateStatistics() override { CStatistics::Poll(); }
    void SendSessionStart() override { CStatistics::SendSessionStart(); }
    void CancelAndDestroyStatistics() override { CStatistics::DestroyClient(); }

    bool HasUserManager() override { return CUserManager::Exists(); }
    void ConnectLoginListener(const void* owner, std::function<void(int status)> listener) override
    {
        CUserManager::Instance().LoginStatusSignal().Connect(owner, std::move(listener));
    }
    void RemoveLoginListener(const void* owner) override
    {
        if (CUserManager::Exists())
            CUserManager::Instance().LoginStatusSignal().Disconnect(owner);
    }
    void AnnounceLogin() override { CUserManager::Instance().Login(); }
    void RequestPlayerId() override { CUserManager::Instance().SetIdRequested(true); }
    void UpdateUserManager() override
    {
        if (CUserManager::Exists())
            CUserManager::Instance().Update();
    }
    void DestroyUserManager() override { CUserManager::DestroyInstance(); }

    void CreateSaveManager() override { m_Rest->CreateSaveManager(); }
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
        m_Rest->LoadBeforeGameStart(std::move(continuation));
    }
    void DestroySaveManager() override { m_Rest->DestroySaveManager(); }
    void CreateSaveSynchronizerIfAbsent() override { m_Rest->CreateSaveSynchronizerIfAbsent(); }
    void UpdateSyncClient() override { m_Rest->UpdateSyncClient(); }
    void DestroySaveSynchronizer() override { m_Rest->DestroySaveSynchronizer(); }

    void CreatePushClient() override { CPushStreamClient::Instance(); }
    bool HasPushClient() override { return CPushStreamClient::Exists(); }
    void UpdatePushClient() override
    {
        if (CPushStreamClient::Exists())
            CPushStreamClient::Instance().Tick();
    }
    void FetchPushNow() override { CPushStreamClient::Instance().KickFetch(); }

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

} // namespace

std::shared_ptr<IOnlineStartup> CreateIdentityOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CIdentityOnlineStartup>(std::move(rest));
}

} // namespace game
