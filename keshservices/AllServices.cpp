/*
 * Collects the creators of the network, download, leaderboard and profile services in one table
 * and registers it with the entry in a single call.
 */
#include "kesh/AllServices.h"

#include "downloadmgr/IDownloadManager.h"
#include "filedownloader/IDownloadManager.h"
#include "kesh/Entry.h"
#include "leaderboard/ILeaderboardClient.h"
#include "netlib/SessionManager.h"
#include "profilelib/ISyncServerClient.h"

namespace kesh
{

void RegisterAllServiceFactories()
{
    ServiceFactories factories;
    // The lambdas build a new object on each call; nothing is created during registration itself.
    factories.netlibGlobalContext = [] { return std::make_shared<netlib::CurlGlobalContext>(); };
    factories.sessionManager = [] { return std::make_shared<netlib::SessionManager>(); };
    factories.fileDownloader = filedownloader::CreateDownloadManager;
    factories.downloadManager = downloadmgr::CreateDownloadManager;
    factories.leaderboard = leaderboard::CreateService;
    factories.syncServerClient = profilelib::CreateSyncServerClient;
    RegisterServiceFactories(factories);
}

} // namespace kesh
