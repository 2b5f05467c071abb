#include "downloadmgr/src/ItemManager.h"

#include "downloadmgr/src/DownloadManager.h"
#include "downloadmgr/src/Files.h"

#include "kesh/log/Log.h"

#include <algorithm>

namespace downloadmgr
{

using kesh::filesystem::Path;
using kesh::log::Attribute;

ItemManager::ItemManager(DownloadManager* owner, const ItemManagerParts& parts)
    : m_Owner(owner), m_ContentManager(this, parts.clock),
      m_Downloader(parts.downloader ? parts.downloader(this) : std::make_unique<ItemDownloader>(this)),
      m_Installer(parts.installer ? parts.installer(this) : std::make_unique<ItemInstaller>(this))
{
}

void ItemManager::Init(const std::string& url, const ContentListIds& ids, const ContentFolders& folders,
                       const unsigned int& optionWord, unsigned int blockCount)
{
    m_Settings.url = url;
    m_Settings.ids = ids;
    m_Settings.folders = folders;
    m_Settings.blockCount = blockCount > 1 ? blockCount : 1;
    m_Settings.optionWord = optionWord;
    m_ContentManager.Init();
    m_Downloader->Init();
}

void ItemManager::Reset()
{
    m_Downloader->Clear();
    m_ContentManager.Reset();
    m_InstalledItems.clear();
}

bool ItemManager::IsItemInstalled(const std::string& id) const
{
    return std::find(m_InstalledItems.begin(), m_InstalledItems.end(), id) != m_InstalledItems.end();
}

bool ItemManager::IsIdle() const
{
    return !m_Downloader->IsDownloading() && !m_Installer->IsInstalling() && !IsUpdateInProgress();
}

void ItemManager::PostEvent(const Event& event)
{
    m_Owner->PostEvent(event);
}

void ItemManager::SaveManagerState()
{
    m_Owner->SaveState();
}

// ---- item operations ----

bool ItemManager::DownloadItem(const std::string& id)
{
    if (IsUpdateInProgress() || IsItemInstalled(id) || !m_ContentManager.IsItemAvailable(id, false))
    {
        KESH_LOG(kesh::log::kWarning)
            << "Can't download item:" << id << Attribute("IsUpdateInProgress()", IsUpdateInProgress())
            << Attribute("IsItemInstalled(id)", IsItemInstalled(id))
            << Attribute("m_ContentManager.IsItemAvailable(id, false)",
                         m_ContentManager.IsItemAvailable(id, false));
        return false;
    }
    return m_Downloader->DownloadItem(id, Content(), m_ContentManager.GetContent());
}

bool ItemManager::InstallItem(const std::string& id)
{
    if (IsUpdateInProgress() || !m_Downloader->IsItemDownloaded(id))
    {
        KESH_LOG(kesh::log::kWarning)
            << "Can't install item:" << id << Attribute("IsUpdateInProgress()", IsUpdateInProgress())
            << Attribute("m_Downloader.IsItemDownloaded(id)", m_Downloader->IsItemDownloaded(id));
        return false;
    }
    return m_Installer->AddItem(m_Downloader->GetItemState(id), Content(), m_ContentManager.GetContent());
}

bool ItemManager::UninstallItem(const std::string& id)
{
    if (IsUpdateInProgress() || !IsItemInstalled(id))
    {
        KESH_LOG(kesh::log::kWarning)
            << "Can't uninstall item:" << id << Attribute("IsUpdateInProgress()", IsUpdateInProgress())
            << Attribute("IsItemInstalled(id)", IsItemInstalled(id));
        return false;
    }
    const std::string version = m_ContentManager.GetContent().contentVersion;
    PostEvent(Event(MESSAGE_UNINSTALL_STARTED, version, id));
    m_InstalledItems.remove(id);

    const auto& items = m_ContentManager.GetContent().items;
    auto item = items.find(id);
    if (item == items.end())
    {
        PostEvent(Event(ERROR_UNINSTALL, version, id));
    }
    else
    {
        auto files = Files();
        for (const ContentFile& f : item->second)
        {
            const Path path = m_Settings.folders.install / f.GetRelativePath();
            PostEvent(Event(MESSAGE_UNINSTALL_FILE, version, id, path.GetAnsi()));
            if (!files->DeleteFile(path))
                PostEvent(Event(ERROR_UNINSTALL, version, id, path.GetAnsi()));
        }
    }
    SaveManagerState();
    PostEvent(Event(MESSAGE_UNINSTALL_COMPLETED, version, id));
    return true;
}

void ItemManager::CancelItemDownloading(const std::string& id, bool deleteFiles)
{
    if (IsUpdateInProgress())
    {
        KESH_LOG(kesh::log::kWarning) << "Can't cancel item downloading while update in progress";
        return;
    }
    m_Downloader->CancelItem(id, deleteFiles);
}

void ItemManager::CancelAllDownloads(bool deleteFiles)
{
    m_Downloader->CancelAll(deleteFiles);
    m_UpdateContext.state = kNoUpdateState;
}

bool ItemManager::Cleanup()
{
    if (m_Installer->IsInstalling())
    {
        KESH_LOG(kesh::log::kError) << "Can't cleanup while installing";
        return false;
    }
    m_Downloader->CancelAll(true);
    auto files = Files();
    bool ok = true;
    for (const auto& entry : files->Search(m_Settings.folders.download, "temp*", false, true))
        ok = files->DeleteFile(entry.path) && ok;
    return ok;
}

// ---- update ----

void ItemManager::CheckUpdates()
{
    if (IsIdle() && !m_InstalledItems.empty())
        m_ContentManager.RequestContentVersion();
    else
        PostEvent(Event(MESSAGE_UPDATE_NOT_AVAILABLE, m_ContentManager.GetContent().contentVersion));
}

bool ItemManager::DownloadUpdates()
{
    if (IsIdle() && !m_InstalledItems.empty())
    {
        m_UpdateContext.state = kDownloadingUpdateState;
        if (m_ContentManager.LoadNewContentList(true))
            StartUpdateDownload();
        else
            m_ContentManager.RequestNewContentList();
        return true;
    }
    KESH_LOG(kesh::log::kWarning) << "Can't download updates"
                                  << Attribute("m_InstalledItems.empty()", m_InstalledItems.empty())
                                  << Attribute("IsUpdateInProgress()", IsUpdateInProgress())
                                  << Attribute("m_Installer.IsInstalling()", m_Installer->IsInstalling())
                                  << Attribute("m_Downloader.IsDownloading()", m_Downloader->IsDownloading());
    return false;
}

void ItemManager::StartUpdateDownload()
{
    const Content& current = m_ContentManager.GetContent();
    const Content& next = m_ContentManager.GetNewContent();
    if (current.contentVersion == next.contentVersion)
    {
        // Nothing to update to: the update ends here, or every item operation would stay refused.
        m_UpdateContext.state = kNoUpdateState;
        return;
    }
    std::list<std::string> update = m_Downloader->GetListOfDownloadedItems();
    update.insert(update.end(), m_InstalledItems.begin(), m_InstalledItems.end());
    if (update.empty())
    {
        m_ContentManager.AdoptNewContentList();
        m_UpdateContext.state = kNoUpdateState;
        PostEvent(
            Event(MESSAGE_INTERNAL_UPDATE_DOWNLOAD_COMPLETED, m_ContentManager.GetContent().contentVersion));
        return;
    }
    PostEvent(Event(MESSAGE_INTERNAL_UPDATE_DOWNLOAD_STARTED, next.contentVersion));
    for (const std::string& id : update)
        m_Downloader->DownloadItem(id, m_ContentManager.GetContent(), m_ContentManager.GetNewContent());
}

std::list<std::string> ItemManager::GetItemsNotInUpdate(std::list<std::string> update) const
{
    std::list<std::string> installed = m_InstalledItems;
    installed.sort();
    update.sort();
    std::list<std::string> rest;
    std::set_difference(installed.begin(), installed.end(), update.begin(), update.end(),
                        std::back_inserter(rest));
    return rest;
}

bool ItemManager::InstallUpdates()
{
    if (m_UpdateContext.state != kUpdateDownloadedState)
    {
        KESH_LOG(kesh::log::kWarning)
            << "Can't install updates" << Attribute("m_UpdateContext.state", m_UpdateContext.state);
        return false;
    }
    const Content& current = m_ContentManager.GetContent();
    const Content& next = m_ContentManager.GetNewContent();
    if (current.contentVersion == next.contentVersion)
    {
        KESH_LOG(kesh::log::kWarning)
            << "Content versions are the same" << Attribute("newContent.contentVersion", next.contentVersion)
            << Attribute("content.contentVersion", current.contentVersion);
        return false;
    }
    const std::list<std::string> a = m_Downloader->GetListOfDownloadedItems();
    const std::list<std::string> b = GetItemsNotInUpdate(a);
    if (a.empty() && b.empty())
    {
        m_ContentManager.AdoptNewContentList();
        m_UpdateContext.state = kNoUpdateState;
        PostEvent(
            Event(MESSAGE_INTERNAL_UPDATE_INSTALL_COMPLETED, m_ContentManager.GetContent().contentVersion));
        return true;
    }
    m_UpdateContext.state = kInstallingUpdateState;
    PostEvent(Event(MESSAGE_INTERNAL_UPDATE_INSTALL_STARTED, next.contentVersion));
    for (const std::string& id : a)
        m_Installer->AddItem(m_Downloader->GetItemState(id), current, next);
    for (const std::string& id : b)
    {
        // Nothing fetched for it: only the deletions of files the new list drops.
        ItemDownloadState unchanged;
        unchanged.id = id;
        unchanged.version = next.contentVersion;
        m_Installer->AddItem(unchanged, current, next);
    }
    return true;
}

unsigned int ItemManager::GetUpdatesSize() const
{
    return m_Downloader->GetUpdatesSize(m_InstalledItems, m_ContentManager.GetContent(),
                                        m_ContentManager.GetNewContent());
}

ItemProgress ItemManager::GetProgress(const std::string& id, int kind)
{
    ItemProgress progress;
    if (kind == 0)
        m_Downloader->GetProgress(id, progress.done, progress.total);
    else if (kind == 1)
        m_Installer->GetProgress(id, progress.done, progress.total);
    progress.ratio =
        progress.total == 0 ? 0.0f : static_cast<float>(progress.done) / static_cast<float>(progress.total);
    return progress;
}

// ---- steps ----

void ItemManager::Update()
{
    m_ContentManager.Update();
    FollowCurrentList();
    const bool downloaderChanged = m_Downloader->Update();
    const bool installerChanged = m_Installer->Update();
    if (installerChanged)
        AddInstalledItems();
    if (downloaderChanged || installerChanged)
        SaveManagerState();
}

void ItemManager::FollowCurrentList()
{
    if (!IsInitialized())
        return;
    const uint64_t generation = m_ContentManager.GetListGeneration();
    if (!m_FollowPending && generation == m_FollowedGeneration)
        return;
    m_FollowPending = false;
    m_FollowedGeneration = generation;
    if (m_Downloader->FollowList(m_ContentManager.GetContent(), IsUpdateInProgress()))
        SaveManagerState();
}

void ItemManager::AddInstalledItems()
{
    for (const std::string& id : m_Installer->GetListOfInstalledItems())
        if (!IsItemInstalled(id))
            m_InstalledItems.push_back(id);
}

bool ItemManager::FilterIdleEvent(const Event& event) const
{
    if (event.code >= MESSAGE_DOWNLOAD_STARTED && event.code <= ERROR_INSTALL)
        return event.contentVersion != m_ContentManager.GetNewContent().contentVersion;
    return true;
}

bool ItemManager::HandleUpdateDownloadEvent(const Event& event)
{
    switch (event.code)
    {
    case MESSAGE_UPDATE_AVAILABLE:
        StartUpdateDownload();
        return false;
    case MESSAGE_UPDATE_NOT_AVAILABLE:
        m_UpdateContext.state = kNoUpdateState;
        return true;
    case ERROR_DOWNLOAD_CONTENT_LIST:
    case ERROR_PARSE_CONTENT_LIST:
        // Without a new list the update cannot go on; leaving the state at 1 would refuse every item
        // operation, across restarts too.
        m_UpdateContext.state = kNoUpdateState;
        return true;
    case ERROR_DOWNLOAD_CONTENT_VERSION:
    case ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT:
    case ERROR_PARSE_CONTENT_VERSION:
        return true;
    case MESSAGE_DOWNLOAD_STARTED:
        return false;
    case MESSAGE_DOWNLOAD_COMPLETED:
        if (m_Downloader->HasItems() && m_Downloader->AllItemsCompleted())
        {
            m_UpdateContext.state = kUpdateDownloadedState;
            PostEvent(Event(MESSAGE_INTERNAL_UPDATE_DOWNLOAD_COMPLETED, event.contentVersion));
        }
        return false;
    case ERROR_DOWNLOAD:
    case ERROR_NOT_ENOUGH_FREE_SPACE:
        m_Downloader->CancelAll(false);
        m_UpdateContext.state = kNoUpdateState;
        PostEvent(Event(event.code == ERROR_DOWNLOAD ? MESSAGE_INTERNAL_UPDATE_DOWNLOAD_ERROR
                                                     : MESSAGE_INTERNAL_UPDATE_NOT_ENOUGH_FREE_SPACE,
                        event.contentVersion, event.itemId));
        return false;
    default:
        return true;
    }
}

bool ItemManager::HandleUpdateInstallEvent(const Event& event)
{
    switch (event.code)
    {
    case MESSAGE_INSTALL_STARTED:
    case MESSAGE_INSTALL_COMPLETED:
        return false;
    case ERROR_INSTALL:
        m_Installer->Clear();
        m_UpdateContext.state = kNoUpdateState;
        PostEvent(Event(MESSAGE_INTERNAL_UPDATE_INSTALL_ERROR, event.contentVersion, event.itemId));
        return false;
    case MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED:
        m_ContentManager.AdoptNewContentList();
        m_UpdateContext.state = kNoUpdateState;
        PostEvent(Event(MESSAGE_INTERNAL_UPDATE_INSTALL_COMPLETED, event.contentVersion));
        return false;
    default:
        return true;
    }
}

bool ItemManager::HandleEvent(const Event& event)
{
    if (event.code == MESSAGE_INSTALL_STARTED)
        m_Downloader->RemoveItem(event.itemId);

    bool passes = true;
    switch (m_UpdateContext.state)
    {
    case kNoUpdateState:
        passes = FilterIdleEvent(event);
        break;
    case kDownloadingUpdateState:
        passes = HandleUpdateDownloadEvent(event);
        break;
    case kUpdateDownloadedState:
        passes = true;
        break;
    case kInstallingUpdateState:
        passes = HandleUpdateInstallEvent(event);
        break;
    }

    switch (event.code)
    {
    case MESSAGE_DOWNLOAD_COMPLETED:
    case ERROR_DOWNLOAD:
    case MESSAGE_INSTALL_COMPLETED:
    case ERROR_INSTALL:
    case MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED:
        SaveManagerState();
        break;
    default:
        break;
    }

    const bool delivered = passes ? m_ContentManager.HandleEvent(event) : false;
    FollowCurrentList();
    return delivered;
}

// ---- state file ----

void ItemManager::SaveState(pugi::xml_node itemManager) const
{
    pugi::xml_node downloader = itemManager.append_child("downloader");
    pugi::xml_node installer = itemManager.append_child("installer");
    m_Downloader->SaveState(downloader);
    m_Installer->SaveState(installer);
    itemManager.append_attribute("update_state") = static_cast<int>(m_UpdateContext.state);
    for (const std::string& id : m_InstalledItems)
        itemManager.append_child("item").append_attribute("id") = id.c_str();
}

void ItemManager::ApplyState(pugi::xml_node itemManager)
{
    m_Downloader->ApplyState(itemManager.child("downloader"));
    m_Installer->ApplyState(itemManager.child("installer"));
    const int state = itemManager.attribute("update_state").as_int(0);
    m_UpdateContext.state = state >= kNoUpdateState && state <= kInstallingUpdateState
                                ? static_cast<UpdateState>(state)
                                : kNoUpdateState;
    for (pugi::xml_node item : itemManager.children("item"))
        m_InstalledItems.push_back(item.attribute("id").value());
    m_FollowPending = true;
    FollowCurrentList();

    const std::string& newVersion = m_ContentManager.GetNewContent().contentVersion;
    if (m_UpdateContext.state == kDownloadingUpdateState && m_Downloader->AllItemsCompleted())
        PostEvent(Event(MESSAGE_DOWNLOAD_COMPLETED, newVersion));
    else if (m_UpdateContext.state == kInstallingUpdateState && m_Installer->AllItemsCompleted())
        PostEvent(Event(MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED, newVersion));
}

} // namespace downloadmgr
