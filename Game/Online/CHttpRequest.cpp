/*
 * Turns parameters into a signed query, runs it on an HTTP session and keeps the outcome for the
 * client to deliver. Dispatch and DispatchStatistics build the address and a log text without the
 * signature, and both go through Start, which applies timeouts and headers. The session later
 * calls OnRequestCompleted on a worker, which fills the response and only then reports to the
 * client core. The remaining functions read the timeout setting, unwrap the JSON reply and compute
 * signatures.
 */
#include "Game/Online/CHttpRequest.h"

#include "BoundedJson/BoundedJson.h"
#include "Game/Online/CHttpClient.h"
#include "Game/Online/ServerSettings.h"
#include "engine/diag/CLog.h"
#include "kesh/Entry.h"
#include "netlib/Digests.h"
#include "netlib/SessionManager.h"
#include "profilelib/RequestSignature.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <sstream>

namespace game
{

namespace
{

// Transfers of every game request run on this pool.
constexpr netlib::PoolKey kGamePool = 0;
// Seconds to the platform's 100-nanosecond units.
constexpr int64_t kTicksPerSecond = 10000000;
// What the log shows in place of the signature.
constexpr const char* kMaskedHash = "********";

} // namespace

// Any earlier payload is dropped first, and null data or size 0 leaves it null with length 0. The
// copy has no terminating zero, so readers must use the length.
void CHttpResponse::Assign(int32_t status, const void* data, uint32_t size)
{
    m_Status = status;
    m_Payload.reset();
    m_PayloadLength = 0;
    if (data != nullptr && size > 0)
    {
        m_Payload.reset(new char[size]);
        std::memcpy(m_Payload.get(), data, size);
        m_PayloadLength = size;
    }
}

Json::Value CHttpResponse::GetResponseJson() const
{
    return UnwrapResponseJson(m_Status, GetBody());
}

// Returns the inner "Response" object, or a null value on any failure. For example,
// {"Response":{"status":0,"gold":5}} gives {"status":0,"gold":5}, while a status of 1 or a missing
// one gives null.
Json::Value UnwrapResponseJson(int32_t status, std::string_view body)
{
    if (status != 200 || body.empty())
        return Json::Value();
    Json::Value document;
    if (!bounded_json::ReadJson(body, document) || !document.isObject())
        return Json::Value();
    const Json::Value& response = document["Response"];
    if (!response.isObject())
        return Json::Value();
    const Json::Value& code = response["status"];
    // Only a JSON integer counts: "0", 0.0 and false do not.
    if ((code.type() != Json::intValue && code.type() != Json::uintValue) || code.asLargestInt() != 0)
        return Json::Value();
    return response;
}

int32_t GetRequestTimeout()
{
    const std::string_view text = GetSetting(ob::ShortString("request_timeout"));
    if (text.empty())
        return kDefaultRequestTimeout;
    int32_t seconds = 0;
    const char* end = text.data() + text.size();
    // The whole text has to be a number: "30" gives 30, "30s" stops before the end, "-5" is
    // negative and "99999999999" is out of range, so the last three fall back to the default. Zero
    // is accepted and means no overall limit in Start.
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (error == std::errc() && stop == end && seconds >= 0)
        return seconds;
    static std::mutex mutex;
    // Remembers the last bad value, so the settings error is logged once rather than for every
    // request constructed, and again when the value changes to another bad one.
    static std::string reported;
    std::lock_guard lock(mutex);
    if (reported != text)
    {
        reported = text;
        constexpr const char* kFormat = "Settings value '%s' of 'request_timeout' is not a number of seconds";
        ob::diag::CLog::Instance().Write("CHttpRequest", 3, kFormat, reported.c_str());
    }
    return kDefaultRequestTimeout;
}

CHttpRequest::CHttpRequest(CHttpClient& client) : m_Timeout(GetRequestTimeout()), m_Core(client.Core())
{
    // Entry, manager or session may each be missing. `m_Session` then stays empty, Start returns
    // -1 and the client finishes the request as failed.
    const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
    const auto sessions = entry ? entry->GetSessionManager() : nullptr;
    auto session = sessions ? sessions->CreateHttpSession("", kGamePool) : nullptr;
    if (session)
        m_Session = std::make_unique<netlib::HttpSessionEventWrapper>(std::move(session));
}

CHttpRequest::~CHttpRequest()
{
    if (m_Session)
    {
        // The handler is removed while the response and the core reference still exist, since a
        // completion running on the worker uses both.
        m_Session->RemoveHandler(this);
        m_Session.reset();
    }
}

void CHttpRequest::SetParam(const std::string& key, const std::string& value)
{
    m_Params.SetValue(key, value);
}

void CHttpRequest::HandleResponse(const CHttpResponse*) {}

int CHttpRequest::Start(netlib::HttpRequest request, const std::string& logText)
{
    if (!m_Session)
        return -1;
    // Widened to 64 bits before multiplying: 30 seconds become 300,000,000 units, and 215 seconds
    // would already overflow 32 bits.
    if (m_Timeout != 0)
        request.timeout = static_cast<int64_t>(m_Timeout) * kTicksPerSecond;
    if (m_StallTimeout != 0)
    {
        request.lowSpeedLimit = 1;
        request.lowSpeedTime = static_cast<int64_t>(m_StallTimeout) * kTicksPerSecond;
    }
    for (const auto& [name, value] : m_Headers)
        request.headers[name] = value;
    if (const auto core = m_Core.lock(); core && core->logEnabled)
        core->WriteLine("HTTP Request: " + logText);
    // Registered once per request object, so sending it again does not add a second handler, and
    // before Execute, so that even a transfer finishing at once is reported.
    if (!m_Registered)
    {
        m_Session->AddHandler(this, false);
        m_Registered = true;
    }
    m_Session->Execute(std::move(request));
    return 0;
}

int CHttpRequest::Dispatch(const std::string& url)
{
    // The signature goes into a copy. `m_Params` stays as the caller set it, and a repeated send
    // signs the plain parameters afresh.
    netlib::converters::HttpGetQuery signed_ = m_Params;
    profilelib::SignQuery(signed_, GetOnlineSecret(OnlineSecret::RequestSalt));
    netlib::HttpRequest request;
    request.url = url;
    request.query = signed_.ToNetworkData();

    std::string logText = url;
    const auto& keys = signed_.GetKeys();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        logText += i == 0 ? "?" : "&";
        // Parameters a=1 and b=2 are logged as "?a=1&b=2&hash=********" after the address.
        logText += keys[i] + "=" + (keys[i] == "hash" ? kMaskedHash : signed_.GetValue(keys[i]));
    }
    return Start(std::move(request), logText);
}

// Sends the address with the signature appended directly; parameters set through SetParam are not
// included.
int CHttpRequest::DispatchStatistics(const std::string& url)
{
    netlib::HttpRequest request;
    request.url = url + GetStatisticsSignature();
    // The signature stays out of the log.
    return Start(std::move(request), url);
}

void CHttpRequest::OnRequestCompleted(const std::shared_ptr<netlib::IHttpOperation>& operation,
                                      netlib::IHttpSession*)
{
    // Holding the core for the whole call keeps its log and mutex alive if the client is destroyed
    // meanwhile.
    const std::shared_ptr<detail::HttpClientCore> core = m_Core.lock();
    if (!core || core->IsClosed())
        return;
    const netlib::HttpResponse response = operation->GetResponse();
    const bool replied = operation->IsSucceeded();
    // A failed transfer is stored as status 0 with an empty body, so no partial data reaches the
    // reply functions.
    const int32_t code = replied ? response.code : 0;
    const netlib::NetworkData body = replied ? response.body : netlib::NetworkData();
    if (core->logEnabled)
    {
        std::ostringstream line;
        LogHttpResponse(line, code, body.GetData(), body.GetSize());
        std::string text = line.str();
        text.pop_back(); // WriteLine ends the line
        core->WriteLine(text);
    }
    // The response must be complete before the request is reported: once it is on the completed
    // list, the polling thread may read it.
    m_Response.Assign(code, body.GetData(), body.GetSize());
    core->OnRequestFinished(this);
}

std::string CalculateRequestHash(const netlib::converters::HttpGetQuery& query)
{
    return profilelib::QuerySignature(query, GetOnlineSecret(OnlineSecret::RequestSalt));
}

std::string GetStatisticsSignature()
{
    const std::string token = GetOnlineSecret(OnlineSecret::StatToken);
    const netlib::NetworkData digest =
        netlib::Md5::Calculate(token.data(), static_cast<unsigned int>(token.size()));
    // '+', '/' and '=' have special meanings in a URL, so the first two are replaced and the
    // padding is removed. A raw 16-byte digest encodes to 24 characters, the last two '=', which
    // leaves 22.
    std::string text = netlib::ToString(netlib::Base64Encode(digest));
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

} // namespace game
