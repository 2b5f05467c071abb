/*
 * Builds the profiles listed in a settings document, picks the current one from the stored state
 * and steers installation, login and update checks. Create places a single holder in a static slot
 * and loads it; the profiles get a pointer back to it, which the destructor cuts. Start installs
 * what earlier runs fetched, and DownloadMandatoryItems leads to the login, which connects the
 * activation listener. An activation starts a check through ContinueDownloadCheck;
 * OnUpdateDownloaded judges its outcome and FinishUpdate ends it. m_Busy spans that cycle, so
 * checks do not overlap.
 */
#include "Game/Dlc/CDownloadingProfiles.h"

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Services/DownloadingEventsSchedule.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/StartupHost.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/Triggers/CTrigger.h"

#include "engine/diag/CLog.h"
#include "engine/fs/CFileManager.h"

#include <algorithm>

namespace game
{

namespace
{
std::unique_ptr<CDownloadingProfiles>& Holder()
{
    static std::unique_ptr<CDownloadingProfiles> holder;
    return holder;
}
} // namespace

// m_DownloaderState is non-null once this returns, and Load and SwitchToPcProfile rely on that
// without a test. The context is completed here because Load hands it to each profile it creates.
CDownloadingProfiles::CDownloadingProfiles(DownloadingContext context)
    : m_Context(std::move(context)), m_Self(std::make_shared<CDownloadingProfiles*>(this))
{
    m_Context.FillDefaults();
    m_DownloaderState = Service<IDownloadingHost>()->GetDownloaderState();
    if (m_DownloaderState == nullptr)
    {
        m_OwnState = std::make_unique<CContentDownloaderState>(nullptr, ob::ShortString("downloader_state"));
        m_DownloaderState = m_OwnState.get();
    }
}

// m_Self is emptied first, so an activation callback that has already locked it finds null instead
// of a half-destroyed holder.
CDownloadingProfiles::~CDownloadingProfiles()
{
    *m_Self = nullptr;
    // A window may still hold a profile; it must not reach back into a holder that is gone.
    for (const auto& profile : m_Profiles)
        profile->DetachOwner();
    m_CurrentProfile.reset();
    m_PcProfile.reset();
    m_Profiles.clear();
}

void CDownloadingProfiles::Create(DownloadingContext context)
{
    // The old holder is destroyed before the new one is constructed, so two never work on the
    // host's downloader state at once. The new one is in the slot before Load runs, so Get()
    // already returns it during loading.
    Holder().reset();
    Holder() = std::make_unique<CDownloadingProfiles>(std::move(context));
    Holder()->Load();
}

CDownloadingProfiles* CDownloadingProfiles::Get()
{
    return Holder().get();
}

void CDownloadingProfiles::Destroy()
{
    Holder().reset();
}

// A failed read is logged but does not end the call: the other Load still runs, so the stored
// state is brought up to date and saved even without profiles.
void CDownloadingProfiles::Load(const std::string& file)
{
    ob::core::CSettingsGroup document;
    if (!document.LoadXml(ob::fs::CPath::FromUtf8(file)))
        ob::diag::CLog::Instance().Write("CDownloadingProfiles", 1, "No downloadable content: %s not read",
                                         file.c_str());
    Load(document);
}

// Reads the stored choice, creates the profiles, then resolves the choice to pointers, in that
// order, since a default profile may set the choice during the loop. The removal folder is skipped
// for an empty root, where the path would become "/remove_all".
void CDownloadingProfiles::Load(const ob::core::CSettingsGroup& document)
{
    CContentDownloaderState& state = *m_DownloaderState;
    const std::string root = Service<IDownloadingHost>()->GetRootFolder();
    ob::diag::CLog::Instance().Write("INIT DOWNLOAD", 3, "Download link is: %s",
                                     Service<IDownloadingHost>()->GetDownloadUrl().c_str());
    // This stored id counts as no choice, which lets a default profile from the document take its
    // place below.
    if (state.m_CurrentProfile.Get().View() == "Fernhollow_iPad")
        state.m_CurrentProfile.Set(ob::ShortString(""));

    // The group is looked for inside each top-level element, and the search stops at the first one
    // that has it.
    const ob::core::CSettingsGroup* list = nullptr;
    for (const ob::core::CSettingsGroup* top = document.GetFirstChild(); top != nullptr && list == nullptr;
         top = top->NextSibling())
        list = top->FindGroup(ob::ShortString("downloading_profiles"));
    if (list != nullptr)
        for (const ob::core::CSettingsGroup* element = list->GetFirstChild(); element != nullptr;
             element = element->NextSibling())
        {
            const std::string id = element->GetAttributeString(ob::ShortString("id"));
            // Tested anew for each element, because the choice can change inside the loop. With
            // nothing stored and the elements A, Fernhollow_PC (default), B, the profile A is
            // created, Fernhollow_PC becomes the choice and B is skipped.
            if (state.m_CurrentProfile.Get().View() == kPcProfile && id != kPcProfile)
                continue;
            CDownloadingProfileState& profileState = state.GetProfileState(id.c_str());
            auto profile = CDownloadingProfile::Create(*element, profileState, this, m_Context, root);
            m_Profiles.push_back(profile);
            // The first default profile wins: setting the id makes the stored value non-empty, so
            // later defaults fail this test. An earlier stored choice is kept.
            if (profile->IsDefault() && state.m_CurrentProfile.Get().Empty())
            {
                profile->EnableAllItems();
                state.m_CurrentProfile.Set(profile->GetId());
            }
        }

    // Content the last run marked for removal goes at every start.
    if (!root.empty())
        ob::fs::CFileManager::Instance().DeleteDirectoryTree(ob::fs::CPath::FromUtf8(root + "/remove_all"));

    // Either pointer is null when the document has no profile with that id, so the other methods
    // test them before use.
    m_PcProfile = FindProfile(kPcProfile);
    m_CurrentProfile = FindProfile(std::string(state.m_CurrentProfile.Get().View()));
    // Filled only while empty, so a version stored by an earlier run stays.
    if (state.m_AppVersion.Get().Empty())
        state.m_AppVersion.Set(ob::ShortString(GetContentClientVersion().c_str()));
    Service<IDownloadingHost>()->SaveLocalState();
}

// Prefers the PC profile. If it is fully installed, the switch succeeds and the code below
// installs updates for it as the current profile. If it is only downloaded, its items are
// installed first and the switch is tried again.
void CDownloadingProfiles::Start()
{
    if (m_PcProfile != nullptr && m_CurrentProfile != m_PcProfile && !SwitchToPcProfile())
    {
        // Starting from false without a manager also protects the loop: the && then stops before
        // GetManager() is dereferenced.
        bool downloaded = m_PcProfile->GetManager() != nullptr;
        for (const auto& item : m_PcProfile->GetItems())
            downloaded = downloaded && (item->IsPacked() ||
                                        m_PcProfile->GetManager()->IsDownloadingCompleted(item->GetId()));
        if (downloaded)
        {
            m_PcProfile->InstallDownloadedItems();
            SwitchToPcProfile();
            return;
        }
    }
    if (m_CurrentProfile == nullptr)
        return;
    m_CurrentProfile->InstallUpdatesNow();
    m_CurrentProfile->SetUpdateCheckState(CDownloadingProfile::kIdle);
}

void CDownloadingProfiles::RegisterInstalledPackages()
{
    if (m_CurrentProfile != nullptr)
        m_CurrentProfile->RegisterInstalledPackages();
}

// Changes nothing and returns false until every PC item is installed. Otherwise the stored id and
// the pointer change together and are saved, so the next start picks the same profile.
bool CDownloadingProfiles::SwitchToPcProfile()
{
    if (m_PcProfile == nullptr || !m_PcProfile->AreAllItemsInstalled())
        return false;
    m_DownloaderState->m_CurrentProfile.Set(ob::ShortString(kPcProfile));
    m_CurrentProfile = m_PcProfile;
    Service<IDownloadingHost>()->SaveLocalState();
    return true;
}

void CDownloadingProfiles::BindSharedStates()
{
    CContentDownloaderSharedState* shared = Service<IDownloadingHost>()->GetSharedState();
    for (const auto& profile : m_Profiles)
        profile->BindSharedState(shared != nullptr
                                     ? &shared->GetProfileState(std::string(profile->GetId().View()).c_str())
                                     : nullptr);
}

// The shared flag limits the offer to one request. The first call past the guards finds it false,
// may request the download and sets it; the next call finds it true and only sets it again.
void CDownloadingProfiles::OfferAfterTutorial()
{
    if (m_PcProfile == nullptr || m_PcProfile == m_CurrentProfile ||
        !Service<IDownloadingHost>()->IsTutorialStepCompleted("step_bridge2"))
        return;
    const auto& trigger = m_PcProfile->GetEnableTrigger();
    CDownloadingProfileSharedState* shared = m_PcProfile->GetSharedState();
    if (trigger != nullptr && shared != nullptr && !trigger->IsComplete() && !shared->m_Enabled.Get())
        m_PcProfile->RequestForDownload(m_PcProfile->GetOfferText());
    if (shared != nullptr)
        shared->m_Enabled.Set(true);
}

void CDownloadingProfiles::DownloadMandatoryItems(IStartupHost& host)
{
    // Stored before the branch, since OnMandatoryContentReady does nothing without a host. Only
    // the pointer is kept, so the host must live until the login has started.
    m_Host = &host;
    if (m_CurrentProfile != nullptr)
        m_CurrentProfile->DownloadMandatoryItems();
    else
        OnMandatoryContentReady();
}

void CDownloadingProfiles::OnMandatoryContentReady()
{
    // Once: a second start would announce the login again and start the game twice.
    if (m_Host == nullptr || m_LoginStarted)
        return;
    // Set before StartLogin, so a nested call during the login returns at the test above.
    m_LoginStarted = true;
    m_Host->StartLogin();
    if (m_ActivationConnected)
        return;
    m_ActivationConnected = true;
    std::weak_ptr<CDownloadingProfiles*> self = m_Self;
    m_Host->ConnectActivation(m_Self.get(),
                              [self](bool active)
                              {
                                  if (const auto holder = self.lock();
                                      holder != nullptr && *holder != nullptr)
                                      (*holder)->OnActivated(active);
                              });
}

void CDownloadingProfiles::OnActivated(bool active)
{
    if (active)
        ContinueDownloadCheck();
}

// m_Busy is raised before CheckForUpdates, so a check that finishes inside the call can clear it
// through FinishUpdate without it being set again afterwards.
bool CDownloadingProfiles::ContinueDownloadCheck()
{
    if (m_Busy || m_CurrentProfile == nullptr)
        return false;
    m_RestartNeeded = false;
    m_Busy = true;
    m_CurrentProfile->CheckForUpdates();
    return true;
}

void CDownloadingProfiles::Update()
{
    // Iterates over a copy, which keeps the profiles alive and the loop valid if an update changes
    // m_Profiles.
    const std::vector<std::shared_ptr<CDownloadingProfile>> profiles = m_Profiles;
    for (const auto& profile : profiles)
        profile->Update();
}

std::shared_ptr<CDownloadingProfile> CDownloadingProfiles::FindProfile(const std::string& id) const
{
    for (const auto& profile : m_Profiles)
        if (profile->GetId().View() == id)
            return profile;
    return nullptr;
}

// Decides between applying the update in the running game and asking for a restart, then ends the
// cycle in every case. A failed download, or one from a profile that is not current, leaves the
// restart flag false.
void CDownloadingProfiles::OnUpdateDownloaded(bool downloaded, CDownloadingProfile* profile)
{
    m_RestartNeeded = false;
    if (downloaded && profile != nullptr && profile == m_CurrentProfile.get())
    {
        // A copy, because InstallUpdatesNow below works on the same profile while the loop runs.
        const std::vector<std::string> ids = profile->GetUpdatedItemIds();
        for (const std::string& id : ids)
        {
            const std::shared_ptr<CDownloadingItem> item = profile->FindItem(id);
            // One such id is enough. For "event" (hot install) followed by "start_pack", the event
            // is installed first, then the flag is set and FinishUpdate shows the restart message
            // instead of reloading the schedule.
            if (item == nullptr || !item->IsHotInstall() || id == "additional" || id == "start_pack")
            {
                m_RestartNeeded = true;
                break;
            }
            if (id == "event")
            {
                // The running event is dropped before its content is replaced, and the packages
                // are registered only after the installation.
                Service<IDownloadingEventsSchedule>()->DropCurrentEvent();
                item->LoadPackages();
                profile->InstallUpdatesNow();
                item->RegisterPackages();
            }
        }
    }
    FinishUpdate();
}

// Clears m_Busy before anything can return, otherwise ContinueDownloadCheck would refuse all later
// checks. The restart flag stays set until the next check or result resets it.
void CDownloadingProfiles::FinishUpdate()
{
    m_Busy = false;
    if (m_CurrentProfile == nullptr)
        return;
    if (m_RestartNeeded)
    {
        m_CurrentProfile->ShowRestartMessage();
        return;
    }
    const std::vector<std::string>& ids = m_CurrentProfile->GetUpdatedItemIds();
    auto schedule = Service<IDownloadingEventsSchedule>();
    if (std::find(ids.begin(), ids.end(), "event") != ids.end() &&
        schedule->GetState() == IDownloadingEventsSchedule::kWaitingForContent)
        schedule->ReloadSchedule();
}

} // namespace game
