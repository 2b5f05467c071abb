#pragma once
// The per-file layer of the item downloader over a private file download manager: every file is
// requested with the hashed device id appended, its SHA-1 is checked when it arrives, a mismatch is
// downloaded again (at most five times), and the caller collects the verified and the failed files.
// A second download that brings the same wrong bytes under the same validator shows that the server
// serves them: the retries left only ask the server whether its file changed (a "not modified" is the
// same mismatch, and nothing is fetched), so a file that no longer matches the list is not fetched
// whole six times.
//
// The records are shared by the manager's transfer worker (the state listener, which runs the hash
// check) and the caller's thread. They sit in a core of their own under a mutex; the listener holds
// the core only weakly, so a listener that outlives this object finds nothing to do. The listener is
// told of a change after it was stored and reads the file's state then, so it may see a later state
// than the one announced; the caller's thread never calls into a file while it holds the mutex.

#include "filedownloader/IDownloadManager.h"
#include "kesh/filesystem/Path.h"
#include "netlib/HttpRequest.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace downloadmgr
{

class ItemFileDownloader
{
public:
    static constexpr int kMaxRestarts = 5;
    static constexpr unsigned int kMaxParallelDownloads = 2;
    static constexpr uint64_t kConnectTimeout = 50000000; // 5 s in 100-ns ticks
    static constexpr size_t kHashReadSize = 16384;

    struct DownloadingFile
    {
        std::shared_ptr<filedownloader::IDownloadingFile> file; // empty when the manager refused it
        std::string hash;
        bool hashValid = false;
        int restarts = 0;
        bool restartPending = false;
        // A check of the completion now in `file` was begun (by the listener or when the record was
        // stored), and its result is in hashValid.
        bool checking = false;
        bool checked = false;
        // The listener was called since the last restart: a restart that took effect announces the
        // file's start before Restart returns, one whose downloader is gone announces nothing.
        bool started = false;
        // Reported by GetWithError whatever the file's state: a refused request, a lost restart.
        bool failed = false;
        kesh::filesystem::Path tempPath;
        // The SHA-1 of the file's content as the last check found it (40 lower-case hex digits).
        std::string digest;
        // The digest and validator of the last download whose hash did not match.
        std::string badDigest;
        std::string badValidator;
        // The server sends the mismatching file again: restarts only ask whether it changed.
        bool revalidate = false;
        // The last check was of a "not modified" answer: the server's file is still the bad one.
        bool unchanged = false;
    };

    ItemFileDownloader();
    ~ItemFileDownloader();
    ItemFileDownloader(const ItemFileDownloader&) = delete;
    ItemFileDownloader& operator=(const ItemFileDownloader&) = delete;

    void Init(unsigned int maxBlocks, const kesh::filesystem::Path& tempDirectory);
    // Queues the file and returns its temporary file path.
    kesh::filesystem::Path DownloadFile(const std::string& url, const std::string& hash);
    netlib::HttpProgress GetProgress(const std::string& url) const;
    void Cancel(const std::string& url, bool deleteFile);
    void CancelAll(bool deleteFile);
    void SetBackgroundDownloading(bool enable);
    // Restarts the files whose hash check failed; on the caller's thread, never in the listener.
    void RestartPending();
    // Each verified file once.
    std::list<kesh::filesystem::Path> GetDownloadedFiles();
    // Each failed file once.
    std::list<kesh::filesystem::Path> GetWithError();

    // The SHA-1 of the file's temporary file against dfile.hash; sets dfile.hashValid unless the file
    // cannot be read.
    static bool CheckHash(DownloadingFile& dfile);

    // url + "?hashed_uid=" + the hashed device id, appended as it stands: what the file downloader is
    // asked for, and so the text its temporary file name is derived from.
    static std::string RequestUrl(const std::string& url);

private:
    struct Core
    {
        std::mutex lock;
        std::map<std::string, DownloadingFile> files;
    };

    static void OnFileStateChanged(const std::weak_ptr<Core>& core,
                                   const std::shared_ptr<filedownloader::IDownloadingFile>& file);
    // Runs the check of the record whose file is `file`, unless its completion was checked already.
    static void CheckRecord(Core& core, const std::shared_ptr<filedownloader::IDownloadingFile>& file);
    kesh::filesystem::Path TempPathFor(const std::string& requestUrl) const;

    std::shared_ptr<filedownloader::IDownloadManager> m_Manager;
    std::shared_ptr<Core> m_Core;
    kesh::filesystem::Path m_TempDirectory;
    bool m_Background = true;
};

} // namespace downloadmgr
