/*
 * Keeps one lazily created manager that turns the shell's numeric user id into a server guid and
 * spreads that guid through the game. Update drives it: polling the client delivers replies, a
 * retry wait counts down, and a set request flag leads to RequestUserId. A good reply passes
 * through OnUserIdReply to OnUserId, which stores the guid and runs the hooks; a bad one arms
 * ScheduleRetry, whose countdown raises the flag again. Login has to run before the guid arrives
 * if the update-user request is to carry the display name.
 */
#include "Game/Online/CUserManager.h"

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CNetworkState.h"
#include "Game/State/Root/CGameState.h"
#include "engine/TextConv.h"
#include "engine/core/CTimeSystem.h"
#include "engine/res/CStringsFactory.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr const char* kNamelessText = "$6346";
constexpr const char* kAvatarSize = "180x180";

std::unique_ptr<CUserManager>& Slot()
{
    static std::unique_ptr<CUserManager> instance;
    return instance;
}

void RunHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

CUserManager& CUserManager::Instance()
{
    if (!Slot())
        Slot().reset(new CUserManager());
    return *Slot();
}

bool CUserManager::Exists()
{
    return Slot() != nullptr;
}

void CUserManager::DestroyInstance()
{
    // Released outside the slot, so a reply handler that asks for the instance meanwhile finds none.
    std::unique_ptr<CUserManager> gone = std::move(Slot());
    // The client goes first, while the members its reply handlers use still exist; by declaration
    // order it would be destroyed last.
    if (gone)
        gone->m_Client.reset();
}

CUserManager::CUserManager()
    : m_Client(std::make_unique<CHttpClient>(GetEntryUrl(), "user_manager.log")),
      m_Shell(IShellUserInfo::CreateShell())
{
}

void CUserManager::SetShellUserInfo(std::shared_ptr<IShellUserInfo> shell)
{
    m_Shell = shell ? std::move(shell) : IShellUserInfo::CreateShell();
}

CUserInfoState* CUserManager::UserInfo()
{
    // A bound object wins over the game state. With neither, the result is null, which callers
    // have to check.
    if (m_UserInfo != nullptr)
        return m_UserInfo;
    CGameState* state = CGameState::Get();
    return state != nullptr ? &state->m_NetworkState.m_UserInfo : nullptr;
}

// Without the shell the name is empty. The placeholder text stands in for an available shell whose
// first, last and nick names are all empty.
std::string CUserManager::GetShellUserName()
{
    if (!m_Shell->IsAvailable())
        return {};
    const std::string first = m_Shell->GetFirstName();
    const std::string last = m_Shell->GetLastName();
    const std::string nick = m_Shell->GetNickName();
    if (!first.empty() && !last.empty())
        return first + " " + last;
    if (!first.empty())
        return first;
    if (!last.empty())
        return last;
    if (!nick.empty())
        return nick;
    if (ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance())
        return ob::WideToUtf8(strings->LocalizeAnsi(kNamelessText));
    return kNamelessText;
}

std::string CUserManager::GetShellUserId()
{
    // Cached after the first success, so later calls no longer depend on the shell being
    // available.
    if (m_ShellUserId.empty())
    {
        if (m_Shell->IsAvailable())
            m_ShellUserId = std::to_string(m_Shell->GetUserId());
        else if (!m_QuitAsked)
        {
            // The game cannot identify the player: it saves and quits, once.
            m_QuitAsked = true;
            RunHook(m_Hooks.closeAndQuit);
        }
    }
    return m_ShellUserId;
}

ob::WString CUserManager::GetUserNameWide() const
{
    return ob::Utf8ToWide(m_UserName);
}

std::string CUserManager::GetShellAvatarUrl()
{
    return m_Shell->IsAvailable() ? m_Shell->GetAvatarUrl(kAvatarSize) : std::string();
}

void CUserManager::Login()
{
    m_UserName = GetShellUserName();
    // Name and status are set before the signal fires, so a listener that reads them back sees the
    // new values.
    m_LoginStatus = 2;
    m_LoginSignal.Emit(m_LoginStatus);
}

void CUserManager::SetIdRequested(bool requested)
{
    m_IdRequested = requested;
    if (!requested)
        m_RetryCountdownMs = 0;
}

void CUserManager::Update()
{
    Update(ob::core::CTimeSystem::Instance().FrameDelta());
}

void CUserManager::Update(int32_t frameMs)
{
    m_Client->Poll();
    if (m_RetryCountdownMs > 0)
    {
        // A failure delivered by the Poll above already loses this frame's time: a 5000 ms wait in
        // a 16 ms frame starts at 4984.
        m_RetryCountdownMs -= frameMs;
        if (m_RetryCountdownMs <= 0)
            m_IdRequested = true;
    }
    if (m_IdRequested)
        RequestUserId();
}

void CUserManager::RequestUserId()
{
    // One request at a time: the flag waits for the answer of the one on the way.
    if (m_RequestInFlight)
        return;
    // With no id the request flag stays set, so each Update tries again until the shell supplies
    // one.
    const std::string userId = GetShellUserId();
    if (userId.empty())
        return;
    m_IdRequested = false;
    m_RetryCountdownMs = 0;
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->SetParam("appid", kAppId);
    request->SetParam("action", "get-user-id");
    request->SetParam("adid", userId);
    request->m_Completed.Connect([this](const CHttpResponse* response) { OnUserIdReply(response); });
    m_RequestInFlight = true;
    m_Client->Send(request, "get-user-id");
}

void CUserManager::ScheduleRetry()
{
    // Waits run 5000, 10000, 20000, 40000, 80000 and 160000 ms, then stay at 300000, since 320000
    // is capped. A valid guid sets the next wait back to 5000.
    m_RetryCountdownMs = m_RetryDelayMs;
    m_RetryDelayMs = std::min(m_RetryDelayMs * 2, kLongestRetryMs);
}

void CUserManager::OnUserIdReply(const CHttpResponse* response)
{
    // Cleared before the reply is judged: a failed reply must free the slot too, or every retry
    // would return early in RequestUserId.
    m_RequestInFlight = false;
    const Json::Value reply = response->GetResponseJson();
    const Json::Value* data = reply.isObject() ? reply.find("data", "data" + 4) : nullptr;
    const Json::Value* guid = data != nullptr && data->isObject() ? data->find("guid", "guid" + 4) : nullptr;
    // A reply that is no object, a missing field, a non-string and an empty guid all count as the
    // same failure, so no empty guid reaches the game state.
    if (guid == nullptr || !guid->isString() || guid->asString().empty())
    {
        ScheduleRetry();
        return;
    }
    m_RetryDelayMs = kFirstRetryMs;
    OnUserId(guid->asString());
}

void CUserManager::OnUserId(const std::string& guid)
{
    CUserInfoState* userInfo = UserInfo();
    // Both comparisons must precede the stores below. They differ: on the first reply of a run
    // m_Guid is empty, so changed is true, while newLogin stays false if the game state already
    // holds this guid.
    const bool changed = guid != m_Guid;
    const bool newLogin = userInfo == nullptr || guid != userInfo->m_GameId.Get();
    m_Guid = guid;
    if (userInfo != nullptr)
        userInfo->m_GameId.Set(guid);
    if (m_Hooks.setSyncUserId)
        m_Hooks.setSyncUserId(guid);
    // Comes after m_Guid is stored, because the request reads the member.
    SendUpdateUser();
    if (changed)
        Service<IEventWindowClose>()->CloseOpenEventWindow();
    if (newLogin)
        RunHook(m_Hooks.newLogin);
    RunHook(m_Hooks.buildPersons);
    RunHook(m_Hooks.updateAllianceUser);
    RunHook(m_Hooks.startFriends);
    RunHook(m_Hooks.requestSales);
    CPushStreamClient::Instance().KickFetch();
}

void CUserManager::SendUpdateUser()
{
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->SetParam("appid", kAppId);
    request->SetParam("action", "update-user");
    request->SetParam("guid", m_Guid);
    request->SetParam("name", m_UserName);
    request->m_Completed.Connect([](const CHttpResponse* response) { (void)response->GetResponseJson(); });
    m_Client->Send(request, "update-user");
}

} // namespace game
