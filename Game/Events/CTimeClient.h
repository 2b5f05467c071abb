#pragma once
// game::CTimeClient: asks the game server for its clock ("time" on the entry URL), so that the
// event schedule never compares its times with the player's computer clock. One request kind,
// game::CTimeRequest, whose reply is the server time in whole seconds as decimal text.
//
// Main thread only: replies are delivered, and the signals emitted, inside Poll.

#include "Game/Online/CHttpClient.h"
#include "Game/Windows/Common/CSignal.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game
{

class CTimeRequest : public CHttpRequest
{
public:
    // Sets "appid" and "action" = "time".
    explicit CTimeRequest(CHttpClient& client);

    // Status 200 with a usable time: TimeReceived; anything else: Failed.
    void HandleResponse(const CHttpResponse* response) override;

    CSignal<int32_t> TimeReceived;
    CSignal<> Failed;
};

class CTimeClient : public CHttpClient
{
public:
    // The process-wide client on the entry URL, made on first use; DestroyInstance at shutdown.
    static CTimeClient& Instance();
    static void DestroyInstance();

    explicit CTimeClient(std::string baseUrl);

    // A request with "guid" (the player's, from the user manager) and "class", sent to the base URL
    // with the tag "get-time". The caller connects to its signals.
    std::shared_ptr<CTimeRequest> RequestTime(const std::string& requestClass);
};

} // namespace game
