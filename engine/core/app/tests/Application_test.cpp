// The application object over the fake shell and the recording render device: the service order,
// the title, Shutdown once, the screen-mode road, window-state messages and the frame loop.
#include "testing/AppTestSupport.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CApplication.h"
#include "engine/core/app/FramePacer.h"
#include "engine/core/app/HeadlessRun.h"
#include "engine/core/app/InputReplay.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "os/clock.h"
#include "os/file.h"
#include "os/messages.h"
#include "os/recording_render_device.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using ob::core::CApplication;

// Records the application's callbacks and does nothing else in them, so that a test can tell how
// often the frame logic and the close ran and in which order focus changes arrived.
class CountingApp : public CApplication
{
public:
    CountingApp() : CApplication(ob::ShortString("profile1")) {}
    void Update() override { ++updates; }
    void OnActivate(bool focused) override { activations.push_back(focused); }
    void OnClose() override { ++closes; }
    int updates = 0;
    int closes = 0;
    std::vector<bool> activations;
};

// Gives a test its own data folder, log, recording device and fake shell. The configuration and
// the graphics context belong to the process and outlive the test, so SetUp points them at the
// fixture and TearDown lets go of it again. The replay, the time system and the engine's clock are
// shared in the same way but not handled here: a test that changes the replay or the clock source
// has to put it back itself.
class ApplicationTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        savedFolder = config.m_UserFolder;
        config.m_UserFolder = ob::fs::CPath::FromUtf8(m_AppData);
        config.m_Product.clear();
        config.m_WindowTitle.clear();
        config.m_FullVersion.clear();
        config.m_Version = 102;
        log = std::make_unique<testing_support::LogCapture>(m_AppData + "/log.oblog");
        // The order counts: the last entry, 1920 x 1080, is what a request for an unlisted size
        // falls back to.
        device.m_DisplayModes = {{800, 600, 60}, {1024, 768, 60}, {1920, 1080, 60}};
        ob::graphics::CD3D9Context::Instance().SetBackend(&device);
        CApplication::SetFlashPauseAll([this](bool pause) { flashPauses.push_back(pause); });
    }
    void TearDown() override
    {
        // The application goes first, while the log, the device and the pause callback it may use
        // during its shutdown are still in place.
        app.reset();
        CApplication::SetFlashPauseAll(nullptr);
        ob::graphics::CD3D9Context::Instance().SetBackend(nullptr);
        log.reset();
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        config.m_UserFolder = savedFolder;
        config.m_Product.clear();
        config.m_FullVersion.clear();
        config.m_Version = 0;
    }
    // Makes the application, hands it the fake shell before Init, which already consults the
    // shell, and sets the design size. No screen mode is chosen here; tests that draw or need a
    // window call ChangeScreenMode next.
    CountingApp& Start()
    {
        app = std::make_unique<CountingApp>();
        app->m_SystemIntegration = &shell;
        EXPECT_TRUE(app->Init());
        app->Renderer().SetSourceSize(1024, 768);
        return *app;
    }
    // Hands a message straight to the window procedure, so its effects are there when the call
    // returns, with no message loop in between.
    void Send(uint32_t id, uint64_t wparam, int64_t lparam = 0)
    {
        shell.WindowProc(os::Message{id, wparam, lparam, 0});
    }

    // The process's user folder from before the test, which TearDown puts back.
    ob::fs::CPath savedFolder;
    std::unique_ptr<testing_support::LogCapture> log;
    os::RecordingRenderDevice device;
    testing_support::TestShell shell;
    // Declared after the device and the shell, so it is destroyed before them even if TearDown did
    // not reset it.
    std::unique_ptr<CountingApp> app;
    // The arguments of the flash callback in call order: true for a pause, false for a resume.
    std::vector<bool> flashPauses;
};

TEST_F(ApplicationTest, ServicesAreMadeAndDeletedInOrderAndShutdownRunsOnce)
{
    // Init is not called, so the list below is what the constructor alone creates.
    app = std::make_unique<CountingApp>();
    EXPECT_EQ(ob::core::g_Application, app.get());
    const std::vector<std::string>& made = app->ServiceLog();
    const std::vector<std::string> factories = {"strings", "graphics", "alphamasks", "sounds",
                                                "videos",  "fonts",    "particles",  "clips",
                                                "gui",     "files",    "shaders"};
    std::vector<std::string> expected = {"create thread pool", "create audio manager",
                                         "create resource manager"};
    for (const std::string& f : factories)
        expected.push_back("create " + f);
    EXPECT_EQ(made, expected);

    // The second call must leave no trace: the service log is compared as a whole below, and the
    // destructor later must not add another "shutdown..." line either.
    app->Shutdown();
    app->Shutdown();
    for (auto f = factories.rbegin(); f != factories.rend(); ++f)
        expected.push_back("delete " + *f);
    // The 3 managers and 11 factories fill the indices 0 to 13, so index 14 puts the audio manager
    // first among the deletions, ahead of the factories. The resource manager and the thread pool
    // go last, after everything the factories made.
    expected.insert(expected.begin() + 14, "delete audio manager");
    expected.push_back("delete resource manager");
    expected.push_back("delete thread pool");
    EXPECT_EQ(app->ServiceLog(), expected);
    app.reset();
    EXPECT_EQ(log->Count("shutdown..."), 1u);
    EXPECT_EQ(log->Count("app destroyed"), 1u);
}

// Answers the single-instance check as if another instance were already running, which makes Init
// fail.
class RefusingShell : public testing_support::TestShell
{
public:
    bool CheckSingleInstance() override { return false; }
};

// A second instance that the single-instance check refuses leaves the running one's log alone.
TEST_F(ApplicationTest, ARefusedSecondInstanceKeepsTheRunningOnesLog)
{
    // The fixture's capture of log.oblog is closed so that the file can play the part of the
    // running instance's log; the second capture takes what this instance logs.
    log.reset();
    testing_support::LogCapture startup(m_AppData + "/startup.oblog");
    const std::string running = "[00:00:01:000][app][1]: the running instance's line\n";
    ASSERT_TRUE(os::WriteWholeFile(m_AppData + "/log.oblog", running.data(), running.size()));
    RefusingShell refusing;
    app = std::make_unique<CountingApp>();
    app->m_SystemIntegration = &refusing;
    EXPECT_FALSE(app->Init());
    // Destroyed before the file is read, so that lines logged on the way out would be noticed too,
    // and before the local shell it points to goes out of scope.
    app.reset();
    std::string text;
    ASSERT_TRUE(os::ReadWholeFile(m_AppData + "/log.oblog", text));
    EXPECT_EQ(text, running);
}

TEST_F(ApplicationTest, TheTitleFallsBackToProductAndVersion)
{
    struct Case
    {
        uint32_t version;
        std::u16string full, expected;
    };
    // The version number holds the major part in its hundreds and the minor part in the rest: 102
    // reads as 1.2 and 1005 as 10.5. A full version text, when there is one, takes the number's
    // place.
    const Case cases[] = {
        {102, u"", u"Product 1.2"}, {1005, u"", u"Product 10.5"}, {102, u"2.0 beta", u"Product 2.0 beta"}};
    for (const Case& c : cases)
    {
        // The configuration is filled in before the application is made, and each case gets an
        // application of its own.
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        config.m_Product = u"Product";
        config.m_Version = c.version;
        config.m_FullVersion = c.full;
        app = std::make_unique<CountingApp>();
        EXPECT_EQ(app->GetTitle(), c.expected);
        app.reset();
    }
}

TEST_F(ApplicationTest, ScreenModeRequests)
{
    // The steps below build on one another: each request is judged against the mode that the one
    // before it left, and the log counts at the end cover them all.
    CountingApp& a = Start();
    // No size: full screen at the desktop size.
    EXPECT_TRUE(a.ChangeScreenMode(false, true, 0, 768));
    // A width of 0 is enough to count as no size, although the height was given, and the request
    // ends in full screen although it asked for a window.
    EXPECT_TRUE(a.Renderer().m_IsFullscreen);
    EXPECT_EQ(a.Renderer().m_Width, 1920u);
    EXPECT_EQ(a.Renderer().m_Height, 1080u);
    // A listed mode rotated: the request keeps its orientation.
    a.ChangeScreenMode(true, true, 768, 1024);
    EXPECT_EQ(a.Renderer().m_Width, 768u);
    EXPECT_EQ(a.Renderer().m_Height, 1024u);
    // Unlisted: the last mode.
    a.ChangeScreenMode(true, true, 1000, 700);
    EXPECT_EQ(a.Renderer().m_Width, 1920u);
    EXPECT_EQ(a.Renderer().m_Height, 1080u);
    // The fallback above has just set this very mode, so the same size asked for by name is no
    // change.
    EXPECT_FALSE(a.ChangeScreenMode(true, true, 1920, 1080)) << "nothing changed";
    // A window that fits.
    EXPECT_TRUE(a.ChangeScreenMode(false, true, 1024, 768));
    EXPECT_FALSE(a.Renderer().m_IsFullscreen);
    EXPECT_EQ(a.Renderer().m_Width, 1024u);
    EXPECT_TRUE(shell.fake.hasWindow);
    // A window beyond the work area at 96 dpi shrinks by the margin and keeps the source's aspect.
    shell.fake.frame = {8, 31, 8, 8};
    shell.fake.workArea = {0, 0, 1920, 1080};
    a.Renderer().SetSourceSize(2732, 1536);
    EXPECT_TRUE(a.ChangeScreenMode(false, true, 2732, 1536));
    // The room left is 1920 - 16 - 15 = 1889 by 1080 - 39 - 15 = 1026. That is wider than the
    // source's aspect of about 1.78, so the height stays and the width is cut to 1824.
    EXPECT_EQ(a.Renderer().m_Height, uint32_t(1080 - 39 - 15));
    EXPECT_EQ(a.Renderer().m_Width, uint32_t(float(1080 - 39 - 15) * (2732.0f / 1536.0f)));
    EXPECT_EQ(a.m_Width, 2732) << "the request is kept for the next change";
    // A failing window leaves the mode and reports no change.
    shell.fake.failRestyle = true;
    shell.fake.failCreate = true;
    const uint32_t before = a.Renderer().m_Width;
    EXPECT_FALSE(a.ChangeScreenMode(true, true, 800, 600));
    EXPECT_EQ(a.Renderer().m_Width, before);
    // Seven requests were made above, and seven completions are expected although two of the
    // requests returned false.
    EXPECT_EQ(log->Count("change screen mode complete"), 7u);
    EXPECT_EQ(log->Count("screen mode changed"), 6u);
}

TEST_F(ApplicationTest, WindowStateMessages)
{
    CountingApp& a = Start();
    a.ChangeScreenMode(false, true, 1024, 768);
    // Drops what the mode change may have queued, so that the message found below comes from the
    // one sent next.
    shell.fake.queue.clear();

    // Maximising is not accepted: the application has to answer with a restore command of its own,
    // which appears at the end of the queue.
    Send(os::kWmSize, os::kSizeMaximized);
    ASSERT_FALSE(shell.fake.queue.empty());
    EXPECT_EQ(shell.fake.queue.back().id, uint32_t(os::kWmSysCommand));
    EXPECT_EQ(shell.fake.queue.back().wparam, uint64_t(os::kScRestore));

    // The second minimise is sent on purpose. Three messages that all take the window away must
    // give one pause and one loss of focus, or the resume later would not balance them.
    Send(os::kWmSize, os::kSizeMinimized);
    Send(os::kWmSize, os::kSizeMinimized);
    Send(os::kWmActivateApp, 0); // losing activation while minimised pauses nothing more
    EXPECT_EQ(flashPauses, (std::vector<bool>{true}));
    EXPECT_EQ(a.activations, (std::vector<bool>{false}));
    // Two messages bring the window back and again count once. The two lists run opposite ways: a
    // flash pause is true where the activation is false.
    Send(os::kWmActivateApp, 1);
    Send(os::kWmSize, os::kSizeRestored);
    EXPECT_EQ(flashPauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(a.activations, (std::vector<bool>{false, true}));
    // The restored window asks for a frame, which RenderFrame draws even without focus.
    EXPECT_TRUE(a.m_RedrawRequest);

    // The session lock pauses game time; any other session event unlocks.
    Send(os::kWmWtsSessionChange, 7);
    EXPECT_FALSE(a.m_Focused);
    Send(os::kWmWtsSessionChange, 8);
    EXPECT_TRUE(a.m_Focused);

    Send(os::kWmEndSession, 0);
    EXPECT_FALSE(shell.IsQuitting()) << "a cancelled session end does not quit";
    Send(os::kWmEndSession, 1);
    EXPECT_TRUE(shell.IsQuitting());
}

TEST_F(ApplicationTest, FrameLoopSkipsLogicWhileMinimisedAndDrawsOneRequestedFrame)
{
    CountingApp& a = Start();
    a.ChangeScreenMode(false, true, 1024, 768);
    a.UpdateFrame();
    EXPECT_EQ(a.updates, 1);
    a.RenderFrame();
    EXPECT_EQ(device.Count(os::RecordingRenderDevice::CallKind::Present), 1u);

    Send(os::kWmSize, os::kSizeMinimized);
    // Copied before the frame, to show that game time itself stands still while minimised and not
    // only the call of Update.
    const int32_t frozen = ob::core::CTimeSystem::Instance().RootGroup()->m_Time;
    a.UpdateFrame();
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(ob::core::CTimeSystem::Instance().RootGroup()->m_Time, frozen);
    a.RenderFrame();
    // The device's count runs on from the first frame, so 1 still means that nothing was presented
    // since.
    EXPECT_EQ(device.Count(os::RecordingRenderDevice::CallKind::Present), 1u);

    Send(os::kWmSize, os::kSizeRestored);
    // Restored but without focus, the window gets a frame only on request. The first RenderFrame
    // uses the request up, so two calls add one Present to the one before.
    Send(os::kWmActivateApp, 0);
    a.m_RedrawRequest = true;
    a.RenderFrame();
    a.RenderFrame();
    EXPECT_EQ(device.Count(os::RecordingRenderDevice::CallKind::Present), 2u) << "one requested frame";
}

TEST_F(ApplicationTest, CtrlAltPTogglesTheReplayWhichHoldsBackRealInput)
{
    CountingApp& a = Start();
    a.ChangeScreenMode(false, true, 1024, 768);
    ob::core::InputReplay& replay = ob::core::InputReplay::Instance();
    // One record: key 65 down at 0xE8 + 3 * 256 = 1000 ms. No frame runs in this test, so the
    // record is never due and the replay plays until the hot key stops it.
    ASSERT_TRUE(replay.Load(
        std::vector<uint8_t>{16, 0, 0, 0, 1, 0, 0, 0, 0xE8, 3, 0, 0, 5, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto root = ob::misc::MakeRef<testing_support::RecordingRoot>();
    a.SetRootWindow(ob::gui::CInputManager::RootPtr(root.get()));
    a.Input().FrameStep();
    // Drops what setting the root window may have logged, so that the checks see only the events
    // sent from here on.
    root->log.clear();
    // kVkMenu is the Alt key. The shell reports both keys as held until the list is cleared, so
    // the F1 further down is a hot key as well.
    shell.fake.keysDown = {os::kVkControl, os::kVkMenu};
    Send(os::kWmKeyDown, 'P');
    EXPECT_TRUE(replay.IsPlaying());
    Send(os::kWmLButtonDown, os::kMkLButton, os::MakePointParam(10, 10));
    EXPECT_TRUE(root->log.empty()) << "real input is ignored while the replay plays";
    // F1 stops what P started: the two keys work the same toggle.
    Send(os::kWmKeyDown, os::kVkF1);
    EXPECT_FALSE(replay.IsPlaying()) << "the hot key again stops it";
    Send(os::kWmLButtonUp, 0, os::MakePointParam(10, 10));
    EXPECT_FALSE(root->log.empty()) << "input works at once";
    a.SetRootWindow(nullptr);
    a.Input().FrameStep();
    shell.fake.keysDown.clear();
    Send(os::kWmKeyDown, 'P');
    EXPECT_FALSE(replay.IsPlaying()) << "P alone is an ordinary key";
    // A bare header with a count of 0 empties the process's replay, so that no later test finds
    // this one's records in it.
    replay.Load(std::vector<uint8_t>{16, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(ApplicationTest, AHeadlessReplayPlaysFromTheFirstFrameAndClosesTheRunOnceItSettled)
{
    // Time moves only when the test advances this clock, 100 ms a frame, which makes the moments
    // checked at the end exact.
    os::FakeClock clock{5000};
    os::EngineClock().SetSource(&clock);
    const std::string file = m_Dir / "run.replay";
    // A key down at 100 ms and a click at 400 ms.
    const std::vector<uint8_t> written = {
        16,   0, 0, 0, 3, 0, 0,  0,                          //
        100,  0, 0, 0, 5, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // key down 'A'
        0x90, 1, 0, 0, 0, 0, 0,  0, 7, 0, 9, 0, 0, 0, 0, 0,  // press at (7, 9)
        0x90, 1, 0, 0, 1, 0, 0,  0, 7, 0, 9, 0, 0, 0, 0, 0}; // release
    ASSERT_TRUE(os::WriteFileAtomic(file, written.data(), written.size()));
    ob::core::HeadlessOptions options;
    // Set directly and not through TakeHeadlessOption, so replayFrameMs stays 0 and the run goes
    // by the engine's clock, which is the fake one here.
    options.replay = file;
    options.replaySettleMs = 1000;
    std::string error;
    ASSERT_TRUE(ob::core::LoadHeadlessReplay(options, error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::ReadWholeFile(file, bytes));
    // The file has no seed record, so the seed is the hash of its bytes.
    EXPECT_EQ(options.replaySeed, ob::core::ReplaySeed(bytes));

    CountingApp& a = Start();
    a.SetHeadlessRun(options);
    a.ChangeScreenMode(false, true, 1024, 768);
    // The time system is the process's: earlier tests may have left it paused.
    ob::core::CTimeSystem::Instance().SetPaused(false);
    auto root = ob::misc::MakeRef<testing_support::RecordingRoot>();
    a.SetRootWindow(ob::gui::CInputManager::RootPtr(root.get()));
    a.Input().FrameStep();
    root->log.clear();
    ob::core::InputReplay& replay = ob::core::InputReplay::Instance();
    std::vector<int32_t> played; // game ms since the first frame at which the records went out
    int32_t closedAt = -1;
    const int32_t first = ob::core::CTimeSystem::Instance().RootGroup()->m_Time;
    // The limit of 40 frames makes a run that never closes fail its checks instead of looping for
    // ever; closedAt then stays at -1.
    for (int frame = 0; frame < 40 && closedAt < 0; ++frame)
    {
        const uint32_t before = replay.NextIndex();
        // Read before the frame, so records and the close are dated by the game time at which
        // UpdateFrame was entered.
        const int32_t now = ob::core::CTimeSystem::Instance().RootGroup()->m_Time - first;
        a.UpdateFrame();
        a.RenderFrame();
        // The index moves on by one for each record sent, so this span is what the frame played;
        // it can hold several records, as it does for the click.
        for (uint32_t i = before; i < replay.NextIndex(); ++i)
            played.push_back(now);
        if (a.closes > 0)
            closedAt = now;
        clock.Advance(100);
    }
    // Put back before the checks, since a failing ASSERT leaves the function at once and the
    // engine would keep a pointer to a local clock.
    os::EngineClock().SetSource(nullptr);
    EXPECT_FALSE(replay.IsPlaying());
    ASSERT_EQ(played.size(), 3u);
    // Timed from the first frame (a record goes out once the game time since is above its own);
    // the last record ends the replay, and the run closes a settle later.
    EXPECT_EQ(played[0], 200);
    // The click's time is 0x90 + 256 = 400 ms. At 400 it is not yet due, so press and release both
    // go out in the frame at 500, and 1000 ms of settling lead to the close at 1500.
    EXPECT_EQ(played[1], 500);
    EXPECT_EQ(played[2], 500);
    EXPECT_EQ(closedAt, 1500);
    EXPECT_EQ(a.closes, 1);
    const std::string events = ::testing::PrintToString(root->log);
    EXPECT_NE(events.find("keydown 65"), std::string::npos) << events;
    EXPECT_NE(events.find("down 0 (7,9)"), std::string::npos) << events;
    a.SetRootWindow(nullptr);
    a.Input().FrameStep();
    replay.Load(std::vector<uint8_t>{16, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(ApplicationTest, AHeadlessRunDrawsOnTheScreenOnlyTheFrameItsScreenshotTakes)
{
    CountingApp& a = Start();
    a.ChangeScreenMode(false, true, 1024, 768);
    ob::core::HeadlessOptions options;
    options.frames = 3;
    options.screenshot = m_Dir / "shot.png";
    a.SetHeadlessRun(options);
    std::vector<size_t> clears; // the screen's clears, frame by frame
    for (int frame = 0; frame < 3; ++frame)
    {
        // Emptied for each frame, so the counts below are per frame and not running totals.
        device.ClearRecord();
        a.UpdateFrame();
        a.RenderFrame();
        clears.push_back(device.Count(os::RecordingRenderDevice::CallKind::Clear));
        EXPECT_EQ(device.Count(os::RecordingRenderDevice::CallKind::Present), 1u) << "every frame presents";
    }
    // The first two frames present without clearing the screen, so a present alone does not tell
    // that a picture was drawn.
    EXPECT_EQ(clears, (std::vector<size_t>{0, 0, 1}));
    EXPECT_TRUE(a.HeadlessShotWritten());
    // Reaching the frame count closes the run by the same callback as a replay's end, and only
    // once.
    EXPECT_EQ(a.closes, 1);
    // The size in the log line is that of the picture, here the window mode set at the start.
    EXPECT_NE(log->Text().find("screenshot " + std::string(m_Dir / "shot.png") + " written (1024x768)"),
              std::string::npos)
        << log->Text();
}

TEST_F(ApplicationTest, AReplaysSeedRecordSeedsItsRunAndPlaysNothing)
{
    const std::string file = m_Dir / "seeded.replay";
    // The seed record (kind 8, the seed 0x01020304 in the key data), then a key down.
    const std::vector<uint8_t> written = {16,  0, 0, 0, 2, 0, 0,  0,                          //
                                          0,   0, 0, 0, 8, 0, 0,  0, 4, 3, 2, 1, 0, 0, 0, 0,  // the seed
                                          100, 0, 0, 0, 5, 0, 65, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // key down 'A'
    ASSERT_TRUE(os::WriteFileAtomic(file, written.data(), written.size()));
    ob::core::HeadlessOptions options;
    options.replay = file;
    std::string error;
    ASSERT_TRUE(ob::core::LoadHeadlessReplay(options, error)) << error;
    // The file holds the seed lowest byte first, as 4, 3, 2, 1.
    EXPECT_EQ(options.replaySeed, 0x01020304u);
    // Without the record the bytes give it, as for a replay written by hand.
    const std::vector<uint8_t> unseeded = {16, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ob::core::RunSeed({}, unseeded), ob::core::ReplaySeed(unseeded));

    os::FakeClock clock{5000};
    os::EngineClock().SetSource(&clock);
    CountingApp& a = Start();
    a.ChangeScreenMode(false, true, 1024, 768);
    ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
    time.SetPaused(false);
    auto root = ob::misc::MakeRef<testing_support::RecordingRoot>();
    a.SetRootWindow(ob::gui::CInputManager::RootPtr(root.get()));
    a.Input().FrameStep();
    root->log.clear();
    ob::core::InputReplay& replay = ob::core::InputReplay::Instance();
    replay.Start(*time.RootGroup());
    // The replay is driven by hand here, without the frame loop. The order counts: the clock
    // moves, the time system takes the new time over into the root group, and only then can the
    // replay see that a record is due.
    for (int frame = 0; frame < 4 && replay.IsPlaying(); ++frame)
    {
        clock.Advance(100);
        time.Step();
        // No shell is passed: only pointer moves use it, and this replay has none.
        replay.Step(a.Input(), *time.RootGroup(), nullptr);
    }
    os::EngineClock().SetSource(nullptr);
    EXPECT_FALSE(replay.IsPlaying());
    // The seed record is stepped over like a played one, so the index reaches 2 while the root
    // window hears of one event.
    EXPECT_EQ(replay.NextIndex(), 2u);
    ASSERT_EQ(root->log.size(), 1u) << ::testing::PrintToString(root->log);
    // Searching backwards from position 0 finds the text only at the very start, so this checks a
    // prefix and leaves the rest of the line open.
    EXPECT_EQ(root->log[0].rfind("keydown 65", 0), 0u) << root->log[0];
    a.SetRootWindow(nullptr);
    a.Input().FrameStep();
    replay.Load(std::vector<uint8_t>{16, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(ApplicationTest, AReplayThatDoesNotLoadIsTheCallersErrorAndTheOptionTakesAnAbsolutePath)
{
    const std::string damaged = m_Dir / "damaged.replay", counted = m_Dir / "short.replay";
    // The first file fails on its version, 15 instead of 16. The second has the right version but
    // promises 2 records, 32 bytes, and holds 3 bytes after its header, so it fails on the count.
    const std::vector<uint8_t> oldVersion = {15, 0, 0, 0, 0, 0, 0, 0},
                               cut = {16, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(os::WriteFileAtomic(damaged, oldVersion.data(), oldVersion.size()));
    ASSERT_TRUE(os::WriteFileAtomic(counted, cut.data(), cut.size()));
    // The missing file fails when it is read and the other two when they are parsed, yet each
    // error has to name the path.
    for (const std::string& path : {std::string(m_Dir / "missing.replay"), damaged, counted})
    {
        ob::core::HeadlessOptions options;
        options.replay = path;
        std::string error;
        EXPECT_FALSE(ob::core::LoadHeadlessReplay(options, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    ob::core::HeadlessOptions none;
    std::string error;
    EXPECT_TRUE(ob::core::LoadHeadlessReplay(none, error)) << "no replay asked for";

    // The second "--replay" is the last argument and so has no value to take.
    const std::vector<std::string> args = {"p", "--replay", "play.replay", "--replay"};
    ob::core::HeadlessOptions options;
    size_t i = 1;
    ASSERT_EQ(ob::core::TakeHeadlessOption(args, i, options, error), ob::core::HeadlessArg::Taken);
    // i is left on the value, so a caller's loop that adds one goes on with the next option.
    EXPECT_EQ(i, 2u);
    EXPECT_EQ(options.replay.front(), '/');
    // The last 12 characters are the slash and the name as given, so the working folder was put in
    // front and the name kept. The file need not exist for this, as it is not opened here.
    EXPECT_EQ(options.replay.substr(options.replay.size() - 12), "/play.replay");
    i = 3;
    EXPECT_EQ(ob::core::TakeHeadlessOption(args, i, options, error), ob::core::HeadlessArg::Bad);
}

} // namespace
