// A version request without an answer ends after its 30-second limit as event 8.

#include "../DownloadManagerFixture.h"

#include <gmock/gmock.h>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;

using VersionTimeoutTest = DownloadManagerTest;

TEST_F(VersionTimeoutTest, NoAnswerWithinThirtySecondsIsTheTimeOutEvent)
{
    WriteCache(ListXml("5", {{"a", FileXml("r", "http://h/f.bin")}}));
    WriteInstalled({"a"});
    testing_support::HttpReply stall(200, "");
    stall.stall = true;
    m_Server.Route(kVersionPath, stall);
    Start();
    m_Manager->CheckUpdates();
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(ProcessUntilCount(2, 60000));
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_EQ(m_Handler->events[1].code, ERROR_DOWNLOAD_CONTENT_VERSION_TIMEOUT);
    EXPECT_GE(waited, std::chrono::seconds(29));
}

} // namespace
