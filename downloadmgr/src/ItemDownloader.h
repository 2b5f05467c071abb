#pragma once
// Downloads of content items: one record per item with the state of each of its files.
//
// The item manager drives the downloader only through the operations below. This class keeps the
// records and answers every question about them; the transfers themselves (DownloadItem, Update, the
// file-downloader side of the cancels, the state-file sections) are the virtual operations that the
// item file downloader fills in, and that tests replace with scripted doubles.

#include "downloadmgr/src/Content.h"

#include <pugixml.hpp>

#include <cstdint>
#include <list>
#include <string>

namespace downloadmgr {

class ItemManager;

struct FileDownloadState : ContentFile
{
    kesh::filesystem::Path temp_file; // what the file downloader writes, below the download folder
    bool completed = false;           // arrived and verified
};

// An empty record (no id) stands for an unknown item.
struct ItemDownloadState
{
    std::string id;
    std::string version; // of the list the item is downloaded for
    std::list<FileDownloadState> files;
    bool is_completed = false;
    uint32_t completed_count = 0;
    uint64_t completed_size = 0;
};

class ItemDownloader
{
public:
    explicit ItemDownloader(ItemManager* owner) : m_Owner(owner) {}
    virtual ~ItemDownloader() = default;
    ItemDownloader(const ItemDownloader&) = delete;
    ItemDownloader& operator=(const ItemDownloader&) = delete;

    virtual void Init() {}
    // Fetches the files of `id` that newList has and oldList lacks or changed; false when the item is
    // already held or cannot be started.
    virtual bool DownloadItem(const std::string& id, const Content& oldList, const Content& newList);
    // Collects finished and failed files; true when anything changed.
    virtual bool Update() { return false; }
    // The first record with this id goes; its transfers stop.
    virtual void CancelItem(const std::string& id, bool deleteFiles);
    virtual void CancelAll(bool deleteFiles);
    // The record goes, its files stay (the installer owns them now).
    virtual void RemoveItem(const std::string& id) { CancelItem(id, false); }
    // Forgets every record without telling the file downloader.
    virtual void Clear() { m_Items.clear(); }
    virtual void EnableBackgroundDownloading(bool enable);
    virtual void GetProgress(const std::string& id, uint64_t& done, uint64_t& total);
    virtual void SaveState(pugi::xml_node downloader) const { (void)downloader; }
    virtual void ApplyState(pugi::xml_node downloader) { (void)downloader; }

    // Bytes of the changed files of every installed item between the two lists.
    unsigned int GetUpdatesSize(const std::list<std::string>& installedIds, const Content& currentList,
                                const Content& newList) const;
    // Files of newList's item that oldList's item lacks with the same relative path and hash.
    static std::list<ContentFile> GetChangedFiles(const std::string& id, const Content& oldList,
                                                  const Content& newList);

    bool HasItems() const { return !m_Items.empty(); }
    // Some record is not completed.
    bool IsDownloading() const;
    // Every record is completed (true without records).
    bool AllItemsCompleted() const;
    bool IsItemDownloaded(const std::string& id) const;
    ItemDownloadState GetItemState(const std::string& id) const;
    std::list<std::string> GetListOfDownloadedItems() const;
    std::list<std::string> GetListOfDownloadingItems() const;
    std::list<kesh::filesystem::Path> GetListOfDownloadingFiles(const std::string& id) const;
    const std::list<ItemDownloadState>& Items() const { return m_Items; }

protected:
    ItemManager* m_Owner;
    std::list<ItemDownloadState> m_Items;
};

} // namespace downloadmgr
