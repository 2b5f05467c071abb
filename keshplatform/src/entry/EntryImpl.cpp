#include "kesh/EntryImpl.h"

#include "kesh/filesystem/detail/FileManagerPosix.h"
#include "kesh/log/Log.h"

#include <functional>

namespace kesh
{

template <class T, class MakeFn>
std::shared_ptr<T> EntryImpl::GetShared(std::atomic<std::shared_ptr<T>>& member, MakeFn&& make)
{
    if (std::shared_ptr<T> existing = member.load())
        return existing;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (std::shared_ptr<T> existing = member.load())
        return existing;
    std::shared_ptr<T> created = make();
    member.store(created);
    return created;
}

template <class T> std::shared_ptr<T> EntryImpl::Make(Slot<T> slot, const char* service)
{
    const std::function<std::shared_ptr<T>()> factory = GetServiceFactories().*slot;
    KESH_CHECK(static_cast<bool>(factory), std::string("No factory registered for ") + service);
    return factory ? factory() : nullptr;
}

template <class T>
std::shared_ptr<T> EntryImpl::GetService(bool shared, std::atomic<std::shared_ptr<T>>& member,
                                         std::deque<std::weak_ptr<T>>& instances, Slot<T> slot,
                                         const char* service)
{
    if (shared)
        return GetShared(member, [&] { return Make<T>(slot, service); });
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::shared_ptr<T> instance = Make<T>(slot, service);
    if (instance)
        instances.push_back(instance);
    return instance;
}

std::shared_ptr<EnvInfoGeneric> EntryImpl::GetEnvInfo()
{
    return GetShared(m_EnvInfoSingletone,
                     []
                     {
                         const auto factory = GetServiceFactories().envInfo;
                         std::shared_ptr<EnvInfoGeneric> info = factory ? factory() : nullptr;
                         return info ? info : std::shared_ptr<EnvInfoGeneric>(std::make_shared<EnvInfo<1>>());
                     });
}

std::shared_ptr<filesystem::FileManagerGeneric> EntryImpl::GetFileManager()
{
    return GetShared(m_FileManagerSingletone,
                     [] {
                         return std::shared_ptr<filesystem::FileManagerGeneric>(
                             std::make_shared<filesystem::FileManager<1>>());
                     });
}

std::shared_ptr<netlib::ISessionManager> EntryImpl::GetSessionManager()
{
    return GetShared(
        m_NetLibSingletone,
        [this]
        {
            // Under the lock already held: the global context always exists before a session manager.
            GetShared(m_NetlibGlobalContext,
                      []
                      {
                          return Make<netlib::CurlGlobalContext>(&ServiceFactories::netlibGlobalContext,
                                                                 "netlib::CurlGlobalContext");
                      });
            return Make<netlib::ISessionManager>(&ServiceFactories::sessionManager, "netlib::SessionManager");
        });
}

std::shared_ptr<filedownloader::IDownloadManager> EntryImpl::GetFileDownloader(bool shared)
{
    return GetService(shared, m_FileDownloaderSingletone, m_FileDownloaderInstances,
                      &ServiceFactories::fileDownloader, "filedownloader::DownloadManager");
}

std::shared_ptr<downloadmgr::IDownloadManager> EntryImpl::GetDownloadManager(bool shared)
{
    return GetService(shared, m_DownloadMgrSingletone, m_DownloadMgrInstances,
                      &ServiceFactories::downloadManager, "downloadmgr::DownloadManager");
}

std::shared_ptr<leaderboard::ILeaderboardClient> EntryImpl::GetLeaderboard(bool shared)
{
    return GetService(shared, m_LeaderboardSingletone, m_LeaderboardInstances, &ServiceFactories::leaderboard,
                      "leaderboard::Service");
}

std::shared_ptr<profilelib::ISyncServerClient> EntryImpl::GetSyncServerClient(bool shared)
{
    return GetService(shared, m_ProfilelLibSingletone, m_ProfileLibInstances,
                      &ServiceFactories::syncServerClient, "profilelib::SyncServerClient");
}

// The member is emptied before its object goes, so a destructor that asks the entry for another
// service finds that one still set and takes no lock.
#define KESH_RELEASE_SINGLETONE(member, message)                                                             \
    do                                                                                                       \
    {                                                                                                        \
        auto held = member.exchange(nullptr);                                                                \
        if (KESH_LOG_IS_ON(log::kFailedCheck))                                                               \
            log::detail::Voidify() &                                                                         \
                log::detail::CompareBuilder(KESH_LOG_SITE, held.use_count(), 1L, std::less_equal<>(),        \
                                            #member ".use_count()", "<=", "1", message);                     \
        held.reset();                                                                                        \
    } while (false)

#define KESH_CHECK_INSTANCES(queue, message)                                                                 \
    for (auto itemIter = queue.begin(); itemIter != queue.end(); ++itemIter)                                 \
    KESH_CHECK(itemIter->expired(), message)

void EntryImpl::Shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    KESH_RELEASE_SINGLETONE(m_ProfilelLibSingletone, "Profilelib singletone is not released");
    KESH_RELEASE_SINGLETONE(m_LeaderboardSingletone, "Leaderboard singletone is not released");
    KESH_RELEASE_SINGLETONE(m_DownloadMgrSingletone, "DownloadManager singletone is not released");
    KESH_RELEASE_SINGLETONE(m_FileDownloaderSingletone, "FileDownloader singletone is not released");
    KESH_RELEASE_SINGLETONE(m_NetLibSingletone, "NetLib singletone is not released");
    KESH_RELEASE_SINGLETONE(m_NetlibGlobalContext, "NetLib global context is not released");
    KESH_RELEASE_SINGLETONE(m_FileManagerSingletone, "FileManager singletone is not released");
    KESH_RELEASE_SINGLETONE(m_EnvInfoSingletone, "EnvInfo singletone is not released");

    KESH_CHECK_INSTANCES(m_ProfileLibInstances, "ProfileLib instance is not released");
    KESH_CHECK_INSTANCES(m_LeaderboardInstances, "Leaderboard instance is not released");
    KESH_CHECK_INSTANCES(m_DownloadMgrInstances, "DownloadManager instance is not released");
    KESH_CHECK_INSTANCES(m_FileDownloaderInstances, "FileDownloader instance is not released");
}

} // namespace kesh
