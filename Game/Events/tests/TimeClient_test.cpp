// The time client against the loopback server: the request it signs, and the reply hook's cases.

#include "EventsNetFixture.h"

#include "Game/Events/CTimeClient.h"
#include "Game/Events/EventReplies.h"

namespace events_test
{
namespace
{

// Drives the real client against the loopback server, one canned reply at a time. Ask routes the
// reply, sends the request and polls until one of its two signals arrives, and the test then
// checks the returned Outcome. The parser behind the reply hook also gets direct calls in a plain
// TEST, which needs no server.
class TimeClient : public EventsNetTest
{
protected:
    struct Outcome
    {
        bool received = false;
        bool failed = false;
        int32_t time = 0;
    };
    Outcome Ask(int status, const std::string& body)
    {
        m_Server.Route("/entry.php", testing_support::HttpReply(status, body));
        game::CTimeClient client(m_Server.Url("/entry.php"));
        Outcome outcome;
        auto request = client.RequestTime("event");
        request->TimeReceived.Connect(
            [&](int32_t time)
            {
                outcome.received = true;
                outcome.time = time;
            });
        request->Failed.Connect([&] { outcome.failed = true; });
        // Either signal ends the wait, so a reply that fails shows up as failed instead of running
        // into the poll's limit.
        EXPECT_TRUE(PollUntil(client, [&] { return outcome.received || outcome.failed; }));
        return outcome;
    }
};

TEST_F(TimeClient, SignedRequestGivesTheServerTime)
{
    const Outcome outcome = Ask(200, "1700000000x");
    EXPECT_TRUE(outcome.received);
    EXPECT_EQ(outcome.time, 1700000000) << "trailing text after the digits is ignored";

    const auto query = Query(0);
    ASSERT_EQ(query.size(), 5u);
    // Keys are compared by position, so a change in their order fails the test as surely as a
    // missing key.
    const std::vector<std::string> keys = {"appid", "action", "guid", "class", "hash"};
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(query[i].first, keys[i]) << i;
    EXPECT_EQ(query[0].second, "fenrik");
    EXPECT_EQ(query[1].second, "time");
    EXPECT_EQ(query[2].second, kGuid);
    EXPECT_EQ(query[3].second, "event");
    EXPECT_EQ(query[4].second, ExpectedHash(query, online_test::kSalt));
    EXPECT_EQ(m_Log.Count("[CTimeRequest][1]: received response with code 200"), 1u);
}

TEST_F(TimeClient, UnusableRepliesFail)
{
    struct Case
    {
        int status;
        std::string body;
        const char* logged; // a level-3 line on "CTimeRequest", or null for none
    };
    // The values sit on the edges: 0 and -5 parse as numbers but are not positive, and 4294967296
    // is 2^32, which would turn into 0 if cut to 32 bits. The last case has a good body and fails
    // by its status alone.
    const Case cases[] = {
        {200, "", "reply is not a server time: \"\""},
        {200, "abc", "reply is not a server time: \"abc\""},
        {200, "0", "reply is not a server time"},
        {200, "-5", "reply is not a server time"},
        {200, "4294967296", "reply is not a server time"},
        {200, std::string(300, '7'), nullptr},
        {500, "1700000000", "received response with code 500"},
    };
    for (const Case& c : cases)
    {
        // For a null text this is the bare prefix, so errorsBefore counts every level-3 line of
        // the channel and the else branch can prove that none was added. The log runs on through
        // the loop, hence the count before and after.
        const std::string line = std::string("[CTimeRequest][3]: ") + (c.logged != nullptr ? c.logged : "");
        const size_t errorsBefore = m_Log.Count(line);
        const Outcome outcome = Ask(c.status, c.body);
        EXPECT_TRUE(outcome.failed) << c.body.substr(0, 20);
        EXPECT_FALSE(outcome.received) << c.body.substr(0, 20);
        if (c.logged != nullptr)
            EXPECT_EQ(m_Log.Count(line), errorsBefore + 1) << c.logged;
        else
            EXPECT_EQ(m_Log.Count("[CTimeRequest][3]: "), errorsBefore) << "a long body logs nothing more";
    }
}

TEST(ServerTimeReply, ReadsLikeAtoiWithinPositive32Bits)
{
    // Leading blanks and a plus sign are skipped, and reading stops at the first character that is
    // not a digit.
    EXPECT_EQ(game::ParseServerTime(" \t+42 rest"), 42);
    EXPECT_EQ(game::ParseServerTime("2147483647"), 2147483647);
    EXPECT_EQ(game::ParseServerTime("2147483648"), std::nullopt);
    EXPECT_EQ(game::ParseServerTime(std::string(20, '1')), std::nullopt) << "overflows";
    // The limit is on the whole reply, not on the number: 2 digits and 254 blanks make 256 bytes
    // and are refused, one blank less is accepted.
    EXPECT_EQ(game::ParseServerTime("12" + std::string(254, ' ')), std::nullopt) << "256 bytes";
    EXPECT_EQ(game::ParseServerTime("12" + std::string(253, ' ')), 12) << "255 bytes";
}

} // namespace
} // namespace events_test
