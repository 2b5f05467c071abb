#pragma once
// The file download manager: a queue of files, at most a set number downloading at once, one
// FileDownloader per started file. Every block session of every file runs in the transfer pool keyed
// by the manager's address, so all transfer callbacks of one manager run on one worker thread.

#include "filedownloader/IDownloadManager.h"
#include "filedownloader/src/DownloadingFile.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace filedownloader
{

class FileDownloader;

class DownloadManager : public IDownloadManager, public std::enable_shared_from_this<DownloadManager>
{
public:
    DownloadManager() = default;
    ~DownloadManager() override;
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    void SetMaxParallelDownloads(unsigned int count) override;
    void SetDefaultParameters(const DownloadParameters& parameters) override;
    std::shared_ptr<IDownloadingFile> QueueDownload(DownloadRequest request,
                                                    const DownloadListener& listener) override;
    kesh::common::ThreadPriority GetThreadPriority() override;
    void SetThreadPriority(const kesh::common::ThreadPriority& priority) override;
    kesh::filesystem::Path GetTempFileName(const std::string& url) override;
    void EnableBackgroundDownloading(bool enable) override;

    // The state handler of every file; runs inside the file's state lock on the thread that changed
    // the state. Tries the queue lock without waiting; the holder's own queue pass covers a miss.
    void OnFileStateChanged(const std::shared_ptr<DownloadingFile>& file);

    bool IsBackgroundDownloadingEnabled() const { return m_BackgroundDownloading; }

private:
    bool SetRequestParameters(DownloadRequest& request);
    // Queue lock held.
    void StartQueued();
    void StartFile(const std::shared_ptr<DownloadingFile>& file);
    void RemoveIdleDownloaders(const std::shared_ptr<DownloadingFile>& file);

    // The queue lock with an owner flag: a try by the thread that already holds it fails, which
    // std::mutex::try_lock cannot promise.
    void LockQueue();
    bool TryLockQueue();
    // Unlocks, then calls the listeners held back meanwhile.
    void UnlockQueue();
    static void CallListener(const std::shared_ptr<DownloadingFile>& file);

    std::atomic<unsigned int> m_MaxParallelDownloads{1};
    DownloadParameters m_DefaultParameters;
    std::mutex m_DefaultsLock;
    std::mutex m_QueueLock;
    std::atomic<std::thread::id> m_QueueOwner{};
    std::vector<std::shared_ptr<DownloadingFile>> m_HeldListenerCalls; // under m_QueueLock
    std::list<std::shared_ptr<DownloadingFile>> m_Files;
    std::list<std::shared_ptr<FileDownloader>> m_Downloaders;
    std::atomic<bool> m_BackgroundDownloading{true};
};

} // namespace filedownloader
