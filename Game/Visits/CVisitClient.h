#pragma once
// game::CVisitClient: the four visit actions of the game server ("get-random-user", "location-info",
// "location-click", "remove-limiters-cheat") on the entry address, logged to "visit_client.log".
// Every request carries "appid", the player's "guid", then "action" and its own parameters, with a
// 15-second time-out. Without the player's guid nothing is sent and the caller hears nothing.
//
// Main thread only: replies arrive through Poll.

#include "Game/Online/CHttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CVisitClient
{
public:
    static constexpr int32_t kTimeoutSeconds = 15;
    // The response is valid during the call only.
    using Reply = std::function<void(const CHttpResponse& response)>;

    // The player's guid: the user manager's unless a source is given.
    explicit CVisitClient(std::function<std::string()> guid = {});
    CVisitClient(const CVisitClient&) = delete;
    CVisitClient& operator=(const CVisitClient&) = delete;

    // Each answers false (and sends nothing) without the player's guid.
    bool GetRandomUser(const std::string& exclude, Reply reply);
    bool LocationInfo(const std::string& friendGuid, Reply reply);
    bool LocationClick(const std::string& friendGuid, const std::string& house, Reply reply);
    bool RemoveLimitersCheat(Reply reply);

    void Poll() { m_Client->Poll(); }
    void CancelAll() { m_Client->CancelAll(); }
    CHttpClient& Client() { return *m_Client; }

private:
    // Null without a guid.
    std::shared_ptr<CHttpRequest> MakeRequest(const char* action);
    bool Send(const std::shared_ptr<CHttpRequest>& request, Reply reply);

    std::unique_ptr<CHttpClient> m_Client;
    std::function<std::string()> m_Guid;
};

} // namespace game
