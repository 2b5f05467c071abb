// The visit record, the readers of the visit replies and the visit client's requests.

#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Visits/CVisit.h"
#include "Game/Visits/CVisitClient.h"
#include "Game/Visits/VisitReplies.h"

#include "engine/TextConv.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace
{

// A parse failure marks the test as failed but does not stop it; the value is returned as it
// stands.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream stream(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, &errors)) << text;
    return value;
}

TEST(Visit, ResetEmitsOnceAndTickExpiresWhatHasPassed)
{
    // The visit reads this variable through the lambda, so the test moves time by assigning to it.
    int64_t now = 1000;
    game::CVisit visit([] {
        game::FriendInfo info;
        info.guid = "f1";
        return info;
    }(), [&] { return now; });
    int changes = 0;
    visit.Changed().Connect([&] { changes++; });

    visit.Reset();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(visit.m_Used, 80);
    EXPECT_EQ(visit.m_Limit, 100);
    // Nothing has expired yet, so Tick returns false and must not emit.
    EXPECT_FALSE(visit.Tick());
    EXPECT_EQ(changes, 1);

    // At time 1000 the farm's 999 has passed while both mills, 1500 and 2000, are still to come.
    // The reset time 1200 has not been reached either, so the used count must stay at 80. The
    // doubled mill checks which entry a lookup returns.
    visit.m_ClickedHouses = {{"mill", 1500, 3}, {"farm", 999, 1}, {"mill", 2000, 4}};
    visit.m_ResetTime = 1200;
    EXPECT_TRUE(visit.Tick()); // the farm's entry has expired
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(visit.IsHouseClicked("farm"));
    ASSERT_NE(visit.FindClickedHouse("mill"), nullptr);
    EXPECT_EQ(visit.FindClickedHouse("mill")->value, 3); // the first of that name
    EXPECT_EQ(visit.m_Used, 80);

    // One past 1200 clears the used count and the reset time with a single signal.
    now = 1201; // past the reset time
    EXPECT_TRUE(visit.Tick());
    EXPECT_EQ(visit.m_Used, 0);
    EXPECT_EQ(visit.m_ResetTime, 0);
    EXPECT_EQ(changes, 3);

    // A reset that finds something to expire emits through its Tick only.
    visit.m_ResetTime = 5;
    // The reset time 5 is long past at 1201, so the Tick inside Reset already emits. A second
    // signal from Reset itself would make the count 5 instead of 4.
    visit.Reset();
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(visit.m_ClickedHouses.empty());
}

TEST(VisitReplies, RewardsAreTheIntegerMembersOnly)
{
    struct Case
    {
        const char* reply;
        std::map<std::string, int> rewards;
    };
    // The refused values are a number in quotes, the reals 2.5 and 1.0, and 4294967296, which is
    // one more than 32 bits can hold. The negative -2 is kept, as the sign is not checked.
    const Case cases[] = {
        {R"({"data": {"rewards": {"wood": 5, "gold": "3"}}})", {{"wood", 5}}},
        {R"({"data": {"rewards": {"food": 2.5, "gems": 1.0, "big": 4294967296, "neg": -2}}})", {{"neg", -2}}},
        {R"({"data": {"rewards": [1, 2]}})", {}},
        {R"({"data": "none"})", {}},
        {R"(null)", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::ReadLocationRewards(ParseJson(c.reply)), c.rewards) << c.reply;
}

TEST(VisitReplies, ARandomUserNeedsAnObject)
{
    const auto user = game::ReadRandomUser(
        ParseJson(R"({"data": {"guid": "g7", "avatar": "http://a/b.png", "name": "J\u00f6rg", "x": 1}})"));
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->guid, "g7");
    EXPECT_EQ(user->avatar, "http://a/b.png");
    EXPECT_EQ(user->name, u"J\u00f6rg");
    // The numeric guid reads as empty, yet a user is still returned: the shape of "data" decides
    // that, not its members.
    const auto partial = game::ReadRandomUser(ParseJson(R"({"data": {"guid": 7, "name": "n"}})"));
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->guid, "");
    for (const char* reply : {R"({"data": [1]})", R"({"data": "g7"})", R"({})", R"(null)"})
        EXPECT_FALSE(game::ReadRandomUser(ParseJson(reply)).has_value()) << reply;
}

// Points the client at the test server, where one fixed reply serves all the actions. Clients read
// m_Guid through a lambda, so a test can change or empty it.
class VisitClientTest : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Server.Route("/entry.php", testing_support::HttpReply(200, R"({"Response": {"status": 0}})"));
        m_Settings.Set("entry_url", m_Server.Url("/entry.php"));
    }
    // Polls until n replies arrived.
    void WaitForReplies(game::CVisitClient& client, const int& replies, int n)
    {
        // Replies are delivered inside Poll, so the loop has to keep calling it. It gives up after
        // 2000 rounds of at least 2 ms, about four seconds. The counter is taken by reference to
        // see the callbacks' increments.
        for (int i = 0; i < 2000 && replies < n; ++i)
        {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(replies, n);
    }
    std::string m_Guid = "me";
};

TEST_F(VisitClientTest, EveryActionCarriesAppGuidThenActionAndItsOwnParameters)
{
    game::CVisitClient client([this] { return m_Guid; });
    int replies = 0;
    const auto count = [&](const game::CHttpResponse&) { replies++; };
    // An empty first argument must leave "exclude" out of the query altogether; the next call,
    // with "old", must include it.
    ASSERT_TRUE(client.GetRandomUser("", count));
    ASSERT_TRUE(client.GetRandomUser("old", count));
    ASSERT_TRUE(client.LocationInfo("f1", count));
    ASSERT_TRUE(client.LocationClick("f1", "mill", count));
    ASSERT_TRUE(client.RemoveLimitersCheat(count));
    WaitForReplies(client, replies, 5);

    std::vector<std::string> queries;
    for (const auto& request : m_Server.Requests())
    {
        // The key order up to the signature, which comes last.
        std::string keys;
        // Just the action's value is kept; for the other parameters the key alone is compared, so
        // the expected texts do not depend on the signature.
        for (const auto& [key, value] : testing_support::ParseQuery(request.query))
            keys += key + (key == "action" ? "=" + value : "") + " ";
        queries.push_back(keys);
    }
    // The five requests are sent without waiting in between and may arrive in any order, so they
    // are sorted before comparing.
    std::sort(queries.begin(), queries.end());
    EXPECT_EQ(queries, (std::vector<std::string>{
                           "appid guid action=get-random-user exclude hash ",
                           "appid guid action=get-random-user hash ",
                           "appid guid action=location-click fguid house hash ",
                           "appid guid action=location-info fguid hash ",
                           "appid guid action=remove-limiters-cheat hash ",
                       }));
}

// An empty guid makes each call return false. The callback must not run, even after a Poll, no
// request may be left pending, and the server must have seen none.
TEST_F(VisitClientTest, WithoutTheGuidNothingIsSent)
{
    m_Guid.clear();
    game::CVisitClient client([this] { return m_Guid; });
    int replies = 0;
    const auto count = [&](const game::CHttpResponse&) { replies++; };
    EXPECT_FALSE(client.GetRandomUser("", count));
    EXPECT_FALSE(client.LocationInfo("f1", count));
    EXPECT_FALSE(client.LocationClick("f1", "mill", count));
    EXPECT_FALSE(client.RemoveLimitersCheat(count));
    client.Poll();
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(client.Client().PendingCount(), 0u);
    EXPECT_TRUE(m_Server.Requests().empty());
}

} // namespace
