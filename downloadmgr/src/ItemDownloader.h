#pragma once
// Downloads of content items: one record per item with the state of each of its files.
//
// The item manager drives the downloader only through the operations below. The files go to the item
// file downloader, which fetches and verifies them on its own worker; every update step collects the
// files that arrived or failed and reports items as started (12), completed (13) or failed (14). The
// operations the manager calls are virtual so that tests can put scripted doubles in place.

#include "downloadmgr/src/Content.h"
#include "downloadmgr/src/ItemFileDownloader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace downloadmgr
{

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
    explicit ItemDownloader(ItemManager* owner);
    virtual ~ItemDownloader() = default;
    ItemDownloader(const ItemDownloader&) = delete;
    ItemDownloader& operator=(const ItemDownloader&) = delete;

    virtual void Init();
    // Fetches the files of `id` that newList has and oldList lacks or changed; false when the item is
    // already held or cannot be started.
    virtual bool DownloadItem(const std::string& id, const Content& oldList, const Content& newList);
    // Collects finished and failed files; true when anything changed.
    virtual bool Update();
    // The first record with this id goes; its transfers stop.
    virtual void CancelItem(const std::string& id, bool deleteFiles);
    virtual void CancelAll(bool deleteFiles);
    // The record goes, its files stay (the installer owns them now).
    virtual void RemoveItem(const std::string& id) { CancelItem(id, false); }
    // Forgets every record without telling the file downloader.
    virtual void Clear() { m_Items.clear(); }
    virtual void EnableBackgroundDownloading(bool enable);
    virtual void GetProgress(const std::string& id, uint64_t& done, uint64_t& total);
    virtual void SaveState(pugi::xml_node downloader) const;
    // All or nothing: a record with a missing attribute leaves the downloader empty.
    virtual void ApplyState(pugi::xml_node downloader);
    // Hands every unfinished file to the file downloader again, which resumes it.
    void ResumeFiles();
    // Called once a current list is loaded, after ApplyState and whenever the current list changed.
    // Unless an update runs, every record not completed yet follows the list: the files the list
    // changed or added are fetched for it (a changed file's old bytes go), the files it dropped go
    // (13 when the rest is complete), and an item the list dropped ends with 14. Then the files restored by
    // ApplyState are handed to the file downloader: until a list is loaded they wait, so that no transfer is
    // checked against a list that the server may have replaced. True when a record changed.
    virtual bool FollowList(const Content& current, bool updateRuns);

    // Bytes of the changed files of every installed item between the two lists.
    unsigned int GetUpdatesSize(const std::list<std::string>& installedIds, const Content& currentList,
                                const Content& newList) const;
    // Files of newList's item that oldList's item lacks with the same relative path and hash.
    static std::list<ContentFile> GetChangedFiles(const std::string& id, const Content& oldList,
                                                  const Content& newList);
    static bool HasSameFile(const std::list<ContentFile>& files, const ContentFile& file);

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
    // Enough room on the download and the install volume for the files not already (partly) present
    // as temporary files; both strictly more than needed.
    bool CheckFreeSpace(const std::list<ContentFile>& files);
    // Free bytes of the volume holding `folder` (its nearest existing ancestor when it is not made
    // yet); virtual so tests can stand in a disk of a chosen size.
    virtual uint64_t GetFreeSpace(const kesh::filesystem::Path& folder);
    // Queues the files and appends the record: 12.
    void AddItem(ItemDownloadState record, const std::list<ContentFile>& files);
    bool CollectErrors();
    bool CollectDownloaded();
    // The record's files become those of `files`; false when nothing changed.
    bool Follow(ItemDownloadState& record, const std::list<ContentFile>& files, const std::string& version);

    ItemManager* m_Owner;
    std::shared_ptr<ItemFileDownloader> m_FileDownloader;
    std::list<ItemDownloadState> m_Items;
    // ApplyState restored records whose files are not queued yet.
    bool m_ResumePending = false;
};

} // namespace downloadmgr
