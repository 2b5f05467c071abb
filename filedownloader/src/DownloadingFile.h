#pragma once
// One file of a download manager: its state, error and progress under a recursive state lock, the
// request with the defaults applied, the caller's listener and the manager's state handler.

#include "filedownloader/IDownloadManager.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace filedownloader
{

class FileDownloader;
class DownloadingFile;
using FileStateHandler = std::function<void(const std::shared_ptr<DownloadingFile>&)>;

class DownloadingFile : public IDownloadingFile, public std::enable_shared_from_this<DownloadingFile>
{
public:
    DownloadingFile() = default;
    DownloadingFile(const DownloadingFile&) = delete;
    DownloadingFile& operator=(const DownloadingFile&) = delete;

    bool IsFinished() const override;
    bool IsSucceeded() const override;
    bool IsFailed() const override;
    const DownloadRequest& GetRequest() const override { return m_Request; }
    DownloadState GetState() const override;
    netlib::HttpProgress GetProgress() const override;
    DownloadError GetError() const override;
    kesh::filesystem::Path GetTempFilePath() const override;
    kesh::filesystem::Path GetFileName() const override;
    bool Wait(uint64_t duration) override;
    void Restart() override;
    void RestartIfChanged() override;
    std::string GetValidator() const override;
    bool IsUnchanged() const override;
    void Cancel(bool deleteFile) override;

    // Written once, before the file is shared.
    void SetRequest(const DownloadRequest& request) { m_Request = request; }
    void SetListener(const DownloadListener& listener);
    DownloadListener GetListener() const;
    void SetStateHandler(FileStateHandler handler);
    void SetTempFilePath(const kesh::filesystem::Path& path);
    void SetDownloader(const std::weak_ptr<FileDownloader>& downloader);
    // Ignored once finished; otherwise stores the state, calls the state handler and, when the file is
    // finished now, wakes the waiters.
    void SetState(DownloadState state);
    // Ignored once finished; otherwise stores the code and sets state 4.
    void SetError(DownloadError error);
    void SetProgress(const netlib::HttpProgress& progress);
    void SetFileName(const kesh::filesystem::Path& name);
    void SetValidator(const std::string& validator, bool unchanged);

    std::recursive_mutex& StateLock() const { return m_StateLock; }

    // While the downloader holds its lock, state changes are stored at once but announced (state
    // handler, waiters) only after it has let go: holds nest; the last release returns what waits.
    void HoldAnnouncements();
    std::vector<DownloadState> ReleaseAnnouncements();
    void Announce(const std::vector<DownloadState>& states);

private:
    void Announce(DownloadState state, const FileStateHandler& handler);
    static bool IsFinal(DownloadState state) { return state >= kSucceededDownloadState; }
    // Under the state lock.
    void SetDone(bool done);
    void Restart(bool ifChanged);

    DownloadRequest m_Request;
    DownloadState m_State = kQueuedDownloadState;
    DownloadError m_Error = kNoDownloadError;
    netlib::HttpProgress m_Progress;
    DownloadListener m_Listener;
    FileStateHandler m_StateHandler;
    kesh::filesystem::Path m_TempFilePath;
    kesh::filesystem::Path m_FileName;
    std::string m_Validator;
    bool m_Unchanged = false;
    std::weak_ptr<FileDownloader> m_Downloader;
    mutable std::recursive_mutex m_StateLock;
    int m_Holds = 0;                   // under m_StateLock
    std::vector<DownloadState> m_Held; // under m_StateLock

    // Wait reads only m_Done under m_WaitLock and never takes the state lock there, so a finishing
    // state change (state lock, then wait lock) cannot slip between a waiter's check and its wait.
    std::mutex m_WaitLock;
    std::condition_variable m_WaitCondition;
    bool m_Done = false;
};

} // namespace filedownloader
