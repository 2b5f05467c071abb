#pragma once
// The resumable multi-block HTTP file downloader: a manager queues download requests, runs at most a
// set number at once and hands out a handle per file through which the caller watches its state,
// error and progress, waits for it, cancels or restarts it.
//
//   auto manager = filedownloader::CreateDownloadManager();
//   filedownloader::DownloadParameters defaults;
//   defaults.tempDirectory = "/var/tmp/downloads";
//   defaults.maxBlocks = 8;
//   manager->SetDefaultParameters(defaults);
//   manager->SetMaxParallelDownloads(2);
//   auto file = manager->QueueDownload({url, {}}, [](const auto& f) { /* on the transfer worker */ });
//   file->Wait(0);
//
// Listeners run on whichever thread changes the state (the caller's inside QueueDownload and Restart,
// the manager's transfer worker otherwise), with the file's state lock held: they may read the same
// file but must not wait for other work of the same manager.

#include "kesh/common/ThreadPriority.h"
#include "kesh/filesystem/Path.h"
#include "netlib/HttpRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace filedownloader
{

enum DownloadState : int
{
    kQueuedDownloadState = 0,
    kConnectingDownloadState = 1,
    kDownloadingDownloadState = 2,
    kSucceededDownloadState = 3,
    kFailedDownloadState = 4,
    kCanceledDownloadState = 5,
};

enum DownloadError : int
{
    kNoDownloadError = 0,
    kFileDownloadError = 1,         // the temporary file could not be opened, allocated or written
    kDiskSpaceDownloadError = 2,    // not enough free disk space for the file
    kNotFoundDownloadError = 3,     // HTTP 404
    kServerDownloadError = 4,       // any other code than 200, 206 and 404
    kTooManyErrorsDownloadError = 5 // ten block errors without a successful write between them
};

// The markers for "take the manager's default" are the ordinary values: empty, 0, 1 and false.
struct DownloadParameters
{
    kesh::filesystem::Path tempDirectory;
    uint64_t connectTimeout = 0; // 100-ns ticks
    unsigned int maxBlocks = 1;
    bool confirmCompletion = false; // HEAD url + "?ok" after a multi-block download
};

struct DownloadRequest
{
    std::string url;
    DownloadParameters parameters;
};

class IDownloadingFile
{
public:
    virtual ~IDownloadingFile() = default;
    virtual bool IsFinished() const = 0;  // state 3, 4 or 5
    virtual bool IsSucceeded() const = 0; // state 3
    virtual bool IsFailed() const = 0;    // state 4 or 5
    virtual const DownloadRequest& GetRequest() const = 0;
    virtual DownloadState GetState() const = 0;
    virtual netlib::HttpProgress GetProgress() const = 0; // {bytes written, total length, speed}
    virtual DownloadError GetError() const = 0;
    virtual kesh::filesystem::Path GetTempFilePath() const = 0;
    // The name the caller may store the file under, from the URL path; empty before the headers.
    virtual kesh::filesystem::Path GetFileName() const = 0;
    // 100-ns ticks, 0 without limit; true when the download is finished.
    virtual bool Wait(uint64_t duration) = 0;
    // A finished file starts over from scratch; a running one is left alone.
    virtual void Restart() = 0;
    // As Restart, but the temporary file is kept and the request asks the server, with the validator,
    // whether its file changed ("If-None-Match", or "If-Modified-Since" for a date): "not modified"
    // completes the file at once with the kept bytes (IsUnchanged), any other answer is downloaded
    // anew. Without a validator or a temporary file it is Restart.
    virtual void RestartIfChanged() = 0;
    // What identifies the version of the file the bytes come from: the reply's strong "ETag", else its
    // "Last-Modified"; "" before the headers, or when the server sent neither.
    virtual std::string GetValidator() const = 0;
    // The last completion was a "not modified" answer to RestartIfChanged: nothing was fetched.
    virtual bool IsUnchanged() const = 0;
    virtual void Cancel(bool deleteFile) = 0;
};

using DownloadListener = std::function<void(const std::shared_ptr<IDownloadingFile>&)>;

class IDownloadManager
{
public:
    virtual ~IDownloadManager() = default;
    // Used by the next queue pass; 0 starts nothing.
    virtual void SetMaxParallelDownloads(unsigned int count) = 0;
    virtual void SetDefaultParameters(const DownloadParameters& parameters) = 0;
    // Empty when the request is refused (empty URL, no usable temporary folder).
    virtual std::shared_ptr<IDownloadingFile> QueueDownload(DownloadRequest request,
                                                            const DownloadListener& listener) = 0;
    virtual kesh::common::ThreadPriority GetThreadPriority() = 0;
    virtual void SetThreadPriority(const kesh::common::ThreadPriority& priority) = 0;
    // The 40 lower-case hex digits of the SHA-1 of the URL's bytes.
    virtual kesh::filesystem::Path GetTempFileName(const std::string& url) = 0;
    virtual void EnableBackgroundDownloading(bool enable) = 0;
};

// A new manager with no queued downloads; the platform entry's factory slot `fileDownloader`.
std::shared_ptr<IDownloadManager> CreateDownloadManager();

} // namespace filedownloader
