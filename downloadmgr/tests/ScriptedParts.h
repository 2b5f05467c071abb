#pragma once
// Scripted stand-ins for the item downloader and installer: they keep records as the real ones do and
// post the events a test asks for, with no transfers and no file operations.

#include "downloadmgr/src/ItemManager.h"

#include <string>
#include <vector>

namespace downloadmgr_test
{

class ScriptedDownloader : public downloadmgr::ItemDownloader
{
public:
    using ItemDownloader::ItemDownloader;

    bool DownloadItem(const std::string& id, const downloadmgr::Content& oldList,
                      const downloadmgr::Content& newList) override
    {
        calls.push_back(id);
        if (!GetItemState(id).id.empty() || refuse)
            return false;
        downloadmgr::ItemDownloadState record;
        record.id = id;
        record.version = newList.contentVersion;
        for (const auto& f : GetChangedFiles(id, oldList, newList))
        {
            downloadmgr::FileDownloadState file;
            static_cast<downloadmgr::ContentFile&>(file) = f;
            record.files.push_back(file);
        }
        m_Items.push_back(record);
        m_Owner->PostEvent(downloadmgr::Event(downloadmgr::MESSAGE_DOWNLOAD_STARTED, record.version, id));
        return true;
    }
    bool Update() override
    {
        ++updates;
        return false;
    }
    // Scripted records follow no list.
    bool FollowList(const downloadmgr::Content&, bool) override { return false; }
    void CancelAll(bool deleteFiles) override
    {
        cancelAll.push_back(deleteFiles);
        ItemDownloader::CancelAll(deleteFiles);
    }

    // The item's files all arrived: 13.
    void Complete(const std::string& id)
    {
        for (auto& item : m_Items)
            if (item.id == id)
            {
                item.is_completed = true;
                item.completed_count = static_cast<uint32_t>(item.files.size());
                m_Owner->PostEvent(
                    downloadmgr::Event(downloadmgr::MESSAGE_DOWNLOAD_COMPLETED, item.version, id));
            }
    }
    // A file failed: the item goes, 14.
    void Fail(const std::string& id)
    {
        const std::string version = GetItemState(id).version;
        ItemDownloader::CancelItem(id, false);
        m_Owner->PostEvent(downloadmgr::Event(downloadmgr::ERROR_DOWNLOAD, version, id));
    }

    std::vector<std::string> calls;
    std::vector<bool> cancelAll;
    int updates = 0;
    bool refuse = false;
};

class ScriptedInstaller : public downloadmgr::ItemInstaller
{
public:
    using ItemInstaller::ItemInstaller;

    bool AddItem(const downloadmgr::ItemDownloadState& downloaded, const downloadmgr::Content& /*oldList*/,
                 const downloadmgr::Content& /*newList*/) override
    {
        added.push_back(downloaded.id);
        if (AllItemsCompleted())
            m_Records.clear();
        downloadmgr::InstallItemState record;
        record.id = downloaded.id;
        record.version = downloaded.version;
        m_Records.push_back(record);
        m_Owner->PostEvent(
            downloadmgr::Event(downloadmgr::MESSAGE_INSTALL_STARTED, record.version, record.id));
        return true;
    }
    // Next Update completes every record: 17 each, then 35.
    bool Update() override
    {
        if (!completeOnUpdate || m_Records.empty() || AllItemsCompleted())
            return false;
        for (auto& r : m_Records)
            if (!r.is_completed)
            {
                r.is_completed = true;
                m_Owner->PostEvent(
                    downloadmgr::Event(downloadmgr::MESSAGE_INSTALL_COMPLETED, r.version, r.id));
            }
        m_Owner->PostEvent(downloadmgr::Event(downloadmgr::MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED,
                                              m_Records.back().version));
        return true;
    }
    // The first pending record fails: 19.
    void Fail()
    {
        for (auto it = m_Records.begin(); it != m_Records.end(); ++it)
            if (!it->is_completed)
            {
                m_Owner->PostEvent(downloadmgr::Event(downloadmgr::ERROR_INSTALL, it->version, it->id));
                m_Records.erase(it);
                return;
            }
    }

    std::vector<std::string> added;
    bool completeOnUpdate = false;
};

} // namespace downloadmgr_test
