/*
 * Exercises the leaderboard client in two settings: with a fake session whose operations the test
 * completes by hand, and over HTTP against a local test server. In the first, a test calls the
 * service, looks at the request the fake recorded, completes it with Finish and calls
 * ProcessResponses. A recording handler turns each callback into a line of text, so a whole
 * exchange can be compared as a list of strings. In the second, Pump drives ProcessResponses until
 * a callback arrives or time runs out.
 */
#include "leaderboard/Service.h"

#include "kesh/Entry.h"
#include "netlib/HttpOperation.h"
#include "os/clock.h"
#include "testing/HttpQueryForTest.h"
#include "testing/KeshEntryForTest.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace
{

using leaderboard::Service;
using netlib::converters::JsonObject;
using testing_support::ParseQuery;
using testing_support::QueryPairs;

// Used both for Init and for computing the expected hash, which agree only if they share this
// value.
constexpr const char* kSecret = "board-salt";

// Sessions whose operations the test finishes by hand, in any order.
class FakeSession : public netlib::IHttpSession
{
public:
    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<netlib::IHttpOperation> SendRequest(netlib::HttpRequest request,
                                                        netlib::HttpStateCallback) override
    {
        // The service and the operations list share this object, so what a test does to it through
        // Last() is what ProcessResponses sees. Nothing completes it by itself.
        auto operation = std::make_shared<netlib::HttpOperation>();
        operation->SetRequest(request);
        operations.push_back(operation);
        return operation;
    }
    std::vector<std::shared_ptr<netlib::HttpOperation>> operations;

private:
    std::string m_Name = "leaderboard";
};

// Stands in for the real session manager. It records the name and pool key of each HTTP session
// asked for and keeps the newest session, so that a test can reach the requests sent through it.
// The ZMQ and priority members do nothing.
class FakeSessionManager : public netlib::ISessionManager
{
public:
    std::shared_ptr<netlib::IHttpSession> CreateHttpSession(const std::string& name,
                                                            netlib::PoolKey key) override
    {
        names.push_back(name);
        keys.push_back(key);
        // Replaces the previous session, so a second Init through this manager would make
        // Session() refer to the new one, with an empty list of operations.
        session = std::make_shared<FakeSession>();
        return session;
    }
    std::shared_ptr<netlib::IZmqSession> CreateZmqSession(const std::string&, const std::string&,
                                                          netlib::zmq::SocketType) override
    {
        return nullptr;
    }
    std::shared_ptr<netlib::IHttpSession> GetActiveHttpSession(const std::string&) override
    {
        return session;
    }
    std::shared_ptr<netlib::IZmqSession> GetActiveZmqSession(const std::string&) override { return nullptr; }
    kesh::common::ThreadPriority GetWorkerThreadPriority(netlib::PoolKey) override { return {}; }
    void SetWorkerThreadPriority(netlib::PoolKey, const kesh::common::ThreadPriority&) override {}
    bool ProcessZmqEvents() override { return false; }

    std::vector<std::string> names;
    std::vector<netlib::PoolKey> keys;
    std::shared_ptr<FakeSession> session;
};

// Completes an operation as a transfer that went through. The state is success even when code is
// 404 or 500, so such cases test how the service treats the body, not a failed transfer.
void Finish(netlib::HttpOperation& operation, const std::string& body, int code = 200)
{
    {
        // The response is filled under the operation's lock, in a scope that ends before SetState.
        // The state changes last, so the operation doesn't count as succeeded until its body is in
        // place.
        std::lock_guard<std::recursive_mutex> lock(operation.StateLock());
        operation.MutableResponse().code = code;
        operation.MutableResponse().body = netlib::NetworkData(body);
    }
    operation.SetState(netlib::kSucceededHttpState);
}

// Every handler call as one line of text.
class RecordingHandler : public leaderboard::ILeaderboardEventsHandler
{
public:
    std::vector<std::string> calls;
    // Copies of the last list received, for tests that look at fields the text line leaves out. A
    // new callback of the same kind overwrites them, and both reward callbacks share rewards.
    std::deque<leaderboard::LeaderboardEntry> entries;
    std::deque<leaderboard::Reward> rewards;

    void OnRequestCompleted(int kind) override { Add("completed " + std::to_string(kind)); }
    void OnUserScore(double& score, uint64_t position) override
    {
        std::ostringstream s;
        // Default stream formatting drops trailing zeros, which is why the expected lines read
        // "score 12.5 4" and "score 0 0".
        s << "score " << score << " " << position;
        Add(s.str());
    }
    void OnLeaderboard(const std::deque<leaderboard::LeaderboardEntry>& list) override
    {
        entries = list;
        Add("leaderboard " + std::to_string(list.size()));
    }
    void OnPlayingFriends(const std::deque<std::string>& ids) override
    {
        // An empty list leaves just the word "friends", with no trailing space.
        std::string text = "friends";
        for (const auto& id : ids)
            text += " " + id;
        Add(text);
    }
    void OnUserRewards(const std::deque<leaderboard::Reward>& list) override
    {
        rewards = list;
        Add("rewards " + std::to_string(list.size()));
    }
    void OnRewardsInfo(const std::deque<leaderboard::Reward>& list) override
    {
        rewards = list;
        Add("rewards info " + std::to_string(list.size()));
    }
    void OnLeaderboardId(const std::string& id) override { Add("id " + id); }
    void OnError(int code, const std::string& message) override
    {
        Add("error " + std::to_string(code) + " " + message);
    }

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

class LeaderboardService : public ::testing::Test
{
protected:
    // The order matters: Init looks up the session manager through kesh::GetEntry(), so the entry
    // with the fake factory has to exist before the service is initialised.
    void SetUp() override
    {
        m_Manager = std::make_shared<FakeSessionManager>();
        kesh::ServiceFactories factories;
        factories.sessionManager = [this] { return m_Manager; };
        factories.leaderboard = leaderboard::CreateService;
        m_Entry = std::make_unique<testing_support::KeshEntryForTest>(factories);
        // Held by a shared_ptr because ProcessResponses locks weak_from_this() to keep the service
        // alive during a callback.
        m_Service = std::make_shared<Service>();
        m_Service->Init("fenrik", kSecret, "player 1", "http://board.invalid/api");
        // The service keeps only a weak reference, so this member is what keeps the handler alive
        // between calls.
        m_Handler = std::make_shared<RecordingHandler>();
        m_Service->SetEventsHandler(m_Handler);
    }
    void TearDown() override
    {
        // The service goes before the entry, the reverse of the order in which SetUp made them.
        m_Service.reset();
        m_Manager.reset();
        m_Entry.reset();
    }
    // Valid only after Init has asked the manager for a session; before that the pointer is null.
    FakeSession& Session() { return *m_Manager->session; }
    // The newest request sent. It needs at least one, and it moves on with each further call, so a
    // test that needs an earlier operation must take it from operations by index.
    netlib::HttpOperation& Last() { return *Session().operations.back(); }
    std::string LastQuery() { return netlib::ToString(Last().GetRequest().query); }

    std::shared_ptr<FakeSessionManager> m_Manager;
    std::unique_ptr<testing_support::KeshEntryForTest> m_Entry;
    std::shared_ptr<Service> m_Service;
    std::shared_ptr<RecordingHandler> m_Handler;
};

TEST_F(LeaderboardService, SessionIsLeaderboardOnPoolZero)
{
    EXPECT_EQ(m_Manager->names, std::vector<std::string>{"leaderboard"});
    EXPECT_EQ(m_Manager->keys, std::vector<netlib::PoolKey>{0});
}

// Sends each kind of request and compares the parsed query with an exact list, so order and
// absence count as much as values. The hash is recomputed here independently of SignQuery.
TEST_F(LeaderboardService, QueriesCarryTheirParametersInOrderAndAreSigned)
{
    leaderboard::UserInfo user;
    // UpdateUser doesn't send this; the expected "uid" remains the one given to Init.
    user.id = "ignored";
    // The '&' and spaces here, and the '?' and '=' in the photo address, would split or distort
    // the query if they were sent unescaped. The comparison works on the parsed query, so they
    // must survive the round trip.
    user.name = "Ann & Bo";
    user.gender = leaderboard::UserInfo::kFemaleGender;
    user.location = "Oslo";
    user.birthDate = "1990-01-02";
    user.photo = "http://p/x.png?a=1";
    struct Case
    {
        const char* name;
        std::function<void(Service&)> call;
        QueryPairs parameters; // after action, appid and uid
        const char* action;
    };
    // The parameters are listed in the order the service adds them, which is not always
    // alphabetical: "limit" and "offset" come before "progressFields", but after "tournamentType".
    const std::vector<Case> kCases = {
        {"full user",
         [&](Service& s) {
             s.UpdateUser(user, {"f1", "f2"}, {"f3"});
         },
         {{"name", "Ann & Bo"},
          {"gender", "female"},
          {"location", "Oslo"},
          {"birthDate", "1990-01-02"},
          {"photo", "http://p/x.png?a=1"},
          {"addFriends", "f1,f2"},
          {"deleteFriends", "f3"}},
         "update-user"},
        {"empty user", [](Service& s) { s.UpdateUser({}, {}, {}); }, {}, "update-user"},
        {"male",
         [](Service& s)
         {
             // All other fields stay at their defaults, so gender alone should be added to the
             // three common parameters.
             leaderboard::UserInfo male;
             male.gender = leaderboard::UserInfo::kMaleGender;
             s.UpdateUser(male, {}, {});
         },
         {{"gender", "male"}},
         "update-user"},
        {"score",
         [](Service& s) { s.UpdateUserScore("total", 1234567, ""); },
         {{"scoreType", "total"}, {"score", "1234567"}},
         "update-user-score"},
        {"fractional score with event",
         [](Service& s) { s.UpdateUserScore("total", 12.5, "ev1"); },
         {{"scoreType", "total"}, {"score", "12.5"}, {"event_id", "ev1"}},
         "update-user-score"},
        {"user score, timestamp 0",
         [](Service& s) { s.GetUserScore("weekly", 0, true, ""); },
         {{"tournamentType", "weekly"}, {"userType", "friends"}},
         "get-user-score"},
        {"user score with timestamp",
         [](Service& s) { s.GetUserScore("weekly", 99, false, "ev"); },
         {{"tournamentType", "weekly"},
          {"userType", "global"},
          {"tournamentTimestamp", "99"},
          {"event_id", "ev"}},
         "get-user-score"},
        {"friends leaderboard",
         [](Service& s) {
             s.GetLeaderboard("weekly", 0, true, 10, 5, {"lvl", "xp"}, "");
         },
         {{"tournamentType", "weekly"}, {"limit", "10"}, {"offset", "5"}, {"progressFields", "lvl,xp"}},
         "get-friends-leaderboard"},
        {"leaderboard",
         [](Service& s) { s.GetLeaderboard("weekly", 7, false, 3, 0, {}, "ev"); },
         {{"tournamentType", "weekly"},
          {"limit", "3"},
          {"offset", "0"},
          {"tournamentTimestamp", "7"},
          {"event_id", "ev"}},
         "get-leaderboard"},
        {"leaderboard id, timestamp 0",
         [](Service& s) { s.GetLeaderboardId("weekly", 0); },
         {{"tournamentType", "weekly"}, {"tournamentTimestamp", "0"}},
         "get-leaderboard-id"},
        {"playing friends", [](Service& s) { s.GetUserPlayingFriends(); }, {}, "get-user-playing-friends"},
        {"rewards", [](Service& s) { s.GetUserRewards(); }, {}, "get-user-rewards"},
        {"mark rewards",
         [](Service& s) {
             // The ids are joined into a single parameter; the next case shows that an empty list
             // still sends it, with an empty value.
             s.MarkRewardsReceived({1, 22, 333});
         },
         {{"rewards", "1,22,333"}},
         "mark-rewards-received"},
        {"mark no rewards",
         [](Service& s) { s.MarkRewardsReceived({}); },
         {{"rewards", ""}},
         "mark-rewards-received"},
        {"rewards info",
         [](Service& s) {
             // The extras are a std::map, so "a" is sent before "b" although it is written second
             // here. "c" is empty and must not appear.
             s.GetLeaderboardsRewardsInfo("weekly", 0, {{"b", "2"}, {"a", "1"}, {"c", ""}});
         },
         {{"tournamentType", "weekly"}, {"tournamentTimestamp", "0"}, {"a", "1"}, {"b", "2"}},
         "get-leaderboards-rewards-info"},
        {"rewards info: extras never replace the fixed parameters",
         [](Service& s)
         {
             // Five of the six extras use keys that are already in the query and must be ignored,
             // leaving just "x" to be added.
             s.GetLeaderboardsRewardsInfo("weekly", 7,
                                          {{"action", "get-user-rewards"},
                                           {"uid", "someone else"},
                                           {"appid", "other"},
                                           {"tournamentType", "daily"},
                                           {"tournamentTimestamp", "1"},
                                           {"x", "1"}});
         },
         {{"tournamentType", "weekly"}, {"tournamentTimestamp", "7"}, {"x", "1"}},
         "get-leaderboards-rewards-info"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        c.call(*m_Service);
        const netlib::HttpRequest& request = Last().GetRequest();
        EXPECT_EQ(request.method, netlib::kGetHttpMethod);
        EXPECT_EQ(request.url, "http://board.invalid/api");
        // Zero is what the request carries when SetTimeout has not been called.
        EXPECT_EQ(request.timeout, 0);
        QueryPairs expected = {{"action", c.action}, {"appid", "fenrik"}, {"uid", "player 1"}};
        expected.insert(expected.end(), c.parameters.begin(), c.parameters.end());
        // Sorting is done on a copy, because expected must keep the sending order for the
        // comparison below.
        QueryPairs sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        // The signed text is the values alone, in order of their keys, followed by the secret. For
        // the leaderboard id case the keys sort as action, appid, tournamentTimestamp,
        // tournamentType, uid, which gives "get-leaderboard-idfenrik0weeklyplayer 1" before the
        // secret is added.
        std::string signedText;
        for (const auto& pair : sorted)
            signedText += pair.second;
        // Added after the parameters, since the hash must be the last one in the query and is not
        // part of the text it signs.
        expected.emplace_back("hash", testing_support::Md5HexForTest(signedText + kSecret));
        EXPECT_EQ(ParseQuery(LastQuery()), expected);
    }
    // No operation was finished and ProcessResponses was never called, so each case has left one
    // request in the queue.
    EXPECT_EQ(m_Service->GetPendingRequestCount(), kCases.size());
}

TEST_F(LeaderboardService, RepliesComeInSendingOrder)
{
    m_Service->GetLeaderboardId("weekly", 1);
    m_Service->GetUserPlayingFriends();
    auto first = Session().operations[0];
    auto second = Session().operations[1];
    // The second request finishes first. The 5 among the friends is there to be skipped, which
    // gives "friends a b" below.
    Finish(*second, R"({"Response":{"status":0,"friends":["a",5,"b"]}})");
    m_Service->ProcessResponses();
    // The first request is still open and holds back the finished one behind it, so there is no
    // callback and both stay queued.
    EXPECT_TRUE(m_Handler->calls.empty());
    EXPECT_EQ(m_Service->GetPendingRequestCount(), 2u);

    Finish(*first, R"({"Response":{"status":0,"leaderboardId":"lb-7"}})");
    // Each call settles one request: the first delivers the id, the second the friends, and the
    // third finds an empty queue and must do nothing.
    m_Service->ProcessResponses();
    m_Service->ProcessResponses();
    m_Service->ProcessResponses();
    EXPECT_EQ(m_Handler->calls, (std::vector<std::string>{"id lb-7", "friends a b"}));
    EXPECT_EQ(m_Service->GetPendingRequestCount(), 0u);
}

TEST_F(LeaderboardService, WithoutAHandlerNothingIsRemoved)
{
    m_Service->GetUserRewards();
    Finish(Last(), R"({"Response":{"status":0}})");
    // Drops the last strong reference, so the service's weak one expires and the finished reply
    // has nobody to go to.
    m_Handler.reset();
    m_Service->ProcessResponses();
    EXPECT_EQ(m_Service->GetPendingRequestCount(), 1u);

    auto handler = std::make_shared<RecordingHandler>();
    m_Service->SetEventsHandler(handler);
    m_Service->ProcessResponses();
    // The waiting reply reaches the new handler. Its body has no "rewards", which counts as an
    // empty list and not as an error.
    EXPECT_EQ(handler->calls, std::vector<std::string>{"rewards 0"});
    EXPECT_EQ(m_Service->GetPendingRequestCount(), 0u);
}

// Runs one request per case through Finish and ProcessResponses and checks the single line it
// leaves. The cases cover success, missing values, a status other than 0 and bodies that can't be
// used.
TEST_F(LeaderboardService, ResultsAreReadByType)
{
    struct Case
    {
        const char* name;
        std::function<void(Service&)> call;
        std::string body;
        std::string expected;
        int code = 200;
    };
    // For a bad reply the error code is the type of the request: 9 for the leaderboard id and 6
    // for the user rewards. The HTTP code changes nothing, as the case with code 500 and status 0
    // still completes.
    const std::vector<Case> kCases = {
        {"update user", [](Service& s) { s.UpdateUser({}, {}, {}); }, R"({"Response":{"status":0}})",
         "completed 0"},
        {"update score", [](Service& s) { s.UpdateUserScore("t", 1, ""); }, R"({"Response":{}})",
         "completed 1"},
        {"mark rewards", [](Service& s) { s.MarkRewardsReceived({1}); }, R"({"Response":{"status":0}})",
         "completed 3"},
        {"status 0 with HTTP 500", [](Service& s) { s.MarkRewardsReceived({1}); },
         R"({"Response":{"status":0}})", "completed 3", 500},
        {"user score", [](Service& s) { s.GetUserScore("t", 0, false, ""); },
         R"({"Response":{"status":0,"score":12.5,"position":4}})", "score 12.5 4"},
        {"user score missing values", [](Service& s) { s.GetUserScore("t", 0, false, ""); },
         R"({"Response":{"status":0}})", "score 0 0"},
        {"no friends array", [](Service& s) { s.GetUserPlayingFriends(); }, R"({"Response":{"status":0}})",
         "friends"},
        {"leaderboard id", [](Service& s) { s.GetLeaderboardId("t", 0); },
         R"({"Response":{"status":0,"leaderboardId":"x1"}})", "id x1"},
        {"bad status", [](Service& s) { s.GetLeaderboardId("t", 0); },
         R"({"Response":{"status":3,"message":"no such board"}})",
         "error 9 JSON Response.status: 3. Response.message: no such board"},
        {"status without message", [](Service& s) { s.GetUserRewards(); }, R"({"Response":{"status":-1}})",
         "error 6 JSON Response.status: -1. Response.message: "},
        {"no Response", [](Service& s) { s.GetUserRewards(); }, R"({"status":0})",
         R"(error 6 Incorrect JSON. http body: {"status":0})"},
        {"not JSON", [](Service& s) { s.GetUserRewards(); }, "<html>",
         "error 6 Incorrect JSON. http body: <html>", 404},
        {"truncated", [](Service& s) { s.GetUserRewards(); }, R"({"Response":{"status":0,"rewards":[)",
         R"(error 6 Incorrect JSON. http body: {"Response":{"status":0,"rewards":[)"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The handler is shared by all cases, so old lines must go before the comparison with
        // exactly one expected line.
        m_Handler->calls.clear();
        c.call(*m_Service);
        Finish(Last(), c.body, c.code);
        m_Service->ProcessResponses();
        EXPECT_EQ(m_Handler->calls, std::vector<std::string>{c.expected});
        // Replies that end in an error are taken off the queue too; otherwise one of them would
        // block the cases after it.
        EXPECT_EQ(m_Service->GetPendingRequestCount(), 0u);
    }
}

TEST_F(LeaderboardService, LeaderboardAndRewardsAreParsed)
{
    m_Service->GetLeaderboard("weekly", 0, true, 10, 0, {}, "");
    // Of the four elements two are dropped: one because its id is a number, the other because it
    // is a string and not an object. "u2" has few fields and checks the defaults.
    Finish(Last(), R"({"Response":{"status":0,"users":[
        {"id":"u1","name":"Ann","photo":"p","birthDate":"b","location":"l","gender":"female",
         "progressFields":{"lvl":3},"score":99.5,"position":1},
        {"id":42,"name":"skipped"},
        "not an object",
        {"id":"u2","gender":"Male","score":7}]}})");
    m_Service->ProcessResponses();
    ASSERT_EQ(m_Handler->calls, std::vector<std::string>{"leaderboard 2"});
    const auto& entries = m_Handler->entries;
    EXPECT_EQ(entries[0].user.id, "u1");
    EXPECT_EQ(entries[0].user.name, "Ann");
    EXPECT_EQ(entries[0].user.photo, "p");
    EXPECT_EQ(entries[0].user.birthDate, "b");
    EXPECT_EQ(entries[0].user.location, "l");
    EXPECT_EQ(entries[0].user.gender, leaderboard::UserInfo::kFemaleGender);
    EXPECT_EQ(entries[0].user.progressFields.GetValue<int>("lvl"), 3);
    EXPECT_EQ(entries[0].score, 99.5);
    EXPECT_EQ(entries[0].position, 1u);
    EXPECT_EQ(entries[1].user.id, "u2");
    EXPECT_EQ(entries[1].user.gender, leaderboard::UserInfo::kUnknownGender) << "compared exactly";
    // "u2" has no "progressFields", which must leave an empty object rather than make the entry
    // fail.
    EXPECT_TRUE(entries[1].user.progressFields.IsEmpty());

    m_Service->GetUserRewards();
    Finish(
        Last(),
        R"({"Response":{"status":0,"rewards":[{"id":5,"product":"gold","amount":100,"source":{"k":"v"}}]}})");
    m_Service->ProcessResponses();
    ASSERT_EQ(m_Handler->rewards.size(), 1u);
    EXPECT_EQ(m_Handler->rewards[0].id, 5u);
    EXPECT_EQ(m_Handler->rewards[0].product, "gold");
    EXPECT_EQ(m_Handler->rewards[0].amount, 100u);
    EXPECT_EQ(m_Handler->rewards[0].source.GetValue<std::string>("k"), "v");

    // The reply holds "id":5 again, yet the id must stay 0: only GetUserRewards reads it.
    m_Service->GetLeaderboardsRewardsInfo("weekly", 0, {});
    Finish(Last(), R"({"Response":{"status":0,"rewards":[{"id":5,"product":"wood","amount":3}]}})");
    m_Service->ProcessResponses();
    ASSERT_EQ(m_Handler->rewards.size(), 1u);
    EXPECT_EQ(m_Handler->rewards[0].id, 0u) << "rewards info carry no id";
    EXPECT_EQ(m_Handler->rewards[0].product, "wood");
}

TEST_F(LeaderboardService, FailedOrCancelledTransfersCannotConnect)
{
    m_Service->GetUserRewards();
    // Last() has to be used before the next request is sent, because after that it refers to the
    // second operation.
    Last().SetError(netlib::kTransferHttpError);
    m_Service->GetUserRewards();
    Last().Cancel();
    // No transfer runs behind the fake session, so the test puts the operation into its cancelled
    // state itself.
    Last().SetState(netlib::kCancelledHttpState);
    m_Service->ProcessResponses();
    m_Service->ProcessResponses();
    // Both endings give the same code and text, so a handler can't tell a cancelled transfer from
    // a failed one. The code is 10 for any request type, unlike errors found in a reply.
    EXPECT_EQ(m_Handler->calls, (std::vector<std::string>{"error 10 Can not connect to the server.",
                                                          "error 10 Can not connect to the server."}));
}

TEST_F(LeaderboardService, TimeoutAppliesToLaterRequests)
{
    m_Service->GetUserRewards();
    EXPECT_EQ(Last().GetRequest().timeout, 0);
    // Set between two requests: the first was already sent with 0, and only the second carries the
    // new value.
    m_Service->SetTimeout(50000000);
    m_Service->GetUserRewards();
    EXPECT_EQ(Last().GetRequest().timeout, 50000000);
}

TEST_F(LeaderboardService, HandlerMaySendFromItsCallback)
{
    // Sends a new request from inside a callback, while ProcessResponses is still running.
    struct Chaining : RecordingHandler
    {
        Service* service = nullptr;
        void OnLeaderboardId(const std::string& id) override
        {
            RecordingHandler::OnLeaderboardId(id);
            service->GetUserRewards();
        }
    };
    auto handler = std::make_shared<Chaining>();
    // A plain pointer is enough, as the fixture holds the service for the whole test.
    handler->service = m_Service.get();
    m_Service->SetEventsHandler(handler);
    m_Service->GetLeaderboardId("weekly", 1);
    Finish(Last(), R"({"Response":{"status":0,"leaderboardId":"z"}})");
    m_Service->ProcessResponses();
    // The answered request left the queue before the callback, so the one counted here is the
    // request the callback sent. A single ProcessResponses call doesn't go on to handle it.
    EXPECT_EQ(m_Service->GetPendingRequestCount(), 1u);
    // Last() now refers to the request sent from the callback.
    Finish(Last(), R"({"Response":{"status":0,"rewards":[]}})");
    m_Service->ProcessResponses();
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"id z", "rewards 0"}));
}

// Over the real transfer pool against the loopback test server.
class LeaderboardOverHttp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No fake session manager is given here, so requests are not caught by FakeSession as in
        // the other fixture.
        kesh::ServiceFactories factories;
        factories.leaderboard = leaderboard::CreateService;
        m_Entry = std::make_unique<testing_support::KeshEntryForTest>(factories);
    }
    void TearDown() override { m_Entry.reset(); }
    // Calls ProcessResponses every 2 ms until the handler has recorded something, for at most 10
    // seconds. It returns false on timeout, so a reply that never comes fails the test instead of
    // hanging it. It stops at the first callback, so it suits one request at a time.
    static bool Pump(leaderboard::ILeaderboardClient& client, const RecordingHandler& handler)
    {
        const uint64_t deadline = os::MonotonicMs() + 10000;
        while (handler.calls.empty() && os::MonotonicMs() < deadline)
        {
            client.ProcessResponses();
            os::SleepMs(2);
        }
        return !handler.calls.empty();
    }
    std::unique_ptr<testing_support::KeshEntryForTest> m_Entry;
};

// Passing false gives a separate client on each call, while passing true gives the same one each
// time.
TEST_F(LeaderboardOverHttp, EntryHandsOutPrivateAndSharedClients)
{
    auto entry = kesh::GetEntry();
    auto a = entry->GetLeaderboard(false);
    auto b = entry->GetLeaderboard(false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(entry->GetLeaderboard(true), entry->GetLeaderboard(true));
}

// Tests a full exchange with a running server first, then the same address once the server has
// stopped.
TEST_F(LeaderboardOverHttp, ReplyAndClosedPort)
{
    testing_support::TestHttpServer server;
    server.Route("/board",
                 testing_support::HttpReply(200, R"({"Response":{"status":0,"leaderboardId":"lb"}})"));
    {
        auto client = kesh::GetEntry()->GetLeaderboard(false);
        auto handler = std::make_shared<RecordingHandler>();
        client->Init("fenrik", kSecret, "u1", server.Url("/board"));
        client->SetEventsHandler(handler);
        client->GetLeaderboardId("weekly", 0);
        ASSERT_TRUE(Pump(*client, *handler));
        EXPECT_EQ(handler->calls, std::vector<std::string>{"id lb"});
        // Checks what the server received: GetLeaderboardId sends a timestamp of 0 rather than
        // leaving it out.
        EXPECT_EQ(testing_support::QueryValue(server.Requests().at(0).query, "tournamentTimestamp"), "0");
    }
    // Taken before Stop, so the second client aims at the port the server has just given up.
    const std::string url = server.Url("/board");
    server.Stop();
    // A new client with its own handler, so nothing recorded in the first exchange can satisfy
    // Pump.
    auto client = kesh::GetEntry()->GetLeaderboard(false);
    auto handler = std::make_shared<RecordingHandler>();
    client->Init("fenrik", kSecret, "u1", url);
    client->SetEventsHandler(handler);
    client->GetUserRewards();
    ASSERT_TRUE(Pump(*client, *handler));
    EXPECT_EQ(handler->calls, std::vector<std::string>{"error 10 Can not connect to the server."});
}

} // namespace
