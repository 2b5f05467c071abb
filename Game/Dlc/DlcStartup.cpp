#include "Game/Dlc/DlcStartup.h"

#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"

namespace game
{

namespace
{

class CDlcOnlineStartup : public IOnlineStartup
{
public:
    explicit CDlcOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
        : m_Rest(rest != nullptr ? std::move(rest) : IOnlineStartup::CreateInert())
    {
    }

    void CreateDownloadingHolder() override { CDownloadingProfiles::Create(); }
    void StartDownloadingProfile() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->Start();
    }
    void UpdateDownloadingHolder() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->Update();
    }
    void BindDownloadStates() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->BindSharedStates();
    }
    void StartAdditionalProfile() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->OfferAfterTutorial();
    }
    void DownloadMandatoryItems(std::shared_ptr<ILoadingWindow>, IStartupHost& host) override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->DownloadMandatoryItems(host);
        else
            host.StartLogin();
    }
    void DestroyDownloadingHolder() override { CDownloadingProfiles::Destroy(); }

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

} // namespace

std::shared_ptr<IOnlineStartup> CreateDlcOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CDlcOnlineStartup>(std::move(rest));
}

} // namespace game
