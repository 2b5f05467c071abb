/*
 * Completes a DownloadingContext with the game's own services and gives the client version that
 * the content state stores.
 */
#include "Game/Dlc/DownloadingContext.h"

#include "Game/Dlc/CDownloadingWindow.h"
#include "Game/Online/CStatistics.h"
#include "Game/Online/CVersionChecker.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include <downloadmgr/IDownloadManager.h>
#include <kesh/Entry.h>

#include <string_view>
#include <thread>

namespace game
{

// Only empty parts are filled, so replacements survive and a second call changes nothing.
void DownloadingContext::FillDefaults()
{
    if (!createManager)
        createManager = []() -> std::shared_ptr<downloadmgr::IDownloadManager>
        {
            // The entry is looked up when a manager is requested, not when the context is filled;
            // without an entry the result is a null manager.
            const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
            return entry != nullptr ? entry->GetDownloadManager(false) : nullptr;
        };
    if (!now)
        now = [] { return Clock::now(); };
    if (!sleep)
        sleep = [](std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); };
    if (monitor == nullptr)
        monitor = &CInternetMonitor::Instance();
    if (windows == nullptr)
        windows = MakeDownloadingWindows();
    // Other event names are ignored. The name must not be null, since it is turned into a
    // string_view.
    if (!sendStatistic)
        sendStatistic = [](const char* event)
        {
            if (std::string_view(event) == "downloading_request")
                CStatistics::SendDownloadingRequest();
            else if (std::string_view(event) == "downloading_cancel")
                CStatistics::SendDownloadingCancel();
        };
}

std::string GetContentClientVersion()
{
    return CVersionChecker().GetShortLocalVersion();
}

} // namespace game
