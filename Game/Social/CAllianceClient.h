#pragma once
// game::CAllianceClient: the player's profile on the game server ("update-user") and the per-scene
// leaderboard of adventure rounds ("get-leaderboard", "update-user-score"). Its HTTP client is made on
// first use; the game's frame update polls it once the persons are built. Main thread only.

#include "Game/Online/CHttpClient.h"

#include "engine/WChar.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game
{

// Who the player is, as the alliance and friends requests need it (the user manager by default).
struct PlayerIdentity
{
    std::function<std::string()> guid;
    std::function<ob::WString()> name;
    std::function<std::string()> avatarUrl;
    std::function<std::string()> language; // the user interface's language code

    // The user manager's guid, name and shell avatar, and the system's language.
    static PlayerIdentity FromUserManager();
};

// "en", "ru", "de" or "fr" when the code starts with one of them; else empty.
std::string AllianceLanguage(const std::string& uiLanguage);

// What a "update-user-score" reply says: ok when the data is not null; scores that are not JSON
// integers (or do not fit 32 bits) read as 0.
struct AllianceScoreReply
{
    bool ok = false;
    int32_t oldScore = 0;
    int32_t currentScore = 0;
};
AllianceScoreReply ReadScoreReply(const Json::Value& data);

class CAllianceClient
{
public:
    using BoardCallback = std::function<void(bool ok, const Json::Value& users)>;
    using ScoreCallback = std::function<void(bool ok, int32_t oldScore, int32_t currentScore)>;

    CAllianceClient();
    ~CAllianceClient();
    CAllianceClient(const CAllianceClient&) = delete;
    CAllianceClient& operator=(const CAllianceClient&) = delete;

    void SetIdentity(PlayerIdentity identity) { m_Identity = std::move(identity); }

    // Made on the entry address with "alliance_client.log" on first call.
    CHttpClient& GetClient();
    bool HasClient() const { return m_Client != nullptr; }
    void Poll();
    void CancelAll();

    // Nothing without a guid. "photo", "name" (UTF-8, percent-encoded) and "lang", each only when
    // not empty; the reply is ignored.
    void UpdateUser();
    // False without a guid (and no callback). ok when the reply's "users" is an array.
    bool GetLeaderboard(const std::string& hogId, BoardCallback callback);
    bool UpdateUserScore(int32_t score, const std::string& hogId, ScoreCallback callback);

private:
    std::shared_ptr<CHttpRequest> NewRequest(const char* action, const std::string& guid);

    PlayerIdentity m_Identity = PlayerIdentity::FromUserManager();
    std::unique_ptr<CHttpClient> m_Client;
};

} // namespace game
