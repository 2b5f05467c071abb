/*
 * Takes the player to a friend's map and back, one visit at a time. VisitFriend darkens the
 * current screen, shows a connection notice, asks the server for the location and then loads the
 * friend's saved game; OnFriendState either opens the friend's map window or lights the screen and
 * reports no connection. Replies arrive while Tick polls the client, so Tick has to be called
 * regularly. Callbacks hold a weak reference to m_Alive and test it before they touch the manager,
 * which may be gone by then. Closing the friend's map clears m_VisitMapWindow and m_Visit
 * together.
 */
#include "Game/Visits/CVisitManager.h"

#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Saves/CSaveSynchronizationManager.h"
#include "Game/Saves/SavesStartup.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Visits/CVisit.h"
#include "Game/Visits/CVisitMapWindow.h"
#include "Game/Visits/VisitReplies.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include <string_view>

namespace game
{

namespace
{

std::unique_ptr<CVisitManager> g_Manager;

} // namespace

CVisitManager& CVisitManager::Instance()
{
    if (!g_Manager)
        g_Manager = std::make_unique<CVisitManager>();
    return *g_Manager;
}

CVisitManager& CVisitManager::CreateInstance(Environment environment)
{
    // The old manager goes before the new one is built. Without this line the new one would be
    // constructed first, with both alive for a moment.
    g_Manager.reset();
    g_Manager = std::make_unique<CVisitManager>(std::move(environment));
    return *g_Manager;
}

bool CVisitManager::Exists()
{
    return g_Manager != nullptr;
}

void CVisitManager::DestroyInstance()
{
    std::unique_ptr<CVisitManager> manager = std::move(g_Manager);
}

// Fills in a default for each of these three functions that was left empty. guid goes through as
// it is, because CVisitClient supplies its own default.
CVisitManager::CVisitManager(Environment environment) : m_Environment(std::move(environment))
{
    if (!m_Environment.internet)
        m_Environment.internet = [] { return &CInternetMonitor::Instance(); };
    if (!m_Environment.synchronizer)
        m_Environment.synchronizer = [] { return GetVisitSynchronizer(); };
    if (!m_Environment.mapOptions)
        m_Environment.mapOptions = [] { return MapOptions(); };
    m_Client = std::make_unique<CVisitClient>(m_Environment.guid);
}

CVisitManager::~CVisitManager()
{
    m_Client->CancelAll();
}

// The window on which visits are shown: the friend's map when one is open, otherwise the player's
// own. Null when neither is there, which ClearDark accepts and VisitFriend tests for.
CWindow* CVisitManager::Screen() const
{
    if (m_VisitMapWindow != nullptr)
        return m_VisitMapWindow;
    return CMapWindow::Current();
}

void CVisitManager::ClearDark(CWindow* screen)
{
    if (screen != nullptr)
        screen->FadeDarkLayerTo(0, 0);
}

void CVisitManager::ShowNoConnection()
{
    ShowOnTopWindow(CreateMessageBox(ob::WString(), u"$3874"));
}

void CVisitManager::VisitRandomFriend()
{
    m_Client->GetRandomUser({},
                            [this, alive = std::weak_ptr<char>(m_Alive)](const CHttpResponse& response)
                            {
                                // A status other than 200, or a body without a readable user, ends
                                // the attempt without a message to the player.
                                if (alive.expired() || response.GetStatus() != 200)
                                    return;
                                const std::optional<FriendInfo> user =
                                    ReadRandomUser(UnwrapResponseJson(200, response.GetBody()));
                                if (user)
                                    VisitFriend(*user);
                            });
}

void CVisitManager::VisitFriend(const FriendInfo& friendInfo)
{
    // Choosing the friend who is already being visited does nothing. m_Visit is set when the
    // friend's state arrives, not when the request is sent.
    if (m_Visit && m_Visit->GetFriend().guid == friendInfo.guid)
        return;
    CWindow* screen = Screen();
    CInternetMonitor* internet = m_Environment.internet();
    if (internet != nullptr && !internet->IsAvailable())
    {
        CloseConnectionWindow(true);
        ClearDark(screen);
        ShowNoConnection();
        return;
    }
    if (m_Visit)
    {
        if (m_VisitMapWindow != nullptr)
            m_VisitMapWindow->GetDropManager().FinishAll();
        Service<IMapSaveManager>()->StoreSessionSaveId();
    }
    if (screen == nullptr)
        return;
    const ob::misc::CRefPtr<CWindow> blocker = CreateBlockerWindow(*screen);
    // The fade belongs to the screen: it runs only while the screen does.
    screen->FadeDarkLayerTo(kFadeMs, 255,
                            [this, alive = std::weak_ptr<char>(m_Alive), blocker, screen, friendInfo]
                            {
                                // The blocker is removed before the alive test, as it has to go
                                // even when the manager no longer exists.
                                blocker->SetFlags(ob::gui::kWidgetPendingRemoval);
                                if (alive.expired())
                                    return;
                                ShowConnectionWindow(*screen);
                                const bool sent = m_Client->LocationInfo(
                                    friendInfo.guid,
                                    [this, alive, friendInfo](const CHttpResponse&)
                                    {
                                        if (alive.expired())
                                            return;
                                        // Whatever the server answered, the friend's map comes from the saved
                                        // game.
                                        LoadFriendState(
                                            friendInfo.guid,
                                            [this, alive, friendInfo](std::shared_ptr<CGameState> state)
                                            {
                                                if (!alive.expired())
                                                    OnFriendState(friendInfo, state);
                                            });
                                    });
                                // Without the player's guid no reply will come: the darkened screen is not
                                // left waiting.
                                if (!sent)
                                    OnFriendState(friendInfo, nullptr);
                            });
}

void CVisitManager::OnFriendState(const FriendInfo& friendInfo, const std::shared_ptr<CGameState>& state)
{
    if (!state)
    {
        CloseConnectionWindow(true);
        ClearDark(Screen());
        ShowNoConnection();
        return;
    }
    CloseConnectionWindow(false);
    ClearDark(Screen());
    // The previous visit goes once nothing holds it: its window keeps only a weak reference.
    m_Visit = CreateVisit(friendInfo);
    OpenVisitMapWindow(state);
}

// Reports through the callback, with null for failure. For an empty guid, a cached state or a
// missing synchroniser it runs before this method returns, so the caller must be ready for it by
// then.
void CVisitManager::LoadFriendState(const std::string& guid, StateCallback callback)
{
    if (!callback)
        return;
    if (guid.empty())
    {
        callback(nullptr);
        return;
    }
    if (std::shared_ptr<CGameState> cached = LoadedStateCache::Find(guid))
    {
        callback(std::move(cached));
        return;
    }
    CSaveSynchronizationManager* synchronizer = m_Environment.synchronizer();
    if (synchronizer == nullptr)
    {
        callback(nullptr);
        return;
    }
    // The synchroniser keeps only the last callbacks of a kind; both share the one caller's callback.
    auto shared = std::make_shared<StateCallback>(std::move(callback));
    synchronizer->RestoreUserSave(
        guid,
        [guid, shared](const std::string& text)
        {
            // A text that is not a game state never enters the cache.
            (*shared)(text.empty() ? nullptr : LoadedStateCache::Add(guid, text));
        },
        [shared] { (*shared)(nullptr); });
}

void CVisitManager::ClickHouse(const std::string& house, ClickCallback callback)
{
    if (!m_Visit)
        return;
    const std::string friendGuid = m_Visit->GetFriend().guid;
    m_Client->LocationClick(
        friendGuid, house,
        [this, alive = std::weak_ptr<char>(m_Alive), friendGuid, callback](const CHttpResponse& response)
        {
            if (alive.expired())
                return;
            const Json::Value data = UnwrapResponseJson(response.GetStatus(), response.GetBody());
            const bool ok = !data.isNull();
            std::map<std::string, int> rewards;
            if (ok)
            {
                // A click that succeeds resets the counter, but just for the friend it was sent
                // for: a visit to someone else is left alone.
                if (m_Visit && m_Visit->GetFriend().guid == friendGuid)
                    m_Visit->Reset();
                rewards = ReadLocationRewards(data);
            }
            else
            {
                // Cancels first and asks second; the other way round the new request would be
                // cancelled too. The content of the reply is not read: its arrival is the moment
                // to reset the visit.
                m_Client->CancelAll();
                m_Client->LocationInfo(friendGuid,
                                       [this, alive](const CHttpResponse&)
                                       {
                                           if (!alive.expired() && m_Visit)
                                               m_Visit->Reset();
                                       });
            }
            // Called for a failed click as well, with ok false and no rewards. It is not called
            // when no visit is open or the request could not be sent.
            if (callback)
                callback(ok, rewards);
        });
}

void CVisitManager::RemoveLimitersCheat()
{
    if (!m_Visit)
        return;
    const std::string friendGuid = m_Visit->GetFriend().guid;
    m_Client->RemoveLimitersCheat(
        [this, alive = std::weak_ptr<char>(m_Alive), friendGuid](const CHttpResponse&)
        {
            if (alive.expired())
                return;
            m_Client->LocationInfo(friendGuid,
                                   [this, alive](const CHttpResponse&)
                                   {
                                       if (!alive.expired() && m_Visit)
                                           m_Visit->Reset();
                                   });
        });
}

std::shared_ptr<CVisit> CVisitManager::CreateVisit(const FriendInfo& friendInfo)
{
    auto visit = std::make_shared<CVisit>(friendInfo);
    visit->Reset();
    return visit;
}

void CVisitManager::OpenVisitMapWindow(const std::shared_ptr<CGameState>& friendState)
{
    CMapWindow* map = CMapWindow::Current();
    if (map == nullptr)
        return;
    const ob::misc::CRefPtr<CVisitMapWindow> window(
        new CVisitMapWindow(friendState, m_Environment.mapOptions()));
    // The window starts fully dark, set in 0 ms; the show callback below then fades the dark out
    // over kFadeMs and removes the blocker at the end.
    window->FadeDarkLayerTo(0, 255);
    const ob::misc::CRefPtr<CWindow> blocker = CreateBlockerWindow(*window);
    if (m_VisitMapWindow != nullptr)
        m_VisitMapWindow->SetFlags(ob::gui::kWidgetPendingRemoval);
    // A plain pointer, because the window keeps this callback: a counted reference would make the
    // window hold itself, and it would not be freed.
    CVisitMapWindow* raw = window.get();
    window->SetShowCallback(
        [raw, blocker] {
            raw->FadeDarkLayerOut(kFadeMs, [blocker] { blocker->SetFlags(ob::gui::kWidgetPendingRemoval); });
        });
    m_VisitMapWindow = raw;
    map->ShowModal(window);
}

void CVisitManager::CloseVisitMapWindow()
{
    if (m_VisitMapWindow == nullptr)
        return;
    CVisitMapWindow* window = m_VisitMapWindow;
    // Cleared before CloseFullscreen, so that a ForgetVisitMapWindow or a second close made from
    // inside it finds nothing to do.
    m_VisitMapWindow = nullptr;
    // Leaving the friend's map ends the visit: the same friend can be visited again.
    m_Visit.reset();
    window->CloseFullscreen();
}

void CVisitManager::ForgetVisitMapWindow(const CVisitMapWindow* window)
{
    // When one friend's map replaces another, the old window may go after the new one is recorded.
    // A call for the old one must not end the new visit, hence the comparison.
    if (m_VisitMapWindow != window)
        return;
    m_VisitMapWindow = nullptr;
    m_Visit.reset();
}

void CVisitManager::Tick()
{
    // Replies run inside Poll and may start, replace or reset the visit, so m_Visit is tested
    // afterwards.
    m_Client->Poll();
    if (m_Visit)
        m_Visit->Tick();
}

void CVisitManager::ShowConnectionWindow(CWindow& screen)
{
    if (m_ConnectionWindow != nullptr)
        return;
    const ob::misc::CRefPtr<CWindow> window(new CWindow());
    window->LoadWindowTemplate(kConnectionWindow, kConnectionWindow);
    LayOut(*window);
    CenterOver(*window, screen);
    // Used for comparison alone: a late closed signal from this window must not clear the pointer
    // to a newer one.
    const CWindow* raw = window.get();
    window->closed.Connect(window.get(),
                           [this, raw, alive = std::weak_ptr<char>(m_Alive)](int)
                           {
                               if (!alive.expired() && m_ConnectionWindow == raw)
                                   m_ConnectionWindow = nullptr;
                           });
    // Any press closes it and lights the screen; the visit request goes on.
    window->event.Connect(
        window.get(),
        [this, alive = std::weak_ptr<char>(m_Alive)](CWindow* shown, const char* name, ob::gui::CBaseWidget*)
        {
            if (std::string_view(name) != "pressed")
                return;
            shown->PlayCloseEffect();
            if (!alive.expired())
                ClearDark(Screen());
        });
    m_ConnectionWindow = window.get();
    screen.ShowModal(window);
}

void CVisitManager::CloseConnectionWindow(bool atOnce)
{
    if (m_ConnectionWindow == nullptr)
        return;
    if (!atOnce)
    {
        // m_ConnectionWindow stays set here; the closed handler clears it.
        m_ConnectionWindow->PlayCloseEffect();
        return;
    }
    // The notice that follows goes on top: a window still playing its close effect would take it along.
    CWindow* window = m_ConnectionWindow;
    m_ConnectionWindow = nullptr;
    // CloseModalChild acts on whichever window is the owner's modal child, so it is used when that
    // is this window; otherwise the window is flagged for removal.
    if (ob::gui::CWindow* owner = window->GetOwner();
        owner != nullptr && owner->GetModalChild().get() == window)
        owner->CloseModalChild();
    else
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
}

// An empty window of the screen's size, shown modal over it to take the input. The caller must end
// it by setting kWidgetPendingRemoval on the returned window, as nothing here does.
ob::misc::CRefPtr<CWindow> CreateBlockerWindow(CWindow& screen)
{
    const ob::misc::CRefPtr<CWindow> blocker(new CWindow());
    const ob::misc::FloatVector size = screen.GetSize();
    blocker->SetSize(size.x, size.y, true);
    blocker->SetPosition(0.0f, 0.0f);
    screen.ShowModal(blocker);
    return blocker;
}

} // namespace game
