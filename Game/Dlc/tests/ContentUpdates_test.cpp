/*
 * Drives a loaded profiles holder through content updates and through the offer of the PC profile,
 * with the fake download manager playing the server's part. A test posts manager messages and runs
 * a frame so that the holder takes them in, then reads call counts on the manager and the records
 * kept by the host, windows and schedule doubles. The update tests go through Started before
 * DownloadUpdate, because the update check hangs on the activation listener connected there. The
 * offer tests load two profiles, so the PC profile's manager is the second one created.
 */
#include "DlcFixture.h"

#include "Game/Dlc/CDownloadingWindow.h"

namespace dlc_test
{
namespace
{

using game::CDownloadingProfile;
using Lines = std::vector<std::string>;

const char kProfile[] = R"(<p id="Fernhollow_PC" default="true"><items>
  <i id="event" hot_install="true"/><i id="start_pack" hot_install="true"/><i id="bonus" hot_install="true"/>
</items></p>)";

// Started has to run before DownloadUpdate or a bare Activate: until a listener is connected,
// Activate has nothing to call and no check begins.
class ContentUpdateTest : public DlcTest
{
protected:
    // Loaded, started, every item installed, past the mandatory phase with the activation connected.
    game::CDownloadingProfiles& Started()
    {
        // Set before LoadProfiles, because the hook runs while the manager is being created. The
        // items therefore count as installed from the holder's first question on.
        m_Prepare = [](DlcFakeDownloadManager& manager) {
            manager.installed = {"event", "start_pack", "bonus"};
        };
        auto& holder = LoadProfiles(kProfile);
        holder.Start();
        // Connects the activation listener that DownloadUpdate fires later through Activate.
        holder.DownloadMandatoryItems(m_StartupHost);
        return holder;
    }
    // The check, an available update and its download, touching the given items.
    void DownloadUpdate(const Lines& touched)
    {
        auto& manager = Manager();
        m_StartupHost.Activate();
        // The second argument is where item messages carry their item id; update messages leave it
        // empty and pass the version third.
        manager.Post(downloadmgr::MESSAGE_UPDATE_AVAILABLE, {}, "2");
        // This frame takes in the available message, so the download request is made before the
        // completion messages are queued.
        Frames(1);
        for (const std::string& id : touched)
            manager.updateFiles[id] = {"data/" + id + ".pkg"};
        // updateFiles says what the update touches, while files is the item's own package list.
        // Both are needed for the event case: the first names the event as touched, the second
        // gives the package to register and load.
        manager.files["event"] = {"data/event.pkg"};
        manager.updateReady = true;
        manager.Post(downloadmgr::MESSAGE_DOWNLOAD_COMPLETED, {}, "2");
        // Both completions wait in the queue together, so the single frame below carries the cycle
        // from downloaded to installed.
        manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED, {}, "2");
        Frames(1);
    }
};

TEST_F(ContentUpdateTest, AnEventOnlyUpdateInstallsWhileTheGameRuns)
{
    auto& holder = Started();
    m_Schedule->state = game::IDownloadingEventsSchedule::kWaitingForContent;
    DownloadUpdate({"event"});
    auto& manager = Manager();
    EXPECT_EQ(manager.checkUpdatesCalls, 1);
    EXPECT_EQ(manager.downloadUpdatesCalls, 1);
    EXPECT_EQ(manager.installUpdatesCalls, 1);
    // Both schedule calls share one journal, so this also fixes their order: the running event is
    // dropped before the schedule is read again.
    EXPECT_EQ(m_Schedule->journal, (Lines{"drop", "reload"}));
    // A load with relink set would be recorded as "event relink", so the bare name shows that an
    // event update loads its package without relinking. The name is the file name without folder
    // and extension: data/event.pkg gives event.
    EXPECT_EQ(m_Host->loadedPackages, Lines{"event"});
    EXPECT_EQ(m_Host->packageFiles, Lines{m_Temp / "data/event.pkg"});
    EXPECT_EQ(m_Windows->restartMessages, 0);
    EXPECT_FALSE(holder.IsBusy());
    EXPECT_FALSE(holder.GetCurrentProfile()->IsInstalling());
}

// The second case shows that one item needing a restart decides for the whole update, even when
// the event is touched with it.
TEST_F(ContentUpdateTest, AnUpdateThatNeedsARestartEndsInTheMessageAndTheGameCloses)
{
    for (const Lines& touched : {Lines{"start_pack"}, Lines{"event", "start_pack"}})
    {
        SCOPED_TRACE(touched.back());
        // The doubles outlive a pass of the loop. Without the clear, Manager() would still return
        // the first pass's manager, since new ones are appended; the two counters are reset for
        // the same reason.
        m_Managers.clear();
        m_Windows->restartMessages = 0;
        m_Host->closes = 0;
        Started();
        DownloadUpdate(touched);
        ASSERT_EQ(m_Windows->restartMessages, 1);
        // Showing the message does not close the game; that happens in the callback run when the
        // player closes the message.
        EXPECT_EQ(m_Host->closes, 0);
        m_Windows->closeRestart(0);
        EXPECT_EQ(m_Host->closes, 1);
    }
}

// Follows the check state through two cycles: kChecking, back to kIdle when there is no update,
// then kDownloadingUpdate once an update was fetched. The check count goes from 1 to 2 and stays
// there, whatever activations follow.
TEST_F(ContentUpdateTest, OneCycleAtATimeAndOneUpdatePerRun)
{
    auto& holder = Started();
    auto& manager = Manager();
    auto profile = holder.GetCurrentProfile();
    m_StartupHost.Activate();
    EXPECT_TRUE(holder.IsBusy());
    EXPECT_EQ(profile->GetUpdateCheckState(), CDownloadingProfile::kChecking);
    m_StartupHost.Activate();
    // A refusal is reported as false and leaves the running check alone, so the count below is
    // still 1.
    EXPECT_FALSE(holder.ContinueDownloadCheck()) << "the event's wait window asks too";
    EXPECT_EQ(manager.checkUpdatesCalls, 1);

    // No update ends the cycle without using up the run's one update, which is why DownloadUpdate
    // below can check again.
    manager.Post(downloadmgr::MESSAGE_UPDATE_NOT_AVAILABLE);
    Frames(1);
    EXPECT_FALSE(holder.IsBusy());
    EXPECT_EQ(profile->GetUpdateCheckState(), CDownloadingProfile::kIdle);

    DownloadUpdate({"bonus"});
    EXPECT_EQ(manager.checkUpdatesCalls, 2);
    EXPECT_EQ(profile->GetUpdateCheckState(), CDownloadingProfile::kDownloadingUpdate);
    // An update touching just the bonus item brings no restart message, and the state stays at
    // kDownloadingUpdate. It is that state, not IsBusy, that goes with the refused checks below:
    // IsBusy is already false.
    EXPECT_EQ(m_Windows->restartMessages, 0);
    m_StartupHost.Activate();
    m_StartupHost.Activate();
    EXPECT_EQ(manager.checkUpdatesCalls, 2);
    EXPECT_EQ(profile->GetUpdateCheckState(), CDownloadingProfile::kDownloadingUpdate);
    EXPECT_FALSE(holder.IsBusy());
}

TEST_F(ContentUpdateTest, AManagerThatIsNotReadyLeavesTheCycleRunning)
{
    auto& holder = Started();
    // Changed after Started, so that loading and starting still meet a ready manager and just the
    // check finds it unready.
    Manager().ready = false;
    m_StartupHost.Activate();
    EXPECT_TRUE(holder.IsBusy());
    EXPECT_EQ(Manager().checkUpdatesCalls, 0);
}

// The order matters: managers are created profile by profile, so Manager(0) belongs to the iPad
// profile and Manager(1) to the PC one. The iPad profile is the default and becomes current, which
// leaves the PC profile to be offered; its enable trigger keeps pc1 and pc2 disabled until then.
const char kOfferProfiles[] = R"(<p id="Fernhollow_iPad_Retina" default="true"><items><i id="a"/></items></p>
<p id="Fernhollow_PC"><items><i id="pc1"/><i id="pc2"/></items>
  <enable_trigger text="Fernhollow for PC">
    <complete_conditions><condition type="get_resource" id="wood" amount="10"/></complete_conditions>
  </enable_trigger></p>)";

TEST_F(DlcTest, ThePcContentIsOfferedOnceTheTutorialPassedTheBridge)
{
    auto& holder = LoadProfiles(kOfferProfiles);
    holder.BindSharedStates();
    auto pc = holder.GetPcProfile();
    ASSERT_NE(pc, nullptr);
    EXPECT_NE(pc, holder.GetCurrentProfile());
    EXPECT_FALSE(pc->IsDownloadOffered());

    holder.OfferAfterTutorial();
    EXPECT_TRUE(m_Windows->offers.empty());

    // The host double compares step names for equality, so this must be exactly the step the
    // holder asks about.
    m_Host->completedStep = "step_bridge2";
    holder.OfferAfterTutorial();
    EXPECT_EQ(m_Windows->offers, Lines{"Fernhollow_PC"});
    EXPECT_TRUE(pc->IsDownloadOffered());
    // The offer is also written to the shared state under the profile's id.
    EXPECT_TRUE(m_Host->shared.GetProfileState("Fernhollow_PC").m_Enabled.Get());
    // Once offered, it is not offered again at the next start.
    holder.OfferAfterTutorial();
    EXPECT_EQ(m_Windows->offers.size(), 1u);
}

// An item is left to offer when it is neither enabled nor installed. With both enabled there is
// none; with pc1 disabled but installed there is still none; once pc2 is disabled and not
// installed, the window opens.
TEST_F(DlcTest, AnOfferWithNothingLeftToOfferOpensNoWindow)
{
    auto& holder = LoadProfiles(kOfferProfiles);
    auto pc = holder.GetPcProfile();
    pc->EnableAllItems();
    pc->RequestForDownload(u"text");
    EXPECT_TRUE(m_Windows->offers.empty());
    pc->FindItem("pc1")->SetEnabled(false);
    Manager(1).installed.insert("pc1");
    pc->RequestForDownload(u"text");
    EXPECT_TRUE(m_Windows->offers.empty());
    pc->FindItem("pc2")->SetEnabled(false);
    pc->RequestForDownload(u"text");
    EXPECT_EQ(m_Windows->offers, Lines{"Fernhollow_PC"});
    // Three requests were made but one log line written, so the requests with nothing to offer
    // return before logging.
    EXPECT_EQ(m_Log.Count("RequestForDownload"), 1u);
    EXPECT_EQ(m_Statistics, Lines{"downloading_request"});
    // Closing the offer with result 0 counts as a cancel.
    m_Windows->closeOffer(0);
    EXPECT_EQ(m_Statistics, (Lines{"downloading_request", "downloading_cancel"}));
}

// The game's own windows queue the offer on the map window; before there is one nothing shows, and
// no request is counted.
TEST_F(DlcTest, AnOfferWithoutAMapWindowCountsNoRequest)
{
    // Replaced before LoadProfiles, which builds the holder from m_Context.
    m_Context.windows = game::MakeDownloadingWindows();
    auto& holder = LoadProfiles(kOfferProfiles);
    auto pc = holder.GetPcProfile();
    ASSERT_NE(pc, nullptr);
    pc->RequestForDownload(u"text");
    // The log line is written before the outcome is known, so it appears here too; the statistic
    // depends on the window having been queued.
    EXPECT_EQ(m_Log.Count("RequestForDownload"), 1u);
    EXPECT_TRUE(m_Statistics.empty());
}

TEST_F(DlcTest, AnInstalledPcProfileBecomesCurrentAtStart)
{
    // With the iPad profile stored as current, both profiles are built. A stored PC profile would
    // be built alone and there would be no switch to observe.
    m_Host->local.m_CurrentProfile.Set(ob::ShortString("Fernhollow_iPad_Retina"));
    // The hook runs before the new manager is added to the list, so a size of 1 means that the
    // second manager is being prepared.
    m_Prepare = [this](DlcFakeDownloadManager& manager)
    {
        if (m_Managers.size() == 1) // the PC profile's
            manager.completed = {"pc1", "pc2"};
    };
    // The installation finishes while the start waits for it.
    m_Context.sleep = [this](std::chrono::milliseconds delay)
    {
        Manager(1).installed = {"pc1", "pc2"};
        // The replacement must still move the clock, because the wait for an installation is
        // limited by it.
        m_Now += delay;
    };
    auto& holder = LoadProfiles(kOfferProfiles);
    auto pc = holder.GetPcProfile();
    for (const auto& item : pc->GetItems())
        m_Host->local.GetProfileState("Fernhollow_PC").GetItemState(item->GetId().c_str()).m_State.Set(2);
    auto& manager = Manager(1);
    // Queued before Start and no frame is run afterwards, so Start itself has to handle both
    // completions.
    manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED, "pc1");
    manager.Post(downloadmgr::MESSAGE_INSTALL_COMPLETED, "pc2");
    holder.Start();
    EXPECT_EQ(manager.installCalls, (Lines{"pc1", "pc2"}));
    EXPECT_EQ(holder.GetCurrentProfile(), pc);
    // The switch is stored as well, so the next load begins with the PC profile.
    EXPECT_EQ(m_Host->local.m_CurrentProfile.Get().View(), "Fernhollow_PC");
}

} // namespace
} // namespace dlc_test
