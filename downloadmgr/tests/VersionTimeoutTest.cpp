// A version request without an answer ends after its 30-second limit as event 8, timed by the
// manager's clock (a stepped one here, so the test waits for no real limit).

#include "DownloadManagerFixture.h"
#include "downloadmgr/src/ContentManager.h"

#include "netlib/TickClock.h"

#include <gmock/gmock.h>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;

class VersionTimeoutTest : public DownloadManagerTest
{
protected:
    void StartStalled()
    {
        WriteCache(ListXml("5", {{"a", FileXml("r", "http://h/f.bin")}}));
        WriteInstalled({"a"});
        testing_support::HttpReply stall(200, "");
        stall.stall = true;
        m_Server.Route(kVersionPath, stall);
        ItemManagerParts parts;
        parts.clock = m_Clock;
        Start(parts);
        ASSERT_TRUE(ProcessUntilCount(1)); // the cached list loaded
    }

    std::shared_ptr<netlib::SteppedTickClock> m_Clock = std::make_shared<netlib::SteppedTickClock>();
};

TEST_F(VersionTimeoutTest, NoAnswerWithinThirtySecondsIsTheTimeOutEvent)
{
    StartStalled();
    m_Manager->CheckUpdates();
    m_Clock->Step(ContentManager::kVersionTimeout - 1);
    Drain(50);
    EXPECT_EQ(m_Handler->Codes().size(), 1u) << "one tick before the limit nothing has ended";

    m_Clock->Step(1);
    ASSERT_TRUE(ProcessUntilCount(2));
    EXPECT_EQ(m_Handler->events[1].code, ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT);
    m_Clock->Step(ContentManager::kVersionTimeout);
    Drain(50);
    EXPECT_EQ(m_Handler->Codes().size(), 2u) << "the request ends once";
}

TEST_F(VersionTimeoutTest, AnAnswerBeforeTheLimitIsNotTimedOutLater)
{
    StartStalled();
    m_Server.Route(kVersionPath, testing_support::HttpReply(200, downloadmgr_test::VersionXml("5")));
    m_Manager->CheckUpdates();
    ASSERT_TRUE(ProcessUntilCount(2));
    EXPECT_EQ(m_Handler->events[1].code, MESSAGE_UPDATE_NOT_AVAILABLE);
    m_Clock->Step(ContentManager::kVersionTimeout);
    Drain(50);
    EXPECT_EQ(m_Handler->Codes().size(), 2u);
}

} // namespace
