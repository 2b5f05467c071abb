// The leaderboard service. A board is named by its score type ("scoreType" when posting,
// "tournamentType" when reading) and the event id; each player keeps his highest score on it, and
// lists come in descending score order (earlier posts first among equal scores), 1-based positions.
// The tournament timestamp only names the leaderboard id: the stand-in keeps one period per board.
// Rewards and rewards info come from the store file as an operator wrote them.

#include "outside/server/Services.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace outside
{

namespace
{

// Values for "status" in the body, paired in this service with HTTP 400, 403 and 500 in that
// order.
constexpr int kBadRequestStatus = 400;
constexpr int kBadSignatureStatus = 401;
constexpr int kStoreFailedStatus = 503;
// The largest page a reader may ask for; ParseInt also derives its own ceiling from it.
constexpr long long kMaxLimit = 1000;

Json::Value Ok()
{
    Json::Value response(Json::objectValue);
    response["status"] = 0;
    return response;
}

HttpReply Answer(int httpStatus, const Json::Value& response)
{
    Json::Value root(Json::objectValue);
    root["Response"] = response;
    return JsonReply(httpStatus, root);
}

// Builds a complete reply, so Handle can return it from any branch. Such a return skips the write
// at the end, and with it any change already made to the store in memory.
HttpReply Failure(int httpStatus, int status, const std::string& message)
{
    Json::Value response(Json::objectValue);
    response["status"] = status;
    response["message"] = message;
    return Answer(httpStatus, response);
}

// Empty items vanish, so "a,,b," gives a and b, and an empty text gives an empty list. Spaces are
// kept as part of an item.
std::vector<std::string> SplitList(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            out.push_back(item);
    return out;
}

// Posting and reading must both build the name here to meet on the same board: "weekly" with event
// "7" is "weekly/7", and without an event just "weekly".
std::string BoardName(const std::string& type, const std::string& eventId)
{
    return eventId.empty() ? type : type + "/" + eventId;
}

struct Ranked
{
    std::string uid;
    double score;
    // The store's serial number at the time of the player's best post, not a clock time; lower
    // means earlier.
    unsigned long long at;
};

// The board's entries of `only` (all when empty), best first.
std::vector<Ranked> Ranking(const Json::Value& board, const std::set<std::string>* only)
{
    std::vector<Ranked> out;
    // A null `only` lets each entry in, whereas a set without members would let none in.
    for (const auto& uid : board.getMemberNames())
        if (!only || only->count(uid))
            out.push_back({uid, board[uid]["score"].asDouble(), board[uid]["at"].asUInt64()});
    // The uid as last criterion leaves no two entries equal, so positions come out the same on
    // each call although std::sort does not keep the order of equals.
    std::sort(out.begin(), out.end(),
              [](const Ranked& a, const Ranked& b)
              {
                  if (a.score != b.score)
                      return a.score > b.score;
                  if (a.at != b.at)
                      return a.at < b.at;
                  return a.uid < b.uid;
              });
    return out;
}

// Takes the store as const so that looking up an unknown player yields null and no friends, rather
// than adding a record. The player himself is included so that he appears in his own friends'
// ranking.
std::set<std::string> FriendsAndSelf(const Json::Value& store, const std::string& uid)
{
    std::set<std::string> out{uid};
    for (const auto& f : store["users"][uid]["friends"])
        out.insert(f.asString());
    return out;
}

std::optional<double> ParseScore(const std::string& text)
{
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    std::istringstream in(text);
    // The classic locale makes the decimal separator a dot whatever the process locale is.
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // The whole text must be used up: "12.5" passes, "12abc" and "12 " do not. The last test
    // refuses NaN, which would break the ordering that Ranking's sort depends on.
    if (!in || !in.eof() || value != value)
        return std::nullopt;
    return value;
}

std::optional<long long> ParseInt(const std::string& text)
{
    const auto value = ParseUnsigned(text);
    // The ceiling is 1000 * 1000000 = 1000000000, so adding a limit to an offset cannot overflow.
    if (!value || *value > static_cast<unsigned long long>(kMaxLimit) * 1000000)
        return std::nullopt;
    return static_cast<long long>(*value);
}

} // namespace

// Loads the application's store from its file, lets one branch read or change it, and writes it
// back only if that branch set `changed`. Nothing is kept in memory between requests.
HttpReply LeaderboardService::Handle(const HttpLoggedRequest& request)
{
    QueryPairs query;
    std::string problem;
    if (!CheckSignedQuery(request.query, m_Context.leaderboardSecret, query, problem))
        return problem == "invalid hash" ? Failure(403, kBadSignatureStatus, problem)
                                         : Failure(400, kBadRequestStatus, problem);
    const std::string action = QueryValue(query, "action");
    const std::string appId = QueryValue(query, "appid");
    const std::string uid = QueryValue(query, "uid");
    if (appId.empty() || uid.empty())
        return Failure(400, kBadRequestStatus, "\"appid\" and \"uid\" are required");
    auto value = [&](const char* key) { return QueryValue(query, key); };

    const std::string path = m_Context.dataFolder + "/leaderboards/" + FileNameFor(appId) + ".json";
    // Held from the read to the write. Otherwise two requests could start from the same file and
    // the later write would lose the other's change.
    std::lock_guard lock(m_Mutex);
    Json::Value store(Json::objectValue);
    // A file that is missing or not a JSON object counts as an empty store.
    if (auto text = ReadFileText(path))
        if (auto parsed = ParseJson(*text); parsed && parsed->isObject())
            store = *parsed;
    // The branches index these members by name, which fails on a value that is neither object nor
    // null. The repair alone does not cause a write.
    for (const char* member : {"users", "boards", "rewards", "rewards_info"})
        if (!store[member].isObject())
            store[member] = Json::Value(Json::objectValue);
    bool changed = false;
    Json::Value response = Ok();

    if (action == "update-user")
    {
        Json::Value& user = store["users"][uid];
        for (const char* key : {"name", "location", "birthDate", "photo"})
            if (HasQueryValue(query, key))
                user[key] = value(key);
        if (HasQueryValue(query, "gender"))
        {
            // Returning here also discards the name and other texts set above, since they exist
            // only in the local store.
            if (value("gender") != "male" && value("gender") != "female")
                return Failure(400, kBadRequestStatus, "\"gender\" must be male or female");
            user["gender"] = value("gender");
        }
        // The set removes duplicates. Additions run before deletions, so an id in both lists ends
        // up deleted: with friends [b], adding "a,b" and deleting "b" leaves [a]. Only this
        // player's list changes, not the friend's.
        std::set<std::string> friends;
        for (const auto& f : user["friends"])
            friends.insert(f.asString());
        for (const auto& f : SplitList(value("addFriends")))
            if (f != uid)
                friends.insert(f);
        for (const auto& f : SplitList(value("deleteFriends")))
            friends.erase(f);
        user["friends"] = Json::Value(Json::arrayValue);
        for (const auto& f : friends)
            user["friends"].append(f);
        changed = true;
    }
    else if (action == "update-user-score")
    {
        const auto score = ParseScore(value("scoreType").empty() ? std::string() : value("score"));
        if (value("scoreType").empty() || !score)
            return Failure(400, kBadRequestStatus, "\"scoreType\" and a numeric \"score\" are required");
        Json::Value& entry = store["boards"][BoardName(value("scoreType"), value("event_id"))][uid];
        // A first post counts even when it is zero or negative. An equal score changes nothing, so
        // the player keeps his earlier place among ties.
        if (!entry.isMember("score") || *score > entry["score"].asDouble())
        {
            // One counter runs across the store's boards, and a missing one reads as 0, so the
            // first post gets 1. A better score takes a new serial and so ranks behind players who
            // reached that score before.
            const Json::UInt64 serial = store["serial"].asUInt64() + 1;
            store["serial"] = serial;
            entry["score"] = *score;
            entry["at"] = serial;
            changed = true;
        }
        if (!store["users"].isMember(uid))
        {
            store["users"][uid] = Json::Value(Json::objectValue);
            changed = true;
        }
    }
    else if (action == "get-user-score")
    {
        if (value("tournamentType").empty())
            return Failure(400, kBadRequestStatus, "\"tournamentType\" is required");
        const std::set<std::string> friends = FriendsAndSelf(store, uid);
        // With "friends" the position is counted among the player and his friends only. An unknown
        // board ranks as empty; the entry this lookup adds is not saved, because `changed` stays
        // false.
        const auto ranking = Ranking(store["boards"][BoardName(value("tournamentType"), value("event_id"))],
                                     value("userType") == "friends" ? &friends : nullptr);
        // Remains the answer for a player who is not on the board. Position 0 cannot be mistaken
        // for a place, as places start at 1.
        response["score"] = 0.0;
        response["position"] = 0;
        for (size_t i = 0; i < ranking.size(); ++i)
            if (ranking[i].uid == uid)
            {
                response["score"] = ranking[i].score;
                response["position"] = static_cast<Json::UInt64>(i + 1);
            }
    }
    else if (action == "get-leaderboard" || action == "get-friends-leaderboard")
    {
        const auto limit = ParseInt(value("limit"));
        const auto offset = ParseInt(value("offset"));
        // The tests for missing numbers must come before the ones that read them. "offset" has to
        // be sent even when it is 0.
        if (value("tournamentType").empty() || !limit || !offset || *limit < 1 || *limit > kMaxLimit)
            return Failure(400, kBadRequestStatus,
                           "\"tournamentType\", \"limit\" (1 to 1000) and \"offset\" are required");
        const std::set<std::string> friends = FriendsAndSelf(store, uid);
        const auto ranking = Ranking(store["boards"][BoardName(value("tournamentType"), value("event_id"))],
                                     action == "get-friends-leaderboard" ? &friends : nullptr);
        const std::vector<std::string> fields = SplitList(value("progressFields"));
        response["users"] = Json::Value(Json::arrayValue);
        // Offset 20 with limit 10 covers indexes 20 to 29, which are positions 21 to 30. An offset
        // past the end gives an empty list.
        for (size_t i = static_cast<size_t>(*offset);
             i < ranking.size() && i < static_cast<size_t>(*offset + *limit); ++i)
        {
            const Json::Value& user = store["users"][ranking[i].uid];
            Json::Value entry(Json::objectValue);
            entry["id"] = ranking[i].uid;
            // A member the player never set is null and reads as an empty string, so each row has
            // the same texts.
            for (const char* key : {"name", "photo", "birthDate", "location", "gender"})
                entry[key] = user[key].asString();
            if (!fields.empty())
            {
                entry["progressFields"] = Json::Value(Json::objectValue);
                // Fields the player has no value for are left out, while the object itself is
                // present whenever fields were asked for.
                for (const auto& f : fields)
                    if (user["progressFields"].isMember(f))
                        entry["progressFields"][f] = user["progressFields"][f];
            }
            entry["score"] = ranking[i].score;
            entry["position"] = static_cast<Json::UInt64>(i + 1);
            response["users"].append(entry);
        }
    }
    else if (action == "get-leaderboard-id")
    {
        // The timestamp is only checked to be a number and goes into the id as it was sent:
        // "weekly" with "1700" gives "weekly_1700".
        if (value("tournamentType").empty() || !ParseUnsigned(value("tournamentTimestamp")))
            return Failure(400, kBadRequestStatus,
                           "\"tournamentType\" and \"tournamentTimestamp\" are required");
        response["leaderboardId"] = value("tournamentType") + "_" + value("tournamentTimestamp");
    }
    else if (action == "get-user-playing-friends")
    {
        response["friends"] = Json::Value(Json::arrayValue);
        for (const auto& f : store["users"][uid]["friends"])
            if (store["users"].isMember(f.asString()) && store["users"][f.asString()].isMember("name"))
                response["friends"].append(f);
    }
    else if (action == "get-user-rewards")
    {
        response["rewards"] =
            store["rewards"][uid].isArray() ? store["rewards"][uid] : Json::Value(Json::arrayValue);
    }
    else if (action == "mark-rewards-received")
    {
        // The ids are read completely before any reward is touched, so one bad number refuses the
        // whole request.
        std::set<unsigned long long> ids;
        for (const auto& id : SplitList(value("rewards")))
        {
            const auto number = ParseUnsigned(id);
            if (!number)
                return Failure(400, kBadRequestStatus, "\"rewards\" must be a list of numbers");
            ids.insert(*number);
        }
        Json::Value kept(Json::arrayValue);
        // Ids that match no reward are ignored: with rewards 1, 2 and 3, a request for "2,9" keeps
        // 1 and 3.
        for (const auto& reward : store["rewards"][uid])
            if (!ids.count(reward["id"].asUInt64()))
                kept.append(reward);
        if (store["rewards"].isMember(uid))
        {
            store["rewards"][uid] = kept;
            changed = true;
        }
    }
    else if (action == "get-leaderboards-rewards-info")
    {
        if (value("tournamentType").empty())
            return Failure(400, kBadRequestStatus, "\"tournamentType\" is required");
        const Json::Value& info = store["rewards_info"][value("tournamentType")];
        response["rewards"] = info.isArray() ? info : Json::Value(Json::arrayValue);
    }
    else
        return Failure(400, kBadRequestStatus, "unknown action \"" + action + "\"");

    // The write comes before the success reply, so a change is confirmed only once it is in the
    // file. Requests that only read do not touch the disk again.
    if (changed &&
        (!MakeFolders(m_Context.dataFolder + "/leaderboards") || !WriteFileText(path, JsonText(store))))
        return Failure(500, kStoreFailedStatus, "cannot store the leaderboards");
    return Answer(200, response);
}

} // namespace outside
