/*
 * Checks the request defaults, the state rules of HttpOperation and the delivery of finished
 * operations to event handlers, all without a network. The tests play the part of the transfer by
 * setting states and errors themselves. For the wrapper, NullSession hands out operations that the
 * test then drives, and RecordingHandler keeps what arrives.
 */
#include "netlib/HttpOperation.h"
#include "netlib/HttpEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

using namespace netlib;

// Times are counted in 100-nanosecond ticks, so a tenth of this is the 100 ms that the wait test
// measures.
constexpr int64_t kSecond = 10000000;

TEST(HttpRequestDefaults, PlainGetWithoutRangeLimitsOrCompression)
{
    const HttpRequest r;
    EXPECT_EQ(r.method, kGetHttpMethod);
    EXPECT_EQ(r.rangeFrom, -1);
    EXPECT_EQ(r.rangeTo, -1);
    EXPECT_EQ(r.timeout, 0);
    EXPECT_EQ(r.connectTimeout, 0);
    EXPECT_EQ(r.lowSpeedLimit, 0);
    EXPECT_TRUE(r.followLocation);
    EXPECT_FALSE(r.gzipPostData);
    EXPECT_FALSE(r.tcpKeepalive.enable);
    EXPECT_EQ(r.postData.GetSize(), 0u);
}

TEST(HttpRequestDefaults, HeaderNamesIgnoreCase)
{
    HttpHeaders headers;
    headers["content-length"] = "5";
    headers["Content-Length"] = "6";
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers.at("CONTENT-LENGTH"), "6");
}

TEST(HttpOperation, FinalStatesIgnoreLaterChangesAndCancelCallsNothing)
{
    auto op = std::make_shared<HttpOperation>();
    std::vector<HttpState> seen;
    // The callback reads the state from the operation, so a new state has to be stored before the
    // callback runs.
    op->SetStateCallback([&](const std::shared_ptr<IHttpOperation>& o) { seen.push_back(o->GetState()); });
    op->SetState(kConnectingHttpState);
    op->SetState(kSucceededHttpState);
    // Success is final: the error, the state change and the cancel that follow alter nothing and
    // trigger no callback.
    op->SetError(kTimeoutHttpError);
    op->SetState(kCancelledHttpState);
    op->Cancel();
    EXPECT_EQ(op->GetState(), kSucceededHttpState);
    EXPECT_EQ(op->GetError(), kNoHttpError);
    EXPECT_TRUE(op->IsSucceeded());
    EXPECT_FALSE(op->IsFailed());
    EXPECT_EQ(seen, (std::vector<HttpState>{kConnectingHttpState, kSucceededHttpState}));

    auto cancelled = std::make_shared<HttpOperation>();
    int calls = 0;
    cancelled->SetStateCallback([&](const std::shared_ptr<IHttpOperation>&) { ++calls; });
    cancelled->Cancel(); // no pool: finishes at once
    EXPECT_EQ(cancelled->GetState(), kCancelledHttpState);
    EXPECT_TRUE(cancelled->IsFailed());
    EXPECT_TRUE(cancelled->Wait(0));
    EXPECT_EQ(calls, 0);

    auto failed = std::make_shared<HttpOperation>();
    // Setting an error is enough to finish an operation; the failed state follows from it.
    failed->SetError(kTransferHttpError);
    EXPECT_EQ(failed->GetState(), kFailedHttpState);
    EXPECT_EQ(failed->GetError(), kTransferHttpError);
}

TEST(HttpOperation, WaitLimitsAndWakeUps)
{
    auto op = std::make_shared<HttpOperation>();
    // A negative limit does not block: an unfinished operation just reports false.
    EXPECT_FALSE(op->Wait(-1));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(op->Wait(kSecond / 10));
    // The bound is 5 ms under the requested 100 ms, which leaves room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(95));

    // Many short races between the finishing change and the waiter: none may be lost.
    for (int i = 0; i < 200; ++i)
    {
        auto racing = std::make_shared<HttpOperation>();
        std::thread finisher([&] { racing->SetState(kSucceededHttpState); });
        // Zero means no time limit, so this returns true even when the finisher thread has not
        // started yet.
        EXPECT_TRUE(racing->Wait(0));
        // The thread uses this round's operation by reference and must end before the operation
        // goes out of scope.
        finisher.join();
    }
}

// Keeps no lock, because in these tests the states are set, and the handlers thus called, on the
// test's own thread.
class RecordingHandler : public IHttpEventsHandler
{
public:
    void OnRequestCompleted(const std::shared_ptr<IHttpOperation>& op, IHttpSession* session) override
    {
        ops.push_back(op);
        sessions.push_back(session);
    }
    std::vector<std::shared_ptr<IHttpOperation>> ops;
    std::vector<IHttpSession*> sessions;
};

// A session that transfers nothing. It returns an unfinished operation with the caller's callback
// attached and keeps it in last, so that a test can move it through its states.
class NullSession : public IHttpSession
{
public:
    const std::string& GetName() const override { return m_Name; }
    std::shared_ptr<IHttpOperation> SendRequest(HttpRequest request, HttpStateCallback callback) override
    {
        auto op = std::make_shared<HttpOperation>();
        op->SetRequest(request);
        op->SetStateCallback(std::move(callback));
        last = op;
        return op;
    }
    std::shared_ptr<HttpOperation> last;
    std::string m_Name = "null";
};

TEST(HttpSessionEventWrapper, DeliversFinishedOperationsToHandlersInOrder)
{
    auto session = std::make_shared<NullSession>();
    HttpSessionEventWrapper wrapper(session);
    RecordingHandler first, second;
    wrapper.AddHandler(&first, false);
    wrapper.AddHandler(&second, false);

    auto op = wrapper.Execute(HttpRequest{});
    // Intermediate states do not reach the handlers; the first delivery comes with the final
    // state.
    session->last->SetState(kConnectingHttpState);
    session->last->SetState(kExecutingHttpState);
    EXPECT_TRUE(first.ops.empty());
    session->last->SetState(kSucceededHttpState);
    ASSERT_EQ(first.ops.size(), 1u);
    EXPECT_EQ(first.ops[0], op);
    EXPECT_EQ(first.sessions[0], session.get());
    EXPECT_EQ(second.ops.size(), 1u);

    wrapper.Execute(HttpRequest{});
    session->last->SetError(kTimeoutHttpError); // failures are delivered too
    EXPECT_EQ(first.ops.size(), 2u);
    wrapper.Execute(HttpRequest{});
    session->last->SetState(kCancelledHttpState); // cancels are not
    EXPECT_EQ(first.ops.size(), 2u);

    // An event made from 7 matches nothing the wrapper delivers, so the handler is not called.
    HttpSessionEvent unknown(7);
    wrapper.RedirectEventToHandlers(&unknown, {&first});
    EXPECT_EQ(first.ops.size(), 2u);
}

TEST(HttpSessionEventWrapper, RegistrationIsTwoSided)
{
    auto session = std::make_shared<NullSession>();
    auto a = std::make_unique<HttpSessionEventWrapper>(session);
    auto b = std::make_unique<HttpSessionEventWrapper>(session);
    {
        // Both sides know of a registration: the handler lists its wrappers and must leave them
        // when it is destroyed, or they would call a dead object.
        RecordingHandler handler;
        a->AddHandler(&handler, false);
        b->AddHandler(&handler, false);
        EXPECT_EQ(handler.m_Registry.size(), 2u);
    }
    // The destroyed handler left both managers: finishing an operation reaches nobody (no crash).
    a->Execute(HttpRequest{});
    session->last->SetState(kSucceededHttpState);

    RecordingHandler survivor;
    a->AddHandler(&survivor, false);
    b->AddHandler(&survivor, false);
    // The other direction: a destroyed wrapper takes itself out of the handler's registry, leaving
    // one entry of two.
    a.reset();
    EXPECT_EQ(survivor.m_Registry.size(), 1u);
    b->RemoveHandler(&survivor);
    EXPECT_TRUE(survivor.m_Registry.empty());
}

} // namespace
