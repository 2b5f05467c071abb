// Items downloaded, verified and installed through the real file downloader and installer.

#include "ItemFixture.h"

#include "downloadmgr/src/ItemFileDownloader.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"

#include <filesystem>
#include <fstream>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::ItemTest;
using downloadmgr_test::ListXml;
using downloadmgr_test::ServedFile;
using testing::ElementsAre;

TEST_F(ItemTest, ItemOfThreeFilesDownloadsAndInstalls)
{
    const std::string files = Serve({{"r", "a1.bin", "first body", "x1"},
                                     {"r/deep", "a2.bin", "second", "x2"},
                                     {"", "a3.bin", std::string(40000, 'z'), ""}});
    StartOn(ListXml("1", {{"a", files}}));
    ASSERT_TRUE(m_Manager->DownloadItem("a"));
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_COMPLETED));
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_DOWNLOAD_STARTED, MESSAGE_DOWNLOAD_COMPLETED));
    EXPECT_EQ(m_Handler->events[1].itemId, "a");
    EXPECT_EQ(m_Handler->events[1].contentVersion, "1");

    // Every file is asked for with the hashed device id appended.
    const auto requests = FileRequests("a1.bin");
    ASSERT_FALSE(requests.empty());
    EXPECT_THAT(requests[0].query, testing::MatchesRegex("hashed_uid=[0-9a-f]{40}"));
    const auto progress = m_Manager->GetProgress("a", 0);
    EXPECT_EQ(progress.done, 10u + 6u + 40000u);
    EXPECT_EQ(progress.total, progress.done);

    m_Handler->events.clear();
    ASSERT_TRUE(m_Manager->InstallItem("a"));
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED));
    Drain(0);
    ASSERT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_INSTALL_STARTED, MESSAGE_INSTALL_FILE, MESSAGE_INSTALL_FILE,
                            MESSAGE_INSTALL_FILE, MESSAGE_INSTALL_COMPLETED,
                            MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED));
    EXPECT_EQ(m_Handler->events[1].itemId, InstallPath("r/a1.bin"));
    EXPECT_EQ(m_Handler->events[1].attribute, "x1");
    EXPECT_EQ(m_Handler->events[2].itemId, InstallPath("r/deep/a2.bin"));
    EXPECT_EQ(m_Handler->events[2].attribute, "x2");
    EXPECT_EQ(m_Handler->events[3].itemId, InstallPath("a3.bin"));
    EXPECT_EQ(m_Dir.Read("inst/r/a1.bin"), "first body");
    EXPECT_EQ(m_Dir.Read("inst/r/deep/a2.bin"), "second");
    EXPECT_EQ(m_Dir.Read("inst/a3.bin"), std::string(40000, 'z'));
    EXPECT_TRUE(m_Manager->IsItemInstalled("a"));
    EXPECT_THAT(m_Dir.Read("cfg/config.xml"), testing::HasSubstr("<item id=\"a\" />"));
}

TEST_F(ItemTest, BodyThatNeverMatchesItsHashFailsAfterFiveRestarts)
{
    std::string upper = downloadmgr_test::Sha1Hex("body");
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case
    {
        std::string name, hash;
    };
    const Case cases[] = {{"wrong.bin", std::string(40, '0')}, {"upper.bin", upper}};
    std::vector<std::pair<std::string, std::string>> list;
    for (const Case& c : cases)
        list.emplace_back(c.name, Serve({{"r", c.name, "body", "", c.hash}}));
    StartOn(ListXml("1", list));
    testing_support::KeshLogCapture log;
    for (const Case& c : cases)
    {
        m_Handler->events.clear();
        ASSERT_TRUE(m_Manager->DownloadItem(c.name));
        ASSERT_TRUE(ProcessUntilCode(ERROR_DOWNLOAD)) << c.name;
        EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_DOWNLOAD_STARTED, ERROR_DOWNLOAD)) << c.name;
        EXPECT_EQ(FileRequests(c.name).size(), 6u) << c.name;
        EXPECT_FALSE(m_Manager->IsDownloadingCompleted(c.name));
    }
    EXPECT_THAT(log.Texts(kesh::log::kError), testing::Contains(testing::HasSubstr("Hash invalid")));
    EXPECT_THAT(log.Texts(kesh::log::kInfo),
                testing::Contains(
                    testing::HasSubstr("Stopping file download because restart count reached max value")));
}

TEST_F(ItemTest, UpdateFetchesOnlyChangedFilesAndDeletesDroppedOnes)
{
    // Installed: a1, a2, a3 of list 1. List 2 changes a2 and drops a3.
    const std::string v1 =
        Serve({{"r", "a1.bin", "one", "p"}, {"r", "a2.bin", "two", "q"}, {"r", "a3.bin", "three", ""}});
    m_Dir.Write("inst/r/a1.bin", "one");
    m_Dir.Write("inst/r/a2.bin", "two");
    m_Dir.Write("inst/r/a3.bin", "three");
    WriteInstalled({"a"});
    StartOn(ListXml("1", {{"a", v1}}));
    const std::string v2 = Serve({{"r", "a1.bin", "one", "p"}, {"r", "a2.bin", "two, changed", "q2"}});
    m_Server.Route(kListPath, testing_support::HttpReply(200, ListXml("2", {{"a", v2}})));

    ASSERT_TRUE(m_Manager->DownloadUpdates());
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_COMPLETED));
    EXPECT_TRUE(FileRequests("a1.bin").empty());
    EXPECT_EQ(FileRequests("a2.bin").size(), 1u);
    EXPECT_TRUE(FileRequests("a3.bin").empty());
    ASSERT_TRUE(m_Manager->InstallUpdates());
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INSTALL_COMPLETED));
    Drain(0);
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED, MESSAGE_DOWNLOAD_STARTED,
                            MESSAGE_DOWNLOAD_COMPLETED, MESSAGE_INSTALL_STARTED, MESSAGE_INSTALL_FILE,
                            MESSAGE_INSTALL_COMPLETED));
    EXPECT_EQ(m_Manager->GetContentVersion(), "2");
    EXPECT_EQ(m_Dir.Read("inst/r/a2.bin"), "two, changed");
    EXPECT_EQ(m_Dir.Read("inst/r/a1.bin"), "one");
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "inst/r/a3.bin"));
    EXPECT_TRUE(m_Manager->IsItemInstalled("a"));
}

// A downloader on a disk of a chosen size.
class SizedDownloader : public ItemDownloader
{
public:
    SizedDownloader(ItemManager* owner, uint64_t free) : ItemDownloader(owner), m_Free(free) {}

protected:
    uint64_t GetFreeSpace(const kesh::filesystem::Path&) override { return m_Free; }

private:
    uint64_t m_Free;
};

TEST_F(ItemTest, FreeSpaceMustExceedTheBytesNotAlreadyPresent)
{
    const std::string files = Serve({{"r", "a1.bin", "12345", ""}, {"r", "a2.bin", "678", ""}});
    struct Case
    {
        uint64_t free;
        bool present; // both files lie in the download folder as temporary files of an earlier run
        int code;
    };
    const Case cases[] = {{8, false, ERROR_NOT_ENOUGH_FREE_SPACE},
                          {9, false, MESSAGE_DOWNLOAD_STARTED},
                          {0, true, MESSAGE_DOWNLOAD_STARTED}};
    for (const Case& c : cases)
    {
        m_Manager.reset();
        std::filesystem::remove_all(m_Dir / "dl");
        std::filesystem::remove_all(m_Dir / "cfg");
        if (c.present)
            for (const char* name : {"a1.bin", "a2.bin"})
            {
                const std::string request = ItemFileDownloader::RequestUrl(FileUrl(name));
                m_Dir.Write("dl/" + downloadmgr_test::Sha1Hex(request), "");
            }
        ItemManagerParts parts;
        parts.downloader = [&](ItemManager* owner)
        { return std::make_unique<SizedDownloader>(owner, c.free); };
        StartOn(ListXml("1", {{"a", files}}), parts);
        EXPECT_EQ(m_Manager->DownloadItem("a"), c.code == MESSAGE_DOWNLOAD_STARTED) << c.free;
        Drain(0);
        ASSERT_FALSE(m_Handler->events.empty());
        EXPECT_EQ(m_Handler->events[0].code, c.code) << c.free;
        EXPECT_EQ(m_Handler->events[0].itemId, "a");
    }
}

} // namespace

namespace
{

TEST_F(ItemTest, FileOfSeveralBlocksIsVerifiedWhole)
{
    std::string body(600000, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + (i * 7919) % 26);
    WriteCache(ListXml("1", {{"big", Serve({{"r", "big.bin", body, ""}})}}));
    m_Manager = std::make_shared<DownloadManager>();
    m_Manager->Init(m_Server.Url("/cdn"), {"prof", "ru", "1.2.3"}, m_Folders, 4, false);
    m_Manager->SetEventHandler(m_Handler);
    ASSERT_TRUE(m_Manager->DownloadItem("big"));
    ASSERT_TRUE(ProcessUntil([&] { return m_Manager->IsDownloadingCompleted("big"); }));
    ASSERT_TRUE(m_Manager->InstallItem("big"));
    ASSERT_TRUE(ProcessUntil([&] { return m_Manager->IsItemInstalled("big"); }));
    EXPECT_EQ(m_Dir.Read("inst/r/big.bin"), body);
}

} // namespace

namespace
{

TEST_F(ItemTest, TwoFailedFilesEndTheirItemOnce)
{
    const std::string files = "<file rel_path=\"r\" url=\"" + FileUrl("missing1.bin") +
                              "\" hash=\"ab\" size=\"3\" attr=\"\"/><file rel_path=\"r\" url=\"" +
                              FileUrl("missing2.bin") + "\" hash=\"cd\" size=\"3\" attr=\"\"/>";
    StartOn(ListXml("1", {{"a", files}}));
    ASSERT_TRUE(m_Manager->DownloadItem("a"));
    ASSERT_TRUE(ProcessUntilCode(ERROR_DOWNLOAD));
    Drain(300);
    EXPECT_THAT(ItemCodes(), ElementsAre(MESSAGE_DOWNLOAD_STARTED, ERROR_DOWNLOAD));
    EXPECT_TRUE(m_Manager->GetListOfItemsInProgress(0).empty());
    EXPECT_TRUE(m_Manager->DownloadItem("a")); // the item may be asked for again
}

} // namespace
