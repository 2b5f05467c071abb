// The event client against the loopback server: what each request carries, one request on the wire
// at a time, failures that cancel everything, retries on the test clock, and debug-event mode.

#include "EventsNetFixture.h"

#include "Game/Events/CEventClient.h"
#include "Game/Events/CTimeClient.h"

#include <atomic>
#include <functional>

namespace events_test
{
namespace
{

using game::EventRequestPtr;
using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;

// The reply for requests that should succeed. Its status is the integer 0, and the "unique" value
// is read back in the first test to show that the reply's data reaches the caller.
const char kOk[] = R"({"Response": {"status": 0, "data": {"unique": "u-1"}}})";

// Fixture for the tests below. The server answers with kOk unless a test routes the path again,
// and m_Events collects the running event's entries and the callers' callbacks in one list, so
// tests can check their order across both.
class EventClient : public EventsNetTest
{
protected:
    void SetUp() override
    {
        EventsNetTest::SetUp();
        m_Server.Route("/entry.php", HttpReply(200, kOk));
    }
    std::unique_ptr<game::CEventClient> MakeClient()
    {
        // The client takes its time from m_Clock, so a retry falls due only when a test advances
        // that clock.
        auto client = std::make_unique<game::CEventClient>(m_Server.Url("/entry.php"), &m_Clock);
        // The handler captures the fixture, so a client must not outlive it. The tests keep theirs
        // in a local variable.
        client->BusyChanged.Connect([this](bool busy) { m_Busy.push_back(busy); });
        return client;
    }
    // Records "<name> ok <status>" or "<name> failed <status>" in m_Events.
    void Watch(const EventRequestPtr& request, const std::string& name)
    {
        // Callbacks are connected after the request was handed to the client. That is early enough
        // because replies arrive in a later Poll or through an explicit DeliverCannedReply.
        request->Succeeded.Connect(
            [this, name](int status, const netlib::converters::JsonObject& response)
            {
                m_Events.push_back(name + " ok " + std::to_string(status));
                // Only successes store a response, so an index into m_Responses does not match one
                // in m_Events.
                m_Responses.push_back(response.GetJsonValue());
            });
        request->Failed.Connect([this, name](int status, const netlib::converters::JsonObject&)
                                { m_Events.push_back(name + " failed " + std::to_string(status)); });
    }
    // Keeps the order and any duplicates, so comparing the result with a list checks the parameter
    // order as well as the names.
    static std::vector<std::string> Keys(const testing_support::QueryPairs& query)
    {
        std::vector<std::string> keys;
        for (const auto& pair : query)
            keys.push_back(pair.first);
        return keys;
    }
    // A few polls that must change nothing: no request goes out while none is due.
    void PollIdle(game::CEventClient& client)
    {
        // Nothing is asserted here and the clock does not move. The caller checks the request
        // count or the events afterwards.
        for (int i = 0; i < 5; ++i)
            client.Poll();
    }

    // Declared before m_Running, which holds a pointer to it and adds "response" and "apply"
    // entries. Members are destroyed in reverse order, so the vector outlives this fixture's own
    // hold on the running event.
    std::vector<std::string> m_Events;
    std::vector<Json::Value> m_Responses;
    // Each signalled value in order, repeats included.
    std::vector<bool> m_Busy;
    std::shared_ptr<testing_support::RecordingRunningEvent> m_Running =
        std::make_shared<testing_support::RecordingRunningEvent>(&m_Events);
    // Must stay below m_Running: members are initialised in declaration order, and this one is
    // built from that pointer.
    game::CScopedService<game::IEventRunningReplies> m_RunningService{m_Running};
};

TEST_F(EventClient, EveryOperationSendsItsParametersInOrder)
{
    // The number of open hogs is not an argument of StartEvent. The "3" expected in its rows comes
    // from here.
    m_MapHogs->open = 3;
    auto client = MakeClient();
    struct Case
    {
        std::function<EventRequestPtr(game::CEventClient&)> send;
        std::vector<std::string> keys;   // beyond guid, appid and action, before hash
        std::vector<std::string> values; // of those keys
        // False only for the leaderboard row whose request leaves the guid out even though the
        // user has one.
        bool guid = true;
    };
    using C = game::CEventClient;
    const Case cases[] = {
        {[](C& c) { return c.StartEvent("ev1"); }, {"event_id", "hogs", "boosted"}, {"ev1", "3", "0"}},
        {[](C& c) { return c.StartEvent("ev1", true); }, {"event_id", "hogs", "boosted"}, {"ev1", "3", "1"}},
        {[](C& c) { return c.FinishEvent("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.StartHog("ev1", "barn", 1); },
         {"event_id", "hog_id", "boosted"},
         {"ev1", "barn", "1"}},
        {[](C& c) { return c.FinishHog("ev1", "barn", 1234, "u-1"); },
         {"event_id", "hog_id", "results", "unique"},
         {"ev1", "barn", "1234", "u-1"}},
        {[](C& c) { return c.DestroyEntity("ev1", "7"); }, {"event_id", "entity_id"}, {"ev1", "7"}},
        {[](C& c) { return c.EnergyClick("ev1"); }, {"event_id", "boosted"}, {"ev1", "0"}},
        {[](C& c) { return c.AddEnergyCheat("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.FinishEventCheat("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.DestroyEntityCheat("ev1", "7"); }, {"event_id", "entity_id"}, {"ev1", "7"}},
        {[](C& c) { return c.SetHogsCheat("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.SetEntitiesCheat("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.AddScoreCheat("ev1"); }, {"event_id", "score"}, {"ev1", "10000"}},
        {[](C& c) { return c.GetLeaderboard("ev1", "25"); }, {"event_id", "limit"}, {"ev1", "25"}},
        {[](C& c) { return c.GetLeaderboardOfNine("ev1"); }, {"event_id", "limit"}, {"ev1", "9"}},
        {[](C& c) { return c.GetLeaderboardWithoutGuid("ev1"); },
         {"event_id", "limit"},
         {"ev1", "10"},
         false},
        {[](C& c) { return c.GetUserScore("ev1"); }, {"event_id"}, {"ev1"}},
        {[](C& c) { return c.SetTutorialStep("ev1", "stage_2"); }, {"event_id", "step"}, {"ev1", "stage_2"}},
    };
    // Action names are kept in sending order, so actions[i] belongs to cases[i] and to the i-th
    // request on the server.
    std::vector<std::string> actions;
    for (const Case& c : cases)
    {
        const EventRequestPtr request = c.send(*client);
        EXPECT_EQ(request->m_Timeout, 15);
        actions.push_back(request->GetAction());
        Watch(request, request->GetAction());
    }
    // Each request leaves two entries, "response" from the running event and one from Watch, so
    // the 18 rows are done at 36 entries.
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() >= 2 * std::size(cases); }));
    ASSERT_EQ(m_Server.RequestCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const auto query = Query(i);
        std::vector<std::string> keys;
        if (c.guid)
            keys.push_back("guid");
        keys.insert(keys.end(), {"appid", "action"});
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back("hash");
        // Stops the test on a mismatch, because the checks below index into the query and rely on
        // it having exactly these keys.
        ASSERT_EQ(Keys(query), keys) << actions[i];
        // Walks the values in key order. For the first row, 0 is guid, 1 appid, 2 action, 3 to 5
        // the row's own values, and 6 the hash. Without a guid, appid is at 0.
        size_t at = 0;
        if (c.guid)
        {
            EXPECT_EQ(query[at++].second, kGuid);
        }
        EXPECT_EQ(query[at++].second, "fenrik");
        EXPECT_EQ(query[at++].second, actions[i]);
        for (const std::string& value : c.values)
            EXPECT_EQ(query[at++].second, value) << actions[i];
        // The hash is the last parameter and is recomputed from the query the server received, so
        // a value changed after signing would show up here.
        EXPECT_EQ(query.back().second, ExpectedHash(query, online_test::kSalt)) << actions[i];
    }
    // Each reply goes to the running event first, then to the caller.
    EXPECT_EQ(m_Events[0], "response");
    EXPECT_EQ(m_Events[1], "start-event ok 0");
    EXPECT_EQ(m_Responses[0]["data"]["unique"].asString(), "u-1");
}

TEST_F(EventClient, TheMainFormSendsNoGuidWhileItIsEmpty)
{
    // With an empty guid the key itself is left out, rather than sent with an empty value.
    m_User->guid.clear();
    auto client = MakeClient();
    Watch(client->FinishEvent("ev1"), "finish");
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 2; }));
    EXPECT_EQ(Keys(Query(0)), (std::vector<std::string>{"appid", "action", "event_id", "hash"}));
}

TEST_F(EventClient, RequestsSentInOneFrameGoOutOneAtATime)
{
    // Atomic because the route handler counts while the callbacks read the value, and the two may
    // run on different threads.
    std::atomic<int> onServer{0};
    m_Server.Route("/entry.php",
                   [&](const HttpLoggedRequest&)
                   {
                       ++onServer;
                       return HttpReply(200, kOk);
                   });
    auto client = MakeClient();
    const auto first = client->FinishEvent("first");
    const auto second = client->FinishEvent("second");
    // Checked before any Poll: the first request is pending as soon as it is sent, and the second
    // is already held back.
    EXPECT_EQ(client->PendingCount(), 1u);
    EXPECT_EQ(client->QueuedCount(), 1u);
    first->Succeeded.Connect([&](int, const netlib::converters::JsonObject&)
                             { m_Events.push_back("first at " + std::to_string(onServer.load())); });
    second->Succeeded.Connect([&](int, const netlib::converters::JsonObject&)
                              { m_Events.push_back("second at " + std::to_string(onServer.load())); });
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 4; }));
    // "first at 1" means the second request had not reached the server when the first reply was
    // delivered. Had both been sent together, the count could already be 2.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"response", "first at 1", "response", "second at 2"}));
    EXPECT_EQ(testing_support::QueryValue(m_Server.Requests()[1].query, "event_id"), "second");
}

TEST_F(EventClient, AFailureDropsEveryRequestAndOnlyItFails)
{
    // The body is not JSON, so the failure is reported with status -1 and not with the HTTP code.
    m_Server.Route("/entry.php", HttpReply(500, "server error"));
    auto client = MakeClient();
    Watch(client->FinishEvent("a"), "a");
    Watch(client->FinishEvent("b"), "b");
    Watch(client->FinishEvent("c"), "c");
    ASSERT_TRUE(PollUntil(*client, [&] { return !m_Events.empty(); }));
    // Gives "b" and "c" the chance to go out or report something, so the checks below would notice
    // it.
    PollIdle(*client);
    EXPECT_EQ(m_Events, (std::vector<std::string>{"apply", "a failed -1"}))
        << "the cancel lets the running event apply its pending values";
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    EXPECT_EQ(client->QueuedCount(), 0u);
    // A failure without a retry never signals busy as true.
    EXPECT_EQ(m_Busy, (std::vector<bool>{false, false}));
}

TEST_F(EventClient, RepliesWithoutAUsableResponseFail)
{
    struct Case
    {
        int status;
        const char* body;
        const char* expected;
    };
    // The status must be an integer inside a Response object: a string "0", the real number 0.0
    // and an array are all refused with -1. The 404 row shows that a failure can still carry a
    // status other than -1.
    const Case cases[] = {
        {200, "not json", "r failed -1"},
        {200, R"({"Response": {"status": "0"}})", "r failed -1"},
        {200, R"({"Response": {"status": 0.0}})", "r failed -1"},
        {200, R"({"Response": [0]})", "r failed -1"},
        {200, R"({"Other": {"status": 0}})", "r failed -1"},
        {404, R"({"Response": {"status": 404}})", "r failed 404"},
        // A non-zero status on HTTP 200 is the caller's to judge.
        {200, R"({"Response": {"status": 1002}})", "r ok 1002"},
    };
    // With no event running there are no "response" or "apply" entries, so each case leaves
    // exactly one entry.
    m_Running->running = false;
    for (const Case& c : cases)
    {
        m_Server.Route("/entry.php", HttpReply(c.status, c.body));
        auto client = MakeClient();
        // Without this the previous case's entry would end the wait below at once.
        m_Events.clear();
        Watch(client->GetUserScore("ev1"), "r");
        ASSERT_TRUE(PollUntil(*client, [&] { return !m_Events.empty(); })) << c.body;
        EXPECT_EQ(m_Events, std::vector<std::string>{c.expected}) << c.body;
    }
}

TEST_F(EventClient, ALostRoundRequestIsSentAgainWithBackOff)
{
    // The first six replies are lost and the seventh attempt succeeds. With the score request that
    // follows, the server sees eight.
    std::atomic<int> attempts{0};
    m_Server.Route("/entry.php",
                   [&](const HttpLoggedRequest&)
                   {
                       if (++attempts <= 6)
                       {
                           HttpReply cut(200, std::string(64, 'x'));
                           cut.dropAfter = 0; // the connection closes before the body: no reply
                           return cut;
                       }
                       return HttpReply(200, kOk);
                   });
    auto client = MakeClient();
    Watch(client->StartHog("ev1", "barn", 0), "hog");
    // The wait doubles from one second and is capped: after 8000 the next would be 16000, but it
    // stays at 15000.
    const uint64_t waits[] = {1000, 2000, 4000, 8000, 15000, 15000};
    for (size_t i = 0; i < std::size(waits); ++i)
    {
        ASSERT_TRUE(PollUntil(*client, [&] { return client->IsRetryWaiting(); })) << i;
        if (i == 0)
        {
            // A request sent meanwhile waits behind the retry.
            Watch(client->GetUserScore("ev1"), "score");
            EXPECT_EQ(client->QueuedCount(), 1u);
        }
        // Stops one millisecond short of the due time. In the first round that is 999 ms with no
        // new request, and the last millisecond then releases it.
        m_Clock.Advance(waits[i] - 1);
        PollIdle(*client);
        EXPECT_EQ(m_Server.RequestCount(), i + 1) << "not before " << waits[i] << " ms";
        m_Clock.Advance(1);
        client->Poll();
        EXPECT_FALSE(client->IsRetryWaiting());
    }
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 4; }));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"response", "hog ok 0", "response", "score ok 0"}));
    ASSERT_EQ(m_Server.RequestCount(), 8u);
    // Requests 1 to 6 are the repeats and must match the first one in full, hash included. Request
    // 7 is the score request.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(m_Server.Requests()[i].query, m_Server.Requests()[0].query) << i;
    // One true for each of the six lost replies. The score request waiting behind them adds none.
    EXPECT_EQ(std::count(m_Busy.begin(), m_Busy.end(), true), 6);
}

TEST_F(EventClient, ARetryCarriesExactlyTheFirstParameters)
{
    std::atomic<int> attempts{0};
    m_Server.Route("/entry.php",
                   [&](const HttpLoggedRequest&)
                   {
                       HttpReply reply(200, kOk);
                       if (++attempts == 1)
                           reply.dropAfter = 0;
                       return reply;
                   });
    auto client = MakeClient();
    const EventRequestPtr board = client->GetLeaderboardWithoutGuid("ev1");
    // Set after the request was sent, yet in time: the lost reply is only handled in a later Poll.
    board->SetMaxAttempts(game::CEventRequest::kUnlimitedAttempts);
    Watch(board, "board");
    ASSERT_TRUE(PollUntil(*client, [&] { return client->IsRetryWaiting(); }));
    m_Clock.Advance(1000);
    ASSERT_TRUE(PollUntil(*client, [&] { return !m_Events.empty(); }));
    ASSERT_EQ(m_Server.RequestCount(), 2u);
    // The repeat must not pick up a guid that the first request was sent without.
    EXPECT_EQ(Keys(Query(1)), (std::vector<std::string>{"appid", "action", "event_id", "limit", "hash"}));
    EXPECT_EQ(m_Server.Requests()[1].query, m_Server.Requests()[0].query);
}

TEST_F(EventClient, CancelDropsAWaitingRetryAndRequestsWithoutAttemptsFail)
{
    HttpReply cut(200, std::string(64, 'x'));
    cut.dropAfter = 0;
    m_Server.Route("/entry.php", cut);
    auto client = MakeClient();
    Watch(client->StartHog("ev1", "barn", 0), "hog");
    ASSERT_TRUE(PollUntil(*client, [&] { return client->IsRetryWaiting(); }));
    client->CancelAll();
    // Well past the longest wait of 15000 ms, so a retry that survived the cancel would be sent by
    // the polls below.
    m_Clock.Advance(60000);
    PollIdle(*client);
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    // The cancelled request gets no callback at all, not even a failure.
    EXPECT_EQ(m_Events, std::vector<std::string>{"apply"});

    // Without attempts a lost connection is a failure.
    m_Events.clear();
    // The same client still accepts requests after CancelAll.
    Watch(client->FinishEvent("ev1"), "finish");
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 2; }));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"apply", "finish failed -1"}));
}

TEST_F(EventClient, DebugEventModeAnswersFromCannedFiles)
{
    m_Debug->on = true;
    // The canned file is named after the request's action.
    m_Dir.Write("events/json/start-event.json", R"({"Response": {"status": 7, "data": {"score": 5}}})");
    m_Dir.Write("events/json/finish-event.json", "not json");
    auto client = MakeClient();

    const EventRequestPtr start = client->StartEvent("ev1", false);
    Watch(start, "start");
    start->DeliverCannedReply();
    // No Poll has run, so the canned reply is delivered within the call, to the running event
    // first as with a server reply.
    EXPECT_EQ(m_Events, (std::vector<std::string>{"response", "start ok 0"}));
    ASSERT_EQ(m_Responses.size(), 1u);
    EXPECT_EQ(m_Responses[0]["status"].asInt(), 7) << "the file's Response, passed with status 0";
    EXPECT_EQ(m_Responses[0]["data"]["score"].asInt(), 5);
    EXPECT_EQ(client->PendingCount(), 0u);

    // A canned file that is not JSON, or none at all: the request goes to the server.
    m_Events.clear();
    const EventRequestPtr finish = client->FinishEvent("ev1");
    Watch(finish, "finish");
    // Nothing usable to deliver, so the request stays with the client and the polls below complete
    // it.
    finish->DeliverCannedReply();
    Watch(client->GetUserScore("ev1"), "score");
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 4; }));
    EXPECT_EQ(m_Events, (std::vector<std::string>{"response", "finish ok 0", "response", "score ok 0"}));
    // Only the finish and score requests are counted, which also shows that the canned start never
    // reached the server.
    ASSERT_EQ(m_Server.RequestCount(), 2u);
    EXPECT_EQ(testing_support::QueryValue(m_Server.Requests()[0].query, "action"), "finish-event");

    // Outside debug-event mode a canned reply is never delivered.
    m_Debug->on = false;
    m_Events.clear();
    const EventRequestPtr again = client->StartEvent("ev1", false);
    Watch(again, "again");
    // The valid start-event file is still in place, so only the mode being off keeps it from being
    // delivered.
    again->DeliverCannedReply();
    EXPECT_TRUE(m_Events.empty());
    ASSERT_TRUE(PollUntil(*client, [&] { return m_Events.size() == 2; }));
    EXPECT_EQ(m_Server.RequestCount(), 3u);
}

TEST_F(EventClient, NoLogHoldsTheSaltOrTheHash)
{
    const std::string salt = "0a1b2c3d4e5f";
    // Set before either client is created, and different from the fixture's usual salt, so the
    // hash check below shows that the setting is the one used.
    m_Settings.Set("request_salt", salt);
    m_Settings.Set("log", "true");
    // A bare number answers the time request. The event request only has to finish, so any entry
    // in m_Events ends its wait.
    m_Server.Route("/entry.php", HttpReply(200, "1700000000"));
    auto client = MakeClient();
    game::CTimeClient times(m_Server.Url("/entry.php"));
    Watch(client->StartHog("ev1", "barn", 0), "hog");
    bool timed = false;
    const auto time = times.RequestTime("event");
    time->TimeReceived.Connect([&](int32_t) { timed = true; });
    ASSERT_TRUE(PollUntil(*client, [&] { return !m_Events.empty(); }));
    ASSERT_TRUE(PollUntil(times, [&] { return timed; }));
    ASSERT_EQ(m_Server.RequestCount(), 2u);
    const std::string hash = testing_support::QueryValue(m_Server.Requests()[0].query, "hash");
    EXPECT_EQ(hash, ExpectedHash(Query(0), salt)) << "signed with the setting's salt";
    // Destroys the client before its log is read, so anything written up to that point is checked
    // too.
    client.reset();
    for (const std::string name : {"event_client.log", "time_client.log", "engine.oblog"})
    {
        const std::string text = name == "engine.oblog" ? m_Log.Text() : m_Dir.Read(name);
        if (name != "engine.oblog")
        {
            // The masked parameter must be present. Otherwise an empty log would pass the two
            // checks below without proving anything.
            EXPECT_NE(text.find("hash=********"), std::string::npos) << name;
        }
        EXPECT_EQ(text.find(salt), std::string::npos) << name;
        EXPECT_EQ(text.find(hash), std::string::npos) << name;
    }
}

} // namespace
} // namespace events_test
