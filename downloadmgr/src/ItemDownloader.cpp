#include "downloadmgr/src/ItemDownloader.h"

#include "kesh/log/Log.h"

#include <algorithm>

namespace downloadmgr {

using kesh::filesystem::Path;

bool ItemDownloader::DownloadItem(const std::string& id, const Content& /*oldList*/, const Content& /*newList*/)
{
    // The transfers come with the item file downloader; until then nothing can be fetched.
    KESH_LOG(kesh::log::kError) << "Item downloads are not available:" << id;
    return false;
}

void ItemDownloader::CancelItem(const std::string& id, bool /*deleteFiles*/)
{
    auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const ItemDownloadState& s) { return s.id == id; });
    if (it != m_Items.end())
        m_Items.erase(it);
}

void ItemDownloader::CancelAll(bool /*deleteFiles*/)
{
    m_Items.clear();
}

void ItemDownloader::EnableBackgroundDownloading(bool /*enable*/)
{
    if (!AllItemsCompleted())
        KESH_LOG(kesh::log::kError) << "Can not enable/disable background downloading at this time.";
}

void ItemDownloader::GetProgress(const std::string& id, uint64_t& done, uint64_t& total)
{
    done = 0;
    total = 0;
    for (ItemDownloadState& item : m_Items)
    {
        if (!id.empty() && item.id != id)
            continue;
        for (const FileDownloadState& f : item.files)
            if (!f.completed)
            {
                done += f.downloaded;
                total += f.size;
            }
        done += item.completed_size;
        total += item.completed_size;
        if (!id.empty())
            break;
    }
}

std::list<ContentFile> ItemDownloader::GetChangedFiles(const std::string& id, const Content& oldList,
                                                       const Content& newList)
{
    std::list<ContentFile> changed;
    auto newItem = newList.items.find(id);
    if (newItem == newList.items.end())
        return changed;
    auto oldItem = oldList.items.find(id);
    for (const ContentFile& f : newItem->second)
    {
        bool same = false;
        if (oldItem != oldList.items.end())
        {
            const Path rel = f.GetRelativePath();
            for (const ContentFile& o : oldItem->second)
                if (o.hash == f.hash && o.GetRelativePath() == rel)
                {
                    same = true;
                    break;
                }
        }
        if (!same)
            changed.push_back(f);
    }
    return changed;
}

unsigned int ItemDownloader::GetUpdatesSize(const std::list<std::string>& installedIds, const Content& currentList,
                                            const Content& newList) const
{
    unsigned int size = 0;
    for (const std::string& id : installedIds)
        for (const ContentFile& f : GetChangedFiles(id, currentList, newList))
            size += f.size;
    return size;
}

bool ItemDownloader::IsDownloading() const
{
    return !AllItemsCompleted();
}

bool ItemDownloader::AllItemsCompleted() const
{
    return std::all_of(m_Items.begin(), m_Items.end(), [](const ItemDownloadState& s) { return s.is_completed; });
}

bool ItemDownloader::IsItemDownloaded(const std::string& id) const
{
    return GetItemState(id).is_completed;
}

ItemDownloadState ItemDownloader::GetItemState(const std::string& id) const
{
    for (const ItemDownloadState& s : m_Items)
        if (s.id == id)
            return s;
    return {};
}

std::list<std::string> ItemDownloader::GetListOfDownloadedItems() const
{
    std::list<std::string> ids;
    for (const ItemDownloadState& s : m_Items)
        if (s.is_completed)
            ids.push_back(s.id);
    return ids;
}

std::list<std::string> ItemDownloader::GetListOfDownloadingItems() const
{
    std::list<std::string> ids;
    for (const ItemDownloadState& s : m_Items)
        if (!s.is_completed)
            ids.push_back(s.id);
    return ids;
}

std::list<Path> ItemDownloader::GetListOfDownloadingFiles(const std::string& id) const
{
    std::list<Path> paths;
    for (const ItemDownloadState& s : m_Items)
        if (s.id == id)
        {
            for (const FileDownloadState& f : s.files)
                paths.push_back(f.GetRelativePath());
            break;
        }
    return paths;
}

} // namespace downloadmgr
