#include "netlib/IZmqSession.h"
#include "netlib/SessionManager.h"
#include "netlib/TickClock.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"
#include "testing/ZmqPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using namespace netlib;
using testing::Contains;
using testing::HasSubstr;
using testing_support::KeshLogCapture;
using testing_support::ZmqPeer;

// Calls `poll` until it gives true or ten seconds have passed.
template <class Poll> bool Eventually(Poll poll)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!poll())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SessionManagerZmq, NamesRefusalsAndLookups)
{
    KeshLogCapture capture;
    CurlGlobalContext curl;
    SessionManager manager;
    auto z = manager.CreateZmqSession("z", "tcp://127.0.0.1:1", netlib::zmq::kDealerSocketType);
    auto z1 = manager.CreateZmqSession("z", "tcp://127.0.0.1:1", netlib::zmq::kDealerSocketType);
    auto unnamed = manager.CreateZmqSession("", "tcp://127.0.0.1:1", netlib::zmq::kPairSocketType);
    ASSERT_TRUE(z && z1 && unnamed);
    EXPECT_EQ(manager.GetActiveZmqSession("z"), z);
    EXPECT_EQ(manager.GetActiveZmqSession("z__n__1"), z1);
    EXPECT_EQ(manager.GetActiveZmqSession("_unnamed_zmqsession"), unnamed);
    // HTTP and ZeroMQ names are counted apart.
    EXPECT_EQ(manager.CreateHttpSession("z", 0)->GetName(), "z");

    EXPECT_EQ(manager.CreateZmqSession("e", "", netlib::zmq::kPairSocketType), nullptr);
    EXPECT_EQ(manager.CreateZmqSession("bad", "tcp://127.0.0.1:1", static_cast<netlib::zmq::SocketType>(99)),
              nullptr);
    const std::vector<std::string> errors = capture.Texts(kesh::log::kError);
    EXPECT_THAT(errors, Contains(HasSubstr("Address is empty")));
    EXPECT_THAT(errors, Contains(HasSubstr("::zmq::socket_t()")));
    EXPECT_THAT(errors, Contains(HasSubstr("CreateZmqSocket failed")));
    EXPECT_THAT(capture.Texts(kesh::log::kInfo), Contains(HasSubstr("::zmq::context_t created")));

    capture.Clear();
    EXPECT_EQ(manager.GetActiveZmqSession("never"), nullptr);
    EXPECT_THAT(capture.Texts(kesh::log::kError),
                Contains(HasSubstr("ZMQ session with name never not found. Returning nullptr")));
    EXPECT_THAT(capture.Texts(kesh::log::kFailedCheck), Contains(HasSubstr("Zmq session not found")));

    z.reset();
    z1.reset();
    EXPECT_EQ(manager.GetActiveZmqSession("z"), nullptr);
    auto again = manager.CreateZmqSession("z", "tcp://127.0.0.1:1", netlib::zmq::kDealerSocketType);
    EXPECT_EQ(manager.GetActiveZmqSession("z"), again);
    EXPECT_EQ(manager.GetActiveZmqSession("z__n__1"), nullptr);
}

TEST(SessionManagerZmq, ProcessZmqEventsDeliversOneEventPerSession)
{
    CurlGlobalContext curl;
    ZmqPeer peer(ZMQ_PUSH);
    SessionManager manager;
    EXPECT_FALSE(manager.ProcessZmqEvents());
    auto session = manager.CreateZmqSession("pull", peer.Endpoint(), netlib::zmq::kPullSocketType);
    ASSERT_TRUE(session);
    session->SetKeepAliveTimeout(3600 *
                                 kTicksPerSecond); // keep-alive time and time-out 0 would time out at once
    ASSERT_TRUE(session->Connect());
    ASSERT_TRUE(peer.Send({"a"}));
    // Status 0, then the message, then nothing.
    int delivered = 0;
    ASSERT_TRUE(Eventually([&] { return (delivered += manager.ProcessZmqEvents()) == 2; }));
    EXPECT_FALSE(manager.ProcessZmqEvents());
    session->Disconnect();
    session.reset();
    EXPECT_FALSE(manager.ProcessZmqEvents());
}

// A SUB session of the manager takes the peer's one-frame "ping" and nothing else.
TEST(SessionManagerZmq, DestructionDisconnectsSessionsStillHeld)
{
    KeshLogCapture capture;
    ZmqPeer peer(ZMQ_PUB);
    std::shared_ptr<IZmqSession> session;
    {
        CurlGlobalContext curl;
        SessionManager manager;
        session = manager.CreateZmqSession("z", peer.Endpoint(), netlib::zmq::kSubSocketType);
        ASSERT_TRUE(session);
        session->SetKeepAliveTimeout(3600 * kTicksPerSecond);
        ASSERT_TRUE(session->Connect());
        ZmqEvent first;
        ASSERT_TRUE(Eventually(
            [&]
            {
                peer.Send({"other"});
                peer.Send({"ping"});
                first = session->GetNextEvent();
                return first.kind != ZmqEvent::kNoZmqEvent;
            }));
        EXPECT_EQ(first.kind, ZmqEvent::kStatusZmqEvent);
        EXPECT_EQ(first.status, kConnectedZmqStatus);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(session->GetNextEvent().kind, ZmqEvent::kNoZmqEvent); // pings and filtered messages only
    }
    EXPECT_THAT(capture.Texts(kesh::log::kFailedCheck),
                Contains(HasSubstr("ZmqSession: 'z' is not released. You must disconnect and release all "
                                   "ZmqSessions before destroying netlib")));
    const ZmqEvent gone = session->GetNextEvent();
    EXPECT_EQ(gone.kind, ZmqEvent::kStatusZmqEvent);
    EXPECT_EQ(gone.status, kDisconnectedZmqStatus);
    // The session keeps its context: releasing it after the manager neither hangs nor crashes.
    session.reset();
}

} // namespace
