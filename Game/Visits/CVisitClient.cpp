/*
 * Builds and sends the visit requests to the game server. Each action method gets a request from
 * MakeRequest, adds its own parameters and passes it to Send; a null request, the sign of a
 * missing guid, travels through to Send, which answers false. Replies run when the owner calls
 * Poll.
 */
#include "Game/Visits/CVisitClient.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/ServerSettings.h"

namespace game
{

CVisitClient::CVisitClient(std::function<std::string()> guid)
    : m_Client(std::make_unique<CHttpClient>(GetEntryUrl(), "visit_client.log")), m_Guid(std::move(guid))
{
    if (!m_Guid)
        m_Guid = [] { return CUserManager::Exists() ? CUserManager::Instance().GetGuid() : std::string(); };
}

std::shared_ptr<CHttpRequest> CVisitClient::MakeRequest(const char* action)
{
    // Read anew for each request, so a guid that becomes known after construction is picked up.
    const std::string guid = m_Guid();
    if (guid.empty())
        return nullptr;
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->m_Timeout = kTimeoutSeconds;
    request->SetParam("appid", kAppId);
    request->SetParam("guid", guid);
    request->SetParam("action", action);
    return request;
}

bool CVisitClient::Send(const std::shared_ptr<CHttpRequest>& request, Reply reply)
{
    if (!request)
        return false;
    request->m_Completed.Connect(
        [reply = std::move(reply)](const CHttpResponse* response)
        {
            // A request that completes without a response does not reach the caller, so true from
            // Send does not promise a reply.
            if (reply && response != nullptr)
                reply(*response);
        });
    m_Client->Send(request, "");
    return true;
}

bool CVisitClient::GetRandomUser(const std::string& exclude, Reply reply)
{
    const std::shared_ptr<CHttpRequest> request = MakeRequest("get-random-user");
    // An empty exclude is left out and not sent as an empty parameter.
    if (request && !exclude.empty())
        request->SetParam("exclude", exclude);
    return Send(request, std::move(reply));
}

bool CVisitClient::LocationInfo(const std::string& friendGuid, Reply reply)
{
    const std::shared_ptr<CHttpRequest> request = MakeRequest("location-info");
    if (request)
        request->SetParam("fguid", friendGuid);
    return Send(request, std::move(reply));
}

bool CVisitClient::LocationClick(const std::string& friendGuid, const std::string& house, Reply reply)
{
    const std::shared_ptr<CHttpRequest> request = MakeRequest("location-click");
    if (request)
    {
        request->SetParam("fguid", friendGuid);
        request->SetParam("house", house);
    }
    return Send(request, std::move(reply));
}

bool CVisitClient::RemoveLimitersCheat(Reply reply)
{
    return Send(MakeRequest("remove-limiters-cheat"), std::move(reply));
}

} // namespace game
