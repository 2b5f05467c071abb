#include "downloadmgr/src/DownloadManager.h"

#include "downloadmgr/src/Files.h"

#include "kesh/log/Log.h"

namespace downloadmgr
{

using kesh::filesystem::Path;

// Guarded slots: nothing works before the current content list is loaded. A macro, so that the record
// carries the slot's own signature.
#define DOWNLOADMGR_GUARD(result)                                                                            \
    do                                                                                                       \
    {                                                                                                        \
        if (!m_ItemManager.IsInitialized())                                                                  \
        {                                                                                                    \
            KESH_LOG(kesh::log::kError) << "Not initialized";                                                \
            return result;                                                                                   \
        }                                                                                                    \
    } while (false)

// Warned slots go on with the lists as they are.
#define DOWNLOADMGR_WARN() KESH_CHECK(m_ItemManager.IsInitialized(), "Can't work while not initialized")

std::shared_ptr<IDownloadManager> CreateDownloadManager()
{
    return std::make_shared<DownloadManager>();
}

DownloadManager::DownloadManager(const ItemManagerParts& parts) : m_ItemManager(this, parts) {}

DownloadManager::~DownloadManager()
{
    WriteState();
    m_ItemManager.Reset();
}

void DownloadManager::SetEventHandler(std::shared_ptr<EventHandler> handler)
{
    m_Handler = std::move(handler);
}

void DownloadManager::PostEvent(const Event& event)
{
    std::lock_guard lock(m_QueueLock);
    m_Events.push_back(event);
}

size_t DownloadManager::QueuedEventCount() const
{
    std::lock_guard lock(m_QueueLock);
    return m_Events.size();
}

bool DownloadManager::ProcessEvent()
{
    // A handler may drop the caller's last reference; this one keeps the manager alive until the end.
    const std::shared_ptr<DownloadManager> self = weak_from_this().lock();
    if (!m_Stopped)
        m_ItemManager.Update();

    Event event;
    bool taken = false;
    {
        std::lock_guard lock(m_QueueLock);
        if (!m_Events.empty())
        {
            event = std::move(m_Events.front());
            m_Events.pop_front();
            taken = true;
        }
    }
    if (taken)
    {
        bool deliver = m_ItemManager.HandleEvent(event);
        switch (event.code)
        {
        case MESSAGE_INTERNAL_UPDATE_DOWNLOAD_STARTED:
            event.code = MESSAGE_DOWNLOAD_STARTED;
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_DOWNLOAD_COMPLETED:
            event.code = MESSAGE_DOWNLOAD_COMPLETED;
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_DOWNLOAD_ERROR:
            event.code = ERROR_DOWNLOAD;
            event.itemId.clear();
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_NOT_ENOUGH_FREE_SPACE:
            event.code = ERROR_NOT_ENOUGH_FREE_SPACE;
            event.itemId.clear();
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_INSTALL_STARTED:
            event.code = MESSAGE_INSTALL_STARTED;
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_INSTALL_COMPLETED:
            event.code = MESSAGE_INSTALL_COMPLETED;
            deliver = true;
            break;
        case MESSAGE_INTERNAL_UPDATE_INSTALL_ERROR:
            event.code = ERROR_INSTALL;
            event.itemId.clear();
            deliver = true;
            break;
        default:
            break;
        }
        // A copy: the handler may replace itself.
        if (deliver)
            if (std::shared_ptr<EventHandler> handler = m_Handler)
                handler->OnEvent(self, event.code, event.contentVersion, event.itemId, event.attribute);
    }

    std::lock_guard lock(m_QueueLock);
    return !m_Events.empty();
}

void DownloadManager::Init(const std::string& url, const ContentListIds& ids, const ContentFolders& folders,
                           unsigned int blockCount, bool background)
{
    EnableBackgroundDownloading(background);
    auto files = Files();
    for (const Path* folder : {&folders.download, &folders.install, &folders.config})
        files->CreateDirRecursively(*folder, false);
    m_State.SetPath(folders.config / State::kFileName);
    m_ItemManager.Reset();
    m_ItemManager.Init(url, ids, folders, m_OptionWord, blockCount);
    LoadState();
}

void DownloadManager::WriteState()
{
    pugi::xml_document document;
    pugi::xml_node itemManager = document.append_child("config").append_child("item_manager");
    m_ItemManager.SaveState(itemManager);
    m_State.Save(document);
}

void DownloadManager::SaveState()
{
    std::lock_guard lock(m_QueueLock);
    WriteState();
}

void DownloadManager::LoadState()
{
    pugi::xml_document document;
    m_State.Load(document);
    m_ItemManager.ApplyState(document.child("config").child("item_manager"));
}

bool DownloadManager::IsInitialized()
{
    return m_ItemManager.IsInitialized();
}

bool DownloadManager::DownloadItem(const std::string& id)
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.DownloadItem(id);
}

bool DownloadManager::InstallItem(const std::string& id)
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.InstallItem(id);
}

void DownloadManager::CheckUpdates()
{
    DOWNLOADMGR_GUARD();
    m_ItemManager.CheckUpdates();
}

bool DownloadManager::DownloadUpdates()
{
    if (!m_ItemManager.IsInitialized())
        return false;
    return m_ItemManager.DownloadUpdates();
}

bool DownloadManager::InstallUpdates()
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.InstallUpdates();
}

const std::string& DownloadManager::GetNewContentVersion()
{
    return m_ItemManager.GetContentManager().GetNewContent().contentVersion;
}

const std::string& DownloadManager::GetNewContentUserData()
{
    return m_ItemManager.GetContentManager().GetNewContent().user_data;
}

const std::string& DownloadManager::GetContentVersion()
{
    return m_ItemManager.GetContentManager().GetContent().contentVersion;
}

const std::string& DownloadManager::GetContentUserData()
{
    return m_ItemManager.GetContentManager().GetContent().user_data;
}

unsigned int DownloadManager::GetUpdatesSize()
{
    DOWNLOADMGR_GUARD(0);
    return m_ItemManager.GetUpdatesSize();
}

unsigned int DownloadManager::GetItemSize(const std::string& id)
{
    DOWNLOADMGR_WARN();
    return m_ItemManager.GetContentManager().GetItemSize(id);
}

void DownloadManager::StopProgress()
{
    m_Stopped = true;
    PostEvent(Event(MESSAGE_PROGRESS_STOPPED));
}

void DownloadManager::ResumeProgress()
{
    m_Stopped = false;
    PostEvent(Event(MESSAGE_PROGRESS_RESUMED));
}

bool DownloadManager::Cleanup()
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.Cleanup();
}

void DownloadManager::CancelItemDownloading(const std::string& id, const bool deleteFiles)
{
    DOWNLOADMGR_GUARD();
    m_ItemManager.CancelItemDownloading(id, deleteFiles);
}

void DownloadManager::CancelAllDownloads(const bool deleteFiles)
{
    DOWNLOADMGR_GUARD();
    m_ItemManager.CancelAllDownloads(deleteFiles);
}

unsigned int& DownloadManager::GetOptionWord()
{
    return m_OptionWord;
}

void DownloadManager::SetOptionWord(const unsigned int& word)
{
    m_OptionWord = word;
}

bool DownloadManager::IsUpdateReadyToInstall()
{
    const ItemDownloader& downloader = m_ItemManager.GetDownloader();
    return m_ItemManager.GetUpdateState() == kUpdateDownloadedState &&
           !m_ItemManager.GetInstalledItems().empty() && downloader.HasItems() &&
           downloader.AllItemsCompleted();
}

bool DownloadManager::IsInProgress(int kind)
{
    if (kind == 0)
        return m_ItemManager.GetDownloader().IsDownloading();
    if (kind == 1)
        return m_ItemManager.GetInstaller().IsInstalling();
    return false;
}

std::list<std::string> DownloadManager::GetListOfItemsInProgress(int kind)
{
    if (kind == 0)
        return m_ItemManager.GetDownloader().GetListOfDownloadingItems();
    if (kind == 1)
        return m_ItemManager.GetInstaller().GetListOfInstallingItems();
    return {};
}

ItemProgress DownloadManager::GetProgress(const std::string& id, int kind)
{
    return m_ItemManager.GetProgress(id, kind);
}

bool DownloadManager::IsUpdateInProgress()
{
    return m_ItemManager.IsUpdateInProgress();
}

bool DownloadManager::IsItemInstalled(const std::string& id)
{
    return m_ItemManager.IsItemInstalled(id);
}

std::list<std::string> DownloadManager::GetListOfDownloadedItems()
{
    DOWNLOADMGR_GUARD({});
    return m_ItemManager.GetDownloader().GetListOfDownloadedItems();
}

std::list<std::string> DownloadManager::GetListOfInstalledItems()
{
    DOWNLOADMGR_GUARD({});
    return m_ItemManager.GetInstalledItems();
}

bool DownloadManager::IsDownloadingCompleted(const std::string& id)
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.GetDownloader().IsItemDownloaded(id);
}

std::list<std::string> DownloadManager::GetAvailableItems(const bool fromNewList)
{
    DOWNLOADMGR_WARN();
    return m_ItemManager.GetContentManager().GetAvailableItems(fromNewList);
}

bool DownloadManager::IsItemAvailable(const std::string& id, const bool fromNewList)
{
    DOWNLOADMGR_WARN();
    return m_ItemManager.GetContentManager().IsItemAvailable(id, fromNewList);
}

std::list<Path> DownloadManager::GetListOfItemFiles(const std::string& id, const bool fromNewList)
{
    return m_ItemManager.GetContentManager().GetItemFiles(id, fromNewList);
}

void DownloadManager::EnableBackgroundDownloading(bool enable)
{
    m_ItemManager.GetDownloader().EnableBackgroundDownloading(enable);
}

std::list<Path> DownloadManager::GetListOfDownloadingFiles(const std::string& id)
{
    DOWNLOADMGR_GUARD({});
    return m_ItemManager.GetDownloader().GetListOfDownloadingFiles(id);
}

bool DownloadManager::UninstallItem(const std::string& id)
{
    DOWNLOADMGR_GUARD(false);
    return m_ItemManager.UninstallItem(id);
}

} // namespace downloadmgr
