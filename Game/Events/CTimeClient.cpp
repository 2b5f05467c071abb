/*
 * Asks for the server time and turns the reply into one signal. RequestTime fills in a request,
 * sends it and hands it back; the answer later reaches HandleResponse, which tests the status, the
 * size and the text in that order. Each of its paths emits either TimeReceived or Failed once, so
 * a subscriber hears one outcome per response.
 */
#include "Game/Events/CTimeClient.h"

#include "Game/Events/EventReplies.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "engine/diag/CLog.h"

namespace game
{

namespace
{

constexpr const char* kChannel = "CTimeRequest";
// What a log line shows of a body that is no time.
constexpr size_t kShownBodyBytes = 64;

std::unique_ptr<CTimeClient>& InstanceSlot()
{
    static std::unique_ptr<CTimeClient> s_Instance;
    return s_Instance;
}

// Control bytes of a shown body become "?", so a body cannot forge a log line.
std::string Shown(std::string_view body)
{
    // substr stops at the end of a shorter body, so an empty body gives an empty text.
    std::string text(body.substr(0, kShownBodyBytes));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

} // namespace

CTimeRequest::CTimeRequest(CHttpClient& client) : CHttpRequest(client)
{
    SetParam("appid", kAppId);
    SetParam("action", "time");
}

void CTimeRequest::HandleResponse(const CHttpResponse* response)
{
    // No response at all counts as status 0 and so takes the failure branch below.
    const int32_t status = response != nullptr ? response->GetStatus() : 0;
    auto& log = ob::diag::CLog::Instance();
    if (status != 200)
    {
        log.Write(kChannel, 3, "received response with code %d", status);
        Failed.Emit();
        return;
    }
    log.Write(kChannel, 1, "received response with code %d", status);
    const std::string_view body = response->GetBody();
    // ParseServerTime refuses this length too; testing it here keeps an oversized body out of the
    // log.
    if (body.size() >= kMaxTimeReplyBytes)
    {
        Failed.Emit();
        return;
    }
    const std::optional<int32_t> time = ParseServerTime(body);
    if (!time)
    {
        log.Write(kChannel, 3, "reply is not a server time: \"%s\"", Shown(body).c_str());
        Failed.Emit();
        return;
    }
    TimeReceived.Emit(*time);
}

CTimeClient& CTimeClient::Instance()
{
    auto& slot = InstanceSlot();
    if (!slot)
        slot = std::make_unique<CTimeClient>(GetEntryUrl());
    return *slot;
}

// References taken from Instance dangle after this; a later Instance call makes a new client.
void CTimeClient::DestroyInstance()
{
    InstanceSlot().reset();
}

CTimeClient::CTimeClient(std::string baseUrl) : CHttpClient(std::move(baseUrl), "time_client.log") {}

std::shared_ptr<CTimeRequest> CTimeClient::RequestTime(const std::string& requestClass)
{
    auto request = std::make_shared<CTimeRequest>(*this);
    request->SetParam("guid", Service<IUserIdentity>()->GetUserId());
    request->SetParam("class", requestClass);
    Send(request, "get-time");
    return request;
}

} // namespace game
