/*
 * Builds signed GET requests for a leaderboard server and turns the replies into handler calls.
 * Init comes first, since the requests use the ids, address and session it stores. Each public
 * request fills a query begun by StartQuery and hands it to Send, which signs it, starts the
 * transfer and queues it. The owner then calls ProcessResponses repeatedly; one call settles at
 * most the oldest request, passing its reply through CheckReply and then Deliver. Results
 * therefore arrive in sending order, whatever order the transfers finish in.
 */
#include "leaderboard/Service.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"
#include "netlib/SessionManager.h"
#include "profilelib/RequestSignature.h"

#include <charconv>
#include <type_traits>
#include <utility>

namespace leaderboard
{

using kesh::log::Attribute;
using netlib::converters::HttpGetQuery;
using netlib::converters::JSON_ARRAY;
using netlib::converters::JSON_OBJECT;
using netlib::converters::JSON_STRING;
using netlib::converters::JsonObject;

namespace
{

// Joins with commas and no trailing one: {1, 22, 333} gives "1,22,333" and an empty container
// gives "". Items are not escaped, so a comma inside a string item would look like a separator.
template <class Container> std::string Join(const Container& items)
{
    std::string out;
    // A flag rather than a test of out, because a first item that is an empty string must still be
    // followed by a comma.
    bool first = true;
    for (const auto& item : items)
    {
        if (!first)
            out += ',';
        first = false;
        // The branch has to be chosen at compile time, as std::to_string has no overload for
        // std::string.
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string>)
            out += item;
        else
            out += std::to_string(item);
    }
    return out;
}

// A member that is missing or has another type reads as an empty string, so callers can't tell
// these cases from a real "".
std::string Text(const JsonObject& object, const char* key)
{
    return object.GetValueType(key) == JSON_STRING ? object.GetValue<std::string>(key) : std::string();
}

template <class T> T Number(const JsonObject& object, const char* key)
{
    // A missing member gives zero, which is how a reply without "score" and "position" becomes
    // score 0 at position 0.
    return object.HasValue(key) ? object.GetValue<T>(key) : T();
}

JsonObject Object(const JsonObject& object, const char* key)
{
    return object.GetValueType(key) == JSON_OBJECT ? object.GetValue<JsonObject>(key) : JsonObject();
}

// The elements of an array member; a missing array is empty.
const Json::Value& Elements(const JsonObject& object, const char* key)
{
    // Static because the function returns a reference, which must outlive the call. In the other
    // case the reference points into the caller's object and is good only as long as that object.
    static const Json::Value kEmpty(Json::arrayValue);
    if (object.GetValueType(key) != JSON_ARRAY)
        return kEmpty;
    return object.GetJsonValue()[key];
}

// The objects of an array member, in order; other elements are skipped.
std::deque<JsonObject> Objects(const JsonObject& object, const char* key)
{
    std::deque<JsonObject> out;
    for (const Json::Value& element : Elements(object, key))
        if (element.isObject())
            out.emplace_back(element);
    return out;
}

// Reads the "rewards" array for two kinds of reply. With withId false an id in the reply is
// ignored and the reward keeps its default, so {"id":5,"product":"wood"} arrives without the 5.
std::deque<Reward> Rewards(const JsonObject& response, bool withId)
{
    std::deque<Reward> rewards;
    for (const JsonObject& element : Objects(response, "rewards"))
    {
        Reward reward;
        if (withId)
            reward.id = Number<uint64_t>(element, "id");
        reward.product = Text(element, "product");
        reward.amount = Number<uint64_t>(element, "amount");
        reward.source = Object(element, "source");
        rewards.push_back(std::move(reward));
    }
    return rewards;
}

} // namespace

std::shared_ptr<ILeaderboardClient> CreateService()
{
    return std::make_shared<Service>();
}

// Gives the shortest text that reads back as the same double, independent of locale: 12.5 becomes
// "12.5" and 1234567 becomes "1234567", where std::to_string would add padding zeros.
std::string Service::FormatScore(double score)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), score);
    // std::to_chars writes no terminating null, so the length has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

void Service::Init(const std::string& appId, const std::string& secret, const std::string& userId,
                   const std::string& url)
{
    m_AppId = appId;
    m_Secret = secret;
    m_UserId = userId;
    m_Url = url;
    // The entry, its session manager and the session may each be null. Init then only logs;
    // requests are still accepted later and end as connection errors.
    const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
    const auto sessionManager = entry ? entry->GetSessionManager() : nullptr;
    m_Session = sessionManager ? sessionManager->CreateHttpSession("leaderboard", 0) : nullptr;
    if (!m_Session)
        KESH_LOG(kesh::log::kError) << "Can't create http session" << Attribute("name", "leaderboard");
}

// Puts in the three parameters common to all requests. Callers add theirs afterwards, so these
// stay at the front of the query.
HttpGetQuery Service::StartQuery(const char* action) const
{
    HttpGetQuery query;
    query["action"] = action;
    query["appid"] = m_AppId;
    query["uid"] = m_UserId;
    return query;
}

void Service::Send(int type, HttpGetQuery& query)
{
    // Signing changes the query, so it comes after the last parameter is set and before
    // ToNetworkData turns the query into the request's bytes.
    profilelib::SignQuery(query, Secret());
    PendingRequest pending;
    pending.type = type;
    // Without a session the request is queued all the same, with a null operation.
    // ProcessResponses reports it as a connection error when its turn comes, so the caller hears
    // of the failure through the handler and in order.
    if (m_Session)
    {
        netlib::HttpRequest request;
        request.method = netlib::kGetHttpMethod;
        request.url = m_Url;
        request.query = query.ToNetworkData();
        // Read at sending time, so a changed timeout affects later requests and leaves those
        // already under way alone.
        if (m_Timeout)
            request.timeout = *m_Timeout;
        pending.operation = m_Session->SendRequest(std::move(request), netlib::HttpStateCallback());
    }
    m_PendingRequests.push_back(std::move(pending));
}

// Sends only the fields that hold something: empty strings, empty lists and an unknown gender are
// left out. user.id is not read; the user is the one given to Init.
void Service::UpdateUser(const UserInfo& user, const std::vector<std::string>& addFriends,
                         const std::vector<std::string>& deleteFriends)
{
    HttpGetQuery query = StartQuery("update-user");
    if (!user.name.empty())
        query["name"] = user.name;
    if (user.gender == UserInfo::kMaleGender)
        query["gender"] = "male";
    else if (user.gender == UserInfo::kFemaleGender)
        query["gender"] = "female";
    if (!user.location.empty())
        query["location"] = user.location;
    if (!user.birthDate.empty())
        query["birthDate"] = user.birthDate;
    if (!user.photo.empty())
        query["photo"] = user.photo;
    if (const std::string joined = Join(addFriends); !joined.empty())
        query["addFriends"] = joined;
    if (const std::string joined = Join(deleteFriends); !joined.empty())
        query["deleteFriends"] = joined;
    Send(kUpdateUserRequest, query);
}

void Service::UpdateUserScore(const std::string& scoreType, double score, const std::string& eventId)
{
    HttpGetQuery query = StartQuery("update-user-score");
    query["scoreType"] = scoreType;
    query["score"] = FormatScore(score);
    if (!eventId.empty())
        query["event_id"] = eventId;
    Send(kUpdateUserScoreRequest, query);
}

void Service::GetUserScore(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                           const std::string& eventId)
{
    HttpGetQuery query = StartQuery("get-user-score");
    query["tournamentType"] = tournamentType;
    query["userType"] = friends ? "friends" : "global";
    // Zero means no particular time here and in GetLeaderboard, so the parameter is dropped.
    // GetLeaderboardId and GetLeaderboardsRewardsInfo send "0" instead.
    if (tournamentTimestamp != 0)
        query["tournamentTimestamp"] = std::to_string(tournamentTimestamp);
    if (!eventId.empty())
        query["event_id"] = eventId;
    Send(kGetUserScoreRequest, query);
}

void Service::GetLeaderboard(const std::string& tournamentType, uint64_t tournamentTimestamp, bool friends,
                             int limit, int offset, const std::vector<std::string>& progressFields,
                             const std::string& eventId)
{
    // The choice between friends and everyone is made by the action name, unlike GetUserScore,
    // which keeps one action and sends "userType".
    HttpGetQuery query = StartQuery(friends ? "get-friends-leaderboard" : "get-leaderboard");
    query["tournamentType"] = tournamentType;
    query["limit"] = std::to_string(limit);
    query["offset"] = std::to_string(offset);
    if (!progressFields.empty())
        query["progressFields"] = Join(progressFields);
    if (tournamentTimestamp != 0)
        query["tournamentTimestamp"] = std::to_string(tournamentTimestamp);
    if (!eventId.empty())
        query["event_id"] = eventId;
    Send(kGetLeaderboardRequest, query);
}

void Service::GetLeaderboardId(const std::string& tournamentType, uint64_t tournamentTimestamp)
{
    HttpGetQuery query = StartQuery("get-leaderboard-id");
    query["tournamentType"] = tournamentType;
    query["tournamentTimestamp"] = std::to_string(tournamentTimestamp);
    Send(kGetLeaderboardIdRequest, query);
}

void Service::GetUserPlayingFriends()
{
    HttpGetQuery query = StartQuery("get-user-playing-friends");
    Send(kGetUserPlayingFriendsRequest, query);
}

void Service::GetUserRewards()
{
    HttpGetQuery query = StartQuery("get-user-rewards");
    Send(kGetUserRewardsRequest, query);
}

void Service::MarkRewardsReceived(const std::deque<uint64_t>& rewardIds)
{
    HttpGetQuery query = StartQuery("mark-rewards-received");
    // Set even for an empty list, which sends "rewards" with an empty value.
    query["rewards"] = Join(rewardIds);
    Send(kMarkRewardsReceivedRequest, query);
}

void Service::GetLeaderboardsRewardsInfo(const std::string& tournamentType, uint64_t tournamentTimestamp,
                                         const std::map<std::string, std::string>& extraParameters)
{
    HttpGetQuery query = StartQuery("get-leaderboards-rewards-info");
    // Both must be in the query before the loop, whose check sees only keys already present. If
    // the extras hold "tournamentType" = "daily", the value set here stays; an extra with an empty
    // value is dropped.
    query["tournamentType"] = tournamentType;
    query["tournamentTimestamp"] = std::to_string(tournamentTimestamp);
    // Extra parameters add to the request; they never replace one of the fixed ones (the action, the
    // ids, the tournament) and so cannot redirect or re-sign what the request asks for.
    for (const auto& [key, value] : extraParameters)
        if (!value.empty() && query.GetValueType(key) == HttpGetQuery::NONE_TYPE)
            query[key] = value;
    Send(kGetLeaderboardsRewardsInfoRequest, query);
}

// Handles at most one request per call and never waits. It returns with the queue untouched if
// that is empty, if the handler is gone or if the oldest transfer is still running, so it is meant
// to be called again and again.
void Service::ProcessResponses()
{
    // A handler may drop the last outside reference to this client; it lives until the call is over.
    const std::shared_ptr<Service> self = weak_from_this().lock();
    if (m_PendingRequests.empty())
        return;
    // The service holds its handler weakly; this strong reference keeps it alive through the
    // callback. With no handler the reply stays queued for the next one.
    const std::shared_ptr<ILeaderboardEventsHandler> handler = m_Handler.lock();
    if (!handler)
        return;
    PendingRequest& front = m_PendingRequests.front();
    // Only the front is looked at. A later request that has already finished waits here until the
    // earlier one is done.
    if (front.operation && !front.operation->IsFinished())
        return;
    // Out of the list before any handler call, so that requests the handler sends queue behind it.
    const PendingRequest request = std::move(front);
    // front refers to the element removed here, so from now on only the moved-out request may be
    // used.
    m_PendingRequests.pop_front();
    // A null operation comes from a Send without a session and is reported like a failed transfer.
    if (!request.operation || request.operation->IsFailed())
    {
        handler->OnError(kConnectionError, "Can not connect to the server.");
        return;
    }
    JsonObject result;
    if (CheckReply(request.type, *request.operation, *handler, result))
        Deliver(request.type, result, *handler);
}

// Fills result and returns true only for a usable reply; otherwise it has already told the
// handler, with the request type as error code, and the caller must deliver nothing. The HTTP code
// plays no part: a body with status 0 counts as success even with code 500.
bool Service::CheckReply(int type, const netlib::IHttpOperation& operation,
                         ILeaderboardEventsHandler& handler, JsonObject& result)
{
    const netlib::HttpResponse response = operation.GetResponse();
    const JsonObject body(response.body);
    // A reply that broke off, or whose "Response" is not an object, is no reply.
    if (!body.ParseSucceeded() || body.GetValueType("Response") != JSON_OBJECT)
    {
        handler.OnError(type, "Incorrect JSON. http body: " + netlib::ToString(response.body));
        return false;
    }
    result = body.GetValue<JsonObject>("Response");
    // A reply without "status" counts as status 0, so {"Response":{}} is a success.
    const int status = result.HasValue("status") ? result.GetValue<int>("status") : 0;
    if (status != 0)
    {
        handler.OnError(type, "JSON Response.status: " + std::to_string(status) +
                                  ". Response.message: " + Text(result, "message"));
        return false;
    }
    return true;
}

void Service::Deliver(int type, const JsonObject& result, ILeaderboardEventsHandler& handler)
{
    // The numbers given to OnRequestCompleted are literals of their own, separate from the request
    // type that CheckReply reports in errors.
    switch (type)
    {
    case kUpdateUserRequest:
        handler.OnRequestCompleted(0);
        break;
    case kUpdateUserScoreRequest:
        handler.OnRequestCompleted(1);
        break;
    case kMarkRewardsReceivedRequest:
        handler.OnRequestCompleted(3);
        break;
    case kGetUserScoreRequest:
    {
        // A named variable is needed because OnUserScore takes the score by non-const reference.
        double score = Number<double>(result, "score");
        handler.OnUserScore(score, Number<uint64_t>(result, "position"));
        break;
    }
    case kGetLeaderboardRequest:
    {
        std::deque<LeaderboardEntry> entries;
        for (const JsonObject& element : Objects(result, "users"))
        {
            // A user without a string id is left out whole, so {"id":42} yields no entry and the
            // list can be shorter than "users".
            if (element.GetValueType("id") != JSON_STRING)
                continue;
            LeaderboardEntry entry;
            entry.user.id = Text(element, "id");
            entry.user.name = Text(element, "name");
            entry.user.photo = Text(element, "photo");
            entry.user.birthDate = Text(element, "birthDate");
            entry.user.location = Text(element, "location");
            const std::string gender = Text(element, "gender");
            // The comparison is exact, so "Male" gives kUnknownGender.
            entry.user.gender = gender == "male"     ? UserInfo::kMaleGender
                                : gender == "female" ? UserInfo::kFemaleGender
                                                     : UserInfo::kUnknownGender;
            if (element.HasValue("progressFields"))
                entry.user.progressFields = Object(element, "progressFields");
            entry.score = Number<double>(element, "score");
            entry.position = Number<uint64_t>(element, "position");
            entries.push_back(std::move(entry));
        }
        handler.OnLeaderboard(entries);
        break;
    }
    case kGetUserPlayingFriendsRequest:
    {
        std::deque<std::string> friends;
        // Elements of other types are skipped: ["a",5,"b"] gives a and b. A missing array still
        // leads to a callback, with an empty list.
        for (const Json::Value& element : Elements(result, "friends"))
            if (element.isString())
                friends.push_back(element.asString());
        handler.OnPlayingFriends(friends);
        break;
    }
    case kGetUserRewardsRequest:
        handler.OnUserRewards(Rewards(result, true));
        break;
    case kGetLeaderboardsRewardsInfoRequest:
        handler.OnRewardsInfo(Rewards(result, false));
        break;
    case kGetLeaderboardIdRequest:
        handler.OnLeaderboardId(Text(result, "leaderboardId"));
        break;
    default:
        break;
    }
}

} // namespace leaderboard
