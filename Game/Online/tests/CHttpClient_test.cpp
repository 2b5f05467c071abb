// Signed requests on the wire, the reply unwrap, delivery through Poll, the HTTP-off switch and the
// client's lifetime against transfers still running.

#include "OnlineFixture.h"

#include "Game/Online/ServerSettings.h"
#include "testing/RefusedPort.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>

namespace
{

using namespace online_test;
using testing_support::HttpReply;
using testing_support::Md5HexForTest;
using testing_support::PollUntil;

// Holds a route's reply until the test lets it go.
class Gate
{
public:
    // The flag is set under the mutex, so a waiter either sees it before it sleeps or is already
    // asleep when the notification comes. There is no way to close the gate again: once opened,
    // later calls of Wait return at once.
    void Open()
    {
        std::lock_guard lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    // Waits with no time limit. A test whose route waits here has to call Open before it expects
    // that reply, or the handler stays blocked.
    void Wait()
    {
        std::unique_lock lock(m_Mutex);
        // The predicate covers both a spurious wake-up and an Open that came first; a bare wait
        // would miss a notification sent before it began.
        m_Changed.wait(lock, [&] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    // Guarded by m_Mutex, since the test's thread writes it while a route handler reads it.
    bool m_Open = false;
};

// Adds a blocking exchange to the online fixture, for tests that care about what the server saw
// rather than about when the reply was delivered.
class HttpClientTest : public OnlineTest
{
protected:
    // Sends and waits for delivery; the query the server received.
    std::string SendAndReceive(game::CHttpClient& client, const std::shared_ptr<game::CHttpRequest>& request)
    {
        // The connected function refers to this local and stays connected after the return, so
        // pass a request that will not be sent again.
        bool delivered = false;
        request->m_Completed.Connect([&](const game::CHttpResponse*) { delivered = true; });
        client.Send(request, "");
        EXPECT_TRUE(PollUntil(client, [&] { return delivered; }));
        // Takes the newest logged request, which is this one as long as nothing else is in flight.
        // An empty string means that nothing is in the server's log.
        const auto requests = m_Server.Requests();
        return requests.empty() ? std::string() : requests.back().query;
    }
};

TEST_F(HttpClientTest, SignedQueryKeepsTheSetOrderAndEndsWithTheHash)
{
    m_Server.Route("/entry.php", HttpReply(200, "{}"));
    game::CHttpClient client(m_Server.Url("/entry.php"), "");
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> params;
        std::string query;     // without "hash"
        // The values alone, joined without separators in the byte order of their keys. For
        // appid=fenrik, action=get-user-id, adid=42 the keys sort as action, adid, appid, which
        // gives "get-user-id42fenrik", although the query keeps the order in which they were set.
        std::string hashInput; // before the salt
    };
    const Case cases[] = {
        {{{"appid", "fenrik"}, {"action", "get-user-id"}, {"adid", "42"}},
         "appid=fenrik&action=get-user-id&adid=42&",
         "get-user-id42fenrik"},
        // Set twice: first place, last value, and only that value signed.
        {{{"a", "1"}, {"b", "2"}, {"a", "3"}}, "a=3&b=2&", "32"},
        // An empty value: the bare key, nothing in the hash.
        {{{"name", ""}, {"x", "1"}}, "name&x=1&", "1"},
        // Upper case sorts first; a key before the longer keys it begins.
        {{{"b", "1"}, {"B", "2"}, {"bb", "3"}}, "b=1&B=2&bb=3&", "213"},
        // Values are escaped on the wire, signed raw.
        {{{"name", "A b&c"}}, "name=A%20b%26c&", "A b&c"},
        {{}, "", ""},
    };
    for (const Case& c : cases)
    {
        // Without this, a case whose request never arrived would be compared with the query of the
        // case before it.
        m_Server.ClearRequests();
        const std::string query = SendAndReceive(client, Request(client, c.params));
        // Each parameter in c.query brings its own trailing "&", so "hash=" can be appended
        // directly. With no parameters the query is the hash alone, taken over the salt by itself.
        EXPECT_EQ(query, c.query + "hash=" + Md5HexForTest(c.hashInput + kSalt)) << c.query;
    }
    // The request's own parameters never hold the hash, so a second dispatch signs afresh.
    auto request = Request(client, {{"k", "v"}});
    // Sent for its effect on the request object: signing has to add the hash to the outgoing query
    // and leave the parameter list as it was.
    SendAndReceive(client, request);
    EXPECT_EQ(request->GetParams().GetKeys(), std::vector<std::string>{"k"});
}

TEST_F(HttpClientTest, TheConfiguredSaltSignsAndOneOfTheWrongFormIsIgnored)
{
    m_Server.Route("/entry.php", HttpReply(200, "{}"));
    game::CHttpClient client(m_Server.Url("/entry.php"), "");
    // Set after the client was built, so the test also shows that the salt is not fixed at
    // construction.
    m_Settings.Set("request_salt", "00112233aabb");
    EXPECT_EQ(SendAndReceive(client, Request(client, {{"k", "v"}})),
              "k=v&hash=" + Md5HexForTest("v00112233aabb"));
    // The fallback is the built-in salt, not the last good one: the hash expected below uses kSalt
    // although "00112233aabb" was in force a moment ago.
    m_Settings.Set("request_salt", "NOT-A-SALT");
    EXPECT_EQ(SendAndReceive(client, Request(client, {{"k", "v"}})),
              "k=v&hash=" + Md5HexForTest("v" + kSalt));
}

TEST_F(HttpClientTest, RepliesUnwrapOnlyForAnIntegerStatusZeroIn200)
{
    struct Case
    {
        int status;
        std::string body;
        bool unwraps;
    };
    // The status must be a JSON integer, so "0", 0.0 and false fail even though they would convert
    // to zero. The second row passes because a comment after the value is tolerated. The 5000 open
    // brackets go past jsoncpp's default nesting limit, which raises an exception instead of
    // returning a parse error, so that row needs its own handling in the client.
    const Case cases[] = {
        {200, R"({"Response":{"status":0,"data":{"guid":"g1"}}})", true},
        {200, R"({"Response":{"status":0}} // trailing comment)", true},
        {200, R"({"Response":{"status":"0"}})", false},
        {200, R"({"Response":{"status":0.0}})", false},
        {200, R"({"Response":{"status":false}})", false},
        {200, R"({"Response":{"status":1}})", false},
        {200, R"({"Response":{}})", false},
        {200, R"({"status":0})", false},
        {200, R"({"Response":5})", false},
        {200, R"({"Response":[0]})", false},
        {200, R"([1,2])", false},
        {200, "not json", false},
        {200, std::string(5000, '['), false},
        {200, "", false},
        {500, R"({"Response":{"status":0}})", false},
    };
    game::CHttpClient client(m_Server.Url("/"), "");
    // Sized up front and filled by index, because the transfers run side by side and may finish in
    // any order. A default Json::Value is null, the same value that a reply which does not unwrap
    // leaves here.
    std::vector<Json::Value> results(std::size(cases));
    size_t delivered = 0;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const std::string path = "/r" + std::to_string(i);
        m_Server.Route(path, HttpReply(cases[i].status, cases[i].body));
        auto request = Request(client);
        // The index is captured by value, since the loop variable has moved on by the time of
        // delivery. The other captures refer to locals that outlive the polling below.
        request->m_Completed.Connect(
            [&, i](const game::CHttpResponse* response)
            {
                EXPECT_EQ(response->GetStatus(), cases[i].status);
                EXPECT_EQ(response->GetBody(), cases[i].body);
                results[i] = response->GetResponseJson();
                // Needs no lock: completions run inside Poll, on the thread of this test.
                ++delivered;
            });
        // SendTo names the target address itself, so one client can serve a separate route for
        // each row.
        client.SendTo(m_Server.Url(path), request, "");
    }
    // Has to be fatal: an undelivered row would leave a null result and look just like a reply
    // that was rightly not unwrapped.
    ASSERT_TRUE(PollUntil(client, [&] { return delivered == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(!results[i].isNull(), cases[i].unwraps) << cases[i].status << " " << cases[i].body;
    // What comes back is the object under "Response", so "data" and "status" are reached without
    // naming the wrapper.
    EXPECT_EQ(results[0]["data"]["guid"].asString(), "g1");
    EXPECT_EQ(results[0]["status"].asInt(), 0);
}

TEST_F(HttpClientTest, DeliversInCompletionOrderOnlyThroughPoll)
{
    Gate slowA;
    // Holds back the first request sent, so that the second finishes first and the order of
    // sending differs from the order of completion.
    m_Server.Route("/a",
                   [&](const testing_support::HttpLoggedRequest&)
                   {
                       slowA.Wait();
                       return HttpReply(200, "A");
                   });
    m_Server.Route("/b", HttpReply(200, "B"));
    game::CHttpClient client(m_Server.Url("/"), "");
    std::vector<std::string> order;
    auto a = Request(client);
    auto b = Request(client);
    for (const auto& request : {a, b})
        request->m_Completed.Connect([&](const game::CHttpResponse* r) { order.emplace_back(r->GetBody()); });
    client.SendTo(m_Server.Url("/a"), a, "");
    client.SendTo(m_Server.Url("/b"), b, "");
    // Nothing arrives between polls, however long the transfer has been finished.
    ASSERT_TRUE(m_Server.WaitForAnswered(1, 20000));
    // The server having answered does not mean that the client has taken the reply in.
    // CompletedCount shows a transfer that is finished and waiting for Poll, and from then on an
    // empty list really proves something.
    while (client.CompletedCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 1; }));
    // Opened after B was delivered, so A cannot overtake it.
    slowA.Open();
    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CancelAllBeforePollDeliversNothing)
{
    m_Server.Route("/x", HttpReply(200, "x"));
    game::CHttpClient client(m_Server.Url("/x"), "");
    int calls = 0;
    auto done = Request(client);
    done->m_Completed.Connect([&](const game::CHttpResponse*) { ++calls; });
    client.Send(done, "");
    // Waits for the finished state first, so that CancelAll meets a reply that is ready for
    // delivery and not a transfer still under way.
    while (client.CompletedCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Cancelling must drop finished replies too; otherwise the Poll below would still call the
    // function.
    client.CancelAll();
    client.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletionFunctionsMaySendCancelAndDestroyTheClient)
{
    m_Server.Route("/x", HttpReply(200, "x"));
    auto client = std::make_unique<game::CHttpClient>(m_Server.Url("/x"), "");
    std::vector<std::string> events;
    auto first = Request(*client);
    auto second = Request(*client);
    // Connected before anything is sent, because the completion of the first request sends this
    // one.
    second->m_Completed.Connect(
        [&](const game::CHttpResponse*)
        {
            events.push_back("second");
            client->Poll(); // a nested poll finds nothing more to do
            client.reset(); // the owner lets its client go from inside a completion
        });
    // Sending from inside a completion adds to the client's work while its Poll is still on the
    // stack, so Poll has to cope with new requests during delivery.
    first->m_Completed.Connect(
        [&](const game::CHttpResponse*)
        {
            events.push_back("first");
            client->Send(second, "");
        });
    client->Send(first, "");
    // A hand-written loop instead of PollUntil, which would hold a reference to a client that is
    // destroyed halfway. The pointer is tested again before each poll.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (client && std::chrono::steady_clock::now() < deadline)
    {
        // On the last round the client is deleted while this call is running, so Poll must not
        // touch its own members after the completion returns.
        client->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(client);
}

TEST_F(HttpClientTest, ANestedPollKeepsTheOrderOfCompletion)
{
    m_Server.Route("/x", HttpReply(200, "x"));
    game::CHttpClient client(m_Server.Url("/x"), "");
    std::vector<std::string> events;
    // Sent one after the other, each finished before the next goes: completion order A, B, C.
    for (const char* name : {"A", "B", "C"})
    {
        auto request = Request(client);
        // A copy for each request, since the functions run after the loop has ended.
        const std::string label = name;
        request->m_Completed.Connect(
            [&, label](const game::CHttpResponse*)
            {
                events.push_back(label);
                if (label == "A")
                {
                    client.Poll();
                    events.push_back("A done");
                }
            });
        // Nothing polls inside this loop, so the count of undelivered replies only grows. Waiting
        // for it to change puts the three completions in a known order.
        const size_t before = client.CompletedCount();
        client.Send(request, "");
        while (client.CompletedCount() == before)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This one call delivers the three replies: A's function polls again, and that inner poll
    // hands out B and C before A goes on. If the nested poll did nothing, the list would read A,
    // "A done", B, C.
    client.Poll();
    EXPECT_EQ(events, (std::vector<std::string>{"A", "B", "C", "A done"}));
}

TEST_F(HttpClientTest, AClientDestroyedMidTransferLeavesItsRequestsHarmless)
{
    // Declared outside the client's scope, because the route handlers still wait on it after the
    // client is gone.
    Gate reply;
    m_Server.Route("/slow",
                   [&](const testing_support::HttpLoggedRequest&)
                   {
                       reply.Wait();
                       return HttpReply(200, "late");
                   });
    int calls = 0;
    // Keeps one request alive past its client, while the other is left to the client's ownership;
    // the two end their lives in different ways.
    std::shared_ptr<game::CHttpRequest> kept;
    {
        game::CHttpClient client(m_Server.Url("/slow"), "");
        kept = Request(client);
        kept->m_Completed.Connect([&](const game::CHttpResponse*) { ++calls; });
        client.Send(kept, "");
        client.Send(Request(client), ""); // held by the client alone
        // Both requests must have reached the server before the scope ends. Otherwise the client
        // might be destroyed before a transfer had started, and the test would show nothing about
        // running ones.
        ASSERT_TRUE(PollUntil(client, [&] { return m_Server.RequestCount() == 2; }));
    }
    // The transfers end after their client: nothing is called and nothing touches freed memory.
    reply.Open();
    // Waiting until both replies are out lets the late transfers play through before the kept
    // request is released.
    ASSERT_TRUE(m_Server.WaitForAnswered(2, 20000));
    kept.reset();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, HttpOffSendsNothingAndFailsAtTheNextPoll)
{
    m_Server.Route("/x", HttpReply(200, "x"));
    game::CHttpClient client(m_Server.Url("/x"), "");
    game::SetHttpClientOff(true);
    // The repeated call must show no second box: the message belongs to a change of the switch,
    // not to each call.
    game::SetHttpClientOff(true);
    EXPECT_EQ(m_Boxes->texts, std::vector<std::string>{"HttpClient is OFF"});
    int status = -1;
    auto request = Request(client, {{"k", "v"}});
    request->m_Completed.Connect([&](const game::CHttpResponse* r) { status = r->GetStatus(); });
    client.Send(request, "");
    // Still -1, so Send does not report the failure from within itself. Callers can rely on a
    // completion coming later, through Poll, even with HTTP off.
    EXPECT_EQ(status, -1);
    client.Poll();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(m_Server.RequestCount(), 0u);
    // The switch outlives this client, so it is turned back on before the test ends.
    game::SetHttpClientOff(false);
    EXPECT_EQ(m_Boxes->texts, (std::vector<std::string>{"HttpClient is OFF", "HttpClient is ON"}));
}

TEST_F(HttpClientTest, ARefusedConnectionIsDeliveredWithStatusZero)
{
    testing_support::RefusedPort refused;
    game::CHttpClient client(refused.Url("/entry.php"), "");
    // Both start at values the failure cannot produce, -1 and 1, so the zeros checked at the end
    // must come from the completion.
    int status = -1;
    size_t length = 1;
    auto request = Request(client, {{"k", "v"}});
    request->m_Completed.Connect(
        [&](const game::CHttpResponse* r)
        {
            status = r->GetStatus();
            length = r->GetPayloadLength();
        });
    client.Send(request, "");
    ASSERT_TRUE(PollUntil(client, [&] { return status != -1; }));
    // Zero stands for "no HTTP reply" and cannot be mistaken for a status sent by a server.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(length, 0u);
}

TEST_F(HttpClientTest, ARequestThatIsNeverAnsweredIsDeliveredWithStatusZeroAtItsTimeOut)
{
    struct Case
    {
        const char* setting; // nullptr: absent
        int32_t seconds;
    };
    // A value counts only if the whole text is a non-negative number: "2s" gives the default 15,
    // not 2, and "-2" gives 15 as well. "0" is a valid setting and is kept as 0.
    const Case cases[] = {{nullptr, 15}, {"", 15},    {"1", 1},   {"0", 0},
                          {"90", 90},    {"abc", 15}, {"-2", 15}, {"2s", 15}};
    for (const Case& c : cases)
    {
        // New settings for each row, so the row without a value sets nothing at all.
        testing_support::ScopedGameSettings settings;
        if (c.setting != nullptr)
            settings.Set("request_timeout", c.setting);
        game::CHttpClient client(m_Server.Url("/x"), "");
        // The time-out is already on the request when it is made, before it is sent; a later
        // change of the setting would have to reach the request some other way.
        EXPECT_EQ(Request(client)->m_Timeout, c.seconds) << (c.setting ? c.setting : "absent");
        EXPECT_EQ(game::GetRequestTimeout(), c.seconds);
    }

    // Must come before the request is made, and keeps the wait for the silent route to about a
    // second instead of 15.
    m_Settings.Set("request_timeout", "1");
    HttpReply silent(200, "never");
    silent.silent = true;
    m_Server.Route("/silent", silent);
    game::CHttpClient client(m_Server.Url("/silent"), "");
    int status = -1;
    auto request = Request(client, {{"k", "v"}});
    request->m_Completed.Connect([&](const game::CHttpResponse* r) { status = r->GetStatus(); });
    client.Send(request, "");
    ASSERT_TRUE(PollUntil(client, [&] { return status != -1; }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientTest, TheLogHoldsNoSecretNoHashAndNoStatisticsSignature)
{
    m_Settings.Set("log", "true");
    m_Server.Route("/entry.php", HttpReply(200, R"({"Response":{"status":0}})"));
    m_Server.RoutePrefix("/stat/",
                         [](const testing_support::HttpLoggedRequest&) { return HttpReply(200, "ok"); });
    std::string hash;
    {
        // The inner scope ends the client before the log is read, so that no line is still held
        // back in an open file.
        game::CHttpClient client(m_Server.Url("/entry.php"), "user_manager.log");
        ASSERT_TRUE(client.IsLogging());
        auto request = Request(client, {{"appid", "fenrik"}, {"action", "get-user-id"}, {"adid", "42"}});
        SendAndReceive(client, request);
        // Taken from the query that the server received, so the search below looks for the hash
        // that was really sent.
        hash = testing_support::QueryValue(m_Server.Requests().back().query, "hash");

        bool delivered = false;
        auto statistics = Request(client);
        statistics->m_Completed.Connect([&](const game::CHttpResponse*) { delivered = true; });
        client.SendStatistics(m_Server.Url("/stat/"), statistics, "");
        ASSERT_TRUE(PollUntil(client, [&] { return delivered; }));
        // The signature travels as the end of the path, while the log line checked below stops at
        // "/stat/".
        EXPECT_EQ(m_Server.Requests().back().path, "/stat/" + game::GetStatisticsSignature());
    }
    const std::string log = m_Dir.Read("user_manager.log");
    // The parameters stay readable in the log; just the value of the hash is replaced by
    // asterisks.
    EXPECT_NE(log.find("HTTP Request: " + m_Server.Url("/entry.php") +
                       "?appid=fenrik&action=get-user-id&adid=42&hash=********\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("HTTP Response: code=200, payload: {\"Response\":{\"status\":0}}\n"),
              std::string::npos);
    EXPECT_NE(log.find("HTTP Request: " + m_Server.Url("/stat/") + "\n"), std::string::npos);
    // An MD5 in hex has 32 digits. An empty string would be found in any log, and the loop below
    // would then fail for a misleading reason.
    ASSERT_EQ(hash.size(), 32u);
    for (const std::string& secret :
         {kSalt, hash, game::GetStatisticsSignature(), game::GetOnlineSecret(game::OnlineSecret::StatToken)})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(HttpClientTest, AnUnopenableLogFileLeavesTheClientWorking)
{
    m_Settings.Set("log", "true");
    m_Server.Route("/x", HttpReply(200, "x"));
    // Points the log at a folder that does not exist, so opening the file fails although logging
    // is switched on.
    game::CScopedService<game::IOnlineLogFolder> missing(
        std::make_shared<testing_support::FixedOnlineLogFolder>(m_Dir / "no/such/folder"));
    game::CHttpClient client(m_Server.Url("/x"), "client.log");
    bool delivered = false;
    auto request = Request(client);
    // Asks for status 200 and not just for a completion, since a failed transfer is delivered too.
    request->m_Completed.Connect([&](const game::CHttpResponse* r) { delivered = r->GetStatus() == 200; });
    client.Send(request, "");
    EXPECT_TRUE(PollUntil(client, [&] { return delivered; }));
}

TEST(HttpStatisticsSignature, IsTwentyTwoUrlSafeCharacters)
{
    testing_support::ScopedGameSettings settings;
    const std::string signature = game::GetStatisticsSignature();
    // 16 bytes are 128 bits; at 6 bits a character that takes 22 characters, where padded base64
    // would have 24.
    EXPECT_EQ(signature.size(), 22u);
    EXPECT_EQ(signature.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // A configured token of the right form changes it.
    settings.Set("stat_token", "0123456789abcdef0123456789abcdef/fenrik_pc.log");
    // Shows that the signature is worked out from the current setting at each call and not kept
    // from the first one.
    EXPECT_NE(game::GetStatisticsSignature(), signature);
}

// Many short-lived clients with transfers finishing while they are polled, cancelled and destroyed:
// the worker's intake and the main thread's delivery and release meet under the sanitizers.
TEST_F(HttpClientTest, StressClientsComeAndGoWhileTransfersFinish)
{
    m_Server.Route("/x", HttpReply(200, R"({"Response":{"status":0}})"));
    // Round modulo 5 sets the number of polls and round modulo 3 the way the client ends. The pair
    // repeats after 15 rounds, so 40 rounds meet each combination at least twice.
    for (int round = 0; round < 40; ++round)
    {
        auto client = std::make_unique<game::CHttpClient>(m_Server.Url("/x"), "");
        int delivered = 0;
        for (int i = 0; i < 6; ++i)
        {
            auto request = Request(*client, {{"i", std::to_string(i)}});
            request->m_Completed.Connect([&](const game::CHttpResponse* r)
                                         { delivered += r->GetStatus() == 200; });
            client->Send(request, "");
        }
        for (int poll = 0; poll < round % 5; ++poll)
        {
            client->Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Three endings: cancel and then destroy, deliver the whole batch and then destroy, or,
        // when the remainder is 2, destroy at once with whatever is still running or undelivered.
        if (round % 3 == 0)
            client->CancelAll();
        else if (round % 3 == 1)
        {
            // The count includes replies handed out by the short polls above, so it reaches 6
            // however many those already took.
            EXPECT_TRUE(PollUntil(*client, [&] { return delivered == 6; })) << round;
        }
    }
}

} // namespace
