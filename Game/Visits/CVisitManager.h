#pragma once
// game::CVisitManager: the visit of a friend's map, from the map screen's friend-location button to
// the friend's map window. It asks the game server for a player to visit, tells the server about the
// visit, loads the friend's saved game (from the cache of other players' states, else through the
// visit synchroniser), opens the friend's map window over the player's map and holds the visit in
// progress. House clicks on a friend's map go through it to the server.
//
// Process-wide (Instance, made on first use). Main thread only: the visit client is polled by the map
// screen's per-frame update (Tick), so replies arrive while the map screen updates. Replies, fades
// and windows that outlive the manager find it gone and do nothing.

#include "Game/Map/CMapBase.h"
#include "Game/Social/CFriendsHolder.h"
#include "Game/Visits/CVisitClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game
{

class CGameState;
class CInternetMonitor;
class CSaveSynchronizationManager;
class CVisit;
class CVisitMapWindow;
class CWindow;

class CVisitManager
{
public:
    static constexpr const char* kConnectionWindow = "friend_location_conn_window";
    static constexpr int32_t kFadeMs = 500;

    using ClickCallback = std::function<void(bool ok, const std::map<std::string, int>& rewards)>;
    using StateCallback = std::function<void(std::shared_ptr<CGameState> state)>;

    // What the manager stands on; each empty member takes the game's.
    struct Environment
    {
        std::function<CInternetMonitor*()> internet;                // the game's monitor
        std::function<CSaveSynchronizationManager*()> synchronizer; // the visit synchroniser
        std::function<MapOptions()> mapOptions;                     // the game's levels and configuration
        std::function<std::string()> guid;                          // the user manager's guid
    };

    static CVisitManager& Instance();
    // Replaces the process's manager by one on that environment.
    static CVisitManager& CreateInstance(Environment environment);
    static bool Exists();
    static void DestroyInstance();

    explicit CVisitManager(Environment environment = {});
    ~CVisitManager();
    CVisitManager(const CVisitManager&) = delete;
    CVisitManager& operator=(const CVisitManager&) = delete;

    // A random player, on an HTTP 200 reply whose "data" is an object; anything else does nothing.
    void VisitRandomFriend();
    void VisitFriend(const FriendInfo& friendInfo);
    // Null for an empty guid and for a save that is not a game state.
    void LoadFriendState(const std::string& guid, StateCallback callback);
    // Without a visit nothing is sent and the callback never runs.
    void ClickHouse(const std::string& house, ClickCallback callback);
    void RemoveLimitersCheat();
    std::shared_ptr<CVisit> CreateVisit(const FriendInfo& friendInfo);
    void OpenVisitMapWindow(const std::shared_ptr<CGameState>& friendState);
    // The way back: the friend's map window closes with the full-screen fade and the player's map
    // shows again; the visit stays current.
    void CloseVisitMapWindow();
    // The client's poll, then the current visit's Tick.
    void Tick();

    CVisit* GetCurrentVisit() const { return m_Visit.get(); }
    const std::shared_ptr<CVisit>& GetCurrentVisitShared() const { return m_Visit; }
    CVisitMapWindow* GetVisitMapWindow() const { return m_VisitMapWindow; }
    CWindow* GetConnectionWindow() const { return m_ConnectionWindow; }
    CVisitClient& Client() { return *m_Client; }
    // The window is going: the manager forgets it.
    void ForgetVisitMapWindow(const CVisitMapWindow* window);

private:
    // The visit map window when one is shown, else the current map window; null without either.
    CWindow* Screen() const;
    void ShowConnectionWindow(CWindow& screen);
    // With its close effect, or at once when a notice follows.
    void CloseConnectionWindow(bool atOnce);
    // Clears the screen's dark layer at once.
    static void ClearDark(CWindow* screen);
    static void ShowNoConnection();
    void OnFriendState(const FriendInfo& friendInfo, const std::shared_ptr<CGameState>& state);

    std::shared_ptr<CVisit> m_Visit;
    std::unique_ptr<CVisitClient> m_Client;
    CWindow* m_ConnectionWindow = nullptr;       // cleared by its closed signal
    CVisitMapWindow* m_VisitMapWindow = nullptr; // cleared by the window's destructor
    Environment m_Environment;
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

// A plain window the size of the screen at (0, 0), shown as the screen's modal child: it takes all
// input until it is marked closed.
ob::misc::CRefPtr<CWindow> CreateBlockerWindow(CWindow& screen);

} // namespace game
