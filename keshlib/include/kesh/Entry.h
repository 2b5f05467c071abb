#pragma once
// The platform entry: the one process-wide registry through which the game and the platform services
// reach environment information, the file manager, the netlib session manager and the four online
// services. Each shared service is made on first demand and lives until the entry's shutdown; the
// online services can also be handed out as private instances.
//
// netlib and the online services are libraries above this one, so the entry creates them through
// factories that the program registers before CreateKesh (RegisterServiceFactories). A getter whose
// factory is missing logs a failed check and returns an empty pointer.
//
//   kesh::ServiceFactories f;
//   f.netlibGlobalContext = [] { return std::make_shared<netlib::CurlGlobalContext>(); };
//   f.sessionManager = [] { return std::make_shared<netlib::SessionManager>(); };
//   f.syncServerClient = profilelib::CreateSyncServerClient;  // and the other three
//   kesh::RegisterServiceFactories(f);
//   kesh::detail::CreateKesh();
//   ...
//   kesh::DestroyKesh();

#include "kesh/EnvInfo.h"
#include "kesh/filesystem/FileManager.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace netlib
{
class CurlGlobalContext;
class ISessionManager;
} // namespace netlib
namespace filedownloader
{
class IDownloadManager;
}
namespace downloadmgr
{
class IDownloadManager;
}
namespace leaderboard
{
class ILeaderboardClient;
}
namespace profilelib
{
class ISyncServerClient;
}

namespace kesh
{

class Entry
{
public:
    virtual ~Entry() = default;
    virtual std::shared_ptr<EnvInfoGeneric> GetEnvInfo() = 0;
    virtual std::shared_ptr<filesystem::FileManagerGeneric> GetFileManager() = 0;
    virtual std::shared_ptr<netlib::ISessionManager> GetSessionManager() = 0;
    // shared: the entry's one instance; otherwise a new private instance on every call.
    virtual std::shared_ptr<filedownloader::IDownloadManager> GetFileDownloader(bool shared) = 0;
    virtual std::shared_ptr<downloadmgr::IDownloadManager> GetDownloadManager(bool shared) = 0;
    virtual std::shared_ptr<leaderboard::ILeaderboardClient> GetLeaderboard(bool shared) = 0;
    virtual std::shared_ptr<profilelib::ISyncServerClient> GetSyncServerClient(bool shared) = 0;
};

// How the entry makes the services of the libraries above it. Each factory returns a new object.
struct ServiceFactories
{
    std::function<std::shared_ptr<netlib::CurlGlobalContext>()> netlibGlobalContext;
    std::function<std::shared_ptr<netlib::ISessionManager>()> sessionManager;
    std::function<std::shared_ptr<filedownloader::IDownloadManager>()> fileDownloader;
    std::function<std::shared_ptr<downloadmgr::IDownloadManager>()> downloadManager;
    std::function<std::shared_ptr<leaderboard::ILeaderboardClient>()> leaderboard;
    std::function<std::shared_ptr<profilelib::ISyncServerClient>()> syncServerClient;
    // Optional: the environment facts (device ids); empty means this machine's.
    std::function<std::shared_ptr<EnvInfoGeneric>()> envInfo;
};

// Sets the slots that `factories` fills; the others keep what they had. Call before CreateKesh.
void RegisterServiceFactories(const ServiceFactories& factories);
// Empties every slot.
void ClearServiceFactories();
// A copy of the registered slots.
ServiceFactories GetServiceFactories();

// A copy of the process-wide entry; empty before the first CreateKesh and after the last DestroyKesh.
std::shared_ptr<Entry> GetEntry();
// Counted shutdown: the call that balances the first CreateKesh shuts the entry down.
void DestroyKesh();

namespace detail
{

// Counted creation: only the call that brings the count to 1 creates the entry.
void CreateKesh();

struct KeshEntryHolder
{
    KeshEntryHolder();
    // At process exit: an entry never destroyed is shut down here.
    ~KeshEntryHolder();
    KeshEntryHolder(const KeshEntryHolder&) = delete;
    KeshEntryHolder& operator=(const KeshEntryHolder&) = delete;

    std::atomic<int32_t> m_CreateCount{0};
    // CreateKesh, DestroyKesh and GetEntry must not race; the atomic keeps a stray GetEntry from
    // another thread a defined read.
    std::atomic<std::shared_ptr<Entry>> m_Entry;
};

// The holder, made on first use and destroyed at process exit.
KeshEntryHolder& GetEntryHolder();

} // namespace detail
} // namespace kesh
