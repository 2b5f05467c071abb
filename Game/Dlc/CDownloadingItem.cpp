/*
 * Takes one downloadable item through the states idle, downloading, downloaded and installing, and
 * hands its .pkg files to the game. Update starts a download once its conditions are met; after
 * that OnDownloaded, OnInstalled and OnError move the state on, each according to the state it
 * finds. Changes made while the game runs go through SetState, which also saves. The profile and
 * the download manager are held weakly, so each use locks them first and has to cope with null. An
 * installed item returns to idle, and whether it is installed is asked of the manager.
 */
#include "Game/Dlc/CDownloadingItem.h"

#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CContentDownloaderState.h"

#include "engine/diag/CLog.h"

#include <downloadmgr/IDownloadManager.h>

#include <algorithm>

namespace game
{

namespace
{

// Looks at the last dot of the path. A slash after that dot means it belongs to a folder, as in
// "a.pkg/readme", so the file has no extension. Only ASCII letters are lowered, independent of the
// locale: "DATA.PKG" passes.
bool HasPkgExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == "pkg";
}

// A relative path that stays below the root: no ".." segment and no drive.
bool StaysBelowRoot(const std::string& path)
{
    // A colon is refused anywhere in the path, which covers drives such as "C:/x.pkg".
    if (path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // Compares whole segments, so "a/../b.pkg" is refused while "a..b/c.pkg" passes. Only '/'
    // separates segments, so backslashes have to be converted before the call.
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

CDownloadingItem::CDownloadingItem(const ob::core::CSettingsGroup& element, CDownloadingItemState& state,
                                   std::weak_ptr<CDownloadingProfile> profile,
                                   std::weak_ptr<downloadmgr::IDownloadManager> manager)
    : m_Id(element.GetAttributeString(ob::ShortString("id"))),
      m_HotInstall(element.GetBool(ob::ShortString("hot_install"))),
      m_Mandatory(element.GetBool(ob::ShortString("mandatory"))),
      m_Packed(element.GetBool(ob::ShortString("packed"))), m_State(state), m_Profile(std::move(profile)),
      m_Manager(std::move(manager))
{
    // A download that was running when the game ended starts again.
    if (m_State.m_State.Get() == kDownloading)
        m_State.m_State.Set(kIdle);
}

CDownloadingItem::~CDownloadingItem() = default;

bool CDownloadingItem::IsEnabled() const
{
    return m_State.m_Enabled.Get();
}

void CDownloadingItem::SetEnabled(bool enabled)
{
    m_State.m_Enabled.Set(enabled);
}

int CDownloadingItem::GetState() const
{
    return m_State.m_State.Get();
}

std::shared_ptr<downloadmgr::IDownloadManager> CDownloadingItem::Manager() const
{
    return m_Manager.lock();
}

// Saves on every call, even when the state stays the same.
void CDownloadingItem::SetState(int state)
{
    m_State.m_State.Set(state);
    Service<IDownloadingHost>()->SaveLocalState();
}

void CDownloadingItem::Update()
{
    const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock();
    const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager();
    if (profile == nullptr || manager == nullptr)
        return;
    // An item is started only in its own phase: mandatory items during the mandatory phase, the
    // others outside it. An update check or update download in progress holds it back, and so does
    // the wait after a refused start.
    const int check = profile->GetUpdateCheckState();
    if (IsEnabled() && manager->IsInitialized() && GetState() == kIdle && !IsInstalled() &&
        check != CDownloadingProfile::kChecking && check != CDownloadingProfile::kDownloadingUpdate &&
        m_NetworkAvailable && m_Mandatory == profile->IsMandatoryPhase() &&
        profile->GetContext().now() >= m_RetryAt)
        TryDownload();
    // Going back to idle lets the check above start the download again once the network returns.
    if (GetState() == kDownloading && !m_NetworkAvailable)
        SetState(kIdle);
}

// Returns true when a download was started or the files are already there, and false when nothing
// was done or the manager refused.
bool CDownloadingItem::TryDownload()
{
    const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager();
    if (GetState() != kIdle || m_Packed || manager == nullptr)
        return false;
    // An item that the manager already holds goes straight to downloaded instead of being fetched
    // again.
    const std::list<std::string> downloaded = manager->GetListOfDownloadedItems();
    if (std::find(downloaded.begin(), downloaded.end(), m_Id) != downloaded.end())
    {
        SetState(kDownloaded);
        return true;
    }
    ob::diag::CLog& log = ob::diag::CLog::Instance();
    log.Write("DOWNLOAD", 3, "Try to download: %s", m_Id.c_str());
    if (manager->DownloadItem(m_Id))
    {
        log.Write("DOWNLOAD", 3, "Success download item with id: %s", m_Id.c_str());
        SetState(kDownloading);
        return true;
    }
    log.Write("DOWNLOAD", 3, "Foul download item with id: %s", m_Id.c_str());
    // Nothing runs, so no completion or error will come: wait, then try again.
    if (const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock())
        m_RetryAt = profile->GetContext().now() + kDownloadRetryDelay;
    SetState(kIdle);
    return false;
}

bool CDownloadingItem::IsInstalled() const
{
    // Packed items need no download, so they count as installed even without a manager; this also
    // keeps Update from trying them.
    if (m_Packed)
        return true;
    const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager();
    return manager != nullptr && manager->IsItemInstalled(m_Id);
}

float CDownloadingItem::GetProgress()
{
    const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager();
    if (manager == nullptr)
        return m_LastProgress;
    const float reading = manager->GetProgress(m_Id, 0).ratio;
    // The first readings of a download jump about; keep the last steady one.
    if (reading < 0.1f)
        return m_LastProgress;
    m_LastProgress = reading;
    return reading;
}

ob::WString CDownloadingItem::GetProgressText() const
{
    const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock();
    return profile != nullptr ? profile->GetProgressText() : ob::WString();
}

void CDownloadingItem::OnDownloaded()
{
    // A completion can arrive after a lost network has put the item back to idle; it is then
    // ignored.
    if (GetState() != kDownloading)
        return;
    const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock();
    // An item that allows it, in the current profile, is installed at once and skips the
    // downloaded state. Any other waits as downloaded, and the profile checks whether all items
    // are there.
    if (m_HotInstall && profile != nullptr && profile->IsCurrent())
    {
        InstallNow();
        return;
    }
    SetState(kDownloaded);
    if (profile != nullptr)
        profile->CheckAllDownloaded();
}

void CDownloadingItem::OnInstalled()
{
    if (!m_HotInstall || GetState() != kInstalling)
        return;
    // Mandatory packages are loaded as well as registered; for the others registration is all that
    // happens here.
    if (m_Mandatory)
        LoadPackages();
    RegisterPackages();
    // The state is back to idle before the profile is told, so the profile already finds the item
    // finished.
    SetState(kIdle);
    if (!m_Mandatory)
        return;
    if (const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock())
    {
        profile->OnMandatoryItemInstalled();
    }
}

void CDownloadingItem::OnError()
{
    // A failed install keeps the downloaded files and returns to downloaded; after any other
    // failure the item is idle and Update may start it again.
    SetState(GetState() == kInstalling ? kDownloaded : kIdle);
}

void CDownloadingItem::InstallNow()
{
    if (const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager())
        manager->InstallItem(m_Id);
    // This state is what lets OnInstalled and OnError tell an install from a download.
    SetState(kInstalling);
}

std::vector<std::string> CDownloadingItem::PackageFiles() const
{
    std::vector<std::string> files;
    const std::shared_ptr<downloadmgr::IDownloadManager> manager = Manager();
    if (manager == nullptr)
        return files;
    for (const kesh::filesystem::Path& file : manager->GetListOfItemFiles(m_Id, false))
    {
        std::string path = file.GetUtf8();
        // Both checks below split on '/', so the separators have to be made uniform first.
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!HasPkgExtension(path))
            continue;
        // Keeps the path as it was before the leading slashes are removed, for the message.
        const std::string named = path;
        // Leading slashes are dropped to make the path relative: "//data/a.pkg" becomes
        // "data/a.pkg".
        const size_t first = path.find_first_not_of('/');
        path = first == std::string::npos ? std::string() : path.substr(first);
        if (path.empty() || !StaysBelowRoot(path))
        {
            ob::diag::CLog::Instance().Write(
                "DOWNLOAD", 3, "Package path outside the game's folder refused: %s", named.c_str());
            continue;
        }
        files.push_back(path);
    }
    return files;
}

void CDownloadingItem::RegisterPackages()
{
    const std::shared_ptr<CDownloadingProfile> profile = m_Profile.lock();
    std::string root = profile != nullptr ? profile->GetRootFolder() : std::string();
    // An empty root is left empty; adding a slash to it would turn the relative paths into
    // absolute ones.
    if (!root.empty() && root.back() != '/')
        root += '/';
    for (const std::string& path : PackageFiles())
        Service<IDownloadingHost>()->AddPackageFile(root + path, m_Mandatory);
}

void CDownloadingItem::LoadPackages()
{
    for (const std::string& path : PackageFiles())
    {
        const size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        // Cuts folder and extension, so "data/ui.pkg" is loaded as "ui". The dot is certain to be
        // found because PackageFiles returns only paths with that extension; without one, erase
        // would throw.
        name.erase(name.rfind('.'));
        Service<IDownloadingHost>()->LoadPackage(name, m_Mandatory);
    }
}

} // namespace game
