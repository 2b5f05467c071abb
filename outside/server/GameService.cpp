// The game servers as the game uses them: each action of its table (Game/Online/GameServerActions.h)
// answered with the members the game reads. Scripted data comes from game/game.json:
//   {"users": {"<adid>": "<guid>"}, "friends": [...], "fake": [...], "random_users": [{"guid", "avatar",
//    "name"}], "location_rewards": {"<house>": <rewards>, "*": <rewards>}, "sales": [{"id", "scheduleId",
//    "duration", "cooldown", "filters"}]}
// every member optional. A player without a scripted guid gets a stable one made from the "adid".
// "$(ServerUrl)" in the friends' and random users' texts becomes this server's address, so a script
// can point avatars at its "/avatars/<guid>.bmp" pictures.
// Messages, names and scores live as long as the server.

#include "outside/server/Services.h"

#include "Game/Online/GameServerActions.h"
#include "netlib/NetworkData.h"
#include "profilelib/RequestSignature.h"

#include <algorithm>
#include <chrono>

namespace outside
{

namespace
{

// These go into the "status" member of the JSON body and are separate from the reply's HTTP
// status: a bad signature is sent as HTTP 403 with 401 in the body.
constexpr int kBadRequestStatus = 400;
constexpr int kBadSignatureStatus = 401;
constexpr int kNotFoundStatus = 404;
constexpr long long kMaxLimit = 1000;
// Applies only when a leaderboard request carries no "limit"; a "limit" that is present but out of
// range is refused, not clamped.
constexpr long long kDefaultLimit = 10;

HttpReply Answer(int httpStatus, const Json::Value& response)
{
    Json::Value root(Json::objectValue);
    root["Response"] = response;
    return JsonReply(httpStatus, root);
}

// Builds the body alone and leaves the HTTP status to the caller: badRequest in Act pairs it with
// 400, while get-random-user returns it with the HTTP status still 200.
Json::Value Failure(int status, const std::string& message)
{
    Json::Value response(Json::objectValue);
    response["status"] = status;
    response["message"] = message;
    return response;
}

long long NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives callers something they can iterate whatever the script holds: null, text or a number
// becomes an empty array. An object passes through too, and a loop over it visits its member
// values.
Json::Value ArrayOr(const Json::Value& value)
{
    return value.isArray() || value.isObject() ? value : Json::Value(Json::arrayValue);
}

// A signed decimal number within 64 bits.
std::optional<long long> ParseSigned(const std::string& text)
{
    if (!text.empty() && text[0] == '-')
    {
        const auto magnitude = ParseUnsigned(text.substr(1));
        // The bound of 2^62 on both signs keeps the cast and the negation inside the signed range,
        // so "-5" becomes -5 and a magnitude above 4611686018427387904 gives nothing.
        if (!magnitude || *magnitude > (1ull << 62))
            return std::nullopt;
        return -static_cast<long long>(*magnitude);
    }
    const auto value = ParseUnsigned(text);
    if (!value || *value > (1ull << 62))
        return std::nullopt;
    return static_cast<long long>(*value);
}

// HandlesPicture matches this prefix and Picture cuts off exactly its length, so both must go on
// using the same constant.
constexpr const char* kPicturesPrefix = "/avatars/";

bool IsPictureName(const std::string& name)
{
    // The allowed characters include dots but no slash, so a name is a single path component; "."
    // and ".." would pass the character test and are refused here first.
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c)
                       {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                       });
}

// A 32 x 32 picture of one colour (uncompressed 24-bit BMP, rows bottom-up).
std::string MakePicture(const std::string& seed)
{
    // FNV-1a over the seed's bytes, so one guid gives the same colour on each request and after a
    // restart. The cast to uint8_t keeps characters above 127 from being sign-extended into the
    // hash.
    uint32_t hash = 2166136261u;
    for (const char c : seed)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    // A BMP row must fill a multiple of 4 bytes. 32 pixels of 3 bytes make 96, so no row padding
    // is written; another side length might need it. The pixel data comes to 3072 bytes.
    constexpr uint32_t kSide = 32;
    constexpr uint32_t kPixels = kSide * kSide * 3;
    std::string bmp;
    // Appends the low `bytes` bytes of the value, lowest first, as BMP wants them: 3126 in 4 bytes
    // becomes 36 0C 00 00 in hexadecimal.
    auto put = [&bmp](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            bmp.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bmp += "BM";
    // The file header takes 14 bytes and the info header 40, so the pixels start at byte 54 and
    // the file size is 54 + 3072 = 3126. The order and widths of these calls are the file format
    // itself.
    put(54 + kPixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(kSide, 4);
    put(kSide, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(kPixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // The low 24 bits of the hash are the colour, written as blue, green, red.
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        put(hash & 0xFFFFFF, 3);
    return bmp;
}

// The guids the script names: scripted ids, friends, fake friends and random users.
bool IsScriptedUser(const Json::Value& data, const std::string& guid)
{
    // The object test comes first because getMemberNames may only be called on an object or null.
    const Json::Value& users = data["users"];
    if (users.isObject())
        for (const std::string& key : users.getMemberNames())
            if (users[key].isString() && users[key].asString() == guid)
                return true;
    for (const char* list : {"friends", "fake", "random_users"})
        for (const Json::Value& user : ArrayOr(data[list]))
            if (user.isObject() && user["guid"].isString() && user["guid"].asString() == guid)
                return true;
    return false;
}

} // namespace

// Depends on the "adid" alone, so nothing has to be stored to recognise a player again. The result
// has at most 24 characters, the "g" and 23 from the signature; changing the prefix, the key text
// or the length would give unscripted players new guids.
std::string UnscriptedPlayerGuid(const std::string& adid)
{
    return "g" + profilelib::BodySignature(netlib::NetworkData(adid), "fenrik").substr(0, 23);
}

// A "starts with" test: rfind with position 0 looks nowhere but at the beginning. Picture needs it
// to hold, since its substr throws for a path shorter than the prefix.
bool GameService::HandlesPicture(const std::string& path)
{
    return path.rfind(kPicturesPrefix, 0) == 0;
}

// Serves a file from game/avatars when there is one, and otherwise draws a picture, but only for a
// guid that the script or a player record knows. Other names get 404.
HttpReply GameService::Picture(const HttpLoggedRequest& request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return ErrorReply(405, "method not allowed");
    const std::string name = request.path.substr(std::string(kPicturesPrefix).size());
    if (!IsPictureName(name))
        return ErrorReply(400, "bad picture name");
    // An empty body stands for "no picture file", so a file of zero length is treated like an
    // absent one and falls through to the drawn picture.
    std::string body;
    if (const auto path = SafePathBelow(m_Context.dataFolder + "/game/avatars", name))
        if (auto text = ReadFileText(*path))
            body = std::move(*text);
    if (body.empty())
    {
        const std::string suffix = ".bmp";
        // With "<=" the bare name ".bmp" is refused as well, so the guid cut out below is never
        // empty: "g12.bmp" gives "g12".
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            return ErrorReply(404, "not found");
        const std::string guid = name.substr(0, name.size() - suffix.size());
        // A missing or malformed game.json is no error here, unlike in Handle: the script then
        // names nobody and only m_Players can vouch for the guid.
        Json::Value data(Json::objectValue);
        if (auto text = ReadFileText(m_Context.dataFolder + "/game/game.json"))
            if (auto parsed = ParseJson(*text); parsed && parsed->isObject())
                data = std::move(*parsed);
        bool known = IsScriptedUser(data, guid);
        {
            // m_Players is shared with Act, so the lookup needs the lock; it is released before
            // the picture is drawn. count() is used because operator[] would add the guid and so
            // make it known.
            std::lock_guard lock(m_Mutex);
            known = known || m_Players.count(guid) != 0;
        }
        if (!known)
            return ErrorReply(404, "not found");
        body = MakePicture(guid);
    }
    HttpReply reply(200, request.method == "HEAD" ? std::string() : std::move(body));
    reply.Header("Content-Type", "image/bmp");
    return reply;
}

// The caller must hold m_Mutex for the call and for as long as it uses the returned reference. The
// first call for a player loads his file, or new_player.json if he has none; later calls use the
// list in memory, so edits to the file are not seen until the server restarts.
std::vector<Json::Value>& GameService::MessagesOf(const std::string& uid)
{
    if (auto it = m_Messages.find(uid); it != m_Messages.end())
        return it->second;
    const std::string folder = m_Context.dataFolder + "/game/messages/";
    std::optional<std::string> text = ReadFileText(folder + FileNameFor(uid) + ".json");
    // Must be noted before `text` is replaced by the new player's messages, because it decides
    // below whether a file of his own is still to be written.
    const bool known = text.has_value();
    if (!known)
        text = ReadFileText(folder + "new_player.json");
    // Creates the entry even when no file could be read or parsed, so the files are tried once per
    // player and not on each request.
    std::vector<Json::Value>& waiting = m_Messages[uid];
    const std::optional<Json::Value> parsed = text ? ParseJson(*text) : std::nullopt;
    if (parsed && parsed->isArray())
        for (const Json::Value& message : *parsed)
        {
            if (!message.isObject())
                continue;
            // Only text ids move the counter: "41" raises m_NextMessage to 42 unless it is higher
            // already. Ids from 1000000000000 up do not affect it.
            waiting.push_back(message);
            // Later messages get ids above the stored ones.
            if (const auto id = ParseUnsigned(message["id"].isString() ? message["id"].asString() : "");
                id && *id < 1000000000000ULL)
                m_NextMessage = std::max(m_NextMessage, static_cast<long long>(*id) + 1);
        }
    // Gives a new player his own copy of the starting messages. Once he has marked them received,
    // his file holds an empty list but still exists, so after a restart new_player.json is not
    // handed to him again.
    if (!known && !waiting.empty())
        StoreMessages(uid);
    return waiting;
}

// Rewrites the player's whole list; m_Mutex must be held. Call it only after MessagesOf has loaded
// the player: otherwise operator[] would create an empty list here and that would replace his
// stored messages.
void GameService::StoreMessages(const std::string& uid)
{
    const std::string folder = m_Context.dataFolder + "/game/messages";
    Json::Value list(Json::arrayValue);
    for (const Json::Value& message : m_Messages[uid])
        list.append(message);
    if (MakeFolders(folder))
        WriteFileText(folder + "/" + FileNameFor(uid) + ".json", JsonText(list));
}

HttpReply GameService::Handle(const HttpLoggedRequest& request)
{
    QueryPairs query;
    std::string problem;
    // The query is filled and checked in one step, so the action and its values are read only once
    // the signature has passed. The exact text "invalid hash" separates a wrong signature (403)
    // from a query refused for another reason (400).
    if (!CheckSignedQuery(request.query, m_Context.requestSalt, query, problem))
        return Answer(problem == "invalid hash" ? 403 : 400,
                      Failure(problem == "invalid hash" ? kBadSignatureStatus : kBadRequestStatus, problem));
    if (request.method != "GET")
        return Answer(405, Failure(kBadRequestStatus, "game actions are GET requests"));
    const std::string action = QueryValue(query, "action");
    if (QueryValue(query, "appid").empty())
        return Answer(400, Failure(kBadRequestStatus, "\"appid\" is required"));
    // Act answers status 0 for an action it has no branch for, so names outside the table have to
    // be stopped here.
    if (game::FindGameServerAction(action) == nullptr)
        return Answer(400, Failure(kBadRequestStatus, "unknown action \"" + action + "\""));

    Json::Value data(Json::objectValue);
    // The script is read anew for each request, so an edit takes effect without a restart. No file
    // means an empty script; a file that is not a JSON object is reported as 500.
    if (auto text = ReadFileText(m_Context.dataFolder + "/game/game.json"))
    {
        auto parsed = ParseJson(*text);
        if (!parsed || !parsed->isObject())
            return Answer(500, Failure(500, "game/game.json is not a JSON object"));
        data = std::move(*parsed);
    }
    int httpStatus = 200;
    const Json::Value response = Act(action, query, data, httpStatus);
    return Answer(httpStatus, response);
}

// Returns the content of "Response". `httpStatus` comes in as 200 and is changed only through
// badRequest. Each branch that touches players, messages, boards or counters takes m_Mutex itself,
// so the caller must not hold it.
Json::Value GameService::Act(const std::string& action, const QueryPairs& query, const Json::Value& data,
                             int& httpStatus)
{
    auto value = [&](const char* key) { return QueryValue(query, key); };
    // Names the first key whose value is empty, or returns an empty string when the request is
    // complete. A key sent without a value counts as missing.
    auto missing = [&](const std::vector<std::string>& keys) -> std::string
    {
        for (const std::string& key : keys)
            if (value(key.c_str()).empty())
                return key;
        return {};
    };
    // Sets the HTTP status by reference and hands back the body, so its result has to be returned
    // at once for the two to agree.
    auto badRequest = [&](const std::string& message)
    {
        httpStatus = 400;
        return Failure(kBadRequestStatus, message);
    };
    // Actions that are not listed have no required members. An action added to the game's table
    // needs an entry here if its branch depends on a value being present.
    static const std::map<std::string, std::vector<std::string>> kRequired = {
        {"get-user-id", {"adid"}},
        {"get-messages", {"uid"}},
        {"mark-messages-received", {"uid"}},
        {"create-message", {"uid", "message"}},
        {"get-leaderboard", {"event_id", "hog_id"}},
        {"update-user-score", {"uid", "event_id", "hog_id", "score"}},
        {"location-info", {"fguid"}},
        {"location-click", {"fguid", "house"}},
    };
    if (auto it = kRequired.find(action); it != kRequired.end())
        if (const std::string key = missing(it->second); !key.empty())
            return badRequest("\"" + key + "\" is required");

    Json::Value response(Json::objectValue);
    // Success is assumed from the start; the branches add members to it, and a failure returns a
    // different object instead.
    response["status"] = 0;
    const long long now = NowSeconds();

    if (action == "get-user-id")
    {
        const std::string adid = value("adid");
        const Json::Value& scripted = data["users"][adid];
        // A scripted entry that is not text is passed over in favour of the derived guid.
        response["data"]["guid"] = scripted.isString() ? scripted.asString() : UnscriptedPlayerGuid(adid);
    }
    else if (action == "update-user")
    {
        const std::string guid = value("guid");
        // Without a guid nothing is stored, yet the answer is still status 0.
        if (!guid.empty())
        {
            std::lock_guard lock(m_Mutex);
            Player& player = m_Players[guid];
            // The alliance's form (with "photo" or "lang") sends the name percent-encoded once more.
            const bool alliance = HasQueryValue(query, "photo") || HasQueryValue(query, "lang");
            // What the query leaves out keeps its earlier value, so name and photo may arrive in
            // separate requests.
            if (HasQueryValue(query, "name"))
            {
                // In the alliance form "Ann%20Lee" is stored as "Ann Lee". A name that cannot be
                // decoded, or one from the other form, is stored as it came.
                const auto decoded = alliance ? PercentDecode(value("name")) : std::nullopt;
                player.name = decoded ? *decoded : value("name");
            }
            if (HasQueryValue(query, "photo"))
                player.avatar = value("photo");
        }
    }
    else if (action == "get-messages")
    {
        std::lock_guard lock(m_Mutex);
        response["timestamp"] = static_cast<Json::Int64>(now);
        response["messages"] = Json::Value(Json::arrayValue);
        for (const Json::Value& message : MessagesOf(value("uid")))
            response["messages"].append(message);
    }
    else if (action == "mark-messages-received")
    {
        std::lock_guard lock(m_Mutex);
        // Goes through MessagesOf so that stored or starting messages are loaded before being
        // dropped. The whole list is emptied, and the empty list is then written to the player's
        // file.
        MessagesOf(value("uid")).clear();
        StoreMessages(value("uid"));
        response["message"] = "OK";
    }
    else if (action == "create-message")
    {
        Json::Value message(Json::objectValue);
        message["message"] = value("message");
        const std::string additional = value("additional");
        // Text that parses as JSON is embedded as that value, so {"a":1} arrives as an object;
        // other text stays a string, and a missing "additional" becomes an empty string.
        const auto parsed = additional.empty() ? std::nullopt : ParseJson(additional);
        message["additional"] = parsed ? *parsed : Json::Value(additional);
        message["timestamp"] = std::to_string(now);
        std::lock_guard lock(m_Mutex);
        std::vector<Json::Value>& waiting = MessagesOf(value("uid"));
        // The id is taken after MessagesOf, because loading the player's file may raise
        // m_NextMessage; taken earlier, it could repeat an id already in his list.
        message["id"] = std::to_string(m_NextMessage++);
        waiting.push_back(std::move(message));
        StoreMessages(value("uid"));
    }
    else if (action == "get-leaderboard" || action == "update-user-score")
    {
        const std::string board = value("event_id") + "/" + value("hog_id");
        std::lock_guard lock(m_Mutex);
        std::vector<Score>& scores = m_Boards[board];
        if (action == "update-user-score")
        {
            const auto score = ParseSigned(value("score"));
            if (!score)
                return badRequest("\"score\" is not a number");
            auto it = std::find_if(scores.begin(), scores.end(),
                                   [&](const Score& s) { return s.guid == value("uid"); });
            // A first post inserts the player with the posted score, so old and new score come
            // back equal. Posts of 300, 250 and 400 answer 300/300, 300/300 and 300/400. The
            // serial is set only here, so a later, better score keeps the player's place among
            // ties. insert() returns a fresh iterator, as growing the vector invalidates old ones.
            if (it == scores.end())
                it = scores.insert(scores.end(), Score{value("uid"), *score, m_NextScore++});
            // Must be read before the next line raises the stored score.
            response["old_score"] = static_cast<Json::Int64>(it->score);
            it->score = std::max(it->score, *score);
            response["cur_score"] = static_cast<Json::Int64>(it->score);
        }
        else
        {
            long long limit = kDefaultLimit;
            if (HasQueryValue(query, "limit"))
            {
                const auto parsed = ParseUnsigned(value("limit"));
                if (!parsed || *parsed < 1 || *parsed > static_cast<unsigned long long>(kMaxLimit))
                    return badRequest("\"limit\" must be 1 to 1000");
                limit = static_cast<long long>(*parsed);
            }
            // Sorts a copy, leaving the board in the order of first posts. The serials differ
            // between entries, so equal scores have one fixed order and the lower serial comes
            // first.
            std::vector<Score> sorted = scores;
            std::sort(sorted.begin(), sorted.end(),
                      [](const Score& a, const Score& b)
                      { return a.score != b.score ? a.score > b.score : a.serial < b.serial; });
            response["users"] = Json::Value(Json::arrayValue);
            for (size_t i = 0; i < sorted.size() && static_cast<long long>(i) < limit; ++i)
            {
                Json::Value row(Json::objectValue);
                // operator[] adds an empty record for a player who has posted a score but never
                // sent a name. The row then has empty texts, and Picture knows the guid from now
                // on.
                const Player& player = m_Players[sorted[i].guid];
                row["guid"] = sorted[i].guid;
                row["gcid"] = "";
                // The picture's name beside the "avatar" address: the player's guid.
                row["fbid"] = sorted[i].guid;
                row["name"] = player.name;
                row["avatar"] = player.avatar;
                row["score"] = static_cast<Json::Int64>(sorted[i].score);
                row["position"] = static_cast<Json::Int64>(i + 1);
                response["users"].append(row);
            }
        }
    }
    else if (action == "get-friends-actions")
    {
        response["timestamp"] = static_cast<Json::Int64>(now);
        response["friends"] = ExpandServerUrl(ArrayOr(data["friends"]), m_Context.baseUrl);
        response["fake"] = ExpandServerUrl(ArrayOr(data["fake"]), m_Context.baseUrl);
    }
    else if (action == "get-random-user")
    {
        const std::string exclude = value("exclude");
        std::vector<Json::Value> candidates;
        for (const Json::Value& user : ArrayOr(data["random_users"]))
            if (user.isObject() && user["guid"].isString() && user["guid"].asString() != exclude)
                candidates.push_back(user);
        // The "status" in the body is 404, but the HTTP status stays 200 because badRequest is not
        // used.
        if (candidates.empty())
            return Failure(kNotFoundStatus, "no user to visit");
        std::lock_guard lock(m_Mutex);
        // One counter serves all players and is taken modulo this request's candidates: with 3
        // candidates a counter of 4 picks index 1. The lock protects the counter; the candidates
        // are local.
        const Json::Value user =
            ExpandServerUrl(candidates[m_NextRandomUser++ % candidates.size()], m_Context.baseUrl);
        for (const char* key : {"guid", "avatar", "name"})
            response["data"][key] = user[key].isString() ? user[key] : Json::Value("");
    }
    else if (action == "location-click")
    {
        const Json::Value& rewards = data["location_rewards"];
        const std::string house = value("house");
        // The house's own entry wins, then the "*" entry, then an empty list.
        response["data"]["rewards"] = rewards.isMember(house) ? rewards[house]
                                      : rewards.isMember("*") ? rewards["*"]
                                                              : Json::Value(Json::arrayValue);
    }
    else if (action == "get-sales")
    {
        response["data"] = data["sales"].isArray() ? data["sales"] : Json::Value(Json::arrayValue);
    }
    // "location-info" and "remove-limiters-cheat" rely on nothing but the status.
    return response;
}

bool GameService::HandlesFile(const std::string& path)
{
    return path == "/version.txt" || path.rfind("/res/", 0) == 0;
}

// Needs no lock, as it uses only the context and the files on disk. The signature is checked as in
// Handle, but errors are sent through ErrorReply instead of the "Response" object.
HttpReply GameService::File(const HttpLoggedRequest& request) const
{
    QueryPairs query;
    std::string problem;
    if (!CheckSignedQuery(request.query, m_Context.requestSalt, query, problem))
        return ErrorReply(problem == "invalid hash" ? 403 : 400, problem);
    if (request.method != "GET" && request.method != "HEAD")
        return ErrorReply(405, "method not allowed");
    const std::string folder = m_Context.dataFolder + "/game";
    // "/res/" has 5 characters, so "/res/a/b.png" is looked up as "res/a/b.png" below the game
    // folder. Subfolders are allowed here, unlike in picture names.
    const std::string relative =
        request.path == "/version.txt" ? std::string("version.txt") : "res/" + request.path.substr(5);
    const auto path = SafePathBelow(folder, relative);
    if (!path)
        return ErrorReply(400, "bad path");
    auto text = ReadFileText(*path);
    // Only a file that cannot be read gives 404; an empty one is sent as an empty 200 reply.
    if (!text)
        return ErrorReply(404, "not found");
    HttpReply reply(200, request.method == "HEAD" ? std::string() : std::move(*text));
    reply.Header("Content-Type", "application/octet-stream");
    return reply;
}

} // namespace outside
