// The state file's sections, the installer's file operations restored from it, and restarts.

#include "ItemFixture.h"

#include "downloadmgr/src/ItemDownloader.h"
#include "downloadmgr/src/ItemFileDownloader.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"

#include <pugixml.hpp>

#include <filesystem>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::ItemTest;
using downloadmgr_test::ListXml;
using kesh::filesystem::Path;
using testing::ElementsAre;
using testing::HasSubstr;

// The state file exactly as the manager writes it.
const char* const kStateFile =
    "<?xml version=\"1.0\"?>\n"
    "<config>\n"
    "\t<item_manager update_state=\"0\">\n"
    "\t\t<downloader>\n"
    "\t\t\t<item id=\"a\" version=\"1\" is_completed=\"true\" completed_count=\"1\" completed_size=\"4\">\n"
    "\t\t\t\t<file rel_path=\"r\\s\" url=\"http://h/a.bin\" hash=\"ab\" size=\"4\" downloaded=\"4\" "
    "attr=\"x\" temp_file=\"\\d\\t1\" completed=\"true\" />\n"
    "\t\t\t</item>\n"
    "\t\t</downloader>\n"
    "\t\t<installer>\n"
    "\t\t\t<item id=\"b\" is_completed=\"true\" has_error=\"false\" need_delete=\"false\" version=\"1\">\n"
    "\t\t\t\t<file temp_name=\"\" path=\"\\i\\b.bin\" attr=\"\" need_delete=\"true\" is_completed=\"true\" "
    "/>\n"
    "\t\t\t</item>\n"
    "\t\t</installer>\n"
    "\t\t<item id=\"b\" />\n"
    "\t</item_manager>\n"
    "</config>\n";

class ItemStateTest : public ItemTest
{
protected:
    // A state file with the given sections.
    void WriteState(int updateState, const std::string& downloader, const std::string& installer,
                    const std::string& installed = "")
    {
        m_Dir.Write("cfg/config.xml", "<?xml version=\"1.0\"?>\n<config><item_manager update_state=\"" +
                                          std::to_string(updateState) + "\"><downloader>" + downloader +
                                          "</downloader><installer>" + installer + "</installer>" +
                                          installed + "</item_manager></config>\n");
    }
    static std::string Op(const std::string& temp, const std::string& path, const std::string& attr = "")
    {
        return "<file temp_name=\"" + Path(temp).GetUtf8() + "\" path=\"" + Path(path).GetUtf8() +
               "\" attr=\"" + attr + "\" need_delete=\"false\" is_completed=\"false\"/>";
    }
    static std::string Record(const std::string& id, const std::string& ops, bool completed = false)
    {
        return "<item id=\"" + id + "\" is_completed=\"" + (completed ? "true" : "false") +
               "\" has_error=\"false\" need_delete=\"false\" version=\"1\">" + ops + "</item>";
    }
};

TEST_F(ItemStateTest, StateFileIsWrittenInItsFixedLayout)
{
    m_Dir.Write("cfg/config.xml", kStateFile);
    StartOn(ListXml("1"));
    m_Manager.reset(); // the destructor saves
    EXPECT_EQ(m_Dir.Read("cfg/config.xml"), kStateFile);
    // Written through a copy that is renamed over it: no copy stays beside it.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "cfg/config.xml.tmp"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "cfg/config.xml.new"));
}

TEST_F(ItemStateTest, CompletedSizeKeepsItsLow32Bits)
{
    class Records : public ItemDownloader
    {
    public:
        using ItemDownloader::ItemDownloader;
        void Add(const ItemDownloadState& s) { m_Items.push_back(s); }
    };
    Records records(nullptr);
    ItemDownloadState item;
    item.id = "a";
    item.completed_size = 5000000000ull;
    records.Add(item);
    pugi::xml_document doc;
    records.SaveState(doc.append_child("downloader"));
    EXPECT_STREQ(doc.child("downloader").child("item").attribute("completed_size").value(), "705032704");
}

TEST_F(ItemStateTest, InstallerReplacesWhatStandsInTheWay)
{
    // A folder at the file's target, and a file where the next file's folder must go.
    m_Dir.Write("inst/r/a.bin/old.txt", "old");
    m_Dir.Write("inst/s", "a file");
    const std::string t1 = m_Dir.Write("dl/t1", "A");
    const std::string t2 = m_Dir.Write("dl/t2", "B");
    WriteState(0, "", Record("a", Op(t1, m_Dir / "inst/r/a.bin", "p") + Op(t2, m_Dir / "inst/s/b.bin", "q")));
    StartOn(ListXml("1"), {}, false);
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED));
    EXPECT_THAT(ItemCodes(), ElementsAre(MESSAGE_INSTALL_FILE, MESSAGE_INSTALL_FILE,
                                         MESSAGE_INSTALL_COMPLETED, MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED));
    EXPECT_EQ(ItemEvents()[0].itemId, InstallPath("r/a.bin"));
    EXPECT_EQ(ItemEvents()[0].attribute, "p");
    EXPECT_EQ(ItemEvents()[0].contentVersion, "1"); // the stored version
    EXPECT_EQ(m_Dir.Read("inst/r/a.bin"), "A");
    EXPECT_EQ(m_Dir.Read("inst/s/b.bin"), "B");
    EXPECT_FALSE(std::filesystem::exists(t1));
    EXPECT_TRUE(m_Manager->IsItemInstalled("a"));
}

TEST_F(ItemStateTest, FailedMoveStopsTheRecordInTheSameStep)
{
    const std::string t1 = m_Dir.Write("dl/t1", "1");
    const std::string t3 = m_Dir.Write("dl/t3", "3");
    WriteState(0, "",
               Record("a", Op(t1, m_Dir / "inst/1.bin") + Op(m_Dir / "dl/t2", m_Dir / "inst/2.bin") +
                               Op(t3, m_Dir / "inst/3.bin")));
    testing_support::KeshLogCapture log;
    StartOn(ListXml("1"), {}, false);
    m_Manager->ProcessEvent();                    // one update step: the pass and the error collection
    EXPECT_EQ(m_Manager->QueuedEventCount(), 2u); // 18 and 19, after the delivered 1
    Drain(0);
    EXPECT_THAT(ItemCodes(), ElementsAre(MESSAGE_INSTALL_FILE, ERROR_INSTALL));
    EXPECT_EQ(ItemEvents()[1].itemId, "a");
    EXPECT_EQ(m_Dir.Read("inst/1.bin"), "1");
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "inst/3.bin"));
    EXPECT_TRUE(std::filesystem::exists(t3));
    EXPECT_FALSE(m_Manager->IsItemInstalled("a"));
    EXPECT_THAT(log.Texts(kesh::log::kError),
                testing::Contains(HasSubstr("Install file failed: " + InstallPath("2.bin"))));
}

TEST_F(ItemStateTest, MissingAttributeDropsOnlyItsSection)
{
    WriteState(
        0,
        "<item id=\"a\" version=\"1\" is_completed=\"false\" completed_count=\"0\" completed_size=\"0\">"
        "<file rel_path=\"r\" url=\"http://h/a.bin\" hash=\"ab\" size=\"4\" downloaded=\"0\" "
        "attr=\"\"/></item>",
        Record("b", "", true), "<item id=\"b\"/>");
    testing_support::KeshLogCapture log;
    StartOn(ListXml("1"));
    EXPECT_TRUE(m_Manager->GetListOfItemsInProgress(0).empty());
    EXPECT_TRUE(m_Manager->IsItemInstalled("b"));
    EXPECT_EQ(m_Manager->GetItemManager().GetInstaller().Records().size(), 1u);
    EXPECT_THAT(log.Texts(kesh::log::kError),
                testing::Contains(HasSubstr(
                    "temp_file attribute is empty. State for file r in item a can not be applied")));
}

TEST_F(ItemStateTest, InterruptedUpdateFinishesAtTheFirstSteps)
{
    WriteNewCache(ListXml("2", {{"b", ""}}));
    WriteState(3, "", Record("b", "", true), "<item id=\"b\"/>");
    StartOn(ListXml("1", {{"b", ""}}), {}, false);
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INSTALL_COMPLETED));
    EXPECT_THAT(ItemCodes(), ElementsAre(MESSAGE_INSTALL_COMPLETED));
    EXPECT_EQ(ItemEvents()[0].itemId, "");
    EXPECT_EQ(ItemEvents()[0].contentVersion, "2");
    EXPECT_EQ(m_Manager->GetContentVersion(), "2");
    EXPECT_FALSE(m_Manager->IsUpdateInProgress());
}

TEST_F(ItemStateTest, DownloadResumesAfterARestart)
{
    struct Case
    {
        bool deleteConfig; // only the copy of a save interrupted before its rename is left
    };
    for (const Case c : {Case{false}, Case{true}})
    {
        std::filesystem::remove_all(m_Dir / "cfg");
        std::filesystem::remove_all(m_Dir / "dl");
        m_Server.ClearRequests();
        testing_support::HttpReply stalled(200, "");
        stalled.stall = true;
        m_Server.Route("/files/a.bin", stalled);
        const std::string body = "the body";
        const std::string list =
            ListXml("1", {{"a", "<file rel_path=\"r\" url=\"" + FileUrl("a.bin") + "\" hash=\"" +
                                    downloadmgr_test::Sha1Hex(body) + "\" size=\"8\" attr=\"\"/>"}});
        StartOn(list);
        ASSERT_TRUE(m_Manager->DownloadItem("a"));
        ASSERT_TRUE(ProcessUntil([&] { return !FileRequests("a.bin").empty(); }));
        m_Manager.reset();
        EXPECT_THAT(m_Dir.Read("cfg/config.xml"),
                    HasSubstr("<item id=\"a\" version=\"1\" is_completed=\"false\""));
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "cfg/config.xml.tmp"));
        if (c.deleteConfig)
            std::filesystem::rename(m_Dir / "cfg/config.xml", m_Dir / "cfg/config.xml.tmp");

        m_Server.Route("/files/a.bin", testing_support::HttpReply(200, body));
        m_Handler->events.clear();
        testing_support::KeshLogCapture log;
        StartOn(list, {}, false);
        ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_COMPLETED)) << c.deleteConfig;
        EXPECT_THAT(ItemCodes(), ElementsAre(MESSAGE_DOWNLOAD_COMPLETED)); // no new 12: the record came back
        EXPECT_EQ(
            m_Dir.Read("dl/" + downloadmgr_test::Sha1Hex(ItemFileDownloader::RequestUrl(FileUrl("a.bin")))),
            body);
        bool fellBack = false;
        for (const std::string& text : log.Texts(kesh::log::kError))
            fellBack |=
                text.find("Can't parse config.xml for download manager. Trying to parse config.xml.tmp") !=
                std::string::npos;
        EXPECT_EQ(fellBack, c.deleteConfig);
        m_Manager.reset();
    }
}

TEST_F(ItemStateTest, RestoredDownloadFollowsTheListItFindsAtStart)
{
    // Restored: "a" with one file in and one on its way (checked against its old hash), and "gone",
    // which the list no longer has. The list changed the second file of "a".
    const std::string in = "first", changed = "the new second file";
    const std::string temp = [&](const std::string& name)
    {
        return Path(m_Dir /
                    ("dl/" + downloadmgr_test::Sha1Hex(ItemFileDownloader::RequestUrl(FileUrl(name)))))
            .GetUtf8();
    }("b.bin");
    m_Dir.Write("dl/" + downloadmgr_test::Sha1Hex(ItemFileDownloader::RequestUrl(FileUrl("a.bin"))), in);
    m_Dir.Write("dl/" + downloadmgr_test::Sha1Hex(ItemFileDownloader::RequestUrl(FileUrl("b.bin"))),
                "old by");
    const auto file = [&](const std::string& name, const std::string& hash, bool completed)
    {
        return "<file rel_path=\"r\" url=\"" + FileUrl(name) + "\" hash=\"" + hash +
               "\" size=\"6\" downloaded=\"0\" "
               "attr=\"\" temp_file=\"" +
               Path(m_Dir /
                    ("dl/" + downloadmgr_test::Sha1Hex(ItemFileDownloader::RequestUrl(FileUrl(name)))))
                   .GetUtf8() +
               "\" completed=\"" + (completed ? "true" : "false") + "\"/>";
    };
    WriteState(
        0,
        "<item id=\"a\" version=\"1\" is_completed=\"false\" completed_count=\"1\" completed_size=\"5\">" +
            file("a.bin", downloadmgr_test::Sha1Hex(in), true) +
            file("b.bin", downloadmgr_test::Sha1Hex("old bytes"), false) +
            "</item><item id=\"gone\" version=\"1\" is_completed=\"false\" completed_count=\"0\" "
            "completed_size=\"0\">" +
            file("c.bin", "cc", false) + "</item>",
        "");
    const std::string list =
        ListXml("2", {{"a", Serve({{"r", "a.bin", in, ""}, {"r", "b.bin", changed, ""}})}});
    StartOn(list, {}, false);
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_COMPLETED));
    EXPECT_THAT(ItemCodes(), ElementsAre(ERROR_DOWNLOAD, MESSAGE_DOWNLOAD_COMPLETED));
    EXPECT_EQ(ItemEvents()[0].itemId, "gone");
    EXPECT_EQ(ItemEvents()[1].contentVersion, "2");
    EXPECT_EQ(m_Dir.Read("dl/" + Path(temp).GetFileName().GetUtf8()), changed);
    EXPECT_TRUE(FileRequests("a.bin").empty()); // the file the list kept was not fetched again
    EXPECT_TRUE(FileRequests("c.bin").empty());
    ASSERT_TRUE(m_Manager->InstallItem("a"));
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INSTALL_COMPLETED));
    EXPECT_EQ(m_Dir.Read("inst/r/b.bin"), changed);
}

TEST_F(ItemStateTest, SharedManagerSavesDuringEntryShutdown)
{
    WriteCache(ListXml("1"));
    auto shared = kesh::GetEntry()->GetDownloadManager(true);
    ASSERT_TRUE(shared);
    shared->Init(m_Server.Url("/cdn"), {"prof", "ru", "1.2.3"}, m_Folders, 1, false);
    shared.reset();
    std::filesystem::remove(m_Dir / "cfg/config.xml");
    kesh::DestroyKesh();
    EXPECT_THAT(m_Dir.Read("cfg/config.xml"), HasSubstr("<item_manager update_state=\"0\">"));
    kesh::detail::CreateKesh(); // balances the fixture's own DestroyKesh
}

} // namespace
