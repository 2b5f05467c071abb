#pragma once
// game::CDownloadingItem: one downloadable item of a content profile. It decides each frame whether
// its download may start, follows the manager's completion events through its saved state (0 idle,
// 1 downloading, 2 downloaded and not installed, 3 installation requested) and brings the engine
// packages of installed content in. Every change of that state saves the local state. Main thread.

#include "engine/WChar.h"
#include "engine/core/CSettingsGroup.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace downloadmgr
{
class IDownloadManager;
}

namespace game
{

class CDownloadingItemState;
class CDownloadingProfile;

class CDownloadingItem
{
public:
    enum State : int
    {
        kIdle = 0,
        kDownloading = 1,
        kDownloaded = 2,
        kInstalling = 3,
    };

    CDownloadingItem(const ob::core::CSettingsGroup& element, CDownloadingItemState& state,
                     std::weak_ptr<CDownloadingProfile> profile,
                     std::weak_ptr<downloadmgr::IDownloadManager> manager);
    ~CDownloadingItem();
    CDownloadingItem(const CDownloadingItem&) = delete;
    CDownloadingItem& operator=(const CDownloadingItem&) = delete;

    const std::string& GetId() const { return m_Id; }
    bool IsPacked() const { return m_Packed; }
    bool IsHotInstall() const { return m_HotInstall; }
    bool IsMandatory() const { return m_Mandatory; }
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    int GetState() const;
    bool IsNetworkAvailable() const { return m_NetworkAvailable; }
    std::shared_ptr<CDownloadingProfile> GetProfile() const { return m_Profile.lock(); }
    void SetNetworkAvailable(bool available) { m_NetworkAvailable = available; }

    // The per-frame start rule, then a download dropped when the network went away.
    void Update();
    // From state 0: an item the manager already holds becomes downloaded, otherwise its download
    // starts. A refused start stays in state 0 and is not tried again for a while.
    bool TryDownload();
    // A packed item always is.
    bool IsInstalled() const;
    // Readings below 0.1 keep the last one shown.
    float GetProgress();
    // The text the download window shows for this item: its profile's progress text.
    ob::WString GetProgressText() const;

    void OnDownloaded();
    void OnInstalled();
    // The manager's error for this item: a requested installation returns to downloaded, anything
    // else to idle, tried again after the retry delay.
    void OnError();
    void InstallNow();
    void RegisterPackages();
    void LoadPackages();

private:
    void SetState(int state);
    std::shared_ptr<downloadmgr::IDownloadManager> Manager() const;
    // The item's ".pkg" files, '\' turned into '/'; paths that would leave the root are dropped.
    std::vector<std::string> PackageFiles() const;

    std::string m_Id;
    bool m_HotInstall = false;
    bool m_Mandatory = false;
    bool m_Packed = false;
    CDownloadingItemState& m_State;
    std::weak_ptr<CDownloadingProfile> m_Profile;
    std::weak_ptr<downloadmgr::IDownloadManager> m_Manager;
    bool m_NetworkAvailable = true;
    float m_LastProgress = 0;
    std::chrono::steady_clock::time_point m_RetryAt{};
};

} // namespace game
