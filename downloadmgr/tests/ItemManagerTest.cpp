// The item manager's operations and the update's states, over scripted downloader and installer.

#include "DownloadManagerFixture.h"
#include "ScriptedParts.h"

#include "kesh/log/Level.h"
#include "testing/KeshLogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace
{

using namespace downloadmgr;
using downloadmgr_test::DownloadManagerTest;
using downloadmgr_test::FileXml;
using downloadmgr_test::ListXml;
using downloadmgr_test::ScriptedDownloader;
using downloadmgr_test::ScriptedInstaller;
using testing::ElementsAre;

// Runs the real item manager with a scripted downloader and installer, so each test decides when a
// download or install ends. A test first writes installed items, caches or routes, then calls
// StartScripted, and then drives the scripted parts and checks the delivered events, which reach
// the handler only through Drain or one of the ProcessUntil helpers.
class ItemManagerTest : public DownloadManagerTest
{
protected:
    void SetUp() override
    {
        DownloadManagerTest::SetUp();
        // Version 1 is the list in use at start. Version 2, on the server, differs in one hash,
        // a2's from "22" to "99", so an update of "a" needs one file and "b" has no changed file.
        WriteCache(ListXml(
            "1", {{"a", FileXml("r", "http://h/a1.bin", "11") + FileXml("r", "http://h/a2.bin", "22")},
                  {"b", FileXml("r", "http://h/b.bin", "33")}}));
        // The list the server publishes next: a2 changed.
        m_Server.Route(kListPath, testing_support::HttpReply(
                                      200, ListXml("2", {{"a", FileXml("r", "http://h/a1.bin", "11") +
                                                                   FileXml("r", "http://h/a2.bin", "99")},
                                                         {"b", FileXml("r", "http://h/b.bin", "33")}})));
    }

    // Must come after anything the test wants to be found at start, such as installed items or a
    // cached new list.
    void StartScripted()
    {
        ItemManagerParts parts;
        parts.downloader = [this](ItemManager* owner)
        {
            auto d = std::make_unique<ScriptedDownloader>(owner);
            // Ownership goes to the caller with the return; the raw pointer is kept only to script
            // the part, and is valid as long as the manager holds it.
            m_Downloader = d.get();
            return d;
        };
        parts.installer = [this](ItemManager* owner)
        {
            auto i = std::make_unique<ScriptedInstaller>(owner);
            m_Installer = i.get();
            return i;
        };
        Start(parts);
        // Delivered and then cleared, so that a test's event counts start from zero.
        Drain(0); // the 1 of Init
        m_Handler->events.clear();
    }

    int State() { return m_Manager->GetItemManager().GetUpdateState(); }
    // Delivers until the handler has seen `code`.
    bool ProcessUntilCode(int code)
    {
        // Looks at all events since the last clear, so an earlier event with the same code ends
        // the wait at once. Clear the events first when waiting for a repeat.
        return ProcessUntil(
            [&]
            {
                for (const auto& e : m_Handler->events)
                    if (e.code == code)
                        return true;
                return false;
            });
    }

    // Both stay null until StartScripted has run, and neither is owned here.
    ScriptedDownloader* m_Downloader = nullptr;
    ScriptedInstaller* m_Installer = nullptr;
};

TEST_F(ItemManagerTest, DownloadInstallAndRefusals)
{
    StartScripted();
    testing_support::KeshLogCapture log;
    EXPECT_FALSE(m_Manager->DownloadItem("zz")); // not in the list
    // Refused because only a finished download can be installed; the same call succeeds after
    // Complete below.
    EXPECT_FALSE(m_Manager->InstallItem("a"));   // not downloaded
    ASSERT_TRUE(m_Manager->DownloadItem("a"));
    EXPECT_EQ(m_Downloader->GetItemState("a").files.size(), 2u); // a first download fetches every file
    m_Downloader->Complete("a");
    ASSERT_TRUE(m_Manager->InstallItem("a"));
    // Set only after the install was accepted, so the scripted installer finishes in the
    // processing that follows.
    m_Installer->completeOnUpdate = true;
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INSTALL_COMPLETED));
    Drain(0);
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_DOWNLOAD_STARTED, MESSAGE_DOWNLOAD_COMPLETED, MESSAGE_INSTALL_STARTED,
                            MESSAGE_INSTALL_COMPLETED, MESSAGE_INTERNAL_INSTALL_ALL_COMPLETED));
    EXPECT_TRUE(m_Manager->IsItemInstalled("a"));
    EXPECT_FALSE(m_Downloader->HasItems());     // the install start took the record
    EXPECT_FALSE(m_Manager->DownloadItem("a")); // installed
    const auto warnings = log.Texts(kesh::log::kWarning);
    // One warning for each of the three refused calls, in call order; the accepted calls add none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], testing::HasSubstr("Can't download item: zz"));
    EXPECT_THAT(warnings[1], testing::HasSubstr("Can't install item: a"));
    EXPECT_THAT(warnings[2], testing::HasSubstr("Can't download item: a"));

    ASSERT_TRUE(m_Manager->UninstallItem("a"));
    EXPECT_FALSE(m_Manager->IsItemInstalled("a"));
    // With the installed record gone, "a" can be downloaded again, which was refused just before
    // the uninstall.
    EXPECT_TRUE(m_Manager->DownloadItem("a"));
}

TEST_F(ItemManagerTest, UninstallDeletesTheItemsFilesAndReportsEach)
{
    WriteInstalled({"a"});
    // Only a1 is put on disk. The list also names a2, whose deletion therefore fails.
    const std::string a1 = m_Dir.Write("inst/r/a1.bin", "x");
    StartScripted();
    ASSERT_TRUE(m_Manager->UninstallItem("a"));
    Drain(0);
    EXPECT_FALSE(std::filesystem::exists(a1));
    const std::string inst = kesh::filesystem::Path(m_Dir / "inst").GetAnsi();
    // Start, the file event for a1, the file event and the error for a2, and the end: five in all.
    // A file that can't be deleted is reported but does not stop the uninstall.
    ASSERT_EQ(m_Handler->events.size(), 5u);
    EXPECT_EQ(m_Handler->events[0].code, MESSAGE_UNINSTALL_STARTED);
    EXPECT_EQ(m_Handler->events[0].contentVersion, "1");
    EXPECT_EQ(m_Handler->events[1].code, MESSAGE_UNINSTALL_FILE);
    EXPECT_EQ(m_Handler->events[1].attribute, inst + "\\r\\a1.bin");
    EXPECT_EQ(m_Handler->events[2].code, MESSAGE_UNINSTALL_FILE);
    EXPECT_EQ(m_Handler->events[3].code, ERROR_UNINSTALL); // a2 was not there
    EXPECT_EQ(m_Handler->events[3].attribute, inst + "\\r\\a2.bin");
    EXPECT_EQ(m_Handler->events[4].code, MESSAGE_UNINSTALL_COMPLETED);
    // The item leaves the saved configuration even though one of its files gave an error.
    EXPECT_THAT(m_Dir.Read("cfg/config.xml"), testing::Not(testing::HasSubstr("<item id=\"a\"")));
}

TEST_F(ItemManagerTest, UninstallOfAnItemGoneFromTheList)
{
    // "gone" is installed but in neither list, so its files are unknown.
    WriteInstalled({"gone"});
    StartScripted();
    ASSERT_TRUE(m_Manager->UninstallItem("gone"));
    Drain(0);
    ASSERT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_UNINSTALL_STARTED, ERROR_UNINSTALL, MESSAGE_UNINSTALL_COMPLETED));
    // With no file to name, the single error carries the item id and an empty attribute. The item
    // is still removed, so a second uninstall is refused.
    EXPECT_EQ(m_Handler->events[1].itemId, "gone");
    EXPECT_EQ(m_Handler->events[1].attribute, "");
    EXPECT_FALSE(m_Manager->IsItemInstalled("gone"));
    EXPECT_FALSE(m_Manager->UninstallItem("gone"));
}

TEST_F(ItemManagerTest, UpdateWalksFromDownloadToInstall)
{
    WriteInstalled({"a"});
    StartScripted();
    // No update has been downloaded yet, so there is nothing to install.
    ASSERT_FALSE(m_Manager->InstallUpdates()); // state 0

    ASSERT_TRUE(m_Manager->DownloadUpdates());
    EXPECT_EQ(State(), kDownloadingUpdateState);
    EXPECT_FALSE(m_Manager->DownloadItem("b")); // refused while an update runs
    // Still refused: the update is running but has not reached kUpdateDownloadedState.
    EXPECT_FALSE(m_Manager->InstallUpdates());
    // 27 arrives, 5 follows (not delivered) and starts the download: 28 is seen as 12.
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_STARTED));
    EXPECT_THAT(m_Downloader->calls, ElementsAre("a"));
    const ItemDownloadState record = m_Downloader->GetItemState("a");
    // Comparing list 1 with list 2 leaves a2 alone, whose hash went from "22" to "99". A first
    // download of "a" would fetch both files.
    ASSERT_EQ(record.files.size(), 1u); // only the changed file
    EXPECT_EQ(record.files.front().hash, "99");
    EXPECT_EQ(m_Handler->events.back().contentVersion, "2");
    Drain(0);
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED, MESSAGE_DOWNLOAD_STARTED));

    // The item's own 13 is hidden; 29 is seen as 13 with the empty id.
    m_Handler->events.clear();
    // Finishes the only item in the update, and so the update's download as a whole.
    m_Downloader->Complete("a");
    Drain(0);
    ASSERT_EQ(m_Handler->events.size(), 1u);
    EXPECT_EQ(m_Handler->events[0].code, MESSAGE_DOWNLOAD_COMPLETED);
    EXPECT_EQ(m_Handler->events[0].itemId, "");
    EXPECT_EQ(m_Handler->events[0].contentVersion, "2");
    EXPECT_EQ(State(), kUpdateDownloadedState);
    EXPECT_TRUE(m_Manager->IsUpdateReadyToInstall());
    // The state is also written to the configuration file, not only held in memory.
    EXPECT_THAT(m_Dir.Read("cfg/config.xml"), testing::HasSubstr("update_state=\"2\""));

    // 32 is seen as 16; the installer's 16 and 17 are hidden; 35 adopts and 33 is seen as 17.
    m_Handler->events.clear();
    ASSERT_TRUE(m_Manager->InstallUpdates());
    EXPECT_EQ(State(), kInstallingUpdateState);
    EXPECT_THAT(m_Installer->added, ElementsAre("a"));
    // Until this is set the install stays open, so the state and the added items above are checked
    // while it is still running.
    m_Installer->completeOnUpdate = true;
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_INSTALL_COMPLETED));
    Drain(0);
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_INSTALL_STARTED, MESSAGE_INSTALL_COMPLETED));
    EXPECT_EQ(m_Handler->events[1].itemId, "");
    EXPECT_EQ(State(), kNoUpdateState);
    // The version goes from 1 to 2 only now, when the install is complete and the new list has
    // been adopted.
    EXPECT_EQ(m_Manager->GetContentVersion(), "2");
    EXPECT_TRUE(m_Manager->IsItemInstalled("a"));
}

TEST_F(ItemManagerTest, InstallUpdatesCarriesItemsNotInTheUpdate)
{
    WriteInstalled({"b", "a"});
    StartScripted();
    m_Downloader->refuse = true; // "b" and "a" record nothing: the update fetches nothing itself
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    // Both installed items are asked for, though neither request leaves a record.
    ASSERT_TRUE(ProcessUntil([&] { return m_Downloader->calls.size() == 2; }));
    // Hand the state on as if "a" had fetched its changed file.
    m_Downloader->refuse = false;
    m_Downloader->calls.clear();
    // Given both the current and the new list, as an update's download is, and called on the
    // downloader directly because the manager refuses DownloadItem during an update.
    ASSERT_TRUE(m_Downloader->DownloadItem("a", m_Manager->GetItemManager().GetContentManager().GetContent(),
                                           m_Manager->GetItemManager().GetContentManager().GetNewContent()));
    m_Downloader->Complete("a");
    ASSERT_TRUE(ProcessUntil([&] { return State() == kUpdateDownloadedState; }));
    ASSERT_TRUE(m_Manager->InstallUpdates());
    // "a", which has a download, comes first. "b" is carried along after it, although the
    // installed list names "b" first.
    EXPECT_THAT(m_Installer->added, ElementsAre("a", "b"));
    // The carried item is recorded under the new version too, even though its file did not change.
    EXPECT_EQ(m_Installer->Records().back().version, "2");
}

TEST_F(ItemManagerTest, FailedUpdateDownloadEndsTheUpdate)
{
    WriteInstalled({"a"});
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_STARTED));
    // Removes the events of the start, so that the failure is checked alone.
    m_Handler->events.clear();
    m_Downloader->Fail("a");
    Drain(0);
    ASSERT_THAT(m_Handler->Codes(), ElementsAre(ERROR_DOWNLOAD));
    // The failure of one item is shown as a failure of the whole update, hence the empty id.
    EXPECT_EQ(m_Handler->events[0].itemId, "");
    EXPECT_EQ(m_Handler->events[0].contentVersion, "2");
    EXPECT_THAT(m_Downloader->cancelAll, ElementsAre(false)); // files kept
    EXPECT_EQ(State(), kNoUpdateState);
}

TEST_F(ItemManagerTest, FailedUpdateInstallEndsTheUpdate)
{
    WriteInstalled({"a"});
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    ASSERT_TRUE(ProcessUntilCode(MESSAGE_DOWNLOAD_STARTED));
    m_Downloader->Complete("a");
    Drain(0);
    ASSERT_TRUE(m_Manager->InstallUpdates());
    // Delivers what the install start has posted, so that clearing the events leaves only those of
    // the failure.
    Drain(0);
    m_Handler->events.clear();
    m_Installer->Fail();
    Drain(0);
    ASSERT_THAT(m_Handler->Codes(), ElementsAre(ERROR_INSTALL));
    EXPECT_EQ(m_Handler->events[0].itemId, "");
    EXPECT_EQ(State(), kNoUpdateState);
    // The new list is not adopted when the install fails, so the old version stays in use.
    EXPECT_EQ(m_Manager->GetContentVersion(), "1");
}

TEST_F(ItemManagerTest, FailedNewListFetchReturnsToNoUpdate)
{
    // Replaces the good list routed by SetUp; the update asks for it only after the start.
    m_Server.Route(kListPath, testing_support::HttpReply(500, ""));
    WriteInstalled({"a"});
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    ASSERT_TRUE(ProcessUntilCode(ERROR_DOWNLOAD_CONTENT_LIST));
    EXPECT_EQ(State(), kNoUpdateState);
    // Refused during an update, so its success shows that the update is really over.
    EXPECT_TRUE(m_Manager->DownloadItem("b"));
}

TEST_F(ItemManagerTest, InvalidNewListIsDeletedAndEndsTheUpdate)
{
    // At Init a broken new-list cache goes silently; fetched during an update it is 11.
    WriteNewCache("<downloadable_content version=\"3\"/>");
    // This list is well formed, but the item's path climbs out of its folder with "..", which
    // makes the list invalid.
    m_Server.Route(kListPath, testing_support::HttpReply(
                                  200, ListXml("2", {{"a", FileXml("..\\up", "http://h/a1.bin")}})));
    WriteInstalled({"a"});
    StartScripted();
    EXPECT_FALSE(std::filesystem::exists(DownloadFile("contentCache_tmp.xml")));
    EXPECT_TRUE(m_Handler->events.empty());
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    ASSERT_TRUE(ProcessUntilCode(ERROR_PARSE_CONTENT_LIST));
    // The fetch itself succeeds and is announced first; the error comes when the fetched list is
    // read.
    EXPECT_THAT(m_Handler->Codes(),
                ElementsAre(MESSAGE_INTERNAL_NEW_CONTENT_LIST_DOWNLOADED, ERROR_PARSE_CONTENT_LIST));
    EXPECT_FALSE(std::filesystem::exists(DownloadFile("contentCache_tmp.xml")));
    EXPECT_EQ(State(), kNoUpdateState);
    // The update ends before any item is requested from the downloader.
    EXPECT_TRUE(m_Downloader->calls.empty());
}

TEST_F(ItemManagerTest, CachedNewListWithTheCurrentVersionEndsTheUpdate)
{
    // The cached new list has version 1, the same as the current one, so there is nothing to
    // update to.
    WriteNewCache(ListXml("1"));
    WriteInstalled({"a"});
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    // Checked without delivering any event: the update has already ended inside DownloadUpdates,
    // which still returned true.
    EXPECT_EQ(State(), kNoUpdateState);
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

TEST_F(ItemManagerTest, IdleFilterHidesItemEventsOfTheNewVersion)
{
    WriteNewCache(ListXml("2"));
    StartScripted();
    // Three cases against current version 1 and new version 2: an item event of version 2 is
    // hidden, one of version 1 passes, and a version 2 event without an item id passes. The
    // version alone does not decide.
    m_Manager->PostEvent(Event(MESSAGE_DOWNLOAD_COMPLETED, "2", "a"));
    m_Manager->PostEvent(Event(MESSAGE_DOWNLOAD_COMPLETED, "1", "b"));
    m_Manager->PostEvent(Event(MESSAGE_UPDATE_AVAILABLE, "2"));
    Drain(0);
    ASSERT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_DOWNLOAD_COMPLETED, MESSAGE_UPDATE_AVAILABLE));
    EXPECT_EQ(m_Handler->events[0].itemId, "b");
}

TEST_F(ItemManagerTest, CancelAllReturnsToNoUpdate)
{
    WriteInstalled({"a"});
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadUpdates());
    m_Manager->CancelAllDownloads(true);
    // The state is reset within the call, before any event is delivered, and the flag reaches the
    // downloader unchanged.
    EXPECT_EQ(State(), kNoUpdateState);
    EXPECT_THAT(m_Downloader->cancelAll, ElementsAre(true));
}

TEST_F(ItemManagerTest, CheckUpdatesAnswersAtOnceWhileBusy)
{
    WriteInstalled({"a"});
    StartScripted();
    // An open download is enough to make the manager busy.
    ASSERT_TRUE(m_Manager->DownloadItem("b"));
    m_Manager->CheckUpdates();
    Drain(50);
    // The server does hold a version 2, but the answer is given without asking it, as the request
    // count of 0 shows.
    EXPECT_THAT(m_Handler->Codes(), ElementsAre(MESSAGE_DOWNLOAD_STARTED, MESSAGE_UPDATE_NOT_AVAILABLE));
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

TEST_F(ItemManagerTest, CleanupDeletesTempFilesOfTheDownloadFolder)
{
    StartScripted();
    // Only names that begin with "temp" and lie directly in the download folder are deleted;
    // another name, or the same kind of name one folder down, is kept.
    const std::string t1 = m_Dir.Write("dl/temp1", "x");
    const std::string t2 = m_Dir.Write("dl/tempabc", "x");
    const std::string keep = m_Dir.Write("dl/other", "x");
    const std::string nested = m_Dir.Write("dl/sub/temp2", "x");
    EXPECT_TRUE(m_Manager->Cleanup());
    EXPECT_FALSE(std::filesystem::exists(t1));
    EXPECT_FALSE(std::filesystem::exists(t2));
    EXPECT_TRUE(std::filesystem::exists(keep));
    EXPECT_TRUE(std::filesystem::exists(nested));
    // Cleanup also cancels the running downloads and asks for their files to be deleted.
    EXPECT_THAT(m_Downloader->cancelAll, ElementsAre(true));
}

TEST_F(ItemManagerTest, ProgressRatio)
{
    StartScripted();
    ASSERT_TRUE(m_Manager->DownloadItem("a"));
    ItemProgress p = m_Manager->GetProgress("a", 0);
    EXPECT_EQ(p.done, 0u);
    // The total is the sum over both files of "a", known before any byte has arrived; 0 of 20
    // gives the ratio 0.
    EXPECT_EQ(p.total, 20u);
    EXPECT_EQ(p.ratio, 0.0f);
    // An id that matches no item gives a total of 0 instead of an error.
    p = m_Manager->GetProgress("", 7);
    EXPECT_EQ(p.total, 0u);
}

} // namespace
