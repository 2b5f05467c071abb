#pragma once
// game::CDownloadingProfile: one content profile of "properties/downloading.xml" with its items, its
// own download manager and that manager's events, the mandatory phase before login, the content
// update cycle and the offer of its download. Held by shared pointer (Create); main thread only.

#include "Game/Dlc/DownloadingContext.h"

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"

#include <downloadmgr/IDownloadManager.h>

#include <memory>
#include <string>
#include <vector>

namespace game
{

class CDownloadingItem;
class CDownloadingProfiles;
class CDownloadingProfileState;
class CDownloadingProfileSharedState;
class CTrigger;

class CDownloadingProfile : public std::enable_shared_from_this<CDownloadingProfile>
{
public:
    enum UpdateCheckState : int
    {
        kNotStarted = 0,
        kIdle = 1,
        kChecking = 2,
        kDownloadingUpdate = 3,
    };

    // Receives the manager's events for its profile, which it does not keep alive.
    class EventHandler : public downloadmgr::EventHandler
    {
    public:
        explicit EventHandler(std::weak_ptr<CDownloadingProfile> profile) : m_Profile(std::move(profile)) {}
        void OnEvent(std::shared_ptr<downloadmgr::IDownloadManager> manager, int code,
                     const std::string& contentVersion, const std::string& itemId,
                     const std::string& attribute) override;

    private:
        std::weak_ptr<CDownloadingProfile> m_Profile;
    };

    // Reads the profile element, makes its folders below rootFolder, gets and starts its manager and
    // builds its items. owner may be null (a profile on its own).
    static std::shared_ptr<CDownloadingProfile>
    Create(const ob::core::CSettingsGroup& element, CDownloadingProfileState& state,
           CDownloadingProfiles* owner, const DownloadingContext& context, const std::string& rootFolder);
    ~CDownloadingProfile();
    CDownloadingProfile(const CDownloadingProfile&) = delete;
    CDownloadingProfile& operator=(const CDownloadingProfile&) = delete;

    const ob::ShortString& GetId() const { return m_Id; }
    const ob::ShortString& GetResourcesProfile() const { return m_ResourcesProfile; }
    bool IsDefault() const { return m_Default; }
    const ob::WString& GetOfferText() const { return m_OfferText; }
    const ob::WString& GetHeaderText() const { return m_HeaderText; }
    const ob::WString& GetProgressText() const { return m_ProgressText; }
    const std::string& GetRootFolder() const { return m_RootFolder; }
    const std::vector<std::shared_ptr<CDownloadingItem>>& GetItems() const { return m_Items; }
    std::shared_ptr<CDownloadingItem> FindItem(const std::string& id) const;
    const std::shared_ptr<downloadmgr::IDownloadManager>& GetManager() const { return m_Manager; }
    const std::shared_ptr<CTrigger>& GetEnableTrigger() const { return m_EnableTrigger; }
    const std::vector<std::string>& GetUpdatedItemIds() const { return m_UpdatedItemIds; }
    const DownloadingContext& GetContext() const { return m_Context; }
    CDownloadingProfiles* GetOwner() const { return m_Owner; }
    // The holder went first; the profile goes on without it.
    void DetachOwner() { m_Owner = nullptr; }
    bool IsCurrent() const;

    bool IsMandatoryPhase() const { return m_MandatoryPhase; }
    int GetUpdateCheckState() const { return m_UpdateCheckState; }
    void SetUpdateCheckState(int state) { m_UpdateCheckState = state; }
    bool IsInstalling() const { return m_Installing; }

    void EnableAllItems();
    bool AreAllItemsEnabled() const;
    bool AreAllItemsDownloaded() const;
    bool AreAllItemsInstalled() const;
    bool IsEventContentInstalled() const;
    // The whole profile's progress, as the manager tells it.
    float GetProgress() const;

    void BindSharedState(CDownloadingProfileSharedState* state);
    CDownloadingProfileSharedState* GetSharedState() const { return m_SharedState; }

    // One manager event, then every item's step.
    void Update();
    // First frame: the first missing mandatory item's window, or the login when none is missing.
    void DownloadMandatoryItems();
    void InstallDownloadedItems();
    // Each downloaded item that is installed registers its packages.
    void RegisterInstalledPackages();
    // Installs a downloaded update and waits for it (bounded).
    void InstallUpdatesNow();
    void ShowRestartMessage();
    void CheckAllDownloaded();

    void OnDownloadCompleted(const std::string& itemId);
    void OnDownloadError(const std::string& itemId);
    void OnInstallCompleted(const std::string& itemId);
    // The mandatory phase ends and the login starts.
    void OnMandatoryItemInstalled();

    // The update cycle and the offer.
    void CheckForUpdates();
    void OnUpdateCheckResult(bool available);
    void RequestForDownload(const ob::WString& description);
    bool IsDownloadOffered() const;
    void ShowProgressDialog(void* parent);
    void OnEnableTriggerCompleted();

    // Calls the manager's ProcessEvent until done() holds or the installation time limit passes;
    // false (logged, installing cleared) at the limit.
    bool PumpEventsUntil(const std::function<bool()>& done);

private:
    CDownloadingProfile(CDownloadingProfileState& state, CDownloadingProfiles* owner,
                        const DownloadingContext& context);
    void Build(const ob::core::CSettingsGroup& element, const std::string& rootFolder);
    void OnNetworkChanged(bool available);
    void SaveLocalState() const;

    CDownloadingProfileState& m_State;
    CDownloadingProfileSharedState* m_SharedState = nullptr;
    CDownloadingProfiles* m_Owner;
    DownloadingContext m_Context;
    std::shared_ptr<downloadmgr::IDownloadManager> m_Manager;
    ob::WString m_OfferText;
    ob::WString m_HeaderText;
    ob::WString m_ProgressText;
    std::string m_DownloadUrl;
    std::string m_ConfigFolder;
    std::string m_DownloadFolder;
    std::string m_RootFolder;
    ob::ShortString m_Id;
    ob::ShortString m_ResourcesProfile;
    std::vector<std::shared_ptr<CDownloadingItem>> m_Items;
    bool m_Default = false;
    bool m_Installing = false;
    bool m_MandatoryPhase = false;
    int m_UpdateCheckState = kNotStarted;
    std::shared_ptr<CTrigger> m_EnableTrigger;
    std::vector<std::string> m_UpdatedItemIds;
};

} // namespace game
