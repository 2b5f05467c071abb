#pragma once
// Installations of downloaded items: one record per item, each a list of file operations (deletions
// of files a newer list dropped, then moves of the downloaded files into the install folder).
//
// One update step carries out the operations of one record; a record whose operations were all done
// when its pass began is reported complete (17), and 35 follows once every record is. Failed records
// go with 19 in the same step. The operations the manager calls are virtual so that tests can put
// scripted doubles in place.

#include "downloadmgr/src/Content.h"
#include "downloadmgr/src/ItemDownloader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <list>
#include <string>

namespace downloadmgr
{

class ItemManager;

struct InstallOperation
{
    kesh::filesystem::Path temp_name; // empty for a deletion
    kesh::filesystem::Path path;      // install folder / relative path
    std::string attr;
    bool need_delete = false;
    bool is_completed = false;
};

struct InstallItemState
{
    std::string id;
    std::string version; // not kept in the state file
    bool is_completed = false;
    bool has_error = false;
    bool need_delete = false;
    std::list<InstallOperation> operations;
};

class ItemInstaller
{
public:
    explicit ItemInstaller(ItemManager* owner) : m_Owner(owner) {}
    virtual ~ItemInstaller() = default;
    ItemInstaller(const ItemInstaller&) = delete;
    ItemInstaller& operator=(const ItemInstaller&) = delete;

    // Queues the installation of a downloaded item (oldList empty: moves only); false when the item is
    // already queued or cannot be.
    virtual bool AddItem(const ItemDownloadState& downloaded, const Content& oldList, const Content& newList);
    // One installation pass and the error collection; true when anything changed.
    virtual bool Update();
    virtual void SaveState(pugi::xml_node installer) const;
    // All or nothing: a record with a missing attribute leaves the installer empty.
    virtual void ApplyState(pugi::xml_node installer);

    // The pass: the operations of the first record neither completed nor failed.
    bool InstallItem();
    // 19 for every failed record, which goes; true when any went.
    bool CollectErrors();
    // Deletions of the old item's files the new item no longer has, then the moves of the downloaded
    // files.
    InstallItemState BuildInstallItem(const ItemDownloadState& downloaded, const Content& oldList,
                                      const Content& newList) const;
    // Carries out one operation; sets its is_completed where the result is final.
    static bool ProcessOperation(InstallOperation& operation);

    void Clear() { m_Records.clear(); }
    // Some record is not completed.
    bool IsInstalling() const;
    bool AllItemsCompleted() const;
    // Records completed without error.
    std::list<std::string> GetListOfInstalledItems() const;
    // Records neither completed nor failed.
    std::list<std::string> GetListOfInstallingItems() const;
    // Completed and all operations of the first record with the id, or of all records for "".
    void GetProgress(const std::string& id, uint64_t& done, uint64_t& total) const;
    const std::list<InstallItemState>& Records() const { return m_Records; }

protected:
    std::list<InstallOperation> GetDeleteOperations(const std::string& id, const Content& oldList,
                                                    const Content& newList) const;
    static bool ContainsFile(const std::list<ContentFile>& files, const ContentFile& file);

    ItemManager* m_Owner;
    std::list<InstallItemState> m_Records;
};

} // namespace downloadmgr
