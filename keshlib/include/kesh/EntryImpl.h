#pragma once
// The one implementation of kesh::Entry. Shared members are read without the lock first (a service's
// destructor may ask for the file manager while Shutdown holds it); creation and the private-instance
// lists are serialised by the recursive m_Mutex.

#include "kesh/Entry.h"

#include <deque>
#include <mutex>

namespace kesh
{

class EntryImpl : public Entry
{
public:
    EntryImpl() = default;
    ~EntryImpl() override = default;
    EntryImpl(const EntryImpl&) = delete;
    EntryImpl& operator=(const EntryImpl&) = delete;

    std::shared_ptr<EnvInfoGeneric> GetEnvInfo() override;
    std::shared_ptr<filesystem::FileManagerGeneric> GetFileManager() override;
    std::shared_ptr<netlib::ISessionManager> GetSessionManager() override;
    std::shared_ptr<filedownloader::IDownloadManager> GetFileDownloader(bool shared) override;
    std::shared_ptr<downloadmgr::IDownloadManager> GetDownloadManager(bool shared) override;
    std::shared_ptr<leaderboard::ILeaderboardClient> GetLeaderboard(bool shared) override;
    std::shared_ptr<profilelib::ISyncServerClient> GetSyncServerClient(bool shared) override;

    // Releases the shared services, the online services first and the file manager and environment
    // last, reporting any still held elsewhere, then reports private instances still alive.
    void Shutdown();

private:
    template <class T, class Make>
    std::shared_ptr<T> GetShared(std::atomic<std::shared_ptr<T>>& member, Make&& make);
    template <class T> using Slot = std::function<std::shared_ptr<T>()> ServiceFactories::*;
    // A new object from the registered factory; empty, with a failed check, when none is registered.
    template <class T> static std::shared_ptr<T> Make(Slot<T> slot, const char* service);
    template <class T>
    std::shared_ptr<T> GetService(bool shared, std::atomic<std::shared_ptr<T>>& member,
                                  std::deque<std::weak_ptr<T>>& instances, Slot<T> slot, const char* service);

    std::recursive_mutex m_Mutex;
    std::atomic<std::shared_ptr<EnvInfoGeneric>> m_EnvInfoSingletone;
    std::atomic<std::shared_ptr<filesystem::FileManagerGeneric>> m_FileManagerSingletone;
    std::atomic<std::shared_ptr<netlib::CurlGlobalContext>> m_NetlibGlobalContext;
    std::atomic<std::shared_ptr<netlib::ISessionManager>> m_NetLibSingletone;
    std::atomic<std::shared_ptr<filedownloader::IDownloadManager>> m_FileDownloaderSingletone;
    std::atomic<std::shared_ptr<downloadmgr::IDownloadManager>> m_DownloadMgrSingletone;
    std::atomic<std::shared_ptr<leaderboard::ILeaderboardClient>> m_LeaderboardSingletone;
    std::atomic<std::shared_ptr<profilelib::ISyncServerClient>> m_ProfilelLibSingletone;
    std::deque<std::weak_ptr<filedownloader::IDownloadManager>> m_FileDownloaderInstances;
    std::deque<std::weak_ptr<downloadmgr::IDownloadManager>> m_DownloadMgrInstances;
    std::deque<std::weak_ptr<leaderboard::ILeaderboardClient>> m_LeaderboardInstances;
    std::deque<std::weak_ptr<profilelib::ISyncServerClient>> m_ProfileLibInstances;
};

} // namespace kesh
