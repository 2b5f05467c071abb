#pragma once
// The download manager's front: the event queue and its delivery, initialisation, stopping and
// resuming, and the guarded slots of IDownloadManager over the item manager.

#include "downloadmgr/IDownloadManager.h"
#include "downloadmgr/src/ItemManager.h"
#include "downloadmgr/src/State.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace downloadmgr
{

class DownloadManager : public IDownloadManager, public std::enable_shared_from_this<DownloadManager>
{
public:
    explicit DownloadManager(const ItemManagerParts& parts = {});
    // Writes the state file (without the queue lock), then resets the item manager.
    ~DownloadManager() override;
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    void SetEventHandler(std::shared_ptr<EventHandler> handler) override;
    bool ProcessEvent() override;
    void Init(const std::string& url, const ContentListIds& ids, const ContentFolders& folders,
              unsigned int blockCount, bool background) override;
    bool IsInitialized() override;
    bool DownloadItem(const std::string& id) override;
    bool InstallItem(const std::string& id) override;
    void CheckUpdates() override;
    bool DownloadUpdates() override;
    bool InstallUpdates() override;
    const std::string& GetNewContentVersion() override;
    const std::string& GetNewContentUserData() override;
    const std::string& GetContentVersion() override;
    const std::string& GetContentUserData() override;
    unsigned int GetUpdatesSize() override;
    unsigned int GetItemSize(const std::string& id) override;
    void StopProgress() override;
    void ResumeProgress() override;
    bool Cleanup() override;
    void CancelItemDownloading(const std::string& id, const bool deleteFiles) override;
    void CancelAllDownloads(const bool deleteFiles) override;
    unsigned int& GetOptionWord() override;
    void SetOptionWord(const unsigned int& word) override;
    bool IsUpdateReadyToInstall() override;
    bool IsInProgress(int kind) override;
    std::list<std::string> GetListOfItemsInProgress(int kind) override;
    ItemProgress GetProgress(const std::string& id, int kind) override;
    bool IsUpdateInProgress() override;
    bool IsItemInstalled(const std::string& id) override;
    std::list<std::string> GetListOfDownloadedItems() override;
    std::list<std::string> GetListOfInstalledItems() override;
    bool IsDownloadingCompleted(const std::string& id) override;
    std::list<std::string> GetAvailableItems(const bool fromNewList) override;
    bool IsItemAvailable(const std::string& id, const bool fromNewList) override;
    std::list<kesh::filesystem::Path> GetListOfItemFiles(const std::string& id,
                                                         const bool fromNewList) override;
    void EnableBackgroundDownloading(bool enable) override;
    std::list<kesh::filesystem::Path> GetListOfDownloadingFiles(const std::string& id) override;
    bool UninstallItem(const std::string& id) override;

    // Queues a copy; any thread.
    void PostEvent(const Event& event);
    // Writes the state file under the queue lock.
    void SaveState();
    void LoadState();

    // For tests and the state file's owners.
    ItemManager& GetItemManager() { return m_ItemManager; }
    size_t QueuedEventCount() const;

private:
    void WriteState();

    mutable std::recursive_mutex m_QueueLock;
    std::deque<Event> m_Events;
    std::shared_ptr<EventHandler> m_Handler;
    std::atomic<bool> m_Stopped{false};
    unsigned int m_OptionWord = 0;
    State m_State;
    // Last: destroyed first, while the queue its transfer worker posts to still exists.
    ItemManager m_ItemManager;
};

} // namespace downloadmgr
