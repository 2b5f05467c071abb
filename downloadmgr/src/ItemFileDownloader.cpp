/*
 * Fetches files by URL and hands out a path once its bytes have matched their SHA-1 hash. The
 * transfers belong to the platform's file downloader, whose state announcements reach a listener
 * that leads to CheckRecord; a shared core keeps one record per URL under a lock. The owner polls:
 * RestartPending repeats files whose check failed, while GetWithError and GetDownloadedFiles each
 * hand a path out and erase its record. Calls into a file are made outside the lock, because the
 * listener takes the same lock.
 */
#include "downloadmgr/src/ItemFileDownloader.h"

#include "downloadmgr/src/Files.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"
#include "netlib/Digests.h"
#include "netlib/NetworkData.h"

#include <vector>

namespace downloadmgr
{

using filedownloader::IDownloadingFile;
using kesh::filesystem::Path;
using kesh::log::Attribute;

namespace
{

constexpr int kDeviceIdKey = 6;

bool IsSucceeded(const std::shared_ptr<IDownloadingFile>& file)
{
    return file && file->GetState() == filedownloader::kSucceededDownloadState;
}

} // namespace

ItemFileDownloader::ItemFileDownloader() : m_Core(std::make_shared<Core>()) {}

ItemFileDownloader::~ItemFileDownloader()
{
    // The records go first (outside the lock: releasing a file must not meet a listener holding it),
    // then the manager, whose destruction stops the transfers; temporary files and resume states stay.
    std::map<std::string, DownloadingFile> files;
    {
        std::lock_guard lock(m_Core->lock);
        files.swap(m_Core->files);
    }
    files.clear();
    m_Manager.reset();
}

// The temporary name is made from this URL, so code that computes such a name must go through here
// to find the same file. Without an entry or its environment info the parameter has no value.
std::string ItemFileDownloader::RequestUrl(const std::string& url)
{
    std::string hashed;
    if (auto entry = kesh::GetEntry())
        if (auto env = entry->GetEnvInfo())
            hashed = env->GetHashedValue(kDeviceIdKey);
    return url + "?hashed_uid=" + hashed;
}

void ItemFileDownloader::Init(unsigned int maxBlocks, const Path& tempDirectory)
{
    m_TempDirectory = tempDirectory;
    auto entry = kesh::GetEntry();
    m_Manager = entry ? entry->GetFileDownloader(false) : nullptr;
    if (!m_Manager)
    {
        // Not fatal: DownloadFile then records each file as failed, and GetWithError reports it.
        KESH_LOG(kesh::log::kError) << "No file download manager for item downloads";
        return;
    }
    m_Manager->SetMaxParallelDownloads(kMaxParallelDownloads);
    // Applies a choice made through SetBackgroundDownloading before there was a manager.
    m_Manager->EnableBackgroundDownloading(m_Background);
    filedownloader::DownloadParameters defaults;
    defaults.tempDirectory = tempDirectory;
    defaults.connectTimeout = kConnectTimeout;
    defaults.maxBlocks = maxBlocks;
    defaults.confirmCompletion = true;
    m_Manager->SetDefaultParameters(defaults);
}

// Gives a file that was never queued a path all the same, by which the owner can recognise the
// failure when GetWithError returns it.
Path ItemFileDownloader::TempPathFor(const std::string& requestUrl) const
{
    if (m_Manager)
        return m_TempDirectory / m_Manager->GetTempFileName(requestUrl);
    return m_TempDirectory / netlib::ToHexString(netlib::Sha1::Calculate(
                                 requestUrl.data(), static_cast<unsigned int>(requestUrl.size())));
}

// Records are keyed by the plain URL, while the request and the temporary name use the one with
// the parameter; Cancel and GetProgress must therefore be given the plain one. The returned path
// is the one handed out later, on success or failure.
Path ItemFileDownloader::DownloadFile(const std::string& url, const std::string& hash)
{
    const std::string requestUrl = RequestUrl(url);
    std::shared_ptr<IDownloadingFile> file;
    if (m_Manager)
    {
        // The defaults of Init apply to all four parameters.
        filedownloader::DownloadRequest request{requestUrl, {}};
        // An announcement that arrives after this object is gone finds no core to lock and does
        // nothing.
        std::weak_ptr<Core> core = m_Core;
        file = m_Manager->QueueDownload(request, [core](const std::shared_ptr<IDownloadingFile>& f)
                                        { OnFileStateChanged(core, f); });
    }
    DownloadingFile record;
    record.file = file;
    record.hash = hash;
    if (file)
        record.tempPath = file->GetTempFilePath();
    else
    {
        // Refused (or no manager): reported as failed at the next collection, so the item ends.
        KESH_LOG(kesh::log::kError) << "File download was not queued" << Attribute("url", url);
        record.failed = true;
        record.tempPath = TempPathFor(requestUrl);
    }
    const Path path = record.tempPath;
    {
        std::lock_guard lock(m_Core->lock);
        m_Core->files[url] = std::move(record);
    }
    // A resume that finds the file complete reaches state 3 inside QueueDownload, before the record
    // existed for the listener to find.
    if (IsSucceeded(file))
        CheckRecord(*m_Core, file);
    return path;
}

// Runs on whichever thread announces the state, which can be the one inside Restart, and hashes a
// succeeded file right there. The started mark is what RestartPending uses to tell a restart that
// took from one that did not.
void ItemFileDownloader::OnFileStateChanged(const std::weak_ptr<Core>& weakCore,
                                            const std::shared_ptr<IDownloadingFile>& file)
{
    auto core = weakCore.lock();
    if (!core || !file)
        return;
    {
        std::lock_guard lock(core->lock);
        for (auto& [url, record] : core->files)
            if (record.file == file)
            {
                record.started = true;
                break;
            }
    }
    // The state now, which may be past the one announced: a restarted file can have completed
    // before the announcement of its start reaches here.
    if (file->GetState() != filedownloader::kSucceededDownloadState)
        return;
    CheckRecord(*core, file);
}

// Claims the record, checks the file without the lock, then stores the result. The checking flag
// stays set until RestartPending clears it, so a transfer is checked once even when the listener
// and DownloadFile both get here.
void ItemFileDownloader::CheckRecord(Core& core, const std::shared_ptr<IDownloadingFile>& file)
{
    DownloadingFile copy;
    {
        std::lock_guard lock(core.lock);
        auto it = core.files.begin();
        while (it != core.files.end() && it->second.file != file)
            ++it;
        if (it == core.files.end() || it->second.checking)
            return;
        it->second.checking = true;
        copy.file = file;
        copy.hash = it->second.hash;
        copy.hashValid = it->second.hashValid;
        copy.badDigest = it->second.badDigest;
    }
    const std::string validator = file->GetValidator();
    // "Not modified": the kept bytes are those whose check failed; they need no second read.
    const bool unchanged = file->IsUnchanged() && !copy.badDigest.empty();
    if (unchanged)
    {
        copy.hashValid = false;
        copy.digest = copy.badDigest;
        KESH_LOG(kesh::log::kError) << "Hash invalid: file unchanged on server"
                                    << Attribute("dfile.hash", copy.hash) << Attribute("validator", validator)
                                    << Attribute("url", file->GetRequest().url);
    }
    else
        CheckHash(copy); // without the lock: the caller's thread keeps working on other records
    bool repeated = false;
    {
        std::lock_guard lock(core.lock);
        // Looked up again, because a cancel may have erased the record while the hash was
        // computed; the result is then dropped.
        for (auto& [url, record] : core.files)
            if (record.file == file)
            {
                record.hashValid = copy.hashValid;
                record.digest = copy.digest;
                record.checked = true;
                record.unchanged = unchanged;
                if (copy.hashValid)
                {
                    record.badDigest.clear();
                    record.badValidator.clear();
                    record.revalidate = false;
                }
                else if (!unchanged)
                {
                    // The first mismatch has no earlier validator to match, so a full restart
                    // follows. If the second transfer brings the same validator and digest,
                    // repeated becomes true and the next restart only asks whether the file
                    // changed. A file without a validator is fetched in full each time.
                    repeated = !validator.empty() && validator == record.badValidator &&
                               copy.digest == record.badDigest;
                    record.revalidate = repeated;
                    record.badDigest = copy.digest;
                    record.badValidator = validator;
                }
                // Only noted here; the next RestartPending acts on it. The first transfer does not
                // count as a restart, so a file is tried at most kMaxRestarts + 1 times before
                // GetWithError gives it up.
                if (!copy.hashValid && record.restarts != kMaxRestarts)
                    record.restartPending = true;
                break;
            }
    }
    if (repeated)
        KESH_LOG(kesh::log::kInfo) << "The server sends the same file again after a hash mismatch; "
                                      "retries only ask whether it changed"
                                   << Attribute("validator", validator)
                                   << Attribute("url", file->GetRequest().url);
}

// Writes the digest and the verdict into dfile, which in CheckRecord is a private copy and so
// needs no lock. A file that cannot be opened leaves both as they came in.
bool ItemFileDownloader::CheckHash(DownloadingFile& dfile)
{
    if (!dfile.file)
        return false;
    auto file = Files()->Open(dfile.file->GetTempFilePath(), kesh::filesystem::READ);
    if (!file)
    {
        KESH_LOG(kesh::log::kError) << "Can't open file to check hash"
                                    << Attribute("path", dfile.file->GetTempFilePath());
        return false;
    }
    netlib::NetworkData context;
    context.Allocate(netlib::Sha1::ContextSize());
    netlib::Sha1::Init(context);
    // Read in pieces, so that the memory needed does not grow with the file.
    std::vector<char> buffer(kHashReadSize);
    for (;;)
    {
        const uint64_t got = file->Read(buffer.data(), buffer.size());
        if (got == 0)
            break;
        netlib::Sha1::Update(context, buffer.data(), static_cast<unsigned int>(got));
    }
    file.reset();
    const std::string digest = netlib::ToHexString(netlib::Sha1::Finish(context));
    dfile.digest = digest;
    // An exact, case-sensitive comparison: the expected hash must be written the way ToHexString
    // writes it.
    dfile.hashValid = digest == dfile.hash;
    if (!dfile.hashValid)
        KESH_LOG(kesh::log::kError) << "Hash invalid" << Attribute("dfile.hash", dfile.hash)
                                    << Attribute("url", dfile.file->GetRequest().url);
    return dfile.hashValid;
}

// The file is looked up under the lock but asked without it. An unknown URL, or one whose request
// was refused, gives a default progress.
netlib::HttpProgress ItemFileDownloader::GetProgress(const std::string& url) const
{
    std::shared_ptr<IDownloadingFile> file;
    {
        std::lock_guard lock(m_Core->lock);
        auto it = m_Core->files.find(url);
        if (it != m_Core->files.end())
            file = it->second.file;
    }
    return file ? file->GetProgress() : netlib::HttpProgress{};
}

// The record goes before the transfer is stopped, so an announcement made during the cancel finds
// no record to change. An unknown URL is ignored, as is one whose file was already handed out.
void ItemFileDownloader::Cancel(const std::string& url, bool deleteFile)
{
    std::shared_ptr<IDownloadingFile> file;
    {
        std::lock_guard lock(m_Core->lock);
        auto it = m_Core->files.find(url);
        if (it == m_Core->files.end())
            return;
        file = it->second.file;
        m_Core->files.erase(it);
    }
    if (file)
        file->Cancel(deleteFile);
}

void ItemFileDownloader::CancelAll(bool deleteFile)
{
    std::map<std::string, DownloadingFile> files;
    {
        std::lock_guard lock(m_Core->lock);
        files.swap(m_Core->files);
    }
    for (auto& [url, record] : files)
        if (record.file)
            record.file->Cancel(deleteFile);
}

void ItemFileDownloader::SetBackgroundDownloading(bool enable)
{
    m_Background = enable;
    if (m_Manager)
        m_Manager->EnableBackgroundDownloading(enable);
}

void ItemFileDownloader::RestartPending()
{
    // Files are gathered first and restarted after the lock is released, because the listener
    // takes the lock on this same thread.
    std::vector<std::pair<std::shared_ptr<IDownloadingFile>, bool>> restart;
    {
        std::lock_guard lock(m_Core->lock);
        for (auto& [url, record] : m_Core->files)
            if (record.restartPending)
            {
                // The marks of the last transfer must go before the new one begins: with checking
                // still set, CheckRecord would turn the new file away, and with checked still set,
                // the old verdict would pass for the new one.
                record.restartPending = false;
                record.checking = false;
                record.checked = false;
                record.started = false;
                ++record.restarts;
                restart.emplace_back(record.file, record.revalidate);
            }
    }
    for (const auto& [file, revalidate] : restart)
    {
        if (revalidate)
            file->RestartIfChanged();
        else
            file->Restart();
        // A successful restart announces the file's start on this thread before Restart returns (the
        // transfer may have finished again by now); a file whose downloader the manager dropped stays
        // as it was and announces nothing.
        if (!file->IsFinished())
            continue;
        // A finished file has either run through again, with started set by the listener, or not
        // restarted at all. The second kind is marked as failed; otherwise its record would stay
        // unchecked and its item would never end.
        std::lock_guard lock(m_Core->lock);
        for (auto& [url, record] : m_Core->files)
            if (record.file == file && !record.started)
            {
                KESH_LOG(kesh::log::kError)
                    << "File download could not be restarted" << Attribute("url", url);
                record.failed = true;
                break;
            }
    }
}

std::list<Path> ItemFileDownloader::GetDownloadedFiles()
{
    // States are read outside the lock; a succeeded file counts once its check has stored a result.
    std::vector<std::pair<std::string, std::shared_ptr<IDownloadingFile>>> candidates;
    {
        std::lock_guard lock(m_Core->lock);
        for (auto& [url, record] : m_Core->files)
            if (record.file && !record.failed)
                candidates.emplace_back(url, record.file);
    }
    std::vector<std::pair<std::string, std::shared_ptr<IDownloadingFile>>> succeeded;
    for (auto& c : candidates)
        if (IsSucceeded(c.second))
            succeeded.push_back(c);
    std::list<Path> result;
    std::lock_guard lock(m_Core->lock);
    for (auto& [url, file] : succeeded)
    {
        // The record may have been cancelled or replaced since the first pass, so it must still
        // hold the same file.
        auto it = m_Core->files.find(url);
        if (it == m_Core->files.end() || it->second.file != file || !it->second.checked ||
            !it->second.hashValid || it->second.restartPending)
            continue;
        result.push_back(it->second.tempPath);
        // The copies in succeeded outlive the lock, so erasing the record does not release the
        // file while the lock is held.
        m_Core->files.erase(it);
    }
    return result;
}

// Reports three cases: a request or restart that did not take, a transfer that failed, and a file
// that arrived but was still bad after its last restart. A bad file with restarts left is passed
// over, since RestartPending will fetch it again.
std::list<Path> ItemFileDownloader::GetWithError()
{
    struct Candidate
    {
        std::string url;
        std::shared_ptr<IDownloadingFile> file;
        bool failed;
        bool fileFailed = false;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard lock(m_Core->lock);
        for (auto& [url, record] : m_Core->files)
            candidates.push_back({url, record.file, record.failed});
    }
    std::vector<Candidate> failed;
    for (auto& c : candidates)
    {
        c.fileFailed = c.file && c.file->IsFailed();
        if (c.failed || c.fileFailed || IsSucceeded(c.file))
            failed.push_back(c);
    }
    std::list<Path> result;
    std::vector<std::shared_ptr<IDownloadingFile>> cancel;
    {
        std::lock_guard lock(m_Core->lock);
        for (auto& c : failed)
        {
            auto it = m_Core->files.find(c.url);
            if (it == m_Core->files.end() || it->second.file != c.file)
                continue;
            DownloadingFile& record = it->second;
            if (!c.failed && !c.fileFailed)
            {
                // Succeeded: an error only once the last allowed download has been checked bad.
                if (record.restarts != kMaxRestarts || !record.checked || record.hashValid)
                    continue;
                if (record.unchanged)
                    KESH_LOG(kesh::log::kInfo)
                        << "Stopping file download because restart count reached max value"
                        << Attribute("url", c.url)
                        << Attribute("reason",
                                     "the file on the server is unchanged and does not match its hash");
                else
                    KESH_LOG(kesh::log::kInfo)
                        << "Stopping file download because restart count reached max value"
                        << Attribute("url", c.url);
            }
            result.push_back(record.tempPath);
            if (c.file)
                cancel.push_back(c.file);
            // Erased with the report, so that a failure is handed out once.
            m_Core->files.erase(it);
        }
    }
    // Cancelled last, outside the lock, and with the temporary files left in place.
    for (const auto& file : cancel)
        file->Cancel(false);
    return result;
}

} // namespace downloadmgr
