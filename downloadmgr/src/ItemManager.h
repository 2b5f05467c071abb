#pragma once
// The working core behind DownloadManager: settings, installed items, the content update's state, and
// the coordination of the content lists, the downloader and the installer. It decides which events
// the caller sees. Every operation runs on the caller's thread.

#include "downloadmgr/IDownloadManager.h"
#include "downloadmgr/src/ContentManager.h"
#include "downloadmgr/src/ItemDownloader.h"
#include "downloadmgr/src/ItemInstaller.h"

#include <pugixml.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace downloadmgr
{

class DownloadManager;

struct ItemManagerSettings
{
    std::string url;
    ContentListIds ids;
    ContentFolders folders;
    unsigned int blockCount = 1; // at least 1
    unsigned int optionWord = 0;
};

enum UpdateState : int
{
    kNoUpdateState = 0,
    kDownloadingUpdateState = 1,
    kUpdateDownloadedState = 2,
    kInstallingUpdateState = 3,
};

struct UpdateContext
{
    UpdateState state = kNoUpdateState;
};

// How the item manager makes its downloader and installer, and the clock of the version request's
// time limit; empty members give the built-in ones (the monotonic clock).
struct ItemManagerParts
{
    std::function<std::unique_ptr<ItemDownloader>(ItemManager*)> downloader;
    std::function<std::unique_ptr<ItemInstaller>(ItemManager*)> installer;
    std::shared_ptr<netlib::ITickClock> clock;
};

class ItemManager
{
public:
    ItemManager(DownloadManager* owner, const ItemManagerParts& parts = {});
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    void Init(const std::string& url, const ContentListIds& ids, const ContentFolders& folders,
              const unsigned int& optionWord, unsigned int blockCount);
    // Forgets the downloader's records (without cancelling), both lists and the installed items.
    void Reset();

    bool IsInitialized() const { return m_ContentManager.IsLoaded(); }
    bool IsUpdateInProgress() const { return m_UpdateContext.state != kNoUpdateState; }
    bool IsItemInstalled(const std::string& id) const;
    // The downloader and installer are at rest and no update runs.
    bool IsIdle() const;

    bool DownloadItem(const std::string& id);
    bool InstallItem(const std::string& id);
    bool UninstallItem(const std::string& id);
    void CancelItemDownloading(const std::string& id, bool deleteFiles);
    void CancelAllDownloads(bool deleteFiles);
    bool Cleanup();
    void CheckUpdates();
    bool DownloadUpdates();
    bool InstallUpdates();
    unsigned int GetUpdatesSize() const;
    ItemProgress GetProgress(const std::string& id, int kind);

    // The per-call step: downloads and installations advance.
    void Update();
    // The per-event step: true when the caller is to see the event.
    bool HandleEvent(const Event& event);

    void SaveState(pugi::xml_node itemManager) const;
    void ApplyState(pugi::xml_node itemManager);

    void PostEvent(const Event& event);
    // Writes the state file under the manager's queue lock.
    void SaveManagerState();

    const ItemManagerSettings& GetSettings() const { return m_Settings; }
    ContentManager& GetContentManager() { return m_ContentManager; }
    const ContentManager& GetContentManager() const { return m_ContentManager; }
    ItemDownloader& GetDownloader() { return *m_Downloader; }
    const ItemDownloader& GetDownloader() const { return *m_Downloader; }
    ItemInstaller& GetInstaller() { return *m_Installer; }
    const ItemInstaller& GetInstaller() const { return *m_Installer; }
    const std::list<std::string>& GetInstalledItems() const { return m_InstalledItems; }
    UpdateState GetUpdateState() const { return m_UpdateContext.state; }

private:
    void AddInstalledItems();
    // The downloader follows a current list that changed since it last did (ItemDownloader::FollowList).
    void FollowCurrentList();
    bool FilterIdleEvent(const Event& event) const;
    bool HandleUpdateDownloadEvent(const Event& event);
    bool HandleUpdateInstallEvent(const Event& event);
    void StartUpdateDownload();
    // Installed ids that are not among `update`, in text order.
    std::list<std::string> GetItemsNotInUpdate(std::list<std::string> update) const;

    DownloadManager* m_Owner;
    ItemManagerSettings m_Settings;
    ContentManager m_ContentManager;
    std::unique_ptr<ItemDownloader> m_Downloader;
    std::unique_ptr<ItemInstaller> m_Installer;
    std::list<std::string> m_InstalledItems;
    UpdateContext m_UpdateContext;
    // The current list's generation the downloader last followed; ApplyState asks for a new follow.
    uint64_t m_FollowedGeneration = 0;
    bool m_FollowPending = false;
};

} // namespace downloadmgr
