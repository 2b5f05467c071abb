/*
 * Turns the difference between two content lists into file transfers and folds their results back
 * into one record per item. DownloadItem picks the changed files, checks the disk and has AddItem
 * queue them; each Update then restarts, collects failures and collects arrivals. The temporary
 * path returned by the file downloader ties a finished or failed transfer to its record, while
 * progress and cancelling go by URL. Records restored from a saved state wait until FollowList has
 * matched them to a list. The record list has no lock of its own here, so calls must not overlap.
 */
#include "downloadmgr/src/ItemDownloader.h"

#include "downloadmgr/src/Files.h"
#include "downloadmgr/src/ItemManager.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"

#include <algorithm>
#include <utility>

namespace downloadmgr
{

using kesh::filesystem::Path;

ItemDownloader::ItemDownloader(ItemManager* owner)
    : m_Owner(owner), m_FileDownloader(std::make_shared<ItemFileDownloader>())
{
}

// Must run before the first download: without it the file downloader has no manager, and each
// queued file comes back as failed at the next Update.
void ItemDownloader::Init()
{
    const ItemManagerSettings& settings = m_Owner->GetSettings();
    m_FileDownloader->Init(settings.blockCount, settings.folders.download);
}

uint64_t ItemDownloader::GetFreeSpace(const Path& folder)
{
    // The folders are made when the first file needs them; until then their volume is the one of the
    // nearest folder that exists.
    auto files = Files();
    Path existing = folder;
    while (!existing.IsEmpty() && files->GetPathType(existing) != kesh::filesystem::DirEntry::kDirectory)
    {
        Path parent = existing.GetParent();
        // A root can be its own parent; without this test the loop would never end there.
        if (parent == existing)
            break;
        existing = parent;
    }
    return files->GetDiskFreeSpace(existing.IsEmpty() ? Path(".") : existing);
}

// Both volumes must have room for the whole sum. With files of 300 and 200 bytes, the first
// already present as a temporary file, needed is 200: exactly 200 free bytes on either volume
// fail, 201 on both pass.
bool ItemDownloader::CheckFreeSpace(const std::list<ContentFile>& files)
{
    const ItemManagerSettings& settings = m_Owner->GetSettings();
    std::shared_ptr<filedownloader::IDownloadManager> shared;
    if (auto entry = kesh::GetEntry())
        shared = entry->GetFileDownloader(true);
    auto fileManager = Files();
    uint64_t needed = 0;
    for (const ContentFile& f : files)
    {
        // The name the file downloader writes: derived from the request URL, device id included.
        const std::string requestUrl = ItemFileDownloader::RequestUrl(f.url);
        const Path name = shared ? shared->GetTempFileName(requestUrl)
                                 : Path(netlib::ToHexString(netlib::Sha1::Calculate(
                                       requestUrl.data(), static_cast<unsigned int>(requestUrl.size()))));
        if (!fileManager->Exists(settings.folders.download / name))
            needed += f.size;
    }
    // Nothing new to store passes even on a full disk, where the strict comparison below would
    // refuse, since 0 > 0 is false.
    if (needed == 0)
        return true;
    return GetFreeSpace(settings.folders.download) > needed &&
           GetFreeSpace(settings.folders.install) > needed;
}

// A record with this id blocks a second start, even a completed one, until it is removed. An item
// without changed files still gets a record; CollectDownloaded completes it at the next Update,
// because 0 completed files equal 0 files.
bool ItemDownloader::DownloadItem(const std::string& id, const Content& oldList, const Content& newList)
{
    for (const ItemDownloadState& item : m_Items)
        if (item.id == id)
            return false;
    const std::list<ContentFile> files = GetChangedFiles(id, oldList, newList);
    if (!CheckFreeSpace(files))
    {
        m_Owner->PostEvent(Event(ERROR_NOT_ENOUGH_FREE_SPACE, newList.contentVersion, id));
        return false;
    }
    ItemDownloadState record;
    record.id = id;
    record.version = newList.contentVersion;
    AddItem(std::move(record), files);
    return true;
}

void ItemDownloader::AddItem(ItemDownloadState record, const std::list<ContentFile>& files)
{
    for (const ContentFile& f : files)
    {
        FileDownloadState file;
        static_cast<ContentFile&>(file) = f;
        file.temp_file = m_FileDownloader->DownloadFile(f.url, f.hash);
        file.completed = false;
        record.files.push_back(std::move(file));
    }
    m_Items.push_back(std::move(record));
    // The event reads the stored record, since the parameter has been moved from.
    const ItemDownloadState& added = m_Items.back();
    m_Owner->PostEvent(Event(MESSAGE_DOWNLOAD_STARTED, added.version, added.id));
}

// Restarts go first, so that a file whose check failed is under way again before the collections
// look at its state. The two results are kept apart because joining the calls with || would skip
// the arrivals after a failure.
bool ItemDownloader::Update()
{
    m_FileDownloader->RestartPending();
    const bool a = CollectErrors();
    const bool b = CollectDownloaded();
    return a || b;
}

// One failed file ends its whole item: the transfers of the other files are stopped and the record
// goes. The temporary files stay on disk, where CheckFreeSpace counts them as present at a later
// attempt.
bool ItemDownloader::CollectErrors()
{
    const std::list<Path> failed = m_FileDownloader->GetWithError();
    if (failed.empty())
        return false;
    for (auto it = m_Items.begin(); it != m_Items.end();)
    {
        const bool hit =
            std::any_of(it->files.begin(), it->files.end(),
                        [&](const FileDownloadState& f)
                        { return std::find(failed.begin(), failed.end(), f.temp_file) != failed.end(); });
        if (!hit)
        {
            ++it;
            continue;
        }
        for (const FileDownloadState& f : it->files)
            m_FileDownloader->Cancel(f.url, false);
        // Built before the erase, which destroys the version and id strings it is made from.
        const Event event(ERROR_DOWNLOAD, it->version, it->id);
        it = m_Items.erase(it);
        m_Owner->PostEvent(event);
    }
    return true;
}

// GetDownloadedFiles hands each path out once and forgets it, so an arrival must be noted in its
// record within this call.
bool ItemDownloader::CollectDownloaded()
{
    const std::list<Path> done = m_FileDownloader->GetDownloadedFiles();
    auto files = Files();
    for (ItemDownloadState& item : m_Items)
    {
        if (item.is_completed)
            continue;
        for (FileDownloadState& f : item.files)
            if (!f.completed && std::find(done.begin(), done.end(), f.temp_file) != done.end())
            {
                ++item.completed_count;
                item.completed_size += files->GetFileSize(f.temp_file);
                f.completed = true;
            }
        if (item.completed_count == item.files.size())
        {
            item.is_completed = true;
            m_Owner->PostEvent(Event(MESSAGE_DOWNLOAD_COMPLETED, item.version, item.id));
        }
    }
    return !done.empty();
}

bool ItemDownloader::FollowList(const Content& current, bool updateRuns)
{
    bool changed = false;
    // An update's records belong to the new list.
    if (!updateRuns)
        for (auto it = m_Items.begin(); it != m_Items.end();)
        {
            // A completed download was verified against the list it came from, and installs as such.
            if (it->is_completed)
            {
                ++it;
                continue;
            }
            auto listed = current.items.find(it->id);
            if (listed != current.items.end())
            {
                // The compound assignment always calls Follow; a short-circuiting || would leave
                // the records after the first changed one on the old list.
                changed |= Follow(*it, listed->second, current.contentVersion);
                ++it;
                continue;
            }
            KESH_LOG(kesh::log::kWarning) << "Item left the content list. Its download is dropped"
                                          << kesh::log::Attribute("id", it->id);
            // Restored files have not been queued yet, so there is no transfer to stop.
            if (!m_ResumePending)
                for (const FileDownloadState& f : it->files)
                    m_FileDownloader->Cancel(f.url, false);
            const Event event(ERROR_DOWNLOAD, it->version, it->id);
            it = m_Items.erase(it);
            m_Owner->PostEvent(event);
            changed = true;
        }
    // The flag stays set through the loop above, so Follow leaves new files unqueued; ResumeFiles
    // then queues old and new ones alike. This also happens while an update runs, when the loop is
    // skipped.
    if (std::exchange(m_ResumePending, false))
        ResumeFiles();
    return changed;
}

// Sorts the files into three groups by relative path and hash. With A(h1) and B(h2) recorded and
// A(h1), B(h3) and C(h4) listed, A moves to kept with its progress and temporary path, the new B
// and C go to added, and the old B stays behind in record.files to be dropped.
bool ItemDownloader::Follow(ItemDownloadState& record, const std::list<ContentFile>& listed,
                            const std::string& version)
{
    std::list<FileDownloadState> kept;
    std::list<ContentFile> added;
    for (const ContentFile& f : listed)
    {
        const Path rel = f.GetRelativePath();
        auto same = std::find_if(record.files.begin(), record.files.end(),
                                 [&](const FileDownloadState& s)
                                 { return s.hash == f.hash && s.GetRelativePath() == rel; });
        if (same == record.files.end())
            added.push_back(f);
        else
            kept.splice(kept.end(), record.files, same);
    }
    if (added.empty() && record.files.empty())
    {
        // The loop has spliced every recorded file out, so they must be put back, now in the order
        // of the list.
        record.files.swap(kept);
        return false;
    }
    KESH_LOG(kesh::log::kInfo) << "Download follows the content list" << kesh::log::Attribute("id", record.id)
                               << kesh::log::Attribute("from", record.version)
                               << kesh::log::Attribute("to", version);
    // What is left was changed or dropped by the list: its bytes go first, since a changed file keeps
    // its URL and so its temporary file.
    auto files = Files();
    // An unfinished transfer is cancelled together with its bytes. A completed file, which the
    // file downloader has already forgotten, or a restored one, not queued yet, is deleted
    // straight from disk.
    for (const FileDownloadState& f : record.files)
        if (!f.completed && !m_ResumePending)
            m_FileDownloader->Cancel(f.url, true);
        else if (files->Exists(f.temp_file))
            files->DeleteFile(f.temp_file);
    record.files.swap(kept);
    for (const ContentFile& f : added)
    {
        FileDownloadState file;
        static_cast<ContentFile&>(file) = f;
        if (!m_ResumePending)
            file.temp_file = m_FileDownloader->DownloadFile(f.url, f.hash);
        record.files.push_back(std::move(file));
    }
    record.version = version;
    // Counted afresh, because completed files may be among the dropped ones: with two of three
    // files completed and one of those two dropped, the count becomes 1 of 2.
    record.completed_count = 0;
    record.completed_size = 0;
    for (const FileDownloadState& f : record.files)
        if (f.completed)
        {
            ++record.completed_count;
            record.completed_size += files->GetFileSize(f.temp_file);
        }
    // Dropping the last unfinished file can complete the record. The event must then come from
    // here, since CollectDownloaded skips records already marked as completed.
    record.is_completed = record.completed_count == record.files.size();
    if (record.is_completed)
        m_Owner->PostEvent(Event(MESSAGE_DOWNLOAD_COMPLETED, record.version, record.id));
    return true;
}

// The path is taken from the answer and not from the saved state, because the collections match on
// exactly the path returned here.
void ItemDownloader::ResumeFiles()
{
    for (ItemDownloadState& item : m_Items)
        for (FileDownloadState& f : item.files)
            if (!f.completed)
                f.temp_file = m_FileDownloader->DownloadFile(f.url, f.hash);
}

void ItemDownloader::CancelItem(const std::string& id, bool deleteFiles)
{
    auto it =
        std::find_if(m_Items.begin(), m_Items.end(), [&](const ItemDownloadState& s) { return s.id == id; });
    if (it == m_Items.end())
        return;
    for (const FileDownloadState& f : it->files)
        m_FileDownloader->Cancel(f.url, deleteFiles);
    m_Items.erase(it);
}

void ItemDownloader::CancelAll(bool deleteFiles)
{
    m_FileDownloader->CancelAll(deleteFiles);
    m_Items.clear();
}

void ItemDownloader::EnableBackgroundDownloading(bool enable)
{
    if (!AllItemsCompleted())
    {
        KESH_LOG(kesh::log::kError) << "Can not enable/disable background downloading at this time.";
        return;
    }
    m_FileDownloader->SetBackgroundDownloading(enable);
}

// An empty id sums over all items, and an unknown one gives 0 of 0. With one completed file of 100
// bytes and another at 50 of 200, done is 50 + 100 = 150 and total is 200 + 100 = 300.
void ItemDownloader::GetProgress(const std::string& id, uint64_t& done, uint64_t& total)
{
    done = 0;
    total = 0;
    for (ItemDownloadState& item : m_Items)
    {
        if (!id.empty() && item.id != id)
            continue;
        for (FileDownloadState& f : item.files)
            if (!f.completed)
            {
                const netlib::HttpProgress progress = m_FileDownloader->GetProgress(f.url);
                // A zero answer, as for a URL without a record, keeps the last known count, so the
                // progress does not fall back to zero.
                if (progress.downloaded != 0)
                    f.downloaded = static_cast<uint32_t>(progress.downloaded);
                done += f.downloaded;
                total += f.size;
            }
        done += item.completed_size;
        total += item.completed_size;
        if (!id.empty())
            break;
    }
}

bool ItemDownloader::HasSameFile(const std::list<ContentFile>& files, const ContentFile& file)
{
    const Path rel = file.GetRelativePath();
    return std::any_of(files.begin(), files.end(),
                       [&](const ContentFile& o)
                       { return o.hash == file.hash && o.GetRelativePath() == rel; });
}

// An id missing from newList gives an empty result; one missing from oldList gives all of its
// files, as for a first install.
std::list<ContentFile> ItemDownloader::GetChangedFiles(const std::string& id, const Content& oldList,
                                                       const Content& newList)
{
    std::list<ContentFile> changed;
    auto newItem = newList.items.find(id);
    if (newItem == newList.items.end())
        return changed;
    auto oldItem = oldList.items.find(id);
    for (const ContentFile& f : newItem->second)
        if (oldItem == oldList.items.end() || !HasSameFile(oldItem->second, f))
            changed.push_back(f);
    return changed;
}

unsigned int ItemDownloader::GetUpdatesSize(const std::list<std::string>& installedIds,
                                            const Content& currentList, const Content& newList) const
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
    return std::all_of(m_Items.begin(), m_Items.end(),
                       [](const ItemDownloadState& s) { return s.is_completed; });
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

// Completed files are listed too, for as long as the item has a record.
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
