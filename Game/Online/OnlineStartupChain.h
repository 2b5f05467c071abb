#pragma once
// The online start-up chain's parts: each subsystem that takes part in the start-up installs a layer
// over the one installed before it (or over the chain's end), so the game's `IOnlineStartup` is the
// chain of every subsystem present.

#include "Game/Services/OnlineStartup.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace game
{

// The bottom of the start-up chain: every step belongs to a layer above it, so what reaches here has
// nothing left to do. The chain never stalls on it: the mandatory downloads go on to the login, a login
// is announced to its listeners at once and the load before the game's start goes on at once.
class COnlineStartupEnd final : public IOnlineStartup
{
public:
    void CreateDownloadingHolder() override {}
    void StartDownloadingProfile() override {}
    void RegisterInstalledPackages() override {}
    void UpdateDownloadingHolder() override {}
    void BindDownloadStates() override {}
    void StartAdditionalProfile() override {}
    void DownloadMandatoryItems(std::shared_ptr<ILoadingWindow>, IStartupHost& host) override
    {
        host.StartLogin();
    }
    void DestroyDownloadingHolder() override {}
    void CreateSalesManager() override {}
    void DestroySalesManager() override {}
    void CreateStatistics() override {}
    void UpdateStatistics() override {}
    void SendSessionStart() override {}
    void CancelAndDestroyStatistics() override {}
    bool HasUserManager() override { return false; }
    void ConnectLoginListener(const void* owner, std::function<void(int)> listener) override
    {
        if (listener)
            m_Listeners[owner] = std::move(listener);
    }
    void RemoveLoginListener(const void* owner) override { m_Listeners.erase(owner); }
    // Copied first: a listener removes itself while it runs.
    void AnnounceLogin() override
    {
        const auto listeners = m_Listeners;
        for (const auto& [owner, listener] : listeners)
            listener(2);
    }
    void RequestPlayerId() override {}
    void UpdateUserManager() override {}
    void DestroyUserManager() override { m_Listeners.clear(); }
    void CreateSaveManager() override {}
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
        if (continuation)
            continuation();
    }
    void DestroySaveManager() override {}
    void CreateSaveSynchronizerIfAbsent() override {}
    void UpdateSyncClient() override {}
    void DestroySaveSynchronizer() override {}
    void CreatePushClient() override {}
    bool HasPushClient() override { return false; }
    void UpdatePushClient() override {}
    void FetchPushNow() override {}
    void BuildPersonsRegistry() override {}
    bool IsPersonsRegistryBuilt() override { return false; }
    void UpdatePersonsRegistry() override {}
    void CreateVersionChecker() override {}
    void TickVersionChecker() override {}
    void DestroyVersionChecker() override {}
    bool FinishVisitDrops() override { return false; }

private:
    std::map<const void*, std::function<void(int)>> m_Listeners;
};

// A layer of the start-up chain: one subsystem answers its own operations and hands every other one
// to the layer below (the chain's end at the bottom). Layers override only what is theirs.
class COnlineStartupLayer : public IOnlineStartup
{
public:
    explicit COnlineStartupLayer(std::shared_ptr<IOnlineStartup> rest)
        : m_Rest(rest != nullptr ? std::move(rest) : std::make_shared<COnlineStartupEnd>())
    {
    }

    void CreateDownloadingHolder() override { m_Rest->CreateDownloadingHolder(); }
    void StartDownloadingProfile() override { m_Rest->StartDownloadingProfile(); }
    void RegisterInstalledPackages() override { m_Rest->RegisterInstalledPackages(); }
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

protected:
    std::shared_ptr<IOnlineStartup> m_Rest;
};

} // namespace game
