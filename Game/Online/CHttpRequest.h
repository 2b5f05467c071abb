#pragma once
// One exchange with the game servers: game::CHttpRequest, held in a std::shared_ptr, carries its
// parameters, its own HTTP session (on the transfer pool 0 that all game requests share) and its reply,
// game::CHttpResponse. It is sent through a game::CHttpClient (CHttpClient.h), which hands the finished
// request to the main thread; the completion signal then fires there, once.
//
// On the wire a request is a GET whose query holds the parameters in the order their keys were first
// set, and "hash" last: the MD5 of the values in byte order of their keys, followed by the
// request-signing salt. A statistics request is the given URL followed by the statistics signature.

#include "Game/Windows/Common/CSignal.h"
#include "netlib/HttpEvents.h"
#include "netlib/converters/HttpGetQuery.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game
{

class CHttpClient;
namespace detail
{
struct HttpClientCore;
}

class CHttpResponse
{
public:
    CHttpResponse() = default;
    virtual ~CHttpResponse() = default;
    CHttpResponse(const CHttpResponse&) = delete;
    CHttpResponse& operator=(const CHttpResponse&) = delete;

    // The HTTP status; 0 until a reply arrived and for a transfer that failed without one.
    int32_t GetStatus() const { return m_Status; }
    // The body as received (gzip already undone); null when empty, not NUL-terminated.
    const char* GetPayload() const { return m_Payload.get(); }
    uint32_t GetPayloadLength() const { return m_PayloadLength; }
    std::string_view GetBody() const { return {m_Payload.get(), m_PayloadLength}; }

    void Assign(int32_t status, const void* data, uint32_t size);

    // The "Response" object of a successful game-server reply (status 200, "Response" an object
    // whose "status" is the integer 0); a null value for anything else.
    Json::Value GetResponseJson() const;

private:
    int32_t m_Status = 0;
    std::unique_ptr<char[]> m_Payload;
    uint32_t m_PayloadLength = 0;
};

// The unwrap of GetResponseJson on any status and body.
Json::Value UnwrapResponseJson(int32_t status, std::string_view body);

class CHttpRequest : public netlib::IHttpEventsHandler
{
public:
    using CompletionSignal = CSignal<const CHttpResponse*>;

    // The request belongs to `client`, which it reaches only through the client's shared core: a
    // request that finishes after its client was destroyed does nothing.
    explicit CHttpRequest(CHttpClient& client);
    // Unregisters from its session first, waiting for a completion running on the HTTP worker, then
    // lets the session go (its transfers are cancelled).
    ~CHttpRequest() override;
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    // A new key goes last; a key set again keeps its place and takes the new value. Numbers are passed
    // as decimal text. "hash" is added by the dispatcher, never by callers.
    void SetParam(const std::string& key, const std::string& value);
    const netlib::converters::HttpGetQuery& GetParams() const { return m_Params; }

    // Total time allowed for a transfer in whole seconds; 0: none. Starts at GetRequestTimeout(), so a
    // server that takes a request and never answers ends it as a failed transfer.
    int32_t m_Timeout = 0;
    // For transfers that may rightly take long (m_Timeout 0): whole seconds in which fewer bytes than
    // seconds arrive before the transfer fails; 0: none.
    int32_t m_StallTimeout = 0;
    // Copied into every transfer; no request of the game sets one.
    std::map<std::string, std::string> m_Headers;
    // Fired on the main thread by CHttpClient::Poll, once per delivery, with the response (valid
    // during the call only).
    CompletionSignal m_Completed;

    const CHttpResponse& GetResponse() const { return m_Response; }

    // Puts the request on the wire in the signed form (called by CHttpClient after queueing it).
    // 0 when the transfer started; -1 when there is no HTTP session (no platform entry).
    int Dispatch(const std::string& url);
    // The statistics form: `url` followed by GetStatisticsSignature(), no parameters. 0 or -1.
    int DispatchStatistics(const std::string& url);

    // The reply hook, called on the main thread just before the completion signal. Empty here.
    virtual void HandleResponse(const CHttpResponse* response);

    // The HTTP worker's intake of a finished transfer.
    void OnRequestCompleted(const std::shared_ptr<netlib::IHttpOperation>& operation,
                            netlib::IHttpSession* session) override;

private:
    friend class CHttpClient;
    int Start(netlib::HttpRequest request, const std::string& logText);
    // A request that could not be sent: status 0, no payload.
    void MarkFailed() { m_Response.Assign(0, nullptr, 0); }

    std::weak_ptr<detail::HttpClientCore> m_Core;
    CHttpResponse m_Response;
    netlib::converters::HttpGetQuery m_Params;
    std::unique_ptr<netlib::HttpSessionEventWrapper> m_Session;
    bool m_Registered = false;
    bool m_Taken = false; // taken by Poll; under the client core's mutex
};

// The time-out of a game request in whole seconds: the setting "request_timeout" ("0": none), by default
// 15, the limit the event and visit requests have always had. A value that is not a number of seconds
// is logged once and the default used.
inline constexpr int32_t kDefaultRequestTimeout = 15;
int32_t GetRequestTimeout();

// The "hash" of a query's values (keys in byte order, then the salt), lower-case hex MD5.
std::string CalculateRequestHash(const netlib::converters::HttpGetQuery& query);
// URL-safe Base64 of the MD5 of the statistics token, without "=": 22 characters.
std::string GetStatisticsSignature();

} // namespace game
