#include "Game/Online/IdentityStartup.h"

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/CVersionChecker.h"
#include "Game/Online/OnlineStartupChain.h"

namespace game
{

namespace
{

class CIdentityOnlineStartup : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;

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

    void CreatePushClient() override { CPushStreamClient::Instance(); }
    bool HasPushClient() override { return CPushStreamClient::Exists(); }
    void UpdatePushClient() override
    {
        if (CPushStreamClient::Exists())
            CPushStreamClient::Instance().Tick();
    }
    void FetchPushNow() override { CPushStreamClient::Instance().KickFetch(); }

    void CreateVersionChecker() override { CVersionChecker::Instance(); }
    void TickVersionChecker() override { CVersionChecker::Instance().Tick(); }
    void DestroyVersionChecker() override { CVersionChecker::DestroyInstance(); }
};

} // namespace

std::shared_ptr<IOnlineStartup> CreateIdentityOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CIdentityOnlineStartup>(std::move(rest));
}

} // namespace game
