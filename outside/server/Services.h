#pragma once
// The services the stand-in server answers, each over its part of the data folder:
//   content/       content lists, version documents and item files      ("/content/...")
//   sync/          one save document per application and player          ("/entry.php", sync actions)
//   leaderboards/  users, scores, rewards per application                ("/leaderboard.php")
//   updates/       update chains and signed packages per class and code  ("/<class>/<code>/next_update/",
//                                                                          "/packages/<class>/<code>/...")
//   game/          the game servers' scripted data, version file and     ("/entry.php", game actions;
//                  resource files                                          "/version.txt", "/res/...")
//   events/        per schedule id the event's window, its description   ("/entry.php", "time" and the
//                  and the players' runs; the energy packs and the sales   event actions; "/platform/sales")
// Handlers run on the connection threads at once; each service guards its own store.

#include "outside/server/Common.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace outside
{

struct ServiceContext
{
    std::string dataFolder;
    std::string baseUrl; // "http://127.0.0.1:<port>", no trailing "/"
    std::string syncSecret;
    std::string leaderboardSecret;
    std::string requestSalt;        // the game's request-signing salt
    std::string statToken;          // the game's statistics token, whose digest signs each event
    std::string salesSecret;        // signs the platform's notices of sales
    std::function<int64_t()> clock; // the server's time: UTC seconds
};

class ContentService
{
public:
    explicit ContentService(const ServiceContext& context) : m_Context(context) {}
    // `relative`: the request path after "/content/".
    HttpReply Handle(const HttpLoggedRequest& request, const std::string& relative) const;

private:
    const ServiceContext& m_Context;
};

class SyncService
{
public:
    explicit SyncService(const ServiceContext& context) : m_Context(context) {}
    HttpReply Handle(const HttpLoggedRequest& request);

private:
    HttpReply GetSave(const std::string& appId, const std::string& uid);
    HttpReply Update(const HttpLoggedRequest& request, const std::string& appId, const std::string& uid,
                     const std::string& versionText);
    HttpReply Answer(int httpStatus, const Json::Value& response) const;
    std::string DocumentPath(const std::string& appId, const std::string& uid) const;

    const ServiceContext& m_Context;
    std::mutex m_Mutex; // one update at a time, so versions only go up by one
};

class LeaderboardService
{
public:
    explicit LeaderboardService(const ServiceContext& context) : m_Context(context) {}
    HttpReply Handle(const HttpLoggedRequest& request);

private:
    const ServiceContext& m_Context;
    std::mutex m_Mutex;
};

// The game servers: every action of the game's action table, answered from game/game.json (read
// again at every request) and what earlier requests left (messages, names, scores), plus the version
// file and the resource files. Every query is signed with the request salt.
// The statistics server: "/stat?event=..;user_id=..;timestamp=..;st1=..;st2=..;st3=..;v=..;&md5=SIG"
// (or a "REVENUE_TRACKING" event). A signature that is not the one of the statistics token gets 403;
// each accepted event is one line of its decoded fields, tab-separated, in <data folder>/statistics.txt.
class StatisticsService
{
public:
    explicit StatisticsService(const ServiceContext& context) : m_Context(context) {}
    HttpReply Handle(const HttpLoggedRequest& request);
    // URL-safe Base64 of the MD5 of the token, without "=".
    static std::string Signature(const std::string& token);

private:
    const ServiceContext& m_Context;
    std::mutex m_Mutex; // one line at a time
};

// The guid the game servers give a player whose "adid" game/game.json does not script: stable for
// an adid, so every device of one shell user is one player.
std::string UnscriptedPlayerGuid(const std::string& adid);

class GameService
{
public:
    explicit GameService(const ServiceContext& context) : m_Context(context) {}
    // "/entry.php" with an action of the game.
    HttpReply Handle(const HttpLoggedRequest& request);
    // "/version.txt" and "/res/<path>"; false for other paths.
    static bool HandlesFile(const std::string& path);
    HttpReply File(const HttpLoggedRequest& request) const;
    // "/avatars/<name>": game/avatars/<name> when there is such a file, else for "<guid>.bmp" of a
    // scripted user (or a player who told a name) a small picture of that player's own colour.
    // Public like a picture host: no signature is asked for.
    static bool HandlesPicture(const std::string& path);
    HttpReply Picture(const HttpLoggedRequest& request);

private:
    struct Player
    {
        std::string name, avatar;
    };
    struct Score
    {
        std::string guid;
        long long score = 0;
        long long serial = 0; // order of the first post, for equal scores
    };
    Json::Value Act(const std::string& action, const QueryPairs& query, const Json::Value& data,
                    int& httpStatus);
    // A player's waiting messages (m_Mutex held): on first use read from game/messages/<uid>.json,
    // or for a player that file does not know yet from game/messages/new_player.json.
    std::vector<Json::Value>& MessagesOf(const std::string& uid);
    void StoreMessages(const std::string& uid);

    const ServiceContext& m_Context;
    std::mutex m_Mutex;                                         // messages, players, scores
    std::map<std::string, std::vector<Json::Value>> m_Messages; // recipient uid -> waiting messages
                                                                // (kept in game/messages/<uid>.json)
    std::map<std::string, Player> m_Players;                    // guid -> what update-user told
    std::map<std::string, std::vector<Score>> m_Boards;         // "<event_id>/<hog_id>" -> scores
    long long m_NextMessage = 1;
    long long m_NextScore = 1;
    size_t m_NextRandomUser = 0;
};

// The time and event servers: "time" answers the clock's seconds as text; the event actions of the
// event client's table are answered from events/<schedule id>/ (event.json: the event's id, window
// and rivals; "<id>_standard_event.xml", the description the game ships) and the players' runs in
// events/<schedule id>/players/, each written through a temporary file and a rename. Every query is
// signed with the request salt.
class EventService
{
public:
    explicit EventService(const ServiceContext& context) : m_Context(context) {}
    // "time", an event action, or the event form of "get-leaderboard" (no "hog_id").
    static bool Handles(const QueryPairs& query);
    HttpReply Handle(const HttpLoggedRequest& request);
    // The platform's notice of a sale (outside/sales/SaleNotice.h, POST to kSalesPath): an event
    // energy pack (a purchase id of events/BankEnergy.xml) adds its amount to the bought energy of
    // the player's run of an event running now. Each order counts once (events/sales.json).
    HttpReply HandleSale(const HttpLoggedRequest& request);

private:
    const ServiceContext& m_Context;
    std::mutex m_Mutex; // one read-modify-write of a run (or of the sales) at a time
};

class UpdateService
{
public:
    explicit UpdateService(const ServiceContext& context) : m_Context(context) {}
    // Paths "/<class>/<code>/next_update/" and "/packages/<class>/<code>/<file>"; false for others.
    bool Handles(const std::string& path) const;
    HttpReply Handle(const HttpLoggedRequest& request) const;

private:
    HttpReply NextUpdate(const HttpLoggedRequest& request, const std::string& appClass,
                         const std::string& appCode) const;

    const ServiceContext& m_Context;
};

// Checks a signed query: no key twice, "hash" last and equal to the signature of the other values
// with `secret`. On success `out` holds the pairs without "hash"; otherwise `problem` says why
// ("invalid hash" for a wrong or missing signature).
bool CheckSignedQuery(const std::string& queryText, const std::string& secret, QueryPairs& out,
                      std::string& problem);
std::string QueryValue(const QueryPairs& pairs, const std::string& key);
bool HasQueryValue(const QueryPairs& pairs, const std::string& key);

// The error reply of the stand-in's own routes (not the sync and leaderboard protocols).
HttpReply ErrorReply(int httpStatus, const std::string& message);

} // namespace outside
