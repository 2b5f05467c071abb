#include "downloadmgr/src/ItemInstaller.h"

#include "kesh/log/Log.h"

#include <algorithm>

namespace downloadmgr {

bool ItemInstaller::AddItem(const ItemDownloadState& downloaded, const Content& /*oldList*/,
                            const Content& /*newList*/)
{
    // The file operations come with the installer proper; until then nothing can be installed.
    KESH_LOG(kesh::log::kError) << "Item installation is not available:" << downloaded.id;
    return false;
}

bool ItemInstaller::IsInstalling() const
{
    return !AllItemsCompleted();
}

bool ItemInstaller::AllItemsCompleted() const
{
    return std::all_of(m_Records.begin(), m_Records.end(), [](const InstallItemState& r) { return r.is_completed; });
}

std::list<std::string> ItemInstaller::GetListOfInstalledItems() const
{
    std::list<std::string> ids;
    for (const InstallItemState& r : m_Records)
        if (r.is_completed && !r.has_error)
            ids.push_back(r.id);
    return ids;
}

std::list<std::string> ItemInstaller::GetListOfInstallingItems() const
{
    std::list<std::string> ids;
    for (const InstallItemState& r : m_Records)
        if (!r.is_completed && !r.has_error)
            ids.push_back(r.id);
    return ids;
}

void ItemInstaller::GetProgress(const std::string& id, uint64_t& done, uint64_t& total) const
{
    done = 0;
    total = 0;
    for (const InstallItemState& r : m_Records)
    {
        if (!id.empty() && r.id != id)
            continue;
        for (const InstallOperation& op : r.operations)
        {
            ++total;
            if (op.is_completed)
                ++done;
        }
        if (!id.empty())
            break;
    }
}

} // namespace downloadmgr
