// The content lists against the test server standing in for the content server.

#include "DownloadManagerFixture.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <future>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;
using downloadmgr_test::VersionXml;
using testing::ElementsAre;

using ContentManagerTest = DownloadManagerTest;

TEST_F(ContentManagerTest, WithoutCacheTheListIsRequestedStoredAsServedAndLoaded)
{
    // Bytes that a re-serialisation would change: the cache must hold them exactly.
    const std::string served =
        "<?xml version=\"1.0\"?>\r\n<downloadable_content  version='3' min_client=\"0\" "
        "user_data=\"u&amp;d\">\t<item id=\"a\"/></downloadable_content>";
    // The reply waits until the start has been looked at, so its event cannot join the queue first.
    std::promise<void> looked;
    std::shared_future<void> ready = looked.get_future().share();
    m_Server.Route(kListPath,
                   [ready, served](const testing_support::HttpLoggedRequest&)
                   {
                       ready.wait();
                       return testing_support::HttpReply(200, served);
                   });
    Start();
    EXPECT_EQ(m_Manager->QueuedEventCount(), 1u);
    EXPECT_FALSE(m_Manager->IsInitialized());
    looked.set_value();

    ASSERT_TRUE(ProcessUntilCount(3));
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(ERROR_LOAD_CONTENT_LIST_CACHE, MESSAGE_INTERNAL_CUR_CONTENT_LIST_DOWNLOADED,
                            MESSAGE_CUR_CONTENT_LIST_LOADED));
    EXPECT_TRUE(m_Handler->events.front().hadManager);
    EXPECT_TRUE(m_Manager->IsInitialized());
    EXPECT_EQ(m_Manager->GetContentVersion(), "3");
    EXPECT_EQ(m_Manager->GetContentUserData(), "u&d");
    EXPECT_EQ(m_Dir.Read("cfg/contentCache.xml"), served);
    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, kListPath);
}

TEST_F(ContentManagerTest, ValidCacheLoadsAtOnceWithoutRequest)
{
    WriteCache(ListXml(
        "9", {{"a", FileXml("r", "http://h/f.bin", "ab", "5") + FileXml("r", "http://h/g.bin", "cd", "6")}}));
    Start();
    EXPECT_TRUE(m_Manager->IsInitialized());
    EXPECT_EQ(m_Manager->GetContentVersion(), "9");
    EXPECT_EQ(m_Manager->GetItemSize("a"), 11u);
    EXPECT_EQ(m_Manager->GetItemSize("zz"), 0u);
    EXPECT_TRUE(m_Manager->IsItemAvailable("a", false));
    EXPECT_FALSE(m_Manager->IsItemAvailable("a", true));
    EXPECT_THAT(m_Manager->GetAvailableItems(false), ElementsAre("a"));
    const auto files = m_Manager->GetListOfItemFiles("a", false);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.front().GetUtf8(), "r\\f.bin");
    Drain(100);
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_CUR_CONTENT_LIST_LOADED));
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

TEST_F(ContentManagerTest, InvalidCacheIsDeletedAndTheListRequested)
{
    const std::string bad[] = {
        ListXml("1", {{"a", FileXml("r", "http://h/f")}}, "content"),
        ListXml("1",
                {{"a", FileXml("r", "http://h/f") + "<file rel_path=\"r\" url=\"http://h/g\" size=\"1\"/>"}}),
        ListXml("1", {{"a", FileXml("..\\x", "http://h/f")}}),
    };
    for (const std::string& xml : bad)
    {
        m_Server.ClearRequests();
        m_Handler->events.clear();
        WriteCache(xml);
        Start();
        EXPECT_FALSE(m_Manager->IsInitialized());
        EXPECT_FALSE(std::filesystem::exists(ConfigFile("contentCache.xml"))) << xml;
        m_Manager->ProcessEvent();
        ASSERT_FALSE(m_Handler->events.empty());
        EXPECT_EQ(m_Handler->events.front().code, ERROR_LOAD_CONTENT_LIST_CACHE);
        EXPECT_TRUE(m_Server.WaitForAnswered(1, 5000)) << xml;
        m_Manager.reset();
    }
}

TEST_F(ContentManagerTest, ServerErrorRequestsAgainAfterEveryFailure)
{
    m_Server.Route(kListPath, testing_support::HttpReply(500, "oops"));
    Start();
    ASSERT_TRUE(ProcessUntilCount(5));
    const std::vector<int> codes = m_Handler->Codes();
    EXPECT_THAT(std::vector<int>(codes.begin(), codes.begin() + 5), ElementsAre(2, 3, 2, 3, 2));
    EXPECT_GE(m_Server.RequestCount(), 2u);
    EXPECT_FALSE(m_Manager->IsInitialized());
}

TEST_F(ContentManagerTest, EmptyBodyCountsAsFailure)
{
    m_Server.Route(kListPath, testing_support::HttpReply(200, ""));
    Start();
    ASSERT_TRUE(ProcessUntilCount(3));
    const std::vector<int> codes = m_Handler->Codes();
    EXPECT_THAT(std::vector<int>(codes.begin(), codes.begin() + 3), ElementsAre(2, 3, 2));
}

TEST_F(ContentManagerTest, NotFoundStopsTheRequests)
{
    Start(); // the server answers 404 to every unscripted path
    ASSERT_TRUE(ProcessUntilCount(2));
    Drain(300);
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(ERROR_LOAD_CONTENT_LIST_CACHE, ERROR_DOWNLOAD_CONTENT_LIST_CACHE_NOT_FOUND));
    EXPECT_EQ(m_Server.RequestCount(), 1u);
}

TEST_F(ContentManagerTest, GuardedSlotsRefuseBeforeTheListIsLoaded)
{
    testing_support::KeshLogCapture log;
    // The list's reply (a 404) waits until the queue has been counted.
    std::promise<void> counted;
    std::shared_future<void> ready = counted.get_future().share();
    m_Server.Route(kListPath,
                   [ready](const testing_support::HttpLoggedRequest&)
                   {
                       ready.wait();
                       return testing_support::HttpReply(404, "");
                   });
    Start();
    EXPECT_FALSE(m_Manager->DownloadItem("a"));
    EXPECT_EQ(m_Manager->GetUpdatesSize(), 0u);
    EXPECT_TRUE(m_Manager->GetListOfInstalledItems().empty());
    EXPECT_FALSE(m_Manager->DownloadUpdates());
    m_Manager->CheckUpdates();
    EXPECT_EQ(m_Manager->QueuedEventCount(), 1u); // only the 2 of Init
    counted.set_value();
    const auto errors = log.Records();
    int notInitialized = 0;
    for (const auto& r : errors)
        if (r.level == kesh::log::kError && r.text.find("Not initialized") != std::string::npos)
            ++notInitialized;
    EXPECT_EQ(notInitialized, 4);
    m_Manager->GetAvailableItems(false);
    EXPECT_FALSE(log.Texts(kesh::log::kFailedCheck).empty());
}

// Current list "5" with item "a" installed.
class VersionCheckTest : public DownloadManagerTest
{
protected:
    void SetUp() override
    {
        DownloadManagerTest::SetUp();
        WriteCache(ListXml("5", {{"a", FileXml("r", "http://h/f.bin")}}));
        WriteInstalled({"a"});
    }
};

TEST_F(VersionCheckTest, AnotherVersionFetchesTheNewListAndOffersTheUpdate)
{
    m_Server.Route(kVersionPath, testing_support::HttpReply(200, VersionXml("4")));
    m_Server.Route(kListPath,
                   testing_support::HttpReply(200, ListXml("4", {{"a", FileXml("r", "http://h/g.bin")}})));
    Start();
    m_Manager->CheckUpdates();
    ASSERT_TRUE(
        ProcessUntil([&] { return !m_Handler->events.empty() && m_Handler->events.back().code == 5; }));
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(1, MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED, MESSAGE_UPDATE_AVAILABLE));
    EXPECT_EQ(m_Handler->events.back().contentVersion, "4");
    EXPECT_EQ(m_Manager->GetNewContentVersion(), "4");
    EXPECT_EQ(m_Manager->GetContentVersion(), "5");
    EXPECT_TRUE(std::filesystem::exists(DownloadFile("contentCache_tmp.xml")));
    const auto requests = m_Server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kVersionPath);
    EXPECT_EQ(requests[1].path, kListPath);
}

TEST_F(VersionCheckTest, EqualVersionsAreNoUpdate)
{
    m_Server.Route(kVersionPath, testing_support::HttpReply(200, VersionXml("5")));
    Start();
    m_Manager->CheckUpdates();
    ASSERT_TRUE(ProcessUntilCount(2));
    EXPECT_EQ(m_Handler->events[1].code, MESSAGE_UPDATE_NOT_AVAILABLE);
    EXPECT_EQ(m_Handler->events[1].contentVersion, "5");
    EXPECT_EQ(m_Server.RequestCount(), 1u);
}

TEST_F(VersionCheckTest, VersionFailures)
{
    struct Case
    {
        testing_support::HttpReply reply;
        int code;
    };
    const Case cases[] = {
        {testing_support::HttpReply(200, "<version/>"), ERROR_PARSE_CONTENT_VERSION},
        {testing_support::HttpReply(500, VersionXml("4")), ERROR_DOWNLOAD_CONTENT_VERSION},
        {testing_support::HttpReply(200, ""), ERROR_DOWNLOAD_CONTENT_VERSION},
    };
    Start();
    ASSERT_TRUE(ProcessUntilCount(1));
    for (const Case& c : cases)
    {
        m_Handler->events.clear();
        m_Server.Route(kVersionPath, c.reply);
        m_Manager->CheckUpdates();
        ASSERT_TRUE(ProcessUntilCount(1));
        Drain(50);
        EXPECT_THAT(m_Handler->Codes(), ElementsAre(c.code));
    }
}

TEST_F(VersionCheckTest, NewListWhileNothingIsInstalledBecomesCurrent)
{
    // The version reply waits until the item is uninstalled, so the new list arrives with nothing installed.
    std::promise<void> uninstalled;
    std::shared_future<void> ready = uninstalled.get_future().share();
    m_Server.Route(kVersionPath,
                   [ready](const testing_support::HttpLoggedRequest&)
                   {
                       ready.wait();
                       return testing_support::HttpReply(200, VersionXml("4"));
                   });
    const std::string newList = ListXml("4", {{"b", FileXml("r", "http://h/g.bin")}});
    m_Server.Route(kListPath, testing_support::HttpReply(200, newList));
    Start();
    m_Manager->CheckUpdates();
    ASSERT_TRUE(m_Manager->UninstallItem("a"));
    uninstalled.set_value();
    ASSERT_TRUE(
        ProcessUntil([&] { return !m_Handler->events.empty() && m_Handler->events.back().code == 6; }));
    for (const auto& e : m_Handler->events)
        EXPECT_NE(e.code, MESSAGE_UPDATE_AVAILABLE);
    EXPECT_EQ(m_Handler->events.back().contentVersion, "4");
    EXPECT_EQ(m_Manager->GetContentVersion(), "4");
    EXPECT_TRUE(m_Manager->GetNewContentVersion().empty());
    EXPECT_EQ(m_Dir.Read("cfg/contentCache.xml"), newList);
    EXPECT_FALSE(std::filesystem::exists(DownloadFile("contentCache_tmp.xml")));
}

TEST_F(VersionCheckTest, NothingInstalledAnswersAtOnce)
{
    WriteInstalled({});
    Start();
    m_Manager->CheckUpdates();
    ASSERT_TRUE(ProcessUntilCount(2));
    EXPECT_EQ(m_Handler->events[1].code, MESSAGE_UPDATE_NOT_AVAILABLE);
    EXPECT_EQ(m_Handler->events[1].contentVersion, "5");
    Drain(100);
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

TEST_F(VersionCheckTest, VersionCheckDiscardsAnEarlierNewList)
{
    WriteNewCache(ListXml("6"));
    m_Server.Route(kVersionPath, testing_support::HttpReply(200, VersionXml("5")));
    Start();
    EXPECT_EQ(m_Manager->GetNewContentVersion(), "6"); // loaded silently at Init
    m_Manager->CheckUpdates();
    EXPECT_TRUE(m_Manager->GetNewContentVersion().empty());
    EXPECT_FALSE(std::filesystem::exists(DownloadFile("contentCache_tmp.xml")));
}

} // namespace
