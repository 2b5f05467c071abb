#include "downloadmgr/src/ItemInstaller.h"

#include "downloadmgr/src/Files.h"
#include "downloadmgr/src/ItemManager.h"

#include "kesh/log/Log.h"

#include <algorithm>

namespace downloadmgr
{

using kesh::filesystem::Path;

bool ItemInstaller::AddItem(const ItemDownloadState& downloaded, const Content& oldList,
                            const Content& newList)
{
    if (AllItemsCompleted())
        m_Records.clear();
    for (const InstallItemState& r : m_Records)
        if (r.id == downloaded.id && !r.has_error)
            return false;
    InstallItemState record = BuildInstallItem(downloaded, oldList, newList);
    m_Owner->PostEvent(Event(MESSAGE_INSTALL_STARTED, record.version, record.id));
    m_Records.push_back(std::move(record));
    return true;
}

bool ItemInstaller::ContainsFile(const std::list<ContentFile>& files, const ContentFile& file)
{
    const Path rel = file.GetRelativePath();
    return std::any_of(files.begin(), files.end(),
                       [&](const ContentFile& f) { return f.GetRelativePath() == rel; });
}

std::list<InstallOperation> ItemInstaller::GetDeleteOperations(const std::string& id, const Content& oldList,
                                                               const Content& newList) const
{
    std::list<InstallOperation> deletions;
    auto oldItem = oldList.items.find(id);
    if (oldItem == oldList.items.end())
        return deletions;
    auto newItem = newList.items.find(id);
    const Path& install = m_Owner->GetSettings().folders.install;
    for (const ContentFile& f : oldItem->second)
    {
        if (newItem != newList.items.end() && ContainsFile(newItem->second, f))
            continue;
        InstallOperation op;
        op.path = install / f.GetRelativePath();
        op.need_delete = true;
        deletions.push_back(std::move(op));
    }
    return deletions;
}

InstallItemState ItemInstaller::BuildInstallItem(const ItemDownloadState& downloaded, const Content& oldList,
                                                 const Content& newList) const
{
    InstallItemState record;
    record.id = downloaded.id;
    record.version = downloaded.version;
    record.operations = GetDeleteOperations(downloaded.id, oldList, newList);
    const Path& install = m_Owner->GetSettings().folders.install;
    for (const FileDownloadState& f : downloaded.files)
    {
        InstallOperation op;
        op.temp_name = f.temp_file;
        op.path = install / f.GetRelativePath();
        op.attr = f.attr;
        record.operations.push_back(std::move(op));
    }
    return record;
}

bool ItemInstaller::ProcessOperation(InstallOperation& operation)
{
    auto files = Files();
    if (operation.need_delete)
    {
        const bool result = !files->Exists(operation.path) || files->DeleteFile(operation.path);
        operation.is_completed = result;
        return result;
    }
    if (!files->CreateDirRecursively(operation.path.GetParent(), true))
        return false;
    if (files->GetPathType(operation.path) == kesh::filesystem::DirEntry::kDirectory &&
        !files->DeleteDirRecursively(operation.path))
        return false;
    operation.is_completed = files->MoveFile(operation.temp_name, operation.path);
    return operation.is_completed;
}

bool ItemInstaller::InstallItem()
{
    auto record = std::find_if(m_Records.begin(), m_Records.end(),
                               [](const InstallItemState& r) { return !r.is_completed && !r.has_error; });
    if (record == m_Records.end())
        return false;
    size_t count = 0;
    for (InstallOperation& op : record->operations)
    {
        if (op.is_completed)
        {
            ++count;
            continue;
        }
        if (!ProcessOperation(op))
        {
            KESH_LOG(kesh::log::kError)
                << (op.need_delete ? "Delete" : "Install") << "file failed:" << op.path.GetUtf8();
            record->has_error = true;
            break;
        }
        if (!op.need_delete)
            m_Owner->PostEvent(Event(MESSAGE_INSTALL_FILE, record->version, op.path.GetAnsi(), op.attr));
    }
    if (count == record->operations.size())
    {
        record->is_completed = true;
        m_Owner->PostEvent(Event(MESSAGE_INSTALL_COMPLETED, record->version, record->id));
    }
    if (AllItemsCompleted())
        m_Owner->PostEvent(Event(MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED, record->version));
    return true;
}

bool ItemInstaller::CollectErrors()
{
    bool removed = false;
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        if (!it->has_error)
        {
            ++it;
            continue;
        }
        m_Owner->PostEvent(Event(ERROR_INSTALL, it->version, it->id));
        it = m_Records.erase(it);
        removed = true;
    }
    return removed;
}

bool ItemInstaller::Update()
{
    const bool a = InstallItem();
    const bool b = CollectErrors();
    return a || b;
}

bool ItemInstaller::IsInstalling() const
{
    return !AllItemsCompleted();
}

bool ItemInstaller::AllItemsCompleted() const
{
    return std::all_of(m_Records.begin(), m_Records.end(),
                       [](const InstallItemState& r) { return r.is_completed; });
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
