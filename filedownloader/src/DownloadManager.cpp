#include "filedownloader/src/DownloadManager.h"

#include "filedownloader/src/FileDownloader.h"
#include "filedownloader/src/Services.h"
#include "kesh/log/Log.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"

#include <vector>

namespace filedownloader
{

using kesh::log::Attribute;

std::shared_ptr<IDownloadManager> CreateDownloadManager()
{
    return std::make_shared<DownloadManager>();
}

DownloadManager::~DownloadManager()
{
    // Files still queued or running end cancelled (their temporary file and resume state stay, so a
    // later manager resumes them), so that nobody waits for a file that can no longer change.
    std::list<std::shared_ptr<FileDownloader>> downloaders;
    std::list<std::shared_ptr<DownloadingFile>> files;
    {
        std::lock_guard lock(m_QueueLock);
        downloaders.swap(m_Downloaders);
        files.swap(m_Files);
    }
    // The queued files first: the last reference may be dropped by a state change on the transfer
    // worker, so a caller woken by a running file's end must find the queued ones ended already.
    for (auto& file : files)
        if (file->GetState() == kQueuedDownloadState)
            file->Cancel(false);
    for (auto& downloader : downloaders)
        downloader->Cancel(false);
    for (auto& file : files)
        file->Cancel(false);
}

void DownloadManager::SetMaxParallelDownloads(unsigned int count)
{
    m_MaxParallelDownloads = count;
}

void DownloadManager::SetDefaultParameters(const DownloadParameters& parameters)
{
    std::lock_guard lock(m_DefaultsLock);
    m_DefaultParameters = parameters;
}

void DownloadManager::LockQueue()
{
    m_QueueLock.lock();
    m_QueueOwner = std::this_thread::get_id();
}

bool DownloadManager::TryLockQueue()
{
    if (m_QueueOwner.load() == std::this_thread::get_id())
        return false;
    if (!m_QueueLock.try_lock())
        return false;
    m_QueueOwner = std::this_thread::get_id();
    return true;
}

void DownloadManager::UnlockQueue()
{
    std::vector<std::shared_ptr<DownloadingFile>> held;
    held.swap(m_HeldListenerCalls);
    m_QueueOwner = std::thread::id();
    m_QueueLock.unlock();
    // The listeners of changes made while the queue was locked: the caller's code, never called
    // under the manager's lock.
    for (const auto& file : held)
        CallListener(file);
}

void DownloadManager::CallListener(const std::shared_ptr<DownloadingFile>& file)
{
    DownloadListener listener = file->GetListener();
    if (listener && file->GetState() != kCanceledDownloadState)
        listener(file);
}

std::shared_ptr<IDownloadingFile> DownloadManager::QueueDownload(DownloadRequest request,
                                                                 const DownloadListener& listener)
{
    if (request.url.empty())
    {
        KESH_LOG(kesh::log::kError) << "Url is empty. Can't start download";
        return {};
    }
    LockQueue();
    struct Unlock
    {
        DownloadManager* self;
        ~Unlock() { self->UnlockQueue(); }
    } unlock{this};

    if (!SetRequestParameters(request))
        return {};

    auto file = std::make_shared<DownloadingFile>();
    file->SetRequest(request);
    file->SetListener(listener);
    std::weak_ptr<DownloadManager> weak = weak_from_this();
    // A weak reference: a late change of a file whose manager is gone only updates the file.
    file->SetStateHandler(
        [weak](const std::shared_ptr<DownloadingFile>& f)
        {
            if (auto manager = weak.lock())
                manager->OnFileStateChanged(f);
        });
    file->SetTempFilePath(request.parameters.tempDirectory / GetTempFileName(request.url));

    m_Files.push_back(file);
    StartQueued();
    return file;
}

bool DownloadManager::SetRequestParameters(DownloadRequest& request)
{
    DownloadParameters defaults;
    {
        std::lock_guard lock(m_DefaultsLock);
        defaults = m_DefaultParameters;
    }
    DownloadParameters& p = request.parameters;
    if (p.tempDirectory.IsEmpty())
        p.tempDirectory = defaults.tempDirectory;
    if (p.tempDirectory.IsEmpty())
    {
        KESH_CHECK(!p.tempDirectory.IsEmpty(), "Temp directory is not set. Can't start download")
            << Attribute("request.url", request.url);
        return false;
    }
    if (p.connectTimeout == 0)
        p.connectTimeout = defaults.connectTimeout;
    if (p.maxBlocks == 1)
        p.maxBlocks = defaults.maxBlocks;
    if (!p.confirmCompletion)
        p.confirmCompletion = defaults.confirmCompletion;

    auto files = detail::FileManager();
    if (!files)
        return false;
    if (files->GetPathType(p.tempDirectory) != kesh::filesystem::DirEntry::kDirectory &&
        !files->CreateDirRecursively(p.tempDirectory, false))
    {
        KESH_LOG(kesh::log::kError) << "Can't create temp directory for downloads"
                                    << Attribute("request.parameters.tempDirectory", p.tempDirectory);
        return false;
    }
    return true;
}

kesh::filesystem::Path DownloadManager::GetTempFileName(const std::string& url)
{
    const netlib::NetworkData digest =
        netlib::Sha1::Calculate(url.data(), static_cast<unsigned int>(url.size()));
    kesh::filesystem::Path name(netlib::ToHexString(digest));
    name.SetValidSlash(kesh::filesystem::SymbBackSlash);
    return name;
}

void DownloadManager::StartQueued()
{
    unsigned int running = 0;
    std::vector<std::shared_ptr<DownloadingFile>> candidates;
    for (auto it = m_Files.begin(); it != m_Files.end();)
    {
        const DownloadState state = (*it)->GetState();
        if (state == kQueuedDownloadState)
            candidates.push_back(*it);
        else if (state == kConnectingDownloadState || state == kDownloadingDownloadState)
            ++running;
        else if ((*it)->IsFinished())
        {
            it = m_Files.erase(it);
            continue;
        }
        ++it;
    }
    for (const auto& file : candidates)
    {
        if (running >= m_MaxParallelDownloads)
            break;
        // Cancelled meanwhile (by another thread): nothing to start.
        if (file->GetState() != kQueuedDownloadState)
            continue;
        StartFile(file);
        // A file that completes while it starts (its resume state records every byte) takes no
        // slot: no later state change would start the next one.
        if (!file->IsFinished())
            ++running;
    }
}

void DownloadManager::StartFile(const std::shared_ptr<DownloadingFile>& file)
{
    auto self = weak_from_this().lock();
    if (!self)
        return;
    auto downloader = std::make_shared<FileDownloader>(reinterpret_cast<netlib::PoolKey>(this));
    file->SetDownloader(downloader);
    downloader->SetMaxBlocks(file->GetRequest().parameters.maxBlocks);
    downloader->SetConfirmCompletion(file->GetRequest().parameters.confirmCompletion);
    downloader->StartDownload(file);
    m_Downloaders.push_back(downloader);
}

void DownloadManager::OnFileStateChanged(const std::shared_ptr<DownloadingFile>& file)
{
    // Inside a queue pass of this thread (a file that starts, or one that its start finishes): the
    // listener waits until the pass has unlocked the queue, and the pass itself starts what is next.
    if (m_QueueOwner.load() == std::this_thread::get_id())
    {
        m_HeldListenerCalls.push_back(file);
        return;
    }
    CallListener(file);
    if (!TryLockQueue())
        return;
    RemoveIdleDownloaders(file);
    StartQueued();
    UnlockQueue();
}

void DownloadManager::RemoveIdleDownloaders(const std::shared_ptr<DownloadingFile>& file)
{
    for (auto it = m_Downloaders.begin(); it != m_Downloaders.end();)
    {
        if ((*it)->IsStopped() && (*it)->GetDownloadingFile() != file)
            it = m_Downloaders.erase(it);
        else
            ++it;
    }
}

kesh::common::ThreadPriority DownloadManager::GetThreadPriority()
{
    auto sessions = detail::SessionManager();
    if (!sessions)
        return {};
    return sessions->GetWorkerThreadPriority(reinterpret_cast<netlib::PoolKey>(this));
}

void DownloadManager::SetThreadPriority(const kesh::common::ThreadPriority& priority)
{
    if (auto sessions = detail::SessionManager())
        sessions->SetWorkerThreadPriority(reinterpret_cast<netlib::PoolKey>(this), priority);
}

void DownloadManager::EnableBackgroundDownloading(bool enable)
{
    m_BackgroundDownloading = enable;
}

} // namespace filedownloader
