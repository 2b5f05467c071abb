#pragma once
// Installations of downloaded items: one record per item, each a list of file operations (deletions
// of files a newer list dropped, then moves of the downloaded files into the install folder).
//
// As with the downloader, this class keeps the records and answers questions about them; adding and
// carrying out records are the virtual operations that the installer proper fills in, and that tests
// replace with scripted doubles.

#include "downloadmgr/src/Content.h"
#include "downloadmgr/src/ItemDownloader.h"

#include <pugixml.hpp>

#include <cstdint>
#include <list>
#include <string>

namespace downloadmgr {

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
    virtual bool Update() { return false; }
    virtual void SaveState(pugi::xml_node installer) const { (void)installer; }
    virtual void ApplyState(pugi::xml_node installer) { (void)installer; }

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
    ItemManager* m_Owner;
    std::list<InstallItemState> m_Records;
};

} // namespace downloadmgr
