// The shell over a fake window layer (and, for placement, over SDL's offscreen driver): window
// placement, the message loop, the window procedure and the single-instance check.
#include "engine/core/app/CStandaloneApplicationWindows.h"

#include "engine/core/CGameConfig.h"
#include "os/fake_window_system.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using ob::core::CStandaloneApplicationWindows;

// Stands in for the application and writes down what the shell asks of it. The two hooks let a
// test act from inside a frame or a message, for example to quit the loop there.
struct RecordingApp : ob::core::IShellApplication
{
    void UpdateFrame() override
    {
        calls.push_back("update");
        if (onUpdate)
            onUpdate();
    }
    void RenderFrame() override { calls.push_back("render"); }
    void OnMessage() override
    {
        // The message is not passed in; it is read from the shell's current record, so the shell
        // pointer must be set before a message arrives. The record is handed on by reference
        // because the hook may write its result.
        auto* record = shell->GetCurrentMessage();
        messages.push_back(record->message);
        if (onMessage)
            onMessage(*record);
    }
    ob::WString GetTitle() const override { return u"Title é"; }
    // The shell asks here for the mode in use, so a test plays a full-screen application just by
    // changing the field.
    ScreenMode GetRendererMode() const override { return mode; }
    void SetPendingScreenModeChange(bool is32) override { pending.push_back(is32); }

    CStandaloneApplicationWindows* shell = nullptr;
    ScreenMode mode{false, true, 1024, 768};
    std::vector<std::string> calls;
    std::vector<uint32_t> messages;
    // Holds the colour flag of each requested change, in order; its size is the number of
    // requests.
    std::vector<bool> pending;
    std::function<void()> onUpdate;
    std::function<void(ob::core::MessageRecord&)> onMessage;
};

class ShellTest : public ::testing::Test
{
protected:
    ShellTest()
    {
        auto windows = std::make_unique<os::FakeWindowSystem>();
        // The raw pointer is taken before ownership moves to the shell. It is good only as long as
        // the shell keeps that window layer.
        fake = windows.get();
        // Left, top, right and bottom frame widths: outer sizes are 16 wider and 39 higher than
        // client sizes.
        fake->frame = {8, 31, 8, 8};
        shell = std::make_unique<CStandaloneApplicationWindows>(std::move(windows));
        app.shell = shell.get();
        shell->SetApplication(&app);
    }

    os::FakeWindowSystem* fake = nullptr;
    std::unique_ptr<CStandaloneApplicationWindows> shell;
    RecordingApp app;
};

TEST_F(ShellTest, WindowedIsCentredOnTheWorkAreaByItsOuterSize)
{
    // The odd width and height, 1921 x 1041, make the rounding of each half visible, and the
    // corner at (100, 50) shows that the work area's own origin is added.
    fake->workArea = {100, 50, 100 + 1921, 50 + 1041};
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 1024, 768));
    EXPECT_EQ(fake->title, "Title é");
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 1025, 767));
    // outer 1041 x 806: x = 1921 / 2 - 1041 / 2 + 100, y = 1041 / 2 - 806 / 2 + 50 (truncating).
    EXPECT_EQ(fake->outer.right - fake->outer.left, 1041);
    EXPECT_EQ(fake->outer.bottom - fake->outer.top, 806);
    // Windowed to windowed: SWP_NOMOVE keeps the old place.
    EXPECT_FALSE(fake->moved);
    // The shell takes the mode it is leaving from the application, so setting this field is what
    // makes the next call a change from full screen to windowed.
    app.mode.fullscreen = true; // leaving full screen moves the window
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 1025, 767));
    EXPECT_TRUE(fake->moved);
    // 1921 / 2 = 960 and 1041 / 2 = 520, so left is 540; for the top, 520 - 403 + 50 is 167.
    EXPECT_EQ(fake->outer.left, 960 - 520 + 100);
    EXPECT_EQ(fake->outer.top, 520 - 403 + 50);
    EXPECT_FALSE(fake->topmost);
    // Three calls, one window: the later calls restyle the window that is already there.
    EXPECT_EQ(fake->windowsCreated, 1);
}

TEST_F(ShellTest, FullScreenSitsAtTheOriginTopMostWithoutFrame)
{
    ASSERT_TRUE(shell->CreateMainWindow(true, true, 1366, 768));
    EXPECT_EQ(fake->outer.left, 0);
    EXPECT_EQ(fake->outer.top, 0);
    EXPECT_EQ(fake->outer.right, 1366);
    EXPECT_TRUE(fake->topmost);
    EXPECT_FALSE(fake->framed);
    EXPECT_TRUE(fake->displayKeptOn);
    // The window exists, so this call goes through restyling, and its failure is what
    // CreateMainWindow returns.
    fake->failRestyle = true;
    EXPECT_FALSE(shell->CreateMainWindow(false, true, 800, 600));
    fake->failRestyle = false;
    // With the window gone the next call has to create one, which brings the other failure path
    // into play.
    fake->DestroyWindow();
    fake->failCreate = true;
    EXPECT_FALSE(shell->CreateMainWindow(false, true, 800, 600));
}

TEST_F(ShellTest, LoopTakesOneMessagePerPassThenUpdatesAndRenders)
{
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 640, 480));
    // The last field is the message time, which GetLastMessageTime reports once the message has
    // been taken.
    fake->PostMessage({os::kWmKeyDown, 65, 1, 1234});
    fake->PostMessage({os::kWmKeyUp, 65, 1, 1240});
    int passes = 0;
    app.onUpdate = [&]
    {
        // Both messages are already queued, yet the first update still sees 1234 and not 1240, so
        // a pass takes one message and leaves the rest.
        if (++passes == 1)
        {
            EXPECT_EQ(shell->GetLastMessageTime(), 1234u);
        }
        // The third pass finds no message and still updates. Quit called here lets the render of
        // the same pass run, which is why the calls end with "render".
        if (passes == 3)
            shell->Quit();
    };
    shell->Run();
    EXPECT_EQ(app.messages, (std::vector<uint32_t>{os::kWmKeyDown, os::kWmKeyUp}));
    EXPECT_EQ(app.calls,
              (std::vector<std::string>{"update", "render", "update", "render", "update", "render"}));
    EXPECT_EQ(shell->GetLastMessageTime(), 1240u);
    // Quit is for good: a new run returns at once.
    app.calls.clear();
    shell->Run();
    EXPECT_TRUE(app.calls.empty());
}

TEST_F(ShellTest, LeaveLoopEndsOnlyTheCurrentRunAndAQuitMessageEndsTheLoopBeforeTheFrame)
{
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 640, 480));
    // Leaving from the update still finishes the pass, so each Run adds exactly two calls, an
    // update and a render. The second Run works because LeaveLoop, unlike Quit, does not last.
    app.onUpdate = [&] { shell->LeaveLoop(); };
    shell->Run();
    EXPECT_EQ(app.calls.size(), 2u);
    shell->Run();
    EXPECT_EQ(app.calls.size(), 4u);
    app.onUpdate = nullptr;
    app.onMessage = [&](ob::core::MessageRecord&) { shell->Quit(); };
    fake->PostMessage({os::kWmClose, 0, 0, 0});
    shell->Run();
    EXPECT_EQ(app.calls.size(), 4u); // quit inside the message: no frame after it
}

TEST_F(ShellTest, WindowProcedureHandlesPaintDisplayChangesAndTheRest)
{
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 1024, 768));
    EXPECT_EQ(shell->WindowProc({os::kWmGetMinMaxInfo, 0, 0, 0}), 1);
    EXPECT_EQ(shell->WindowProc({os::kWmEraseBkgnd, 0, 0, 0}), 1);
    EXPECT_EQ(shell->WindowProc({os::kWmPaint, 0, 0, 0}), 0);
    // Painting renders directly, without an update before it.
    EXPECT_EQ(app.calls, (std::vector<std::string>{"render"}));
    // The mode in use: no change requested; another size or depth: one.
    EXPECT_EQ(shell->WindowProc({os::kWmDisplayChange, 32, os::MakePointParam(1024, 768), 0}), 1);
    EXPECT_TRUE(app.pending.empty());
    fake->desktop = {1280, 1024, 32};
    EXPECT_EQ(shell->WindowProc({os::kWmDisplayChange, 32, os::MakePointParam(1280, 1024), 0}), 1);
    // The size matches the mode in use and only the depth differs, which is enough for a request;
    // 16 bits gives the false in the list.
    EXPECT_EQ(shell->WindowProc({os::kWmDisplayChange, 16, os::MakePointParam(1024, 768), 0}), 1);
    EXPECT_EQ(app.pending, (std::vector<bool>{true, false}));
    int w = 0, h = 0;
    shell->GetDesktopSize(w, h);
    EXPECT_EQ(w, 1280);
    // Settings changes: a pending change when windowed, passed on in full screen.
    EXPECT_EQ(shell->WindowProc({os::kWmSettingChange, 0, 0, 0}), 1);
    EXPECT_EQ(app.pending.size(), 3u);
    app.mode.fullscreen = true;
    // The result written into the record becomes the return value of WindowProc.
    app.onMessage = [](ob::core::MessageRecord& r) { r.result = 42; };
    EXPECT_EQ(shell->WindowProc({os::kWmSettingChange, 0, 0, 0}), 42);
    // One entry in all: the messages before it were handled by the shell and did not reach the
    // application.
    EXPECT_EQ(app.messages, (std::vector<uint32_t>{os::kWmSettingChange}));
    EXPECT_EQ(shell->MessageDepth(), 0);
}

TEST_F(ShellTest, NestedMessagesEachHaveARecordAndTooDeepOnesGetDefaultProcessing)
{
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 640, 480));
    std::vector<int> depths;
    // Each handler sends another message from inside itself, so the depth grows by one per call,
    // starting at 1.
    app.onMessage = [&](ob::core::MessageRecord& record)
    {
        depths.push_back(shell->MessageDepth());
        // The bound only matters if the shell let messages nest past its limit; the recursion
        // would then still end, and the count below would show it.
        if (shell->MessageDepth() < CStandaloneApplicationWindows::kMaxMessageDepth + 5)
        {
            // Up to depth 255 the nested message reaches this handler and returns 7. At 256 the
            // next one is one too many, gets default processing and returns 0.
            EXPECT_EQ(shell->WindowProc({os::kWmUser, 0, 0, 0}), shell->MessageDepth() < 256 ? 7 : 0);
        }
        // The record is still this message's after the nested one returned.
        EXPECT_EQ(shell->GetCurrentMessage(), &record);
        // Written after the nested call on purpose: if both shared a record, the check above would
        // fail and the inner message would disturb this result.
        record.result = 7;
    };
    EXPECT_EQ(shell->WindowProc({os::kWmUser, 0, 0, 0}), 7);
    EXPECT_EQ(depths.size(), 256u);
    EXPECT_EQ(shell->MessageDepth(), 0);
    // Default processing restores on SC_RESTORE.
    fake->minimized = true;
    app.onMessage = [&](ob::core::MessageRecord&) { shell->DefaultProcessing(); };
    shell->WindowProc({os::kWmSysCommand, os::kScRestore, 0, 0});
    EXPECT_FALSE(fake->minimized);
}

TEST_F(ShellTest, SystemCursorIsStoredShownAndHidden)
{
    ob::core::SystemCursor hand;
    hand.m_Id = os::kCursorHand;
    // With false the cursor is only stored; the fake still shows -1, its value before any cursor
    // was set.
    shell->SetSystemCursor(hand, false);
    EXPECT_EQ(fake->shownCursor, -1);
    shell->SetSystemCursor(hand, true);
    EXPECT_EQ(fake->shownCursor, os::kCursorHand);
    shell->ShowSystemCursor(false);
    EXPECT_EQ(fake->shownCursor, 0);
    EXPECT_FALSE(shell->IsSystemCursorShown());
    // A display without cursors: reported, and the shell carries on.
    fake->cursorsAvailable = false;
    shell->ShowSystemCursor(true);
    EXPECT_TRUE(shell->IsSystemCursorShown());
    // Neither hiding the cursor nor a display without cursors loses the stored one.
    EXPECT_EQ(shell->GetSystemCursor().m_Id, os::kCursorHand);
}

TEST_F(ShellTest, CoordinatesFollowTheClientOrigin)
{
    ASSERT_TRUE(shell->CreateMainWindow(true, true, 800, 600));
    fake->SetOuter(200, 100, 800, 600);
    // Full screen removed the frame; switching it on in the fake moves the client origin to 200 +
    // 8 and 100 + 31.
    fake->framed = true;
    os::Point p{250, 150};
    // 250 - 208 = 42 and 150 - 131 = 19; converting back must return the starting point.
    shell->ScreenToClient(p);
    EXPECT_EQ(p.x, 250 - 208);
    EXPECT_EQ(p.y, 150 - 131);
    shell->ClientToScreen(p);
    EXPECT_EQ(p.x, 250);
    ob::core::WinRect r;
    shell->GetClientRect(r);
    EXPECT_EQ(r.right, 800 - 16);
    EXPECT_EQ(r.bottom, 600 - 39);
    fake->workArea = {10, 20, 1930, 1060};
    // The work area comes back as a size from the origin: 1930 - 10 = 1920 and 1060 - 20 = 1040.
    shell->GetWorkArea(r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1920);
    EXPECT_EQ(r.bottom, 1040);
}

class SingleInstanceShellTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // A runtime folder of the test's own keeps the check apart from other running programs and
        // from other tests.
        env.Set("XDG_RUNTIME_DIR", dir.Path());
        // The product belongs to the process-wide configuration, so it is put back in TearDown or
        // later tests would see it. ShellTest prepares everything in its constructor, so no base
        // SetUp is called.
        saved = ob::core::CGameConfig::Instance().m_Product;
    }
    void TearDown() override { ob::core::CGameConfig::Instance().m_Product = saved; }

    testing_support::TempDir dir;
    testing_support::EnvOverride env;
    ob::WString saved;
};

TEST_F(SingleInstanceShellTest, SecondInstanceIsRefusedAndTheFirstComesToTheFront)
{
    ob::core::CGameConfig::Instance().m_Product = u"Game";
    ASSERT_TRUE(shell->CreateMainWindow(false, true, 640, 480));
    ASSERT_TRUE(shell->CheckSingleInstance());
    // The second instance is another process.
    const pid_t child = fork();
    if (child == 0)
    {
        CStandaloneApplicationWindows second(std::make_unique<os::FakeWindowSystem>());
        // Exit code 0 means refused. _exit skips exit handlers and the destructors of objects
        // copied from the parent, so the child leaves without running the parent's cleanup.
        _exit(second.CheckSingleInstance() ? 1 : 0);
    }
    int status = 0;
    // Waiting for the child to end means its attempt is complete before the loop runs.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second instance was not refused";
    fake->minimized = true;
    app.onUpdate = [&] { shell->LeaveLoop(); };
    shell->Run(); // the notify is queued during this pass
    shell->Run(); // and handled in this one
    EXPECT_EQ(fake->raises, 1);
    EXPECT_FALSE(fake->minimized);
    ASSERT_FALSE(app.messages.empty());
    // The number is asked of the shell, not taken from a constant; the message also reaches the
    // application after the shell has raised the window.
    EXPECT_EQ(app.messages.back(), shell->NotifyMessage());
    // After Destroy the product is free again.
    shell->Destroy();
    // This check runs in the same process, so it succeeds only if Destroy really released the
    // claim.
    CStandaloneApplicationWindows third(std::make_unique<os::FakeWindowSystem>());
    EXPECT_TRUE(third.CheckSingleInstance());
}

TEST_F(SingleInstanceShellTest, EmptyProductRunsAnyNumber)
{
    ob::core::CGameConfig::Instance().m_Product.clear();
    EXPECT_TRUE(shell->CheckSingleInstance());
    // The first shell is still alive here, so both hold at once: without a product there is
    // nothing to tell instances apart by.
    CStandaloneApplicationWindows second(std::make_unique<os::FakeWindowSystem>());
    EXPECT_TRUE(second.CheckSingleInstance());
}

TEST(SdlShell, WindowIsCentredOnTheUsableBoundsAndFullScreenAtTheOrigin)
{
    CStandaloneApplicationWindows shell;
    RecordingApp app;
    app.shell = &shell;
    shell.SetApplication(&app);
    ASSERT_TRUE(shell.CreateMainWindow(false, true, 1024, 768));
    ob::core::WinRect work;
    const os::Rect usable = shell.Windows().GetWorkArea();
    work = usable;
    // Starts as the client size and is grown to the outer size, the one used for centring.
    ob::core::WinRect outer{0, 0, 1024, 768};
    shell.WindowSizeForClient(outer);
    const int ow = outer.right;
    const int oh = outer.bottom;
    os::Rect placed;
    ASSERT_TRUE(shell.Windows().GetWindowRect(placed));
    // Each half is truncated before subtracting, the same formula as with the fake window layer,
    // but with the driver's own bounds.
    EXPECT_EQ(placed.left, (work.right - work.left) / 2 - ow / 2 + work.left);
    EXPECT_EQ(placed.top, (work.bottom - work.top) / 2 - oh / 2 + work.top);
    // Destroying first makes the next call create a full-screen window from scratch instead of
    // restyling this one.
    shell.Destroy();
    ASSERT_TRUE(shell.CreateMainWindow(true, true, 1024, 768));
    ASSERT_TRUE(shell.Windows().GetWindowRect(placed));
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
}

} // namespace
