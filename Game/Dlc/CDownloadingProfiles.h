#pragma once
// game::CDownloadingProfiles: the process's content profiles from "properties/downloading.xml", the
// current one and the PC build's, the start of the current profile, the login once the mandatory
// content is there, and the content update cycle that each activation of the game window runs.
// Main thread only.

#include "Game/Dlc/DownloadingContext.h"

#include "engine/core/CSettingsGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

class CContentDownloaderState;
class CDownloadingProfile;
class IStartupHost;

class CDownloadingProfiles
{
public:
    static constexpr const char* kFile = "properties/downloading.xml";
    static constexpr const char* kPcProfile = "Fernhollow_PC";

    explicit CDownloadingProfiles(DownloadingContext context = {});
    ~CDownloadingProfiles();
    CDownloadingProfiles(const CDownloadingProfiles&) = delete;
    CDownloadingProfiles& operator=(const CDownloadingProfiles&) = delete;

    // The process's holder: Create replaces an earlier one and loads kFile; Get is null before and
    // after Destroy.
    static void Create(DownloadingContext context = {});
    static CDownloadingProfiles* Get();
    static void Destroy();

    // A missing or malformed file gives no profiles.
    void Load(const std::string& file = kFile);
    // The same from a document read already.
    void Load(const ob::core::CSettingsGroup& document);
    void Start();
    // Once the engine's packages are registered: the packages of the current profile's items that
    // earlier runs installed, registered again (they lie in the game's folder, which the engine's
    // package search does not read).
    void RegisterInstalledPackages();
    bool SwitchToPcProfile();
    void BindSharedStates();
    void OfferAfterTutorial();
    // The login, then the update check on every activation of the game window.
    void OnMandatoryContentReady();
    void OnActivated(bool active);
    // When idle: marks the holder busy and has the current profile check for content again. False
    // when a check already runs or there is no current profile.
    bool ContinueDownloadCheck();
    void Update();
    // The current profile's mandatory items, or the login at once when there is none.
    void DownloadMandatoryItems(IStartupHost& host);

    std::shared_ptr<CDownloadingProfile> FindProfile(const std::string& id) const;
    const std::vector<std::shared_ptr<CDownloadingProfile>>& GetProfiles() const { return m_Profiles; }
    const std::shared_ptr<CDownloadingProfile>& GetCurrentProfile() const { return m_CurrentProfile; }
    const std::shared_ptr<CDownloadingProfile>& GetPcProfile() const { return m_PcProfile; }
    CContentDownloaderState& GetDownloaderState() { return *m_DownloaderState; }

    bool IsBusy() const { return m_Busy; }
    bool IsRestartNeeded() const { return m_RestartNeeded; }
    void SetRestartNeeded(bool needed) { m_RestartNeeded = needed; }

    void OnUpdateDownloaded(bool downloaded, CDownloadingProfile* profile);
    void FinishUpdate();

private:
    DownloadingContext m_Context;
    std::vector<std::shared_ptr<CDownloadingProfile>> m_Profiles;
    std::shared_ptr<CDownloadingProfile> m_CurrentProfile;
    std::shared_ptr<CDownloadingProfile> m_PcProfile;
    bool m_Busy = false;
    bool m_RestartNeeded = false;
    // The local state's, or one of our own when there is none.
    CContentDownloaderState* m_DownloaderState = nullptr;
    std::unique_ptr<CContentDownloaderState> m_OwnState;
    IStartupHost* m_Host = nullptr;
    bool m_ActivationConnected = false;
    bool m_LoginStarted = false;
    // The activation listener outlives the holder; it reaches it only through this.
    std::shared_ptr<CDownloadingProfiles*> m_Self;
};

} // namespace game
