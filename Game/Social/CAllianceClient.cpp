/*
 * Builds the player's profile, leaderboard and score requests and hands their replies to callbacks
 * as plain values. Each public request first asks m_Identity for the guid and sends nothing
 * without one; NewRequest then adds the shared parameters, and the caller adds its own before
 * sending. When an exchange completes, its handler unwraps the reply with ReplyData, where a null
 * JSON value stands for failure. The HTTP client appears with the first request, so Poll and
 * CancelAll do nothing before that.
 */
#include "Game/Social/CAllianceClient.h"

#include "BoundedJson/BoundedJson.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/ServerSettings.h"
#include "Game/State/TextHelpers.h"

#include "engine/TextConv.h"
#include "os/locale.h"

#include <limits>

namespace game
{

namespace
{

// The unwrapped reply ("Response"), null for a failed or refused exchange.
Json::Value ReplyData(const CHttpResponse* response)
{
    return response != nullptr ? response->GetResponseJson() : Json::Value();
}

} // namespace

PlayerIdentity PlayerIdentity::FromUserManager()
{
    PlayerIdentity identity;
    // Each lambda looks for the user manager when it is called, not here. An identity may
    // therefore be built before the manager exists, and it gives empty values until then.
    identity.guid = []
    { return CUserManager::Exists() ? CUserManager::Instance().GetGuid() : std::string(); };
    identity.name = []
    { return CUserManager::Exists() ? CUserManager::Instance().GetUserNameWide() : ob::WString(); };
    identity.avatarUrl = []
    { return CUserManager::Exists() ? CUserManager::Instance().GetShellAvatarUrl() : std::string(); };
    identity.language = [] { return os::UiLanguageCode(); };
    return identity;
}

std::string AllianceLanguage(const std::string& uiLanguage)
{
    // Calling rfind with position 0 tests the prefix only, so "de-AT" gives "de". The match is
    // case-sensitive: "EN" gives an empty string.
    for (const char* code : {"en", "ru", "de", "fr"})
        if (uiLanguage.rfind(code, 0) == 0)
            return code;
    return {};
}

AllianceScoreReply ReadScoreReply(const Json::Value& data)
{
    AllianceScoreReply reply;
    // ok tells whether there was data, not whether the scores were in it. An object holding only
    // "cur_score": 120 gives ok true, old score 0 and current score 120.
    reply.ok = !data.isNull();
    reply.oldScore = bounded_json::Int(data, "old_score").value_or(0);
    reply.currentScore = bounded_json::Int(data, "cur_score").value_or(0);
    return reply;
}

CAllianceClient::CAllianceClient() = default;

CAllianceClient::~CAllianceClient()
{
    CancelAll();
}

CHttpClient& CAllianceClient::GetClient()
{
    if (!m_Client)
        m_Client = std::make_unique<CHttpClient>(GetEntryUrl(), "alliance_client.log");
    return *m_Client;
}

void CAllianceClient::Poll()
{
    if (m_Client)
        m_Client->Poll();
}

void CAllianceClient::CancelAll()
{
    if (m_Client)
        m_Client->CancelAll();
}

// Needs a client to build on, so the first call also creates it through GetClient.
std::shared_ptr<CHttpRequest> CAllianceClient::NewRequest(const char* action, const std::string& guid)
{
    auto request = std::make_shared<CHttpRequest>(GetClient());
    request->SetParam("appid", kAppId);
    request->SetParam("action", action);
    request->SetParam("guid", guid);
    return request;
}

void CAllianceClient::UpdateUser()
{
    // SetIdentity may leave any of these functions unset, and calling an empty std::function
    // throws, so each is tested before use.
    const std::string guid = m_Identity.guid ? m_Identity.guid() : std::string();
    if (guid.empty())
        return;
    auto request = NewRequest("update-user", guid);
    const std::string photo = m_Identity.avatarUrl ? m_Identity.avatarUrl() : std::string();
    if (!photo.empty())
        request->SetParam("photo", photo);
    const ob::WString name = m_Identity.name ? m_Identity.name() : ob::WString();
    if (!name.empty())
        request->SetParam("name", UrlEncode(ob::WideToUtf8(name)));
    const std::string lang = AllianceLanguage(m_Identity.language ? m_Identity.language() : std::string());
    if (!lang.empty())
        request->SetParam("lang", lang);
    request->m_Completed.Connect([](const CHttpResponse* response) { (void)ReplyData(response); });
    GetClient().Send(request, "");
}

bool CAllianceClient::GetLeaderboard(const std::string& hogId, BoardCallback callback)
{
    // The false return is the only sign of a missing guid. True means just that the request was
    // sent; success or failure comes later through the callback.
    const std::string guid = m_Identity.guid ? m_Identity.guid() : std::string();
    if (guid.empty())
        return false;
    auto request = NewRequest("get-leaderboard", guid);
    request->SetParam("uid", guid);
    request->SetParam("event_id", "adventure");
    request->SetParam("hog_id", hogId);
    request->SetParam("limit", "10");
    // The callback moves into the handler, so it lives as long as the connection does and the
    // caller need not keep it.
    request->m_Completed.Connect(
        [callback = std::move(callback)](const CHttpResponse* response)
        {
            const Json::Value data = ReplyData(response);
            // users points into data, so data has to be a named local that outlives it. A missing
            // member leaves list null and ok false, while an empty array is a valid board with ok
            // true.
            const Json::Value* users = bounded_json::Member(data, "users");
            const Json::Value list = users != nullptr ? *users : Json::Value();
            if (callback)
                callback(list.isArray(), list);
        });
    GetClient().Send(request, "");
    return true;
}

bool CAllianceClient::UpdateUserScore(int32_t score, const std::string& hogId, ScoreCallback callback)
{
    const std::string guid = m_Identity.guid ? m_Identity.guid() : std::string();
    if (guid.empty())
        return false;
    auto request = NewRequest("update-user-score", guid);
    request->SetParam("uid", guid);
    request->SetParam("event_id", "adventure");
    request->SetParam("hog_id", hogId);
    request->SetParam("score", std::to_string(score));
    request->m_Completed.Connect(
        [callback = std::move(callback)](const CHttpResponse* response)
        {
            // A failed exchange still reaches the callback, with ok false and both scores 0.
            const AllianceScoreReply reply = ReadScoreReply(ReplyData(response));
            if (callback)
                callback(reply.ok, reply.oldScore, reply.currentScore);
        });
    GetClient().Send(request, "");
    return true;
}

} // namespace game
