// The start-up chain over recording stand-ins of every later subsystem, the test shell and the
// recording render device, with a shell peer on loopback for the saved game: the order of the
// chain, the frame update, activation, close and the two forms of shutdown; and the packages.

#include "Game/App/CGameApplication.h"
#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/SessionSettings.h"
#include "Game/State/Root/CGameState.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "engine/core/CGameConfig.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/tests/ResTestSupport.h"
#include "engine/sound/CAudioManager.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/message_box.h"
#include "os/recording_render_device.h"
#include "testing/AppRecordingServices.h"
#include "testing/AppTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/ShellPeer.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <mutex>

namespace
{

using namespace std::chrono_literals;
using game::CGameApplication;
using testing_support::ShellPeer;

class GameApplicationTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        m_SavedFolder = config.m_UserFolder;
        config.m_UserFolder = ob::fs::CPath::FromUtf8(m_AppData);
        m_Log = std::make_unique<testing_support::LogCapture>(m_AppData + "/log.oblog");
        m_Device.m_DisplayModes = {{1024, 768, 60}, {1920, 1080, 60}};
        ob::graphics::CD3D9Context::Instance().SetBackend(&m_Device);
        m_Shell.fake.workArea = {0, 0, 1366, 728};

        m_Peer.WritePortFile(m_Dir);
        m_Peer.Serve([this](const ShellPeer::Request& r) { return Answer(r); });
        vestra::InitClientSDK({m_Dir.Path(), 5s, false});
    }
    void TearDown() override
    {
        m_App.reset();
        game::CGameState::FinishSaving();
        game::CGameState::Destroy();
        game::CLocalState::Destroy();
        vestra::ShutdownClientSDK();
        m_Peer.Stop();
        ob::graphics::CD3D9Context::Instance().SetBackend(nullptr);
        m_Log.reset();
        ob::core::CGameConfig::Instance().m_UserFolder = m_SavedFolder;
    }

    ShellPeer::Answer Answer(const ShellPeer::Request& r)
    {
        std::lock_guard lock(m_Mutex);
        if (r.method == "IsAvailable")
            return {R"({"return_value": true})"};
        if (r.method == "GetLargeData")
            return {R"({"return_value": 0, "_data": ""})"};
        if (r.method == "GetData")
            return {R"({"return_value": ""})"};
        if (r.method == "SetLargeData")
            ++m_Stores;
        return {R"({"return_value": 0})"};
    }
    int Stores()
    {
        std::lock_guard lock(m_Mutex);
        return m_Stores;
    }

    // PreInit and Init on the test shell.
    CGameApplication& Start()
    {
        game::PreInit();
        m_App = std::make_unique<CGameApplication>();
        m_App->m_SystemIntegration = &m_Shell;
        EXPECT_TRUE(m_App->Init());
        return *m_App;
    }
    // Init, the first frame (the mandatory content is present: the login, the saved game, the
    // start), the intro's end and its 500 ms.
    CGameApplication& StartAndPlay()
    {
        CGameApplication& app = Start();
        app.Update();
        EXPECT_TRUE(Recorder().introFinished);
        Recorder().introFinished(1);
        Recorder().loadingWindows.back()->Tick(500);
        EXPECT_TRUE(app.IsStarted());
        return app;
    }
    testing_support::AppRecordingServices& Recorder() { return *m_Scope->services; }
    std::vector<std::string>& Record() { return m_Scope->services->record; }
    // The record from the first entry of from up to (not including) the first entry of to.
    std::vector<std::string> Between(const std::string& from, const std::string& to)
    {
        auto& r = Record();
        auto begin = std::find(r.begin(), r.end(), from);
        auto end = std::find(begin, r.end(), to);
        return {begin, end};
    }

    ob::fs::CPath m_SavedFolder;
    std::unique_ptr<testing_support::LogCapture> m_Log;
    os::RecordingRenderDevice m_Device;
    testing_support::TestShell m_Shell;
    ShellPeer m_Peer;
    std::mutex m_Mutex;
    int m_Stores = 0;
    std::unique_ptr<testing_support::AppServicesScope> m_Scope =
        std::make_unique<testing_support::AppServicesScope>();
    std::unique_ptr<CGameApplication> m_App;
};

TEST_F(GameApplicationTest, TheChainRunsInOrderFromPreInitToTheStartedGame)
{
    CGameApplication& app = Start();
    const std::vector<std::string> preInitAndInit = {"create downloading holder",
                                                     "create sales manager",
                                                     "start downloading profile",
                                                     "create statistics",
                                                     "register installed packages",
                                                     "check resources checksum",
                                                     "show loading window",
                                                     "create save manager",
                                                     "create save synchronizer",
                                                     "setup cursors"};
    EXPECT_EQ(Record(), preInitAndInit);
    for (const char* folder : {"saves", "properties/events", "log"})
        EXPECT_TRUE(os::IsFolder(m_AppData + "/" + folder)) << folder;
    ASSERT_NE(game::CLocalState::Get(), nullptr);
    ASSERT_NE(game::CGameState::Get(), nullptr);
    // The budgets, the windowed screen mode at the work area (appended once) and the volumes.
    EXPECT_EQ(ob::res::CGraphicsFactory::Instance()->m_LowMark, 0x10000000u);
    EXPECT_EQ(ob::res::CGraphicsFactory::Instance()->m_HighMark, 0x20000000u);
    EXPECT_EQ(app.Resolutions().Sizes().size(), 6u);
    EXPECT_EQ(app.Resolutions().Sizes().back(), (game::CResolutionList::Size{1366, 728}));
    EXPECT_EQ(app.Renderer().m_SourceHeight, 1536);
    EXPECT_EQ(app.Renderer().m_SourceWidth, 2730);
    EXPECT_FLOAT_EQ(ob::sound::CAudioManager::Instance()->GetGroupVolume(ob::ShortString("sound")), 70.0f);
    EXPECT_FLOAT_EQ(ob::sound::CAudioManager::Instance()->GetGroupVolume(ob::ShortString("event_sound")),
                    70.0f);
    EXPECT_FLOAT_EQ(ob::sound::CAudioManager::Instance()->GetGroupVolume(ob::ShortString("music")), 70.0f);
    game::CGameApplication::ViewRect view;
    app.GetViewRect(view);
    EXPECT_FLOAT_EQ(view.width, 2730.0f);
    EXPECT_FLOAT_EQ(view.height, 1536.0f);

    // The first frame: the update's steps, then the deferred mandatory download, which finds
    // nothing to download and starts the login, the saved game and the game.
    Record().clear();
    app.Update();
    const std::vector<std::string> firstFrame = {
        "update sync client",       "update downloading holder", "update user manager",
        "update statistics",        "create version checker",    "tick version checker",
        "download mandatory items", "connect login listener",    "announce login",
        "remove login listener",    "load before game start",    "build static data",
        "register script commands", "load tutorial level",       "create push client",
        "build persons registry",   "show intro window",         "request player id"};
    EXPECT_EQ(Record(), firstFrame);
    EXPECT_FALSE(app.IsStarted());

    // The map only after a non-zero end of the intro and then 500 ms.
    Record().clear();
    Recorder().introFinished(0);
    EXPECT_TRUE(Record().empty());
    Recorder().introFinished(1);
    EXPECT_TRUE(game::CGameState::Get()->m_IntroPlayed.Get());
    EXPECT_EQ(Record(), (std::vector<std::string>{"show loading window", "loading window countdown 500"}));
    Recorder().loadingWindows.back()->Tick(499);
    EXPECT_EQ(Recorder().IndexOf("create map window"), Record().size());
    bool startedBeforeTheLastStep = true;
    Recorder().onNote = [&](const std::string& what)
    {
        if (what == "push fetch now")
            startedBeforeTheLastStep = app.IsStarted();
    };
    Recorder().loadingWindows.back()->Tick(100);
    Recorder().onNote = nullptr;
    EXPECT_FALSE(startedBeforeTheLastStep); // the started flag comes last
    const std::vector<std::string> gameData = {
        "create funds holder",      "load triggers",          "load quests",        "apply saved funds",
        "bind download states",     "create map window",      "start quests",       "check all triggers",
        "start additional profile", "start internet monitor", "send session start", "push fetch now"};
    EXPECT_EQ(Between("create funds holder", "(end)"), gameData);
    EXPECT_TRUE(app.IsStarted());

    // Started: the push client ticks; each activation fetches at once.
    Record().clear();
    app.Update();
    EXPECT_EQ(Recorder().Count("update push client"), 1u);
    EXPECT_EQ(Recorder().Count("update persons registry"), 1u);
    EXPECT_EQ(Recorder().Count("create version checker"), 0u);
    EXPECT_EQ(Recorder().Count("tick version checker"), 1u);
    app.OnActivate(true);
    app.OnActivate(true);
    EXPECT_EQ(Recorder().Count("push fetch now"), 2u);

    // An open round window is hidden while the main window is inactive, and shown again after.
    Recorder().hogWindow = ob::misc::MakeRef<testing_support::RecordingRoot>("hog").get();
    app.m_RedrawRequest = false;
    app.OnActivate(false);
    EXPECT_TRUE(Recorder().hogWindow->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_TRUE(app.m_RedrawRequest);
    EXPECT_EQ(m_Log->Count("~~~ ACTIVATE"), 1u);
    app.OnActivate(true);
    EXPECT_FALSE(Recorder().hogWindow->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(Recorder().Count("push fetch now"), 3u);
}

// The program today: nothing installed, every subsystem's inert default, and the chain still
// reaches the started game on the first frame, saying where it goes without a map screen.
// Without its static descriptions the game cannot build anything: the start shows the damaged-data
// box, builds no further and quits.
TEST_F(GameApplicationTest, AStartWithoutItsDescriptionsShowsTheDataBoxAndQuits)
{
    struct Boxes : os::IMessageBoxBackend
    {
        void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
        {
            shown.push_back({caption, text});
        }
        std::vector<std::pair<std::string, std::string>> shown;
    } boxes;
    Recorder().staticDataOk = false;
    CGameApplication& app = Start();
    // Installed after Init, which warns of the missing audio device in a box of its own.
    os::IMessageBoxBackend* previous = os::SetMessageBoxBackend(&boxes);
    Record().clear();
    app.Update();
    os::SetMessageBoxBackend(previous);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The texts of "$796" and "$6207" (the test's strings hold neither, so the factory says so).
    EXPECT_NE(boxes.shown[0].first.find("796"), std::string::npos);
    EXPECT_NE(boxes.shown[0].second.find("6207"), std::string::npos);
    EXPECT_TRUE(m_Shell.IsQuitting());
    EXPECT_TRUE(app.StartFailed());
    EXPECT_EQ(Record().back(), "build static data") << "nothing is built after the descriptions";
    EXPECT_EQ(Recorder().Count("show intro window"), 0u);
    EXPECT_EQ(m_Log->Count("the static descriptions did not load"), 1u);
}

TEST_F(GameApplicationTest, WithNothingInstalledTheChainReachesTheStartedGame)
{
    m_Scope.reset();
    CGameApplication& app = Start();
    EXPECT_FALSE(app.IsStarted());
    app.Update();
    EXPECT_TRUE(app.IsStarted());
    EXPECT_TRUE(game::CGameState::Get()->m_IntroPlayed.Get());
    EXPECT_EQ(m_Log->Count("no map window: the start ends without the map screen"), 1u);
    app.OnClose();
    EXPECT_TRUE(os::IsFile(m_AppData + "/saves/local_state.save"));
    EXPECT_EQ(Stores(), 0); // without the tutorial the everyday save is refused
}

TEST_F(GameApplicationTest, DeferredCallsQueuedWhileTheQueueRunsRunInTheSamePass)
{
    CGameApplication& app = Start();
    std::vector<int> ran;
    app.Defer(
        [&]
        {
            ran.push_back(1);
            app.Defer([&] { ran.push_back(2); });
        });
    app.Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    app.Update();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(GameApplicationTest, ClosingDuringTheLoadingScreenWritesOnlyTheLocalState)
{
    CGameApplication& app = Start();
    game::CLocalState::Get()->m_Music.Set(0.2f);
    app.OnClose();
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(m_AppData + "/saves/local_state.save", text));
    EXPECT_NE(text.find("\"music\" : 0.2"), std::string::npos);
    EXPECT_EQ(Stores(), 0);
}

// The settings and quit windows reach the application: the local state's volumes and screen mode,
// and the application's own close handling.
TEST_F(GameApplicationTest, TheSettingsWindowsKeepTheLocalStateAndCloseThroughTheApplication)
{
    Start();
    const auto settings = game::Service<game::ISessionSettings>();
    settings->SetSoundVolume(0.3f);
    settings->SetMusicVolume(0.6f);
    settings->SetScreenMode(true);
    EXPECT_FLOAT_EQ(game::CLocalState::Get()->m_Sound.Get(), 0.3f);
    EXPECT_FLOAT_EQ(settings->GetMusicVolume(), 0.6f);
    EXPECT_TRUE(settings->GetScreenMode());
    EXPECT_FALSE(settings->GetLocalVersion().empty());
    settings->RunCloseHandling();
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(m_AppData + "/saves/local_state.save", text));
    EXPECT_NE(text.find("\"music\" : 0.6"), std::string::npos) << text;
}

TEST_F(GameApplicationTest, ClosingAfterTheStartAlsoSavesTheGameThroughTheGateAndWaits)
{
    CGameApplication& app = StartAndPlay();
    Recorder().tutorialActive = true; // the gate refuses
    app.OnClose();
    EXPECT_EQ(Stores(), 0);
    EXPECT_TRUE(os::IsFile(m_AppData + "/saves/local_state.save"));

    Recorder().tutorialActive = false;
    Recorder().hasCurrentMap = true;
    Recorder().visitShown = true;
    Record().clear();
    app.OnClose();
    EXPECT_EQ(Stores(), 1); // the save waited for its writer
    EXPECT_EQ(Record(),
              (std::vector<std::string>{"finish visit drops", "write map state", "write funds state"}));
}

TEST_F(GameApplicationTest, ShutdownDeletesTheManagersByTheStartedFlag)
{
    const std::vector<std::string> always = {"delete downloading holder", "delete sales manager",
                                             "delete user manager"};
    // First of all the event tutorial lets go of the windows it queued: they close with the others.
    const std::string release = "release event tutorial";
    {
        CGameApplication& app = Start();
        Record().clear();
        app.Shutdown();
        std::vector<std::string> unstarted = {release};
        unstarted.insert(unstarted.end(), always.begin(), always.end());
        EXPECT_EQ(Record(), unstarted);
        EXPECT_EQ(game::CLocalState::Get(), nullptr);
        EXPECT_NE(game::CGameState::Get(), nullptr);
        m_App.reset();
        game::CGameState::Destroy();
    }
    CGameApplication& app = StartAndPlay();
    Record().clear();
    app.Shutdown();
    std::vector<std::string> started = {release,
                                        "cancel and delete statistics",
                                        "delete version checker",
                                        "delete funds holder",
                                        "free descriptions",
                                        "delete static data",
                                        "delete save manager",
                                        "delete save synchronizer"};
    started.insert(started.end(), always.begin(), always.end());
    EXPECT_EQ(Record(), started);
    EXPECT_EQ(game::CGameState::Get(), nullptr);
}

// A bank opened just before the quit leaves its price thread inside the store: the shutdown waits for
// it before it takes the purchase layer and the shell client away.
TEST_F(GameApplicationTest, ShutdownWaitsForTheBanksPriceThreads)
{
    struct SlowStore : game::IBankPurchases
    {
        void Purchase(std::string_view) override {}
        void RequestPrices(const std::vector<std::string>&) override
        {
            {
                std::lock_guard lock(mutex);
                asked = true;
            }
            changed.notify_all();
            std::this_thread::sleep_for(300ms);
            answered = true;
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool asked = false;
        std::atomic<bool> answered{false};
    };
    const auto store = std::make_shared<SlowStore>();
    game::CScopedService<game::IBankPurchases> scope(store);
    CGameApplication& app = StartAndPlay();
    ASSERT_TRUE(game::StartBankPricesThread({"crystals.1"}));
    {
        std::unique_lock lock(store->mutex);
        store->changed.wait(lock, [&] { return store->asked; });
    }
    app.Shutdown();
    EXPECT_TRUE(store->answered.load());
    EXPECT_EQ(game::RunningBankPriceThreads(), 0);
}

// Packages: "hidden" ones stay unloaded at start; a package deleted before relinking is logged.
TEST_F(GameApplicationTest, StartupPackagesSkipHiddenOnesAndRelinkingReportsADeletedOne)
{
    CGameApplication& app = Start();
    ob::res::CResourceManager& manager = *ob::res::CResourceManager::Instance();
    for (const char* name : {"maps", "maps_hidden", "gone"})
    {
        const auto bytes = res_test::MakePackage(
            name, {"low"}, {res_test::AssetSpec{std::string(name) + "_a", "File", {{"x"}}}});
        const std::string path = m_Dir / (std::string(name) + ".pkg");
        ASSERT_TRUE(os::WriteWholeFile(path, bytes.data(), bytes.size()));
        ob::ShortString registered;
        ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(path), registered, false), 0u);
    }
    app.LoadStartupPackages();
    EXPECT_EQ(m_Log->Count("Package maps loaded"), 1u);
    EXPECT_EQ(m_Log->Count("Package maps_hidden loaded"), 0u);
    EXPECT_EQ((*manager.FindPackage(ob::ShortString("maps")))->GetState(), ob::res::CPackage::kLoaded);
    EXPECT_NE((*manager.FindPackage(ob::ShortString("maps_hidden")))->GetState(), ob::res::CPackage::kLoaded);

    ASSERT_EQ(manager.UnregisterPackage(ob::ShortString("gone"), true), 0u);
    EXPECT_EQ(m_Log->Count(ob::res::kAbnormalUsageLine), 0u);
    app.LoadPackage("maps_hidden", false);
    EXPECT_EQ(m_Log->Count(ob::res::kAbnormalUsageLine), 1u);
    EXPECT_EQ((*manager.FindPackage(ob::ShortString("maps_hidden")))->GetState(), ob::res::CPackage::kLoaded);
}

} // namespace
