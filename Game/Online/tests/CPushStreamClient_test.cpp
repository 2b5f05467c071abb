// The push-message client against a scripted game server with fake frame time: fetch, delivery,
// confirmation and the skip mark; time-outs and retry waits; outgoing messages; replies and elements
// that cannot be read.

#include "Game/Online/CPushStreamClient.h"
#include "Game/State/Classes/CNetworkState.h"
#include "OnlineFixture.h"
#include "testing/OnlineIdentityFakes.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace
{

using game::CPushStreamClient;
using testing_support::HttpReply;
using testing_support::QueryValue;

// Drives the singleton client by hand: time passes only through the value given to Tick, while the
// transfers themselves run in real time against the loopback server. The tests script the replies
// by action and then check the client's state and the list of actions.
class PushStreamTest : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Server.Route("/entry.php",
                       [this](const testing_support::HttpLoggedRequest& request)
                       {
                           // The handler runs on the server's side while the test changes replies
                           // and reads actions, so both containers are used under this lock.
                           std::lock_guard lock(m_Mutex);
                           const std::string action = QueryValue(request.query, "action");
                           // Records the action with its uid in order of arrival, for example
                           // "get-messages g1".
                           m_Actions.push_back(action + " " + QueryValue(request.query, "uid"));
                           auto found = m_Replies.find(action);
                           // An action without a scripted reply gets 404, so a test that forgets
                           // to set one sees a failed request and not a hang.
                           return found != m_Replies.end() ? found->second : HttpReply(404, "");
                       });
        // The text "OK" matters: with status 0 and another message the client does not count the
        // batch as confirmed.
        SetReply("mark-messages-received", HttpReply(200, R"({"Response":{"status":0,"message":"OK"}})"));
        SetReply("create-message", HttpReply(200, R"({"Response":{"status":0}})"));
        // Set before the first call of Client(), so the address is in place whenever the singleton
        // reads it.
        m_Settings.Set("entry_url", m_Server.Url("/entry.php"));
        Client().BindState(&m_State);
        // Fixed at 5000 against the timestamp 4000 in the scripted batches, which makes the
        // expected server time offset 1000.
        Client().SetClock([] { return int64_t{5000}; });
        // Reads the member at each call, so a test can change the guid while the client is
        // running.
        Client().SetGuidSource([this] { return m_Guid; });
        Client().Subscribe(&m_Subscriber);
    }
    void TearDown() override
    {
        // The singleton has been given pointers to this fixture's state and subscriber and a
        // function that uses the fixture itself. It has to go before they do, and before the base
        // class takes down the rest.
        CPushStreamClient::DestroyInstance();
        OnlineTest::TearDown();
    }

    static CPushStreamClient& Client() { return CPushStreamClient::Instance(); }
    void SetReply(const std::string& action, HttpReply reply)
    {
        std::lock_guard lock(m_Mutex);
        m_Replies[action] = std::move(reply);
    }
    // Takes the text of a JSON array and puts it unescaped into a successful reply, so broken
    // elements can be passed through as they are.
    void SetMessages(const std::string& messagesJson)
    {
        SetReply("get-messages", HttpReply(200, R"({"Response":{"status":0,"timestamp":4000,"messages":)" +
                                                    messagesJson + "}}"));
    }
    // Returns a copy made under the lock, so that a request arriving later cannot change the list
    // while a test compares it.
    std::vector<std::string> Actions()
    {
        std::lock_guard lock(m_Mutex);
        return m_Actions;
    }
    // Ticks without time passing until the request on the way was delivered.
    void Deliver()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Client().Client().PendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A tick of zero delivers finished replies and moves no countdown, so waiting here for
            // the network cannot trigger a time-out or use up a retry wait.
            Client().Tick(0);
        }
        // A fatal check in a helper ends just the helper, so the test that called it carries on
        // after a failure.
        ASSERT_EQ(Client().Client().PendingCount(), 0u);
    }
    // One whole exchange: fetch, process, confirm.
    void FetchAndConfirm()
    {
        Client().Tick(16); // sends get-messages
        Deliver();
        Client().Tick(0); // processes
        Client().Tick(0); // sends mark-messages-received
        Deliver();
    }

    std::mutex m_Mutex;
    std::map<std::string, HttpReply> m_Replies;
    std::vector<std::string> m_Actions;
    std::string m_Guid = "g1";
    game::CPushStreamState m_State{nullptr, ob::ShortString("pushstream")};
    testing_support::RecordingPushSubscriber m_Subscriber;
};

TEST_F(PushStreamTest, FetchDeliversConfirmsAndClearsTheMark)
{
    // Ids and timestamps may be strings or numbers, and a message that is the literal true arrives
    // as the text "true".
    SetMessages(R"([{"id":"1","timestamp":"12","message":"hi","additional":["a"]},
                    {"id":2,"timestamp":3,"message":true}])");
    testing_support::RecordingPushSubscriber second;
    Client().Subscribe(&second);
    FetchAndConfirm();
    EXPECT_EQ(m_Subscriber.ids, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(m_Subscriber.texts, (std::vector<std::string>{"hi", "true"}));
    EXPECT_TRUE(second.ids.empty()); // the first taker wins
    EXPECT_EQ(Client().GetServerTimeOffset(), 1000);
    EXPECT_EQ(m_State.m_LastMsgId.Get(), "2");
    // The mark is emptied once the server has confirmed; m_LastMsgId keeps the highest id.
    EXPECT_EQ(m_State.m_DelMsgId.Get(), "");
    EXPECT_EQ(Client().GetState(), CPushStreamClient::Idle);
    EXPECT_FALSE(Client().IsPollDue());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"get-messages g1", "mark-messages-received g1"}));
    // This subscriber is a local and dies before TearDown destroys the client, which would
    // otherwise be left with its address.
    Client().Unsubscribe(&second);
}

TEST_F(PushStreamTest, SkipMarkComparesNumbersAsNumbers)
{
    // Messages up to and including this id count as already handled. Compared as text, "10" would
    // sort below "8" and be dropped; compared as numbers, 9 and 10 are both new.
    m_State.m_DelMsgId.Set("8");
    SetMessages(R"([{"id":"8","message":"old"},{"id":"9","message":"a"},{"id":"10","message":"b"}])");
    // Status 0 alone is not enough: without the text "OK" the confirmation counts as not given.
    SetReply("mark-messages-received", HttpReply(200, R"({"Response":{"status":0,"message":"later"}})"));
    FetchAndConfirm();
    EXPECT_EQ(m_Subscriber.ids, (std::vector<std::string>{"9", "10"}));
    // Not confirmed: the mark stays and the same batch is skipped next time.
    EXPECT_EQ(m_State.m_DelMsgId.Get(), "10");
    m_Subscriber.ids.clear();
    Client().KickFetch();
    // Uses up the retry wait in one step, so that the exchange below starts with a new fetch.
    Client().Tick(5000);
    FetchAndConfirm();
    EXPECT_TRUE(m_Subscriber.ids.empty());

    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    // Ids made of digits compare by value, with leading zeros ignored and no limit of length: the
    // pair of 20 and 21 digits does not fit into 64 bits. An all-digit id sorts below one with
    // other characters, so "2" is below "1a", and the empty id sorts below both kinds.
    const Case cases[] = {
        {"9", "10", -1}, {"010", "10", 0}, {"99999999999999999999", "100000000000000000000", -1},
        {"b", "a", 1},   {"10", "9a", -1}, {"", "0", -1}, {"2", "1a", -1}, {"", "a", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(game::ComparePushMessageIds(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(PushStreamBatch, MaximumIsAboveEveryOfferedIdWhateverTheirMix)
{
    // Digit and other ids mixed: the maximum must not depend on the order they come in.
    const char* const orders[] = {R"([{"id":"1a"},{"id":"2"},{"id":"10"}])",
                                  R"([{"id":"10"},{"id":"1a"},{"id":"2"}])",
                                  R"([{"id":"2"},{"id":"10"},{"id":"1a"}])"};
    for (const char* text : orders)
    {
        Json::Value messages;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        ASSERT_TRUE(reader->parse(text, text + std::strlen(text), &messages, nullptr));
        // The empty mark sorts below the ids here, so nothing is skipped and the three are
        // offered.
        const game::PushStreamBatch batch = game::ReadPushStreamBatch(messages, "");
        ASSERT_EQ(batch.offered.size(), 3u) << text;
        EXPECT_EQ(batch.maximum, "1a") << text;
        for (const game::PushStreamMessage& message : batch.offered)
            EXPECT_LE(game::ComparePushMessageIds(message.id, batch.maximum), 0) << text << " " << message.id;
    }
}

TEST_F(PushStreamTest, UnreadableElementsAreSkippedAlone)
{
    // The bad rows are a message that is an array, a number among the additional strings, an
    // object as id, a timestamp that is no number, and an element that is no object. Each costs
    // its own message and no other.
    SetMessages(R"([{"id":"1","message":"a"},
                    {"id":"2","message":[1]},
                    {"id":"3","message":"c","additional":["x",4]},
                    {"id":{},"message":"d"},
                    {"id":"5","message":"e","timestamp":"not"},
                    7,
                    {"id":"6","message":"f"}])");
    FetchAndConfirm();
    EXPECT_EQ(m_Subscriber.ids, (std::vector<std::string>{"1", "6"}));
    EXPECT_EQ(m_State.m_LastMsgId.Get(), "6");
    // A partly unreadable batch must still be confirmed.
    EXPECT_EQ(Actions().size(), 2u); // still confirmed
}

TEST_F(PushStreamTest, UnreadableRepliesCountAsFailed)
{
    // The reply's own timestamp is stricter than that of a message: a quoted number is refused
    // here. 4294967296 is 2 to the power of 32, one more than 32 unsigned bits can hold.
    for (const char* timestamp : {R"("1")", "[]", "{}", "4294967296"})
    {
        SCOPED_TRACE(timestamp);
        SetReply("get-messages", HttpReply(200, std::string(R"({"Response":{"status":0,"timestamp":)") +
                                                    timestamp + R"(,"messages":[{"id":"1"}]})"));
        Client().KickFetch();
        // Gets past the wait that the failed round before has left; the tick after it gives the
        // client a further step in which to send.
        Client().Tick(5000);
        Client().Tick(16);
        Deliver();
        EXPECT_EQ(Client().GetState(), CPushStreamClient::Idle);
        // The full wait is still there, because Deliver ticks with zero.
        EXPECT_EQ(Client().GetWaitCountdown(), CPushStreamClient::kRetryWaitMs);
        // One more step, in which a wrongly accepted batch would reach the subscriber.
        Client().Tick(0);
        EXPECT_TRUE(m_Subscriber.ids.empty());
    }
    // An empty batch goes back to idle without a confirmation.
    SetMessages("[]");
    Client().KickFetch();
    Client().Tick(5000);
    Client().Tick(0);
    Deliver();
    Client().Tick(0);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::Idle);
    EXPECT_EQ(Client().GetWaitCountdown(), CPushStreamClient::kRetryWaitMs);
    // Neither a refused reply nor an empty batch may lead to a confirmation, so fetches are the
    // only actions logged.
    for (const std::string& action : Actions())
        EXPECT_EQ(action, "get-messages g1");
}

TEST_F(PushStreamTest, StalledFetchIsCancelledAndRetried)
{
    HttpReply stall(200, "");
    stall.stall = true;
    SetReply("get-messages", stall);
    Client().KickFetch(); // as the game data load does
    Client().Tick(16);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::WaitingForMessages);
    // The limit is 10000 ms, counted from after the tick that sent the request: 9999 still waits
    // and one more ends it. The 16 ms of the sending tick do not count.
    Client().Tick(9999);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::WaitingForMessages);
    Client().Tick(1);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::Idle);
    // Giving up also drops the transfer, so a late reply cannot reach a client that has moved on.
    EXPECT_EQ(Client().Client().PendingCount(), 0u);
    EXPECT_TRUE(Client().IsPollDue());
    // The retry wait is 5000 ms, tested at its edge in the same way: 4999 leaves the client idle,
    // and one more lets it fetch again.
    Client().Tick(4999);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::Idle);
    Client().Tick(1);
    Client().Tick(0);
    EXPECT_EQ(Client().GetState(), CPushStreamClient::WaitingForMessages);
    // The second fetch is stalled as well, so it is dropped here instead of being left to run.
    Client().CancelAll();
}

TEST_F(PushStreamTest, OutgoingMessageSavedWhileSending)
{
    // An empty first fetch gets the client back to idle, after which it can turn to outgoing
    // messages.
    SetMessages("[]");
    Client().Tick(16); // the first fetch
    Deliver();
    game::CPushStreamOutgoingMessageState& message = m_State.m_OutgoingMsgs.Append();
    message.m_Id.Set("friend");
    message.m_Text.Set("gift");
    // The state as saved when the game ended during a send. Nobody can tell whether that message
    // arrived, so it first goes to 2, failed, and is then sent again: 1, 2, 0, 1.
    message.m_Status.Set(1);
    Client().Tick(16); // picked: counted as failed
    EXPECT_EQ(message.m_Status.Get(), 2);
    // Here the failed message goes back to 0 at the next tick without the retry wait, unlike one
    // that the server has refused.
    Client().Tick(16); // released and picked again
    EXPECT_EQ(message.m_Status.Get(), 0);
    Client().Tick(16); // sent
    EXPECT_EQ(message.m_Status.Get(), 1);
    Deliver();
    // An accepted message is taken out of the list, so the reference held above must not be used
    // from here on.
    EXPECT_TRUE(m_State.m_OutgoingMsgs.Empty());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"get-messages g1", "create-message friend"}));
}

TEST_F(PushStreamTest, RefusedOutgoingMessageIsResentAfterTheRetryWait)
{
    SetMessages("[]");
    Client().Tick(16);
    Deliver();
    // Set after the first fetch, so that the refusal hits the outgoing message and nothing before
    // it.
    SetReply("create-message", HttpReply(500, "down"));
    game::CPushStreamOutgoingMessageState& message = m_State.m_OutgoingMsgs.Append();
    message.m_Id.Set("friend");
    Client().Tick(16); // picked
    Client().Tick(16); // sent
    Deliver();
    // A refused message stays in the list with status 2, so it is neither lost nor sent again at
    // once.
    ASSERT_EQ(m_State.m_OutgoingMsgs.Size(), 1u);
    EXPECT_EQ(message.m_Status.Get(), 2);
    Client().Tick(4999);
    EXPECT_EQ(message.m_Status.Get(), 2);
    // Changed while the message is still waiting, one millisecond before the wait of 5000 ends, so
    // the first attempt met the 500 and the second meets this reply.
    SetReply("create-message", HttpReply(200, R"({"Response":{"status":0}})"));
    Client().Tick(1);  // released and picked again
    Client().Tick(16); // sent again
    EXPECT_EQ(message.m_Status.Get(), 1);
    Deliver();
    EXPECT_TRUE(m_State.m_OutgoingMsgs.Empty());
    EXPECT_EQ(Actions(), (std::vector<std::string>{"get-messages g1", "create-message friend",
                                                   "create-message friend"}));
}

TEST_F(PushStreamTest, NothingWhileTheGuidIsEmpty)
{
    m_Guid.clear();
    SetMessages(R"([{"id":"1"}])");
    for (int i = 0; i < 5; ++i)
        Client().Tick(100000);
    EXPECT_EQ(Client().Client().PendingCount(), 0u);
    EXPECT_TRUE(m_Server.Requests().empty());
    m_Guid = "g2";
    // Even a tick of zero starts the fetch, so the guid is asked for again at each step and no
    // wait was built up meanwhile.
    Client().Tick(0);
    EXPECT_EQ(Client().GetUid(), "g2");
    EXPECT_EQ(Client().GetState(), CPushStreamClient::WaitingForMessages);
    // Finishes the fetch, so that no request is on its way when the fixture is taken down.
    Deliver();
}

} // namespace
