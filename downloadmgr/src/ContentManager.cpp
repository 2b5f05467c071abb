#include "downloadmgr/src/ContentManager.h"

#include "downloadmgr/src/Files.h"
#include "downloadmgr/src/ItemManager.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"
#include "netlib/SessionManager.h"

#include <algorithm>

namespace downloadmgr
{

using kesh::filesystem::Path;

ContentManager::ContentManager(ItemManager* owner, std::shared_ptr<netlib::ITickClock> clock)
    : m_Owner(owner), m_Clock(clock ? std::move(clock) : netlib::MonotonicTickClock())
{
}

ContentManager::~ContentManager()
{
    // Before anything a completion touches goes.
    m_Session.reset();
}

Path ContentManager::CachePath() const
{
    return m_Owner->GetSettings().folders.config / kCacheFileName;
}

Path ContentManager::NewCachePath() const
{
    return m_Owner->GetSettings().folders.download / kNewCacheFileName;
}

void ContentManager::PostEvent(const Event& event)
{
    m_Owner->PostEvent(event);
}

void ContentManager::PublishCurrentVersion()
{
    // Called whenever the current list changed.
    ++m_ListGeneration;
    std::lock_guard lock(m_Mutex);
    m_WorkerCurrentVersion = m_Content.contentVersion;
}

std::string ContentManager::CurrentVersionForWorker() const
{
    std::lock_guard lock(m_Mutex);
    return m_WorkerCurrentVersion;
}

void ContentManager::Init()
{
    const ItemManagerSettings& s = m_Owner->GetSettings();
    const std::string suffix = s.ids.profile + "_" + s.ids.language + "_" + s.ids.clientVersion + ".xml";
    m_VersionUrl = s.url + "/XML/MaxContentVersion_" + suffix;
    m_ListUrl = s.url + "/XML/ContentUpdate_" + suffix;

    if (!m_Session)
    {
        auto entry = kesh::GetEntry();
        auto sessions = entry ? entry->GetSessionManager() : nullptr;
        if (auto session =
                sessions ? sessions->CreateHttpSession(kSessionName, reinterpret_cast<netlib::PoolKey>(this))
                         : nullptr)
        {
            m_Session = std::make_unique<netlib::HttpSessionEventWrapper>(std::move(session));
            m_Session->AddHandler(this, false);
        }
        else
        {
            KESH_LOG(kesh::log::kError) << "Can't create HTTP session" << kSessionName;
        }
    }

    m_Loaded = LoadCurrentContentList();
    if (m_Loaded)
        LoadNewContentList(true);
    else
        RequestCurrentContentList();
}

void ContentManager::Reset()
{
    m_ListRetryScheduled = false;
    m_ListRetryWait = 0;
    m_Content.Clear();
    m_NewContent.Clear();
    m_Loaded = false;
    PublishCurrentVersion();
}

void ContentManager::SendRequest(Kind kind, const std::string& url, int64_t timeout)
{
    if (!m_Session)
    {
        KESH_LOG(kesh::log::kError) << "No HTTP session for" << url;
        return;
    }
    netlib::HttpRequest request;
    request.method = netlib::kGetHttpMethod;
    request.url = url;
    request.timeout = timeout;
    // Held across Execute: a completion on the worker then finds its operation stored, however fast.
    std::lock_guard lock(m_Mutex);
    auto operation = m_Session->Execute(std::move(request));
    switch (kind)
    {
    case Kind::kCurrentList:
        m_CurrentListOperation = std::move(operation);
        break;
    case Kind::kNewList:
        m_NewListOperation = std::move(operation);
        break;
    case Kind::kVersion:
        m_VersionOperation = std::move(operation);
        m_VersionDeadline = m_Clock->Now() + timeout;
        break;
    case Kind::kNone:
        break;
    }
}

void ContentManager::Update()
{
    if (m_ListRetryScheduled && m_Clock->Now() >= m_ListRetryAt)
    {
        m_ListRetryScheduled = false;
        RequestCurrentContentList();
    }
    std::shared_ptr<netlib::IHttpOperation> expired;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_VersionOperation || m_Clock->Now() < m_VersionDeadline)
            return;
        // Taken out under the lock: a completion that comes now no longer finds it as ours.
        expired = std::move(m_VersionOperation);
    }
    expired->Cancel();
    PostEvent(Event(ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT));
}

void ContentManager::RequestCurrentContentList()
{
    SendRequest(Kind::kCurrentList, m_ListUrl, 0);
}

void ContentManager::RequestNewContentList()
{
    SendRequest(Kind::kNewList, m_ListUrl, 0);
}

void ContentManager::RequestContentVersion()
{
    auto files = Files();
    if (files->Exists(NewCachePath()))
    {
        files->DeleteFile(NewCachePath());
        m_NewContent.Clear();
    }
    SendRequest(Kind::kVersion, m_VersionUrl, kVersionTimeout);
}

bool ContentManager::LoadCurrentContentList()
{
    auto files = Files();
    const Path path = CachePath();
    if (!files->Exists(path))
    {
        PostEvent(Event(ERROR_LOAD_CONTENT_LIST_CACHE));
        m_Content.Clear();
        PublishCurrentVersion();
        return false;
    }
    const std::vector<uint8_t> bytes = files->ReadWholeFile(path);
    m_Content.Clear();
    const bool parsed = ParseContentList(std::string(bytes.begin(), bytes.end()), m_Content);
    if (!parsed)
    {
        m_Content.Clear();
        files->DeleteFile(path);
    }
    PublishCurrentVersion();
    PostEvent(Event(parsed ? MESSAGE_CUR_CONTENT_LIST_LOADED : ERROR_LOAD_CONTENT_LIST_CACHE));
    return parsed;
}

bool ContentManager::LoadNewContentList(bool silent)
{
    auto files = Files();
    const Path path = NewCachePath();
    if (!files->Exists(path))
    {
        m_NewContent.Clear();
        if (!silent)
            PostEvent(Event(ERROR_PARSE_CONTENT_LIST));
        return false;
    }
    const std::string version = m_NewContent.contentVersion;
    const std::vector<uint8_t> bytes = files->ReadWholeFile(path);
    m_NewContent.Clear();
    if (ParseContentList(std::string(bytes.begin(), bytes.end()), m_NewContent))
        return true;
    m_NewContent.Clear();
    m_NewContent.contentVersion = version;
    if (!silent)
        PostEvent(Event(ERROR_PARSE_CONTENT_LIST));
    files->DeleteFile(path);
    return false;
}

bool ContentManager::AdoptNewContentList()
{
    auto files = Files();
    if (!files->Exists(NewCachePath()))
        return false;
    m_Content = m_NewContent;
    m_NewContent.Clear();
    PublishCurrentVersion();
    return files->MoveFile(NewCachePath(), CachePath());
}

bool ContentManager::HandleEvent(const Event& event)
{
    switch (event.code)
    {
    case ERROR_DOWNLOAD_CONTENT_LIST_CACHE:
    case MESSAGE_INTERNAL_CUR_CONTENT_LIST_DOWNLOADED:
        m_Loaded = LoadCurrentContentList();
        if (m_Loaded)
        {
            m_ListRetryScheduled = false;
            m_ListRetryWait = 0;
        }
        else
            ScheduleListRetry();
        break;
    case MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED:
    {
        if (!LoadNewContentList(false))
            break;
        const bool idle = m_Owner->GetInstalledItems().empty() && !m_Owner->GetDownloader().IsDownloading() &&
                          !m_Owner->GetInstaller().IsInstalling();
        if (m_NewContent.contentVersion != m_Content.contentVersion)
        {
            if (!idle)
            {
                PostEvent(Event(MESSAGE_UPDATE_AVAILABLE, m_NewContent.contentVersion));
                break;
            }
            // Nothing installed: nothing to update, the newer list simply becomes current.
            AdoptNewContentList();
            PostEvent(Event(MESSAGE_UPDATE_NOT_AVAILABLE, m_Content.contentVersion));
            break;
        }
        if (idle)
            AdoptNewContentList();
        PostEvent(Event(MESSAGE_UPDATE_NOT_AVAILABLE, m_Content.contentVersion));
        break;
    }
    default:
        break;
    }
    return true;
}

void ContentManager::ScheduleListRetry()
{
    bool answered;
    {
        std::lock_guard lock(m_Mutex);
        answered = m_ListAnswered;
    }
    if (answered)
        m_ListRetryWait = 0;
    m_ListRetryWait =
        m_ListRetryWait == 0 ? kListRetryFirstWait : std::min(m_ListRetryWait * 2, kListRetryMaxWait);
    const int64_t jitter = std::uniform_int_distribution<int64_t>(0, m_ListRetryWait / 10)(m_Jitter);
    m_ListRetryAt = m_Clock->Now() + m_ListRetryWait + jitter;
    m_ListRetryScheduled = true;
    KESH_LOG(kesh::log::kInfo) << "Content list not received. Asking again later"
                               << kesh::log::Attribute("waitMs", (m_ListRetryWait + jitter) / 10000)
                               << kesh::log::Attribute("answered", answered);
}

bool ContentManager::IsItemAvailable(const std::string& id, bool fromNewList) const
{
    const Content& list = fromNewList ? m_NewContent : m_Content;
    return list.items.count(id) != 0;
}

std::list<std::string> ContentManager::GetAvailableItems(bool fromNewList) const
{
    std::list<std::string> ids;
    for (const auto& [id, files] : (fromNewList ? m_NewContent : m_Content).items)
        ids.push_back(id);
    return ids;
}

unsigned int ContentManager::GetItemSize(const std::string& id) const
{
    unsigned int size = 0;
    auto it = m_Content.items.find(id);
    if (it != m_Content.items.end())
        for (const ContentFile& f : it->second)
            size += f.size;
    return size;
}

std::list<Path> ContentManager::GetItemFiles(const std::string& id, bool fromNewList) const
{
    std::list<Path> paths;
    const Content& list = fromNewList ? m_NewContent : m_Content;
    auto it = list.items.find(id);
    if (it != list.items.end())
        for (const ContentFile& f : it->second)
            paths.push_back(f.GetRelativePath());
    return paths;
}

// ---- transfer worker ----

void ContentManager::OnRequestCompleted(const std::shared_ptr<netlib::IHttpOperation>& operation,
                                        netlib::IHttpSession* /*session*/)
{
    Kind kind = Kind::kNone;
    {
        std::lock_guard lock(m_Mutex);
        if (operation == m_CurrentListOperation)
            kind = Kind::kCurrentList;
        else if (operation == m_NewListOperation)
            kind = Kind::kNewList;
        else if (operation == m_VersionOperation)
        {
            kind = Kind::kVersion;
            m_VersionOperation.reset(); // answered: the time limit no longer applies
        }
    }
    switch (kind)
    {
    case Kind::kCurrentList:
        OnCurrentContentListReceived(operation);
        break;
    case Kind::kNewList:
        OnNewContentListReceived(operation);
        break;
    case Kind::kVersion:
        OnContentVersionReceived(operation);
        break;
    case Kind::kNone:
        break;
    }
}

namespace
{

bool IsUsable(const netlib::IHttpOperation& operation, netlib::HttpResponse& response)
{
    if (!operation.IsSucceeded())
        return false;
    response = operation.GetResponse();
    return response.code == 200 && response.body.GetSize() != 0;
}

} // namespace

bool ContentManager::StoreBody(const Path& path, const netlib::HttpResponse& response) const
{
    auto file = Files()->Open(path, kesh::filesystem::WRITE | kesh::filesystem::CREATE);
    if (!file)
        return false;
    const uint64_t size = response.body.GetSize();
    const uint64_t written = file->Write(response.body.GetData(), size);
    file->Close();
    if (written != size)
    {
        KESH_LOG(kesh::log::kError) << "Can't write content list cache" << kesh::log::Attribute("path", path);
        return false;
    }
    return true;
}

void ContentManager::OnCurrentContentListReceived(const std::shared_ptr<netlib::IHttpOperation>& operation)
{
    {
        std::lock_guard lock(m_Mutex);
        m_ListAnswered = operation->IsSucceeded();
    }
    netlib::HttpResponse response;
    if (!operation->IsSucceeded())
    {
        PostEvent(Event(ERROR_DOWNLOAD_CONTENT_LIST_CACHE));
        return;
    }
    if (operation->GetResponse().code == 404)
    {
        PostEvent(Event(ERROR_DOWNLOAD_CONTENT_LIST_CACHE_NOT_FOUND));
        return;
    }
    if (IsUsable(*operation, response) && StoreBody(CachePath(), response))
    {
        PostEvent(Event(MESSAGE_INTERNAL_CUR_CONTENT_LIST_DOWNLOADED));
        return;
    }
    PostEvent(Event(ERROR_DOWNLOAD_CONTENT_LIST_CACHE));
}

void ContentManager::OnContentVersionReceived(const std::shared_ptr<netlib::IHttpOperation>& operation)
{
    netlib::HttpResponse response;
    if (!IsUsable(*operation, response))
    {
        PostEvent(Event(operation->GetError() == netlib::kTimeoutHttpError
                            ? ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT
                            : ERROR_DOWNLOAD_CONTENT_VERSION));
        return;
    }
    const std::string version = ParseContentVersion(netlib::ToString(response.body));
    if (version.empty())
    {
        PostEvent(Event(ERROR_PARSE_CONTENT_VERSION));
        return;
    }
    const std::string current = CurrentVersionForWorker();
    if (current.empty())
        return;
    if (version != current)
        RequestNewContentList();
    else
        PostEvent(Event(MESSAGE_UPDATE_NOT_AVAILABLE, current));
}

void ContentManager::OnNewContentListReceived(const std::shared_ptr<netlib::IHttpOperation>& operation)
{
    netlib::HttpResponse response;
    if (!IsUsable(*operation, response))
    {
        PostEvent(Event(ERROR_DOWNLOAD_CONTENT_LIST));
        return;
    }
    StoreBody(NewCachePath(), response); // a missing cache shows as 11 when it is read
    PostEvent(Event(MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED));
}

} // namespace downloadmgr
