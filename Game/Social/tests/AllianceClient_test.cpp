// The alliance client against a loopback game server: the profile update, the leaderboard and the
// score update, their parameters, and what their callbacks get from good, odd and failed replies.

#include "Game/Social/CAllianceClient.h"
#include "SocialOnlineFixture.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::HttpReply;
using testing_support::QueryValue;

// Runs a real alliance client against a loopback server and checks both the queries it sends and
// what its callbacks receive. One route answers with whatever m_Reply holds when a request
// arrives, so a test sets the reply, makes the call, then uses Deliver to poll the client until
// nothing is pending. The identity is set once, yet later changes to m_Guid, m_Name, m_Avatar and
// m_Language show up in the calls that follow them.
class AllianceClientTest : public social_test::SocialOnlineTest
{
protected:
    void SetUp() override
    {
        SocialOnlineTest::SetUp();
        // No lock guards m_Reply, so it may be assigned only while no request is outstanding. The
        // table tests do so after Deliver has returned.
        m_Server.Route("/entry.php", [this](const testing_support::HttpLoggedRequest&) { return m_Reply; });
        m_Client.SetIdentity(Identity());
    }
    // `answered` is the total since the server started, not the number for this call, which is why
    // the loops pass a growing counter.
    void Deliver(size_t answered)
    {
        ASSERT_TRUE(m_Server.WaitForAnswered(answered, 20000));
        ASSERT_TRUE(testing_support::PollUntil(m_Client.GetClient(),
                                               [&] { return m_Client.GetClient().PendingCount() == 0; }));
    }

    HttpReply m_Reply{200, R"({"Response":{"status":0}})"};
    game::CAllianceClient m_Client;
};

TEST_F(AllianceClientTest, TheProfileCarriesOnlyWhatIsKnown)
{
    m_Avatar = "http://avatars.example/7.png";
    m_Name = u"Zoë & co-op_1.~";
    m_Client.UpdateUser();
    // The first request must already hold its own parameters here, or clearing the members would
    // empty it too.
    m_Name.clear();
    m_Avatar.clear();
    m_Language = "es_ES";
    m_Client.UpdateUser();
    // Without a guid the third update sends nothing, so only two answers are awaited below.
    m_Guid.clear();
    m_Client.UpdateUser();
    Deliver(2);
    ASSERT_EQ(m_Server.RequestCount(), 2u);
    // Each request has its own transfer: they may arrive in either order.
    const bool firstIsFull = QueryValue(Query(0), "photo") != "";
    // Only the first update had an avatar, so the presence of a photo tells the two requests
    // apart.
    const std::string full = Query(firstIsFull ? 0 : 1);
    const std::string bare = Query(firstIsFull ? 1 : 0);
    EXPECT_EQ(QueryValue(full, "action"), "update-user");
    EXPECT_EQ(QueryValue(full, "guid"), "guid-1");
    EXPECT_EQ(QueryValue(full, "photo"), "http://avatars.example/7.png");
    // Percent-encoded by the client (only letters and digits stay), then once more on the wire.
    EXPECT_EQ(QueryValue(full, "name"), "Zo%C3%AB%20%26%20co%2Dop%5F1%2E%7E");
    EXPECT_EQ(QueryValue(full, "lang"), "de");
    // Looks for "photo=" and the like in the raw query, so a parameter sent with an empty value
    // fails as well. The language was es_ES for this request and still no lang may appear.
    for (const char* key : {"photo", "name", "lang"})
        EXPECT_EQ(bare.find(std::string(key) + "="), std::string::npos) << key;
    EXPECT_EQ(game::AllianceLanguage("fr"), "fr");
    EXPECT_EQ(game::AllianceLanguage("ru_RU"), "ru");
    EXPECT_EQ(game::AllianceLanguage(""), "");
}

TEST_F(AllianceClientTest, TheLeaderboardIsOkOnlyForAnArray)
{
    struct Case
    {
        int status;
        const char* body;
        bool ok;
        // The type of the value handed to the callback, checked also when ok is false: an object
        // is passed on as it is, while a 500 gives null although its body holds a valid array.
        Json::ValueType users;
    };
    const Case cases[] = {
        {200, R"({"Response":{"status":0,"users":[{"name":"a"}]}})", true, Json::arrayValue},
        {200, R"({"Response":{"status":0,"users":{"x":{"name":"a"}}}})", false, Json::objectValue},
        {200, R"({"Response":{"status":0}})", false, Json::nullValue},
        {500, R"({"Response":{"status":0,"users":[]}})", false, Json::nullValue},
    };
    size_t answered = 0;
    for (const Case& c : cases)
    {
        m_Reply = HttpReply(c.status, c.body);
        int calls = 0;
        bool ok = true;
        // No case expects an int, so a callback that never ran can't pass by accident.
        Json::ValueType type = Json::intValue;
        ASSERT_TRUE(m_Client.GetLeaderboard("scene_7",
                                            [&](bool replyOk, const Json::Value& users)
                                            {
                                                ++calls;
                                                ok = replyOk;
                                                type = users.type();
                                            }));
        Deliver(++answered);
        EXPECT_EQ(calls, 1) << c.body;
        EXPECT_EQ(ok, c.ok) << c.body;
        EXPECT_EQ(type, c.users) << c.body;
    }
    const std::string query = Query(0);
    EXPECT_EQ(QueryValue(query, "action"), "get-leaderboard");
    // The leaderboard sends the player's guid as uid, while the profile update sends it as guid.
    EXPECT_EQ(QueryValue(query, "uid"), "guid-1");
    EXPECT_EQ(QueryValue(query, "event_id"), "adventure");
    EXPECT_EQ(QueryValue(query, "hog_id"), "scene_7");
    EXPECT_EQ(QueryValue(query, "limit"), "10");
}

TEST_F(AllianceClientTest, ScoresReadOnlyFromIntegers)
{
    struct Case
    {
        int status;
        const char* body;
        game::AllianceScoreReply expected;
    };
    // A score that is text, a fraction or beyond 32 bits (5000000000) reads as 0 and the reply
    // still counts as ok. A status other than 0 fails the whole reply, so its old_score of 10 is
    // not passed on.
    const Case cases[] = {
        {200, R"({"Response":{"status":0,"old_score":10,"cur_score":25}})", {true, 10, 25}},
        {200, R"({"Response":{"status":0,"old_score":"10","cur_score":2.5}})", {true, 0, 0}},
        {200, R"({"Response":{"status":0,"old_score":5000000000}})", {true, 0, 0}},
        {200, R"({"Response":{"status":1,"old_score":10}})", {false, 0, 0}},
        {404, "", {false, 0, 0}},
    };
    size_t answered = 0;
    for (const Case& c : cases)
    {
        m_Reply = HttpReply(c.status, c.body);
        // Starts from values that no case expects, so a missing callback shows as -1.
        game::AllianceScoreReply got{true, -1, -1};
        ASSERT_TRUE(m_Client.UpdateUserScore(1234, "scene_7",
                                             [&](bool ok, int32_t old, int32_t current) {
                                                 got = {ok, old, current};
                                             }));
        Deliver(++answered);
        EXPECT_EQ(got.ok, c.expected.ok) << c.body;
        EXPECT_EQ(got.oldScore, c.expected.oldScore) << c.body;
        EXPECT_EQ(got.currentScore, c.expected.currentScore) << c.body;
    }
    EXPECT_EQ(QueryValue(Query(0), "score"), "1234");
    EXPECT_EQ(QueryValue(Query(0), "action"), "update-user-score");
}

TEST_F(AllianceClientTest, WithoutAGuidNothingIsSentAndNoOneIsCalled)
{
    m_Guid.clear();
    int calls = 0;
    // A false return means the callback will not be called, so the caller must not wait for it.
    EXPECT_FALSE(m_Client.GetLeaderboard("h", [&](bool, const Json::Value&) { ++calls; }));
    EXPECT_FALSE(m_Client.UpdateUserScore(1, "h", [&](bool, int32_t, int32_t) { ++calls; }));
    m_Client.UpdateUser();
    // The refused calls must not even have created the underlying client, and Poll has to cope
    // with its absence.
    EXPECT_FALSE(m_Client.HasClient());
    m_Client.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

} // namespace
