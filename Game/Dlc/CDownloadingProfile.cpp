/*
 * Builds a content profile from its settings element and turns the download manager's events into
 * changes of its items and of its own update cycle. Update handles at most one manager event per
 * call, then steps the items, so outside PumpEventsUntil progress is made at the pace of the
 * calls. EventHandler sorts events by code; an empty item id means the whole profile's content, a
 * filled one a single item. Installations that must finish before the caller goes on use
 * PumpEventsUntil, which pumps the same events in a loop. The owner is a plain pointer that may be
 * null, so calls to it are guarded.
 */
#include "Game/Dlc/CDownloadingProfile.h"

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/Triggers/CTrigger.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileManager.h"

namespace game
{

namespace
{

constexpr const char* kProfileChannel = "CDownloadingProfile";

// Joins with exactly one '/' added when the root lacks it: "data" and "dlc" give "data/dlc", and
// so do "data/" and "dlc". An empty part adds no slash, so a profile without a folder attribute
// value works directly in the root.
std::string JoinFolder(const std::string& root, const std::string& folder)
{
    if (root.empty())
        return folder;
    if (folder.empty())
        return root;
    return root.back() == '/' ? root + folder : root + "/" + folder;
}

ob::WString ReadText(const ob::core::CSettingsGroup& element, const char* key)
{
    return ob::Utf8ToWide(element.GetAttributeString(ob::ShortString(key)));
}

} // namespace

// Runs inside the manager's ProcessEvent, that is from Update or PumpEventsUntil. The locked
// pointer keeps the profile alive until the event is handled, even if a callee drops the last
// other reference; an event for a profile already gone is ignored.
void CDownloadingProfile::EventHandler::OnEvent(std::shared_ptr<downloadmgr::IDownloadManager>, int code,
                                                const std::string& contentVersion, const std::string& itemId,
                                                const std::string&)
{
    const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock();
    if (profile == nullptr)
        return;
    ob::diag::CLog& log = ob::diag::CLog::Instance();
    switch (code)
    {
    case downloadmgr::ERROR_UNKNOWN:
    case downloadmgr::ERROR_DOWNLOAD:
    case downloadmgr::ERROR_INSTALL:
    {
        // The second number is the item's state before the reset (-1 for the profile's own error).
        const std::shared_ptr<CDownloadingItem> item = profile->FindItem(itemId);
        // Logged before OnDownloadError, because that call resets the item and its state at the
        // time of the failure would be lost.
        log.Write("dm", 3, "DownloadMgr error: %d, state: %d", code, item != nullptr ? item->GetState() : -1);
        profile->OnDownloadError(itemId);
        // Cleared for an item's error too, while OnDownloadError clears it only for an empty id.
        // The wait in InstallUpdatesNow therefore ends on any of these three errors instead of
        // running to the time limit.
        profile->m_Installing = false;
        break;
    }
    case downloadmgr::MESSAGE_UPDATE_AVAILABLE:
        log.Write("dm", 1, "There is an update to version %s", contentVersion.c_str());
        profile->OnUpdateCheckResult(true);
        break;
    case downloadmgr::MESSAGE_UPDATE_NOT_AVAILABLE:
        log.Write("dm", 1, "update is not available");
        profile->OnUpdateCheckResult(false);
        break;
    case downloadmgr::MESSAGE_DOWNLOAD_COMPLETED:
        log.Write("dm", 1, "Downloading of the item '%s' has completed (version %s)", itemId.c_str(),
                  contentVersion.c_str());
        profile->OnDownloadCompleted(itemId);
        break;
    case downloadmgr::MESSAGE_INSTALL_COMPLETED:
        if (itemId.empty())
            log.Write("dm", 1, "Installation has completed (version %s)", contentVersion.c_str());
        profile->OnInstallCompleted(itemId);
        break;
    default:
        break;
    }
}

// Keeps a reference to the state and a plain pointer to the owner, so the state must outlive the
// profile, and an owner that goes first must call DetachOwner. The rest of the setup is in Build.
CDownloadingProfile::CDownloadingProfile(CDownloadingProfileState& state, CDownloadingProfiles* owner,
                                         const DownloadingContext& context)
    : m_State(state), m_Owner(owner), m_Context(context)
{
}

std::shared_ptr<CDownloadingProfile> CDownloadingProfile::Create(const ob::core::CSettingsGroup& element,
                                                                 CDownloadingProfileState& state,
                                                                 CDownloadingProfiles* owner,
                                                                 const DownloadingContext& context,
                                                                 const std::string& rootFolder)
{
    // Defaults are filled into a copy, so the caller's context stays as it was passed.
    DownloadingContext filled = context;
    filled.FillDefaults();
    std::shared_ptr<CDownloadingProfile> profile(new CDownloadingProfile(state, owner, filled));
    // Must come after the shared pointer exists: Build hands out weak_from_this(), which would be
    // empty inside the constructor, and the event handler, items and callbacks would then never
    // reach the profile.
    profile->Build(element, rootFolder);
    return profile;
}

// The order matters: folders come before the manager that is given their paths, and the manager
// before the items that receive it. Triggerless profiles enable their items last, once the list is
// complete.
void CDownloadingProfile::Build(const ob::core::CSettingsGroup& element, const std::string& rootFolder)
{
    m_Id = element.GetFixedString(ob::ShortString("id"));
    m_DownloadFolder = element.GetAttributeString(ob::ShortString("download_folder"));
    m_ConfigFolder = element.GetAttributeString(ob::ShortString("config_folder"));
    m_Default = element.GetBool(ob::ShortString("default"));
    m_ResourcesProfile = element.GetFixedString(ob::ShortString("resources_profile"));
    m_ProgressText = ReadText(element, "progress_text");
    // Tests for the attribute itself, not for its text, so a header_text that is present but empty
    // stays empty and only a missing one gets the fallback.
    m_HeaderText = element.FindAttribute(ob::ShortString("header_text")) != nullptr
                       ? ReadText(element, "header_text")
                       : ob::Utf8ToWide("2352");
    m_RootFolder = rootFolder;
    m_DownloadUrl = Service<IDownloadingHost>()->GetDownloadUrl();

    const std::string downloadPath = JoinFolder(m_RootFolder, m_DownloadFolder);
    const std::string configPath = JoinFolder(m_RootFolder, m_ConfigFolder);
    // Without a root the folders would land in the working folder.
    if (!m_RootFolder.empty())
    {
        ob::fs::CFileManager& files = ob::fs::CFileManager::Instance();
        for (const std::string& folder : {m_RootFolder, downloadPath, configPath})
            files.CreateDirectories(ob::fs::CPath::FromUtf8(folder));
    }

    m_Manager = m_Context.createManager ? m_Context.createManager() : nullptr;
    if (m_Manager != nullptr && m_DownloadUrl.empty())
    {
        // Without a content server the manager would ask an empty address for its list every frame;
        // it stays uninitialised, so packed items are all the profile has.
        ob::diag::CLog::Instance().Write(kProfileChannel, 1, "No content server for the profile %s",
                                         std::string(m_Id.View()).c_str());
        m_Manager->EnableBackgroundDownloading(false);
        m_Manager->SetEventHandler(std::make_shared<EventHandler>(weak_from_this()));
    }
    else if (m_Manager != nullptr)
    {
        m_Manager->EnableBackgroundDownloading(false);
        m_Manager->Init(m_DownloadUrl, {std::string(m_Id.View()), "ru", GetContentClientVersion()},
                        {kesh::filesystem::Path(downloadPath), kesh::filesystem::Path(m_RootFolder),
                         kesh::filesystem::Path(configPath)},
                        1, false);
        // The handler holds the profile weakly. A shared pointer would close a ring from profile
        // to manager to handler and back, and the profile would never be destroyed.
        m_Manager->SetEventHandler(std::make_shared<EventHandler>(weak_from_this()));
    }
    else
        ob::diag::CLog::Instance().Write(kProfileChannel, 3, "No download manager for the profile %s",
                                         std::string(m_Id.View()).c_str());

    if (const ob::core::CSettingsGroup* items = element.FindGroup(ob::ShortString("items")))
        for (const ob::core::CSettingsGroup* child = items->GetFirstChild(); child != nullptr;
             child = child->NextSibling())
        {
            const std::string id = child->GetAttributeString(ob::ShortString("id"));
            // The item keeps this reference for its lifetime, so the entry in m_State must stay in
            // place while later items ask for theirs.
            CDownloadingItemState& itemState = m_State.GetItemState(id.c_str());
            m_Items.push_back(
                std::make_shared<CDownloadingItem>(*child, itemState, weak_from_this(), m_Manager));
            // One mandatory item is enough to start in the mandatory phase, even if it is already
            // installed; DownloadMandatoryItems ends the phase when it finds none missing.
            if (m_Items.back()->IsMandatory())
                m_MandatoryPhase = true;
        }

    // With a trigger the items keep the enabled flags they have in the saved state, and the offer
    // waits for the trigger. Without one everything is enabled at once.
    if (const ob::core::CSettingsGroup* trigger = element.FindGroup(ob::ShortString("enable_trigger")))
    {
        m_EnableTrigger = std::make_shared<CTrigger>(*trigger, m_State.m_Trigger);
        m_OfferText = ReadText(*trigger, "text");
        // The trigger is also handed to the trigger manager and may live longer than the profile,
        // so the callback locks a weak pointer. A shared one would also form a ring, as the
        // profile holds the trigger.
        std::weak_ptr<CDownloadingProfile> weak = weak_from_this();
        m_EnableTrigger->completed.Connect(this,
                                           [weak](CTrigger*)
                                           {
                                               if (const auto profile = weak.lock())
                                                   profile->OnEnableTriggerCompleted();
                                           });
        CTriggerManager::Instance().AddTrigger(m_EnableTrigger);
    }
    else
        EnableAllItems();

    std::weak_ptr<CDownloadingProfile> weak = weak_from_this();
    m_Context.monitor->changed.Connect(this,
                                       [weak](bool available)
                                       {
                                           if (const auto profile = weak.lock())
                                               profile->OnNetworkChanged(available);
                                       });
}

CDownloadingProfile::~CDownloadingProfile()
{
    if (m_EnableTrigger != nullptr)
        CTriggerManager::Instance().RemoveTrigger(m_EnableTrigger);
    if (m_Context.monitor != nullptr)
        m_Context.monitor->changed.Disconnect(this);
    // Items are released while m_Manager is still held, so their weak pointers to it can still be
    // locked as they go. The handler is removed afterwards, since others may hold the manager too.
    m_Items.clear();
    if (m_Manager != nullptr)
        m_Manager->SetEventHandler(nullptr);
}

// Pauses or resumes the manager first, then passes the flag to the items, which act on it in their
// own next Update.
void CDownloadingProfile::OnNetworkChanged(bool available)
{
    if (m_Manager != nullptr)
    {
        if (available)
            m_Manager->ResumeProgress();
        else
            m_Manager->StopProgress();
    }
    for (const auto& item : m_Items)
        item->SetNetworkAvailable(available);
}

void CDownloadingProfile::SaveLocalState() const
{
    Service<IDownloadingHost>()->SaveLocalState();
}

bool CDownloadingProfile::IsCurrent() const
{
    return m_Owner != nullptr && m_Owner->GetCurrentProfile().get() == this;
}

std::shared_ptr<CDownloadingItem> CDownloadingProfile::FindItem(const std::string& id) const
{
    for (const auto& item : m_Items)
        if (item->GetId() == id)
            return item;
    return nullptr;
}

void CDownloadingProfile::EnableAllItems()
{
    for (const auto& item : m_Items)
        item->SetEnabled(true);
}

bool CDownloadingProfile::AreAllItemsEnabled() const
{
    for (const auto& item : m_Items)
        if (!item->IsEnabled())
            return false;
    return true;
}

// False without a manager, even if every item is packed, as nobody can be asked. With a manager,
// packed items are passed over and an empty item list counts as downloaded.
bool CDownloadingProfile::AreAllItemsDownloaded() const
{
    if (m_Manager == nullptr)
        return false;
    for (const auto& item : m_Items)
        if (!item->IsPacked() && !m_Manager->IsDownloadingCompleted(item->GetId()))
            return false;
    return true;
}

bool CDownloadingProfile::AreAllItemsInstalled() const
{
    for (const auto& item : m_Items)
        if (!item->IsInstalled())
            return false;
    return true;
}

bool CDownloadingProfile::IsEventContentInstalled() const
{
    const std::shared_ptr<CDownloadingItem> item = FindItem("event");
    // A profile that has no "event" item has nothing to wait for and counts as installed.
    return item == nullptr || item->IsInstalled();
}

float CDownloadingProfile::GetProgress() const
{
    return m_Manager != nullptr ? m_Manager->GetProgress({}, 0).ratio : 0.0f;
}

void CDownloadingProfile::BindSharedState(CDownloadingProfileSharedState* state)
{
    m_SharedState = state;
    // Binding overwrites the shared flag with this profile's own trigger result, so a true left
    // there by an earlier binding is lost; a profile without a trigger writes false.
    if (m_SharedState != nullptr)
        m_SharedState->m_Enabled.Set(m_EnableTrigger != nullptr && m_EnableTrigger->IsComplete());
}

void CDownloadingProfile::Update()
{
    // A handler may drop the holder's reference; stay alive to the end of this step.
    const std::shared_ptr<CDownloadingProfile> self = shared_from_this();
    if (m_Manager != nullptr)
        m_Manager->ProcessEvent();
    // Steps a copy of the list, so a change to m_Items during an item's Update can't invalidate
    // the loop, and the items stay alive until it ends.
    const std::vector<std::shared_ptr<CDownloadingItem>> items = m_Items;
    for (const auto& item : items)
        item->Update();
}

// Opens a window for the first missing mandatory item only and returns with the phase still on;
// OnMandatoryItemInstalled ends it later. With nothing missing the owner is told at once. Closing
// the window with a result other than 0 closes the game.
void CDownloadingProfile::DownloadMandatoryItems()
{
    ob::diag::CLog::Instance().Write(kProfileChannel, 1, "DownloadMandatoryItems");
    for (const auto& item : m_Items)
    {
        if (!item->IsMandatory() || item->IsInstalled())
            continue;
        m_MandatoryPhase = true;
        m_Context.windows->OpenItemWindow(item,
                                          [](int result)
                                          {
                                              if (result != 0)
                                                  Service<IDownloadingHost>()->CloseGame();
                                          });
        return;
    }
    m_MandatoryPhase = false;
    if (m_Owner != nullptr)
        m_Owner->OnMandatoryContentReady();
}

void CDownloadingProfile::OnMandatoryItemInstalled()
{
    m_MandatoryPhase = false;
    if (m_Owner != nullptr)
        m_Owner->OnMandatoryContentReady();
}

// Blocks the calling thread. done() is asked before the limit is checked, so success on the last
// event still counts, and an already true condition returns true even without a manager. It may be
// called twice per round, so it must have no side effects. The limit is checked between events and
// can't interrupt a long ProcessEvent.
bool CDownloadingProfile::PumpEventsUntil(const std::function<bool()>& done)
{
    const std::shared_ptr<CDownloadingProfile> self = shared_from_this();
    const DownloadingContext::Clock::time_point start = m_Context.now();
    while (!done())
    {
        if (m_Manager == nullptr || m_Context.now() - start >= kInstallTimeLimit)
        {
            ob::diag::CLog::Instance().Write(kProfileChannel, 3,
                                             "Installation of the profile %s did not complete",
                                             std::string(m_Id.View()).c_str());
            m_Installing = false;
            return false;
        }
        // Sleeps only when no event was handled and the wait isn't over, so a queue of waiting
        // events is worked off without pauses.
        if (!m_Manager->ProcessEvent() && !done())
            m_Context.sleep(std::chrono::milliseconds(10));
    }
    return true;
}

void CDownloadingProfile::InstallDownloadedItems()
{
    // Only items asked here are waited for. If none qualifies the list is empty, the condition
    // holds at once and no event is pumped.
    std::vector<std::shared_ptr<CDownloadingItem>> installing;
    for (const auto& item : m_Items)
        if (item->GetState() == CDownloadingItem::kDownloaded && !item->IsInstalled())
        {
            item->InstallNow();
            installing.push_back(item);
        }
    PumpEventsUntil(
        [&installing]
        {
            // An item is finished when installed or when it has left state 3. If one item installs
            // and another fails, the failed one falls back to state 2 and the wait ends without
            // it.
            for (const auto& item : installing)
                if (!item->IsInstalled() && item->GetState() == CDownloadingItem::kInstalling)
                    return false;
            return true;
        });
}

void CDownloadingProfile::RegisterInstalledPackages()
{
    // Packed items always report themselves installed, so they have to be left out explicitly.
    for (const auto& item : m_Items)
        if (!item->IsPacked() && item->IsInstalled())
            item->RegisterPackages();
}

void CDownloadingProfile::InstallUpdatesNow()
{
    if (m_Manager == nullptr || !m_Manager->IsUpdateReadyToInstall())
        return;
    m_Manager->InstallUpdates();
    // Cleared by an install-completed event with an empty id, by an error event or by the time
    // limit; the completion of a single item leaves it set.
    m_Installing = true;
    PumpEventsUntil([this] { return !m_Installing; });
}

void CDownloadingProfile::ShowRestartMessage()
{
    m_Context.windows->ShowRestartMessage([](int) { Service<IDownloadingHost>()->CloseGame(); });
}

// Asks for state 2 exactly: an item still downloading, or already in state 3, holds the message
// back.
void CDownloadingProfile::CheckAllDownloaded()
{
    for (const auto& item : m_Items)
        if (item->GetState() != CDownloadingItem::kDownloaded)
            return;
    ShowRestartMessage();
}

// A filled id finishes one item. An empty id means a content update has arrived: items with files
// in the manager's list are noted for GetUpdatedItemIds before the owner is called, so it can
// already read them.
void CDownloadingProfile::OnDownloadCompleted(const std::string& itemId)
{
    if (!itemId.empty())
    {
        if (const std::shared_ptr<CDownloadingItem> item = FindItem(itemId))
            item->OnDownloaded();
        if (m_Id.View() == "Fernhollow_iPad_Retina" && itemId == "main")
            CStatistics::SendDownloadingFinish();
        return;
    }
    for (const auto& item : m_Items)
        if (m_Manager != nullptr && !m_Manager->GetListOfDownloadingFiles(item->GetId()).empty())
            m_UpdatedItemIds.push_back(item->GetId());
    if (m_Owner != nullptr)
        m_Owner->OnUpdateDownloaded(true, this);
}

void CDownloadingProfile::OnDownloadError(const std::string& itemId)
{
    if (itemId.empty())
    {
        m_Installing = false;
        return;
    }
    if (const std::shared_ptr<CDownloadingItem> item = FindItem(itemId))
        item->OnError();
}

void CDownloadingProfile::OnInstallCompleted(const std::string& itemId)
{
    if (itemId.empty())
    {
        m_Installing = false;
        return;
    }
    if (const std::shared_ptr<CDownloadingItem> item = FindItem(itemId))
        item->OnInstalled();
}

// Runs only from kIdle. A new profile is at kNotStarted, so it must be set to kIdle before a check
// can start. A refused check is still reported to the owner as finished without a restart, so that
// the owner isn't left waiting for a result.
void CDownloadingProfile::CheckForUpdates()
{
    bool downloading = false;
    for (const auto& item : m_Items)
        downloading = downloading || item->GetState() == CDownloadingItem::kDownloading;
    if (m_UpdateCheckState != kIdle || downloading)
    {
        if (m_Owner != nullptr)
        {
            m_Owner->SetRestartNeeded(false);
            m_Owner->FinishUpdate();
        }
        return;
    }
    if (m_Manager != nullptr && m_Manager->IsInitialized())
    {
        m_UpdateCheckState = kChecking;
        m_Manager->CheckUpdates();
    }
}

void CDownloadingProfile::OnUpdateCheckResult(bool available)
{
    if (available)
    {
        m_UpdateCheckState = kDownloadingUpdate;
        // Once the update download has started the owner isn't told yet; it hears through
        // OnDownloadCompleted with an empty id.
        if (m_Manager != nullptr && m_Manager->DownloadUpdates())
            return;
    }
    else
        m_UpdateCheckState = kIdle;
    if (m_Owner != nullptr)
    {
        m_Owner->SetRestartNeeded(false);
        m_Owner->FinishUpdate();
    }
}

// Makes an offer only if some item is disabled, not installed and not downloading. A profile whose
// items are all enabled gets no window, even if nothing is downloaded yet.
void CDownloadingProfile::RequestForDownload(const ob::WString& description)
{
    bool offered = false;
    for (const auto& item : m_Items)
        offered = offered || (!item->IsEnabled() && !item->IsInstalled() &&
                              item->GetState() != CDownloadingItem::kDownloading);
    if (!offered)
        return;
    ob::diag::CLog::Instance().Write(kProfileChannel, 1, "RequestForDownload");
    // The request counts an offer the player sees: none without a map window to queue it on.
    const std::function<void(const char*)> send = m_Context.sendStatistic;
    const bool queued = m_Context.windows->QueueOfferWindow(shared_from_this(), description,
                                                            [send](int result)
                                                            {
                                                                if (result == 0 && send)
                                                                    send("downloading_cancel");
                                                            });
    if (queued && send)
        send("downloading_request");
}

bool CDownloadingProfile::IsDownloadOffered() const
{
    // Either the own trigger or the shared flag is enough, so a profile without a trigger can be
    // offered through its shared state. The offer ends once all items are installed.
    const bool offered = (m_EnableTrigger != nullptr && m_EnableTrigger->IsComplete()) ||
                         (m_SharedState != nullptr && m_SharedState->m_Enabled.Get());
    return offered && !AreAllItemsInstalled();
}

void CDownloadingProfile::ShowProgressDialog(void* parent)
{
    ob::diag::CLog::Instance().Write(kProfileChannel, 1, "ShowProgressDialog");
    m_Context.windows->OpenProgressWindow(shared_from_this(), parent);
}

void CDownloadingProfile::OnEnableTriggerCompleted()
{
    // Set before the early return below, so the shared state records the completed trigger even
    // when a running download suppresses the offer window.
    if (m_SharedState != nullptr)
        m_SharedState->m_Enabled.Set(true);
    for (const auto& item : m_Items)
        if (item->GetState() == CDownloadingItem::kDownloading)
            return;
    RequestForDownload(m_OfferText);
}

} // namespace game
