#include "netlib/src/ZmqSession.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"
#include "testing/ZmqPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace
{

using namespace netlib;
using testing_support::KeshLogCapture;
using testing_support::ZmqPeer;
using Frames = std::vector<std::string>;
using std::chrono::milliseconds;

constexpr int64_t kSecond = kTicksPerSecond;
constexpr int64_t kHour = 3600 * kSecond;
constexpr auto kWait = std::chrono::seconds(10);

Frames ToFrames(const ZmqMessage& message)
{
    Frames frames;
    for (const NetworkData& frame : message)
        frames.push_back(ToString(frame));
    return frames;
}

// What a handler was told, as one comparable text per event: "status 0", "notice 42", "msg a|b".
class Recorder : public IZmqCallbacksHandler
{
public:
    void OnStatus(ZmqStatus status, IZmqSession*) override { Add("status " + std::to_string(status)); }
    void OnNotice(uint32_t value, IZmqSession*) override { Add("notice " + std::to_string(value)); }
    void OnMessage(const ZmqMessage& message, IZmqSession*) override
    {
        std::string text = "msg ";
        for (const std::string& f : ToFrames(message))
            text += (text.size() > 4 ? "|" : "") + f;
        Add(text);
    }

    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_Mutex);
        return m_Events;
    }
    // True once at least `count` events were recorded.
    bool WaitFor(size_t count)
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, kWait, [&] { return m_Events.size() >= count; });
    }

private:
    void Add(std::string text)
    {
        std::lock_guard lock(m_Mutex);
        m_Events.push_back(std::move(text));
        m_Changed.notify_all();
    }
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Events;
};

// A session on the peer's context, addressed to the peer, with a stepped clock far enough from 0 that
// the first pass after Connect sends a ping.
struct Fixture
{
    explicit Fixture(int peerType, int sessionType, int64_t keepAlive = kHour, int sendHwm = 0)
        : peer(peerType), clock(std::make_shared<SteppedTickClock>(100000 * kSecond))
    {
        ::zmq::socket_t socket(peer.Context(), sessionType);
        socket.set(::zmq::sockopt::linger, 0);
        if (sendHwm > 0)
            socket.set(::zmq::sockopt::sndhwm, sendHwm);
        session = std::make_unique<ZmqSession>(std::move(socket), "test", nullptr, clock);
        session->SetAddress(peer.Endpoint());
        session->SetKeepAliveTime(keepAlive);
        session->SetKeepAliveTimeout(kHour);
    }
    // The session goes before the peer's context is terminated.
    ~Fixture() { session.reset(); }

    ZmqPeer peer;
    std::shared_ptr<SteppedTickClock> clock;
    std::unique_ptr<ZmqSession> session;
};

// Polls GetNextEvent until `count` events came or the wait is over.
std::vector<ZmqEvent> NextEvents(IZmqSession& session, size_t count)
{
    std::vector<ZmqEvent> events;
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (events.size() < count && std::chrono::steady_clock::now() < deadline)
    {
        ZmqEvent e = session.GetNextEvent();
        if (e.kind != ZmqEvent::kNoZmqEvent)
            events.push_back(std::move(e));
        else
            std::this_thread::sleep_for(milliseconds(1));
    }
    return events;
}

template <class Poll> bool Eventually(Poll poll)
{
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!poll())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

bool IsPing(const std::optional<Frames>& m)
{
    return m && *m == Frames{"ping"};
}

TEST(ZmqSession, MultipartMessageIsOneDataEventWithFramesInOrder)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    Recorder recorder;
    f.session->AddHandler(&recorder, false);
    ASSERT_TRUE(f.session->Connect());
    ASSERT_TRUE(f.peer.Send({"first", "", "third frame"}));
    ASSERT_TRUE(recorder.WaitFor(2));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"status 0", "msg first||third frame"}));
}

TEST(ZmqSession, OnlyAOneFramePingIsKeepAlive)
{
    struct Case
    {
        Frames message;
        bool isData;
    };
    const Case cases[] = {
        {{"ping"}, false}, {{"ping", "x"}, true}, {{"pingx"}, true}, {{"pin"}, true}, {{"PING"}, true}};
    for (const Case& c : cases)
    {
        Fixture f(ZMQ_PAIR, ZMQ_PAIR);
        Recorder recorder;
        f.session->AddHandler(&recorder, false);
        ASSERT_TRUE(f.session->Connect());
        ASSERT_TRUE(f.peer.Send(c.message));
        ASSERT_TRUE(f.peer.Send({"end"}));
        ASSERT_TRUE(recorder.WaitFor(c.isData ? 3 : 2));
        std::vector<std::string> expected{"status 0"};
        if (c.isData)
        {
            std::string text = "msg ";
            for (const std::string& frame : c.message)
                text += (text.size() > 4 ? "|" : "") + frame;
            expected.push_back(text);
        }
        expected.push_back("msg end");
        EXPECT_EQ(recorder.Events(), expected) << c.message[0];
    }
}

// The session's pings tell that the worker has made passes at the clock's new time: a ping is queued
// only after the step, and the time-out check follows it in the same pass.
TEST(ZmqSession, KeepAliveTimeoutRaisesDisconnectedOnceUntilTheNextMessage)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR, 5 * kSecond);
    f.session->SetKeepAliveTimeout(2 * kSecond);
    Recorder recorder;
    f.session->AddHandler(&recorder, false);
    const int64_t t0 = f.clock->Now();
    ASSERT_TRUE(f.session->Connect());
    ASSERT_TRUE(IsPing(f.peer.Receive()));
    ASSERT_TRUE(f.peer.Send({"a"}));
    ASSERT_TRUE(recorder.WaitFor(2));

    f.clock->Set(t0 + 6 * kSecond);
    ASSERT_TRUE(IsPing(f.peer.Receive()));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"status 0", "msg a"}));

    f.clock->Set(t0 + 7 * kSecond + kSecond / 1000);
    ASSERT_TRUE(recorder.WaitFor(3));
    f.clock->Set(t0 + 12 * kSecond);
    ASSERT_TRUE(IsPing(f.peer.Receive()));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"status 0", "msg a", "status 1"}));

    ASSERT_TRUE(f.peer.Send({"b"}));
    ASSERT_TRUE(recorder.WaitFor(5));
    EXPECT_EQ(recorder.Events(),
              (std::vector<std::string>{"status 0", "msg a", "status 1", "status 0", "msg b"}));
}

// With a keep-alive time of 0 a sending socket would queue a ping on every pass; SUB and PULL cannot
// send, so a queued ping would show as a send error record.
TEST(ZmqSession, SubAndPullSessionsNeverPing)
{
    const std::pair<int, int> kinds[] = {{ZMQ_PUB, ZMQ_SUB}, {ZMQ_PUSH, ZMQ_PULL}};
    for (auto [peerType, sessionType] : kinds)
    {
        KeshLogCapture capture(kesh::log::kError);
        Fixture f(peerType, sessionType, 0);
        Recorder recorder;
        f.session->AddHandler(&recorder, false);
        if (sessionType == ZMQ_SUB)
        {
            ASSERT_TRUE(f.session->SetSubscribeFilter(""));
        }
        ASSERT_TRUE(f.session->Connect());
        // A PUB peer drops messages until the subscription has arrived.
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (recorder.Events().size() < 2 && std::chrono::steady_clock::now() < deadline)
        {
            f.peer.Send({"hello"});
            std::this_thread::sleep_for(milliseconds(10));
        }
        ASSERT_GE(recorder.Events().size(), 2u);
        f.session->Disconnect();
        EXPECT_FALSE(f.session->IsSocketCanSend());
        EXPECT_THAT(capture.Texts(kesh::log::kError), testing::IsEmpty()) << sessionType;
    }
}

TEST(ZmqSession, DealerPingsOncePerElapsedKeepAliveTime)
{
    Fixture f(ZMQ_ROUTER, ZMQ_DEALER, kSecond);
    ASSERT_TRUE(f.session->Connect());
    auto receivePing = [&](milliseconds timeout)
    {
        auto m = f.peer.Receive(timeout);
        return m && m->size() == 2 && (*m)[1] == "ping";
    };
    EXPECT_TRUE(receivePing(milliseconds(5000))); // the first pass after Connect
    EXPECT_FALSE(receivePing(milliseconds(200)));
    f.clock->Step(kSecond);
    EXPECT_TRUE(receivePing(milliseconds(5000)));
    f.clock->Step(kSecond / 2);
    EXPECT_FALSE(receivePing(milliseconds(200)));
    f.clock->Step(kSecond / 2);
    EXPECT_TRUE(receivePing(milliseconds(5000)));
    f.clock->Step(3 * kSecond);
    EXPECT_TRUE(receivePing(milliseconds(5000)));
    EXPECT_FALSE(receivePing(milliseconds(200)));
}

// A high-water mark of one refuses most sends: held-back messages must go on where they stopped.
TEST(ZmqSession, HeldBackMessagesArriveWholeAndInOrder)
{
    Fixture f(ZMQ_PULL, ZMQ_PUSH, kHour, 1);
    f.peer.Socket().set(::zmq::sockopt::rcvhwm, 1);
    const std::string middle(4096, 'm');
    constexpr int kCount = 1000;
    for (int i = 0; i < kCount; ++i)
        f.session->Send(ZmqMessage{NetworkData(std::to_string(i)), NetworkData(middle), NetworkData("end")});
    ASSERT_TRUE(f.session->Connect());
    int next = 0;
    while (next < kCount)
    {
        auto m = f.peer.Receive();
        ASSERT_TRUE(m) << "after " << next;
        if (IsPing(m))
            continue;
        ASSERT_EQ(*m, (Frames{std::to_string(next), middle, "end"}));
        ++next;
        if (next % 100 == 0)
            std::this_thread::sleep_for(milliseconds(20)); // let the sender run into the mark
    }
    while (auto m = f.peer.Receive(milliseconds(100)))
        EXPECT_TRUE(IsPing(m)) << "a frame too many";
}

// A REQ socket refuses a second send until the reply came (EFSM): the refused message is logged,
// stays first, and goes out once the socket allows it.
TEST(ZmqSession, FailedSendKeepsTheMessageFirst)
{
    KeshLogCapture capture(kesh::log::kError);
    Fixture f(ZMQ_REP, ZMQ_REQ);
    Recorder recorder;
    f.session->AddHandler(&recorder, false);
    f.session->Send(NetworkData("hello"));
    f.session->Send(NetworkData("again"));
    ASSERT_TRUE(f.session->Connect());
    EXPECT_EQ(f.peer.Receive(), Frames{"hello"});
    ASSERT_TRUE(Eventually([&] { return !capture.Texts(kesh::log::kError).empty(); }));
    EXPECT_THAT(capture.Texts(kesh::log::kError),
                testing::Each(testing::HasSubstr("ZMQ test ::zmq::socket_t::send")));
    ASSERT_TRUE(f.peer.Send({"r1"}));
    EXPECT_EQ(f.peer.Receive(), Frames{"again"});
    ASSERT_TRUE(f.peer.Send({"r2"}));
    ASSERT_TRUE(recorder.WaitFor(3));
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"status 0", "msg r1", "msg r2"}));
}

TEST(ZmqSession, EventsWaitForGetNextEventWithoutHandlers)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    ASSERT_TRUE(f.session->Connect());
    for (const char* text : {"a", "b", "c"})
        ASSERT_TRUE(f.peer.Send({text}));
    const std::vector<ZmqEvent> events = NextEvents(*f.session, 4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, ZmqEvent::kStatusZmqEvent);
    EXPECT_EQ(events[0].status, kConnectedZmqStatus);
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(events[i].kind, ZmqEvent::kMessageZmqEvent);
        EXPECT_EQ(ToFrames(events[i].message), Frames{std::string(1, char('a' + i - 1))});
    }
    EXPECT_EQ(f.session->GetNextEvent().kind, ZmqEvent::kNoZmqEvent);

    f.session->Disconnect();
    const ZmqEvent gone = f.session->GetNextEvent();
    EXPECT_EQ(gone.kind, ZmqEvent::kStatusZmqEvent);
    EXPECT_EQ(gone.status, kDisconnectedZmqStatus);
    EXPECT_EQ(f.session->GetNextEvent().kind, ZmqEvent::kNoZmqEvent);
}

// DEALER towards ROUTER: unlike PAIR, a ROUTER peer takes the session's new connection after a
// reconnect while the old one is still being torn down.
TEST(ZmqSession, ConnectAndDisconnectEdges)
{
    KeshLogCapture capture;
    Fixture f(ZMQ_ROUTER, ZMQ_DEALER);
    Recorder recorder;
    f.session->AddHandler(&recorder, false);
    auto receivePing = [&]
    {
        auto m = f.peer.Receive();
        return m && m->size() == 2 && (*m)[1] == "ping" ? (*m)[0] : std::string();
    };

    // Nothing received: no status event.
    ASSERT_TRUE(f.session->Connect());
    ASSERT_FALSE(receivePing().empty());
    f.session->Disconnect();
    EXPECT_EQ(f.session->GetNextEvent().kind, ZmqEvent::kNoZmqEvent);
    EXPECT_THAT(recorder.Events(), testing::IsEmpty());

    // A second Connect keeps the one worker; every message still arrives once.
    ASSERT_TRUE(f.session->Connect());
    EXPECT_TRUE(f.session->Connect());
    EXPECT_THAT(capture.Texts(kesh::log::kWarning),
                testing::Contains(testing::HasSubstr("while the worker runs")));
    const std::string route = receivePing();
    ASSERT_FALSE(route.empty());
    for (const char* text : {"a", "b"})
        ASSERT_TRUE(f.peer.Send({route, text}));
    ASSERT_TRUE(recorder.WaitFor(3));
    f.session->Disconnect();
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"status 0", "msg a", "msg b", "status 1"}));

    // Disconnecting again only logs.
    f.session->Disconnect();
    EXPECT_THAT(capture.Texts(kesh::log::kError),
                testing::Contains(testing::HasSubstr("ZMQ test ::zmq::disconnect")));
}

TEST(ZmqSession, RejectedAddressLeavesTheSessionUsable)
{
    KeshLogCapture capture;
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    f.session->SetAddress("tcp://no port here");
    EXPECT_FALSE(f.session->Connect());
    EXPECT_THAT(
        capture.Texts(kesh::log::kError),
        testing::Contains(testing::HasSubstr("ZMQ test ::zmq::socket_t::connect tcp://no port here")));
    EXPECT_EQ(f.session->GetWorkerThreadPriority().value, 0); // no worker

    f.session->SetAddress(f.peer.Endpoint());
    ASSERT_TRUE(f.session->Connect());
    ASSERT_TRUE(f.peer.Send({"a"}));
    EXPECT_EQ(NextEvents(*f.session, 2).size(), 2u);
}

TEST(ZmqSession, SocketOptionsAndKeepAliveSettings)
{
    KeshLogCapture capture;
    Fixture f(ZMQ_PAIR, ZMQ_DEALER);
    const std::string id("ten\0bytes!", 10);
    EXPECT_TRUE(f.session->SetSocketId(id));
    EXPECT_EQ(f.session->GetSocketId(), id);
    EXPECT_FALSE(f.session->SetSocketId(std::string(256, 'x'))); // ZeroMQ takes at most 255 bytes
    EXPECT_EQ(f.session->GetSocketId(), id);
    EXPECT_FALSE(f.session->SetSubscribeFilter("topic")); // not a SUB socket
    EXPECT_FALSE(f.session->UnsetSubscribeFilter("topic"));
    const std::vector<std::string> errors = capture.Texts(kesh::log::kError);
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("::zmq::socket_t setsockopt ZMQ_IDENTITY xxx")));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("ZMQ_SUBSCRIBE")));
    EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("ZMQ_UNSUBSCRIBE")));

    f.session->SetKeepAliveTime(5 * kSecond);
    f.session->SetKeepAliveTimeout(2500 * kTicksPerMillisecond);
    EXPECT_EQ(f.session->GetKeepAliveTime(), 5 * kSecond);
    EXPECT_EQ(f.session->GetKeepAliveTimeout(), 2500 * kTicksPerMillisecond);
    const std::vector<std::string> infos = capture.Texts(kesh::log::kInfo);
    EXPECT_THAT(infos, testing::Contains(testing::HasSubstr("ZMQ test setting keep alive to 5000 ms")));
    EXPECT_THAT(infos,
                testing::Contains(testing::HasSubstr("ZMQ test setting keep alive timeout to 2500 ms")));

    ::zmq::socket_t sub(f.peer.Context(), ZMQ_SUB);
    ZmqSession subscriber(std::move(sub), "sub");
    EXPECT_TRUE(subscriber.SetSubscribeFilter("topic"));
    EXPECT_TRUE(subscriber.UnsetSubscribeFilter("topic"));
    EXPECT_FALSE(subscriber.IsSocketCanSend());
    EXPECT_TRUE(f.session->IsSocketCanSend());
}

TEST(ZmqSession, WorkerPriorityOnlyWhileTheWorkerRuns)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    EXPECT_FALSE(f.session->SetWorkerThreadPriority({-1}));
    ASSERT_TRUE(f.session->Connect());
    EXPECT_TRUE(f.session->SetWorkerThreadPriority({-1}));
    EXPECT_EQ(f.session->GetWorkerThreadPriority().value, -1);
}

TEST(ZmqSession, QueuedHandlersHearEventsInGetNextEvent)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    Recorder immediate, queued;
    f.session->AddHandler(&immediate, false);
    f.session->AddHandler(&queued, true);
    {
        Recorder shortLived; // leaves the session when destroyed
        f.session->AddHandler(&shortLived, false);
    }
    ASSERT_TRUE(f.session->Connect());
    ASSERT_TRUE(f.peer.Send({"a"}));
    ASSERT_TRUE(immediate.WaitFor(2));
    EXPECT_THAT(queued.Events(), testing::IsEmpty());
    EXPECT_EQ(NextEvents(*f.session, 2).size(), 2u);
    EXPECT_EQ(queued.Events(), (std::vector<std::string>{"status 0", "msg a"}));

    f.session->RemoveHandler(&queued);
    EXPECT_TRUE(queued.m_Registry.empty());
    f.session->Disconnect();
    EXPECT_EQ(immediate.Events().back(), "status 1");
    EXPECT_EQ(queued.Events().size(), 2u);

    // Destroying the session ends the pairing on the handler's side, without a status event.
    f.session.reset();
    EXPECT_TRUE(immediate.m_Registry.empty());
    EXPECT_EQ(immediate.Events().size(), 3u);
}

TEST(ZmqSession, RedirectOfValueAndUnknownEvents)
{
    KeshLogCapture capture;
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    Recorder recorder;
    ZmqSessionValueEvent value(42);
    const ZmqEvent delivered = f.session->RedirectEventToHandlers(&value, {&recorder});
    EXPECT_EQ(delivered.kind, ZmqEvent::kValueZmqEvent);
    EXPECT_EQ(delivered.value, 42u);
    ZmqSessionEvent unknown(7);
    EXPECT_EQ(f.session->RedirectEventToHandlers(&unknown, {&recorder}).kind, ZmqEvent::kNoZmqEvent);
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"notice 42"});
    EXPECT_THAT(capture.Texts(kesh::log::kError),
                testing::Contains(testing::HasSubstr("unknown _event type 7")));
}

TEST(ZmqSession, EmptyMessagesAreNotQueued)
{
    Fixture f(ZMQ_PAIR, ZMQ_PAIR);
    f.session->Send(ZmqMessage{});
    f.session->Send(NetworkData("x"));
    ASSERT_TRUE(f.session->Connect());
    EXPECT_EQ(f.peer.Receive(), Frames{"x"});
}

} // namespace
