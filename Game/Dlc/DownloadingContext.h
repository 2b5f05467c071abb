#pragma once
// What the downloadable-content profiles are built with: where their download managers come from,
// the clock of their retry and installation limits, the internet monitor they follow and the windows
// they open. The defaults are the game's own; tests replace each part.

#include "engine/WChar.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace downloadmgr
{
class IDownloadManager;
}

namespace game
{

class CInternetMonitor;
class CDownloadingItem;
class CDownloadingProfile;

// The windows of the downloads. Each callback gets the window's result when it closes.
class IDownloadingWindows
{
public:
    virtual ~IDownloadingWindows() = default;
    // The item form over the loading screen (the top window).
    virtual void OpenItemWindow(std::shared_ptr<CDownloadingItem> item,
                                std::function<void(int)> onClosed) = 0;
    // The offer queued on the map window, with the given description; false, and nothing queued,
    // without a map window.
    virtual bool QueueOfferWindow(std::shared_ptr<CDownloadingProfile> profile,
                                  const ob::WString& description, std::function<void(int)> onClosed) = 0;
    // The profile's progress as a modal child of parent (an ob::gui::CWindow).
    virtual void OpenProgressWindow(std::shared_ptr<CDownloadingProfile> profile, void* parent) = 0;
    // "$2344" over the event window or the map window.
    virtual void ShowRestartMessage(std::function<void(int)> onClosed) = 0;
};

struct DownloadingContext
{
    using Clock = std::chrono::steady_clock;

    // A new manager of its own for every profile; the platform entry's unless replaced.
    std::function<std::shared_ptr<downloadmgr::IDownloadManager>()> createManager;
    std::function<Clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
    // The process's monitor unless replaced; it must outlive the profiles.
    CInternetMonitor* monitor = nullptr;
    // The game's windows unless replaced.
    std::shared_ptr<IDownloadingWindows> windows;
    // The offer's statistics ("downloading_request", "downloading_cancel"); the game's unless replaced.
    std::function<void(const char* event)> sendStatistic;

    // Fills every part left empty with the game's own.
    void FillDefaults();
};

// A refused download start, and a download the manager reports failed, are tried again after this.
inline constexpr std::chrono::seconds kDownloadRetryDelay{5};
// Waiting for an installation ends as an error after this.
inline constexpr std::chrono::seconds kInstallTimeLimit{120};

// The local content version cut to its first three numbers.
std::string GetContentClientVersion();

} // namespace game
