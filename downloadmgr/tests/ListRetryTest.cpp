// A content server that cannot be reached (every connection reset) is asked for the current list
// again after waits of 1, 2, 4 ... seconds up to a minute, judged on the manager's clock (a stepped
// one, so the test waits for no real time); any answer starts the waits from a second again.

#include "DownloadManagerFixture.h"
#include "downloadmgr/src/ContentManager.h"

#include "netlib/TickClock.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::ListXml;

constexpr int64_t kSecond = netlib::kTicksPerSecond;

testing_support::HttpReply Reset()
{
    testing_support::HttpReply reply;
    reply.reset = true;
    return reply;
}

class ListRetryTest : public DownloadManagerTest
{
protected:
    size_t Failures() const
    {
        size_t n = 0;
        for (const auto& e : m_Handler->events)
            n += e.code == ERROR_DOWNLOAD_CONTENT_LIST_CACHE ? 1 : 0;
        return n;
    }
    // The retry is due `wait` (up to a tenth more) after the failure before it: nothing is sent a
    // tick before, one request once it is due, and its failure comes back.
    void ExpectRetryAfter(int64_t wait)
    {
        const size_t requests = m_Server.RequestCount(), failures = Failures();
        m_Clock->Step(wait - 1);
        Drain(30);
        EXPECT_EQ(m_Server.RequestCount(), requests)
            << "a tick before the wait of " << wait / kSecond << " s";
        m_Clock->Step(wait / 10 + 1);
        ASSERT_TRUE(ProcessUntil([&] { return Failures() == failures + 1; })) << wait / kSecond << " s";
        EXPECT_EQ(m_Server.RequestCount(), requests + 1);
    }

    std::shared_ptr<netlib::SteppedTickClock> m_Clock = std::make_shared<netlib::SteppedTickClock>();
};

TEST_F(ListRetryTest, UnreachableServerIsAskedAgainAfterGrowingWaits)
{
    m_Server.Route(kListPath, Reset());
    ItemManagerParts parts;
    parts.clock = m_Clock;
    Start(parts);
    ASSERT_TRUE(ProcessUntil([&] { return Failures() == 1; }));
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    for (const int64_t seconds : {1, 2, 4, 8, 16, 32, 60, 60})
    {
        ExpectRetryAfter(seconds * kSecond);
        if (HasFatalFailure())
            return;
    }

    // The server is back but fails: its answer starts the waits from a second again.
    testing_support::HttpReply failing(500, "down for maintenance");
    failing.close = true; // libcurl would ask again itself when a kept connection is reset
    m_Server.Route(kListPath, failing);
    ExpectRetryAfter(60 * kSecond);
    ExpectRetryAfter(kSecond);
    m_Server.Route(kListPath, Reset());
    ExpectRetryAfter(kSecond);
    ExpectRetryAfter(2 * kSecond);

    // Once the list comes, nothing more is asked.
    m_Server.Route(kListPath, testing_support::HttpReply(200, ListXml("1")));
    m_Clock->Step(5 * kSecond);
    ASSERT_TRUE(ProcessUntil([&] { return m_Manager->IsInitialized(); }));
    const size_t requests = m_Server.RequestCount();
    m_Clock->Step(600 * kSecond);
    Drain(50);
    EXPECT_EQ(m_Server.RequestCount(), requests);
}

TEST_F(ListRetryTest, UnreachableServerIsNotAskedManyTimesASecond)
{
    // On the real clock: in two seconds of events, the first request and the retry after a second
    // (fewer when the machine is slow, never more).
    m_Server.Route(kListPath, Reset());
    Start();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end)
        if (!m_Manager->ProcessEvent())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(m_Server.RequestCount(), 1u);
    EXPECT_LE(m_Server.RequestCount(), 2u);
}

} // namespace
