#pragma once
// game::CUserManager: the player's identity. The shell knows the player by a numeric user id, a
// display name and an avatar; the game servers by a guid they hand out for that id ("get-user-id").
// Once the guid is known the manager stores it in the game state, tells the server the display name
// ("update-user") and starts what needs the player's identity, through hooks the owning subsystems
// fill (an empty hook is skipped).
//
// Main thread only: replies arrive through Update, which polls the manager's client.

#include "Game/Online/CHttpClient.h"
#include "Game/Online/ShellUserInfo.h"
#include "Game/Windows/Common/CSignal.h"
#include "engine/WChar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CUserInfoState;

using UserLoginStatus = int32_t;

// What the other subsystems do once the guid is known, in this order (and the quit without a shell).
struct UserManagerHooks
{
    std::function<void(const std::string& guid)> setSyncUserId; // the save manager's sync client
    std::function<void()> newLogin;                             // the save manager: a new player's save
    std::function<void()> buildPersons;                         // persons registry made and built once
    std::function<void()> updateAllianceUser;                   // the alliance client's "update-user"
    std::function<void()> startFriends;                         // friends holder and its synchronisation
    std::function<void()> requestSales;                         // the sale schedule
    // No shell or no user-info service when the user id is needed: the close handler, then quit.
    std::function<void()> closeAndQuit;
};

class CUserManager
{
public:
    // The retry back-off of "get-user-id": from the first wait, doubling up to the last.
    static constexpr int32_t kFirstRetryMs = 5000;
    static constexpr int32_t kLongestRetryMs = 300000;

    static CUserManager& Instance();
    static bool Exists();
    static void DestroyInstance();

    // The shell's user-info calls (the bus by default) and the game state's user info (by default the
    // game state's "network_state"."user_info" when there is one).
    void SetShellUserInfo(std::shared_ptr<IShellUserInfo> shell);
    void BindUserInfo(CUserInfoState* userInfo) { m_UserInfo = userInfo; }
    UserManagerHooks& Hooks() { return m_Hooks; }

    const std::string& GetGuid() const { return m_Guid; }
    // "%u" of the shell's user id, fetched once; without the shell the close hook runs (once) and ""
    // comes back.
    std::string GetShellUserId();
    const std::string& GetUserName() const { return m_UserName; }
    ob::WString GetUserNameWide() const;
    std::string GetShellAvatarUrl();
    // First and last name joined, else either, else the nickname, else the text of "$6346".
    std::string GetShellUserName();

    CSignal<UserLoginStatus>& LoginStatusSignal() { return m_LoginSignal; }
    UserLoginStatus GetLoginStatus() const { return m_LoginStatus; }
    // Takes the display name from the shell, sets the status 2 and fires the signal.
    void Login();

    // The next Update sends "get-user-id"; clearing it also drops a retry that is waiting.
    void SetIdRequested(bool requested);
    bool IsIdRequested() const { return m_IdRequested; }

    // Per frame: polls the client, counts a retry wait down, then sends the request when asked for.
    void Update();
    void Update(int32_t frameMs);
    void RequestUserId();

    CHttpClient& Client() { return *m_Client; }

private:
    CUserManager();
    void OnUserIdReply(const CHttpResponse* response);
    void OnUserId(const std::string& guid);
    void SendUpdateUser();
    void ScheduleRetry();
    CUserInfoState* UserInfo();

    std::unique_ptr<CHttpClient> m_Client;
    std::shared_ptr<IShellUserInfo> m_Shell;
    CUserInfoState* m_UserInfo = nullptr;
    UserManagerHooks m_Hooks;
    CSignal<UserLoginStatus> m_LoginSignal;
    std::string m_Guid;
    std::string m_ShellUserId;
    std::string m_UserName;
    UserLoginStatus m_LoginStatus = 0;
    bool m_IdRequested = false;
    bool m_RequestInFlight = false;
    bool m_QuitAsked = false;
    int32_t m_RetryDelayMs = kFirstRetryMs; // the next wait after a failure
    int32_t m_RetryCountdownMs = 0;         // > 0: a retry waits
};

} // namespace game
