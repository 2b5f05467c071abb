/*
 * Checks how the profiles holder loads profiles, runs the mandatory phase, downloads and installs
 * items, and reacts to errors, time limits and a lost network. A test usually prepares the fake
 * manager, loads a short profile, and then alternates posted messages with frames, because
 * messages are handled when the holder updates or during its Start. Results are read from the item
 * states and from what the manager, host and log recorded. Waiting runs on the stepped clock,
 * except in the network test, where the monitor's real thread needs real time.
 */
#include "DlcFixture.h"

#include <filesystem>
#include <thread>

namespace dlc_test
{
namespace
{

using game::CDownloadingItem;
using game::CDownloadingProfile;
using Lines = std::vector<std::string>;

// Three items for three roles: mand is fetched in the mandatory phase, extra has to wait until the
// phase is over, and mand2 is mandatory but reported as installed, so that it can go missing after
// the phase.
const char kMandatoryProfile[] =
    R"(<profile id="Fernhollow_PC" default="true" download_folder="dl" config_folder="cfg"
    progress_text="$2400" platform="pc">
  <items>
    <item id="mand" mandatory="true" hot_install="true" load_packages="true"/>
    <item id="extra" hot_install="true"/>
    <item id="mand2" mandatory="true" hot_install="true"/>
  </items>
</profile>)";

TEST_F(DlcTest, AMandatoryHotItemDownloadsInstallsBringsItsPackagesAndStartsTheLogin)
{
    m_Prepare = [](DlcFakeDownloadManager& manager)
    {
        // One path of each kind: a backslash that becomes a slash, a leading slash and an
        // upper-case extension that are both accepted, a file that is no package and is skipped,
        // and a path leading out of the root that is refused.
        manager.files["mand"] = {"data\\a.pkg", "/data/b.PKG", "data/readme.txt", "../x.pkg"};
        // With mand2 already there, mand is the one item the phase waits for and the one that gets
        // a window.
        manager.installed.insert("mand2");
    };
    auto& holder = LoadProfiles(kMandatoryProfile);
    auto& manager = Manager();
    EXPECT_EQ(manager.ids.profile, "Fernhollow_PC");
    EXPECT_EQ(manager.ids.language, "ru");
    // The expected path goes through the same Path type, so both sides have the same separators
    // and form.
    EXPECT_EQ(manager.folders.download.GetUtf8(), kesh::filesystem::Path(m_Temp / "dl").GetUtf8());
    EXPECT_EQ(manager.folders.config.GetUtf8(), kesh::filesystem::Path(m_Temp / "cfg").GetUtf8());
    EXPECT_EQ(manager.blockCount, 1u);
    EXPECT_FALSE(manager.initBackground);
    EXPECT_EQ(manager.background, std::vector<bool>{false});
    holder.Start();

    holder.DownloadMandatoryItems(m_StartupHost);
    EXPECT_EQ(m_Windows->itemWindows, Lines{"mand"});
    // The login is held back while a mandatory item is missing.
    EXPECT_EQ(m_StartupHost.logins, 0);
    Frames(2);
    // Only the mandatory item starts while the phase is on.
    EXPECT_EQ(manager.downloadCalls, Lines{"mand"});
    auto mand = holder.GetCurrentProfile()->FindItem("mand");
    EXPECT_EQ(mand->GetState(), CDownloadingItem::kDownloading);

    manager.Post(downloadmgr::MESSAGE_DOWNLOAD_COMPLETED, "mand");
    Frames(1);
    EXPECT_EQ(manager.installCalls, Lines{"mand"});
    EXPECT_EQ(mand->GetState(), CDownloadingItem::kInstalling);
    manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED, "mand");
    // Inserting after Post is early enough, since the message is handled in the next frame. By
    // then the manager must report the item as installed, as the end of the phase depends on it.
    manager.installed.insert("mand");
    Frames(1);
    // load_packages makes the names appear here besides the registered files below. Names lose
    // folder and extension, so data\a.pkg gives a, and both records carry relink because the item
    // is mandatory.
    EXPECT_EQ(m_Host->loadedPackages, (Lines{"a relink", "b relink"}));
    EXPECT_EQ(m_Host->packageFiles, (Lines{m_Temp / "data/a.pkg relink", m_Temp / "data/b.PKG relink"}));
    EXPECT_EQ(m_Log.Count("refused: ../x.pkg"), 2u); // once when loading, once when registering
    EXPECT_EQ(m_StartupHost.logins, 1);
    EXPECT_EQ(m_StartupHost.activation.size(), 1u);
    EXPECT_EQ(mand->GetState(), CDownloadingItem::kIdle);
    EXPECT_FALSE(holder.GetCurrentProfile()->IsMandatoryPhase());

    // A later installation of a mandatory item starts no second login.
    mand->InstallNow();
    manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED, "mand");
    Frames(1);
    EXPECT_EQ(m_StartupHost.logins, 1);

    // After the phase the other item starts; a mandatory one would not.
    holder.GetCurrentProfile()->FindItem("mand2")->SetEnabled(true);
    // Now mand2 is enabled and missing, so nothing but the end of the phase keeps it from being
    // downloaded.
    manager.installed.erase("mand2");
    Frames(1);
    EXPECT_EQ(manager.downloadCalls, (Lines{"mand", "extra"}));
    EXPECT_GT(m_Host->saves, 0);
}

// Result 0 is an ordinary close and leaves the game running; result 1 means that the player chose
// to leave. In neither case does the login start.
TEST_F(DlcTest, GivingUpTheMandatoryItemWindowClosesTheGame)
{
    auto& holder = LoadProfiles(kMandatoryProfile);
    holder.DownloadMandatoryItems(m_StartupHost);
    // Asserted, because calling the callback below would throw if no window had been opened.
    ASSERT_TRUE(m_Windows->closeItem);
    m_Windows->closeItem(0);
    EXPECT_EQ(m_Host->closes, 0);
    m_Windows->closeItem(1);
    EXPECT_EQ(m_Host->closes, 1);
    EXPECT_EQ(m_StartupHost.logins, 0);
}

// A stored id that matches no profile is treated like an empty one: both profiles are built and
// the default becomes current. A stored PC profile is built alone, while a stored iPad profile
// keeps the PC profile beside it.
TEST_F(DlcTest, ProfilesLoadByTheStoredCurrentProfile)
{
    const std::string profiles = R"(<p id="Fernhollow_iPad_Retina"><items><i id="a"/></items>
        <enable_trigger text="offer"/></p>
      <p id="Fernhollow_PC" default="true"><items><i id="b"/><i id="c" packed="true"/></items>
        <enable_trigger text="offer"/></p>)";
    struct Case
    {
        std::string stored;
        Lines built;
        std::string current;
    };
    for (const Case& c :
         {Case{"", {"Fernhollow_iPad_Retina", "Fernhollow_PC"}, "Fernhollow_PC"},
          Case{"Fernhollow_iPad", {"Fernhollow_iPad_Retina", "Fernhollow_PC"}, "Fernhollow_PC"},
          Case{"Fernhollow_PC", {"Fernhollow_PC"}, "Fernhollow_PC"},
          Case{"Fernhollow_iPad_Retina",
               {"Fernhollow_iPad_Retina", "Fernhollow_PC"},
               "Fernhollow_iPad_Retina"}})
    {
        SCOPED_TRACE(c.stored);
        m_Host->local.m_CurrentProfile.Set(ob::ShortString(c.stored.c_str()));
        // Emptied so that the check below proves that loading fills in the version.
        m_Host->local.m_AppVersion.Set(ob::ShortString(""));
        // The host's state outlives each pass, so item states saved by the previous case would
        // otherwise decide which items are enabled in this one.
        m_Host->local.m_Profiles.Load(Json::Value());
        // Gives the load something to delete; the check below expects the whole remove_all folder
        // to be gone.
        m_Temp.MakeFolder("remove_all/old");
        auto& holder = LoadProfiles(profiles);
        Lines built;
        for (const auto& profile : holder.GetProfiles())
            built.push_back(std::string(profile->GetId().View()));
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(m_Host->local.m_CurrentProfile.Get().View(), c.current);
        ASSERT_NE(holder.GetCurrentProfile(), nullptr);
        EXPECT_EQ(holder.GetCurrentProfile()->GetId().View(), c.current);
        // Only a first run enables the default profile's items; the enable trigger holds the rest.
        const bool firstRun = c.stored.empty() || c.stored == "Fernhollow_iPad";
        EXPECT_EQ(holder.GetPcProfile()->AreAllItemsEnabled(), firstRun);
        EXPECT_FALSE(m_Host->local.m_AppVersion.Get().Empty());
        EXPECT_FALSE(std::filesystem::exists(m_Temp / "remove_all"));
        // Neither profile sets header_text, so this is the fallback text.
        EXPECT_EQ(holder.GetPcProfile()->GetHeaderText(), u"2352");
    }
}

// The manager is never told that the item is installed, so the answer comes from the packed flag.
// The three frames give the holder a chance to request a download it must not make.
TEST_F(DlcTest, APackedItemIsInstalledAndNeverDownloaded)
{
    auto& holder =
        LoadProfiles(R"(<p id="P" default="true"><items><i id="packed" packed="true"/></items></p>)");
    holder.Start();
    holder.DownloadMandatoryItems(m_StartupHost);
    Frames(3);
    EXPECT_TRUE(holder.GetCurrentProfile()->FindItem("packed")->IsInstalled());
    EXPECT_TRUE(Manager().downloadCalls.empty());
    EXPECT_EQ(m_StartupHost.logins, 1);
}

TEST_F(DlcTest, WithoutTheFileThereAreNoProfilesAndTheLoginStarts)
{
    // Built by hand, because LoadProfiles supplies a document, while this test needs the overload
    // that reads a path.
    m_Holder = std::make_unique<game::CDownloadingProfiles>(m_Context);
    m_Holder->Load(m_Temp / "absent.xml");
    m_Holder->Start();
    EXPECT_TRUE(m_Holder->GetProfiles().empty());
    // With no profile there is nothing to wait for, so the login starts within this call, without
    // a frame.
    m_Holder->DownloadMandatoryItems(m_StartupHost);
    EXPECT_EQ(m_StartupHost.logins, 1);
}

TEST_F(DlcTest, WithoutAContentServerThePackedContentStillStartsTheGame)
{
    // Cleared before loading, since managers are set up during the load. The manager still exists,
    // but initCalls stays 0.
    m_Host->url.clear();
    auto& holder = LoadProfiles(
        R"(<p id="P" default="true"><items><i id="main" packed="true" mandatory="true"/></items></p>)");
    holder.Start();
    holder.DownloadMandatoryItems(m_StartupHost);
    Frames(2);
    EXPECT_EQ(Manager().initCalls, 0);
    EXPECT_EQ(m_StartupHost.logins, 1);
}

// A failed installation falls back to kDownloaded, not to kIdle, so the item still counts as
// downloaded. A failed download and an unknown error go back to kIdle. The last code is one of
// those that leave the state as it was.
TEST_F(DlcTest, ManagerErrorsResetTheItemAndOtherCodesAreIgnored)
{
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="a"/></items></p>)");
    auto item = holder.GetCurrentProfile()->FindItem("a");
    struct Case
    {
        int code;
        int before;
        int after;
    };
    for (const Case& c :
         {Case{downloadmgr::ERROR_INSTALL, CDownloadingItem::kInstalling, CDownloadingItem::kDownloaded},
          Case{downloadmgr::ERROR_DOWNLOAD, CDownloadingItem::kDownloading, CDownloadingItem::kIdle},
          Case{downloadmgr::ERROR_UNKNOWN, CDownloadingItem::kDownloaded, CDownloadingItem::kIdle},
          Case{downloadmgr::ERROR_NOT_ENOUGH_FREE_SPACE, CDownloadingItem::kDownloading,
               CDownloadingItem::kDownloading}})
    {
        SCOPED_TRACE(c.code);
        // Written straight into the stored state, so that each case begins at its own state
        // without playing a download through.
        m_Host->local.GetProfileState("P").GetItemState("a").m_State.Set(c.before);
        item->SetEnabled(false); // no new start during the frame
        Manager().Post(c.code, "a");
        Frames(1);
        EXPECT_EQ(item->GetState(), c.after);
    }
    // The line names both code and state, and exactly one of the cases produces this pair.
    EXPECT_EQ(m_Log.Count("DownloadMgr error: 19, state: 3"), 1u);
}

TEST_F(DlcTest, ItemProgressKeepsTheLastSteadyReading)
{
    auto& holder = LoadProfiles(R"(<p id="P"><items><i id="a"/></items></p>)");
    auto item = holder.GetProfiles().front()->FindItem("a");
    std::vector<float> shown;
    for (float reading : {0.05f, 0.3f, 0.08f})
    {
        Manager().progress["a"] = reading;
        shown.push_back(item->GetProgress());
    }
    EXPECT_EQ(shown, (std::vector<float>{0.0f, 0.3f, 0.3f}));
}

// The three frames share one moment on the clock, so the refusal is followed by no second call. At
// 4900 ms there is still none; another 100 ms makes exactly 5000, and the retry goes out, so the
// limit itself counts as elapsed.
TEST_F(DlcTest, ARefusedDownloadReturnsToIdleAndIsTriedAgainFiveSecondsLater)
{
    m_Prepare = [](DlcFakeDownloadManager& manager) { manager.acceptDownloads = false; };
    auto& holder =
        LoadProfiles(R"(<p id="P" default="true"><items><i id="a" mandatory="true"/></items></p>)");
    holder.DownloadMandatoryItems(m_StartupHost);
    Frames(3);
    EXPECT_EQ(Manager().downloadCalls.size(), 1u);
    EXPECT_EQ(holder.GetCurrentProfile()->FindItem("a")->GetState(), CDownloadingItem::kIdle);
    m_Now += std::chrono::milliseconds(4900);
    Frames(1);
    EXPECT_EQ(Manager().downloadCalls.size(), 1u);
    m_Now += std::chrono::milliseconds(100);
    // Set before the frame, because the retry is made inside it.
    Manager().acceptDownloads = true;
    Frames(1);
    EXPECT_EQ(Manager().downloadCalls.size(), 2u);
    EXPECT_EQ(holder.GetCurrentProfile()->FindItem("a")->GetState(), CDownloadingItem::kDownloading);
    EXPECT_EQ(m_Log.Count("Foul download item with id: a"), 1u);
}

// The manager already has item a, so its state moves on to kDownloaded without a download call,
// while b is requested as usual.
TEST_F(DlcTest, AnAlreadyDownloadedItemIsNotFetchedAgain)
{
    m_Prepare = [](DlcFakeDownloadManager& manager) { manager.downloaded.insert("a"); };
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="a"/><i id="b"/></items></p>)");
    holder.Start();
    Frames(1);
    EXPECT_EQ(Manager().downloadCalls, Lines{"b"});
    EXPECT_EQ(holder.GetCurrentProfile()->FindItem("a")->GetState(), CDownloadingItem::kDownloaded);
}

TEST_F(DlcTest, ALaterStartRegistersThePackagesOfTheItemsEarlierRunsInstalled)
{
    m_Prepare = [](DlcFakeDownloadManager& manager)
    {
        manager.installed.insert("extras");
        manager.installed.insert("mand");
        // The backslash path must come out as packages/extras.pkg, and the text file must not be
        // registered.
        manager.files["extras"] = {"packages\\extras.pkg", "packages/readme.txt"};
        manager.files["mand"] = {"packages/mand.pkg"};
        // Has files but is not marked as installed, so the result shows that the installed mark
        // decides, not the presence of a file list.
        manager.files["later"] = {"packages/later.pkg"};
    };
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="extras" hot_install="true"/>
        <i id="mand" mandatory="true"/><i id="later" hot_install="true"/><i id="base" packed="true"/>
        </items></p>)");
    holder.Start();
    holder.RegisterInstalledPackages();
    // The item not installed yet and the packed one bring nothing; a mandatory item re-links.
    EXPECT_EQ(m_Host->packageFiles,
              (Lines{m_Temp / "packages/extras.pkg", m_Temp / "packages/mand.pkg relink"}));
}

// No completion is ever posted, so Start keeps sleeping on the stepped clock until the limit ends
// the wait. The installation is then given up: the profile no longer counts as installing and the
// check state returns to kIdle.
TEST_F(DlcTest, AnUpdateInstallationThatNeverCompletesEndsAtTheLimit)
{
    m_Prepare = [](DlcFakeDownloadManager& manager) { manager.updateReady = true; };
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="a"/></items></p>)");
    holder.Start();
    EXPECT_EQ(Manager().installUpdatesCalls, 1);
    EXPECT_FALSE(holder.GetCurrentProfile()->IsInstalling());
    // The clock began at its epoch, so this difference is the whole time spent sleeping.
    EXPECT_GE(m_Now - game::DownloadingContext::Clock::time_point{}, game::kInstallTimeLimit);
    EXPECT_GT(m_Sleeps, 0);
    EXPECT_EQ(m_Log.Count("did not complete"), 1u);
    EXPECT_EQ(holder.GetCurrentProfile()->GetUpdateCheckState(), CDownloadingProfile::kIdle);
}

TEST_F(DlcTest, AnUpdateReadyAtStartIsInstalledBeforeTheGameGoesOn)
{
    m_Prepare = [](DlcFakeDownloadManager& manager)
    {
        manager.updateReady = true;
        // Queued while the manager is being created, so both messages are waiting when Start
        // begins the installation. No frame is run, which shows that Start handles them itself.
        manager.Post(downloadmgr::MESSAGE_INSTALL_STARTED);
        manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED);
    };
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="a"/></items></p>)");
    holder.Start();
    EXPECT_FALSE(holder.GetCurrentProfile()->IsInstalling());
    EXPECT_EQ(m_Log.Count("Installation has completed (version 1)"), 1u);
    EXPECT_EQ(m_Log.Count("did not complete"), 0u);
}

TEST_F(DlcTest, LosingTheNetworkOnTheMonitorThreadStopsDownloadsOnTheMainThread)
{
    auto& holder = LoadProfiles(R"(<p id="P" default="true"><items><i id="a"/><i id="b"/></items></p>)");
    holder.Start();
    Frames(1);
    auto& manager = Manager();
    // Asserted, because the checks below compare against these two calls.
    ASSERT_EQ(manager.downloadCalls, (Lines{"a", "b"}));

    // The monitor's own thread sees the loss; the profiles hear of it only from DispatchChanges.
    std::thread([this] { m_Reachable = false; }).join();
    m_Monitor.StartPolling({"127.0.0.1", "80"});
    // Real time, not m_Now: the polling thread does not follow the stepped clock. The deadline
    // covers both waiting loops together, so that a change which never arrives fails the test
    // instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_Monitor.IsAvailable() && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_Monitor.DispatchChanges();
    }
    ASSERT_FALSE(m_Monitor.IsAvailable());
    // The stop reaches the manager from DispatchChanges, before any frame is run.
    EXPECT_EQ(manager.stopCalls, 1);
    Frames(1);
    for (const auto& item : holder.GetCurrentProfile()->GetItems())
        EXPECT_EQ(item->GetState(), CDownloadingItem::kIdle);
    // Both items are idle and enabled again, yet the frame started nothing: the count stays at 2
    // while the network is away.
    EXPECT_EQ(manager.downloadCalls.size(), 2u);

    m_Reachable = true;
    while (!m_Monitor.IsAvailable() && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_Monitor.DispatchChanges();
    }
    ASSERT_TRUE(m_Monitor.IsAvailable());
    EXPECT_EQ(manager.resumeCalls, 1);
    Frames(1);
    // After the network returns, both items are requested anew, in the same order as before.
    EXPECT_EQ(manager.downloadCalls, (Lines{"a", "b", "a", "b"}));
    // Ends the polling thread, whose resolver reads this fixture's m_Reachable.
    m_Monitor.Stop();
}

} // namespace
} // namespace dlc_test
