// The input manager with a recording root over the fake shell: root hand-over, the message table,
// the double deliveries, capture, the full-screen clamp, the wheel, replay.
#include "testing/AppTestSupport.h"

#include "engine/core/app/CCursorManager.h"

#include <gtest/gtest.h>

namespace
{

using ob::misc::CRefPtr;
using ob::misc::MakeRef;
using testing_support::RecordingRoot;

// Counts the touches the recognizers see.
struct TouchCounter : ob::gui::gestures::CBaseGestureRecognizer
{
    // It only logs and reports no gestures, so adding it to the list puts nothing extra into the
    // root's log.
    TouchCounter() : CBaseGestureRecognizer("TouchCounter", 9) {}
    void TouchesBegan(const ob::gui::gestures::TouchPoints& p, int32_t t) override { Note("began", p, t); }
    void TouchesMoved(const ob::gui::gestures::TouchPoints& p, int32_t t) override { Note("moved", p, t); }
    void TouchesEnded(const ob::gui::gestures::TouchPoints& p, int32_t t) override { Note("ended", p, t); }
    void Note(const char* what, const ob::gui::gestures::TouchPoints& p, int32_t t)
    {
        // Only the first point is logged, and at() throws on an empty list, so a touch without
        // points fails the test.
        log.push_back(std::string(what) + " " + RecordingRoot::Point(p.at(0)) + " t" + std::to_string(t));
    }
    std::vector<std::string> log;
};

class InputManagerTest : public ::testing::Test
{
protected:
    // The counter has a default member initializer, so it already exists when this body adds it,
    // although it is declared after input.
    InputManagerTest() : input(&shell)
    {
        input.SetCursors(&cursors);
        cursors.SetShell(&shell);
        // The arguments are the view's position and size in window pixels, then the pixels per GUI
        // unit. With an origin of 0 and a scale of 1, both coordinate systems agree until a test
        // sets another viewport.
        input.SetViewport(0, 0, 800, 600, 1, 1);
        input.Recognizers().Add(counter);
        root = MakeRef<RecordingRoot>();
        input.SetPendingRoot(CRefPtr<ob::gui::CBaseWidget>(root.get()));
        // A pending root takes over only in FrameStep(), which also logs its show and update
        // calls. The log is cleared afterwards so that tests see only their own events.
        input.FrameStep();
        root->log.clear();
    }

    void Send(uint32_t id, uint64_t wparam, int64_t lparam) { input.OnWindowMessage(id, wparam, lparam); }

    testing_support::TestShell shell;
    ob::gui::CCursorManager cursors;
    ob::gui::CInputManager input;
    std::shared_ptr<TouchCounter> counter = std::make_shared<TouchCounter>();
    CRefPtr<RecordingRoot> root;
};

TEST_F(InputManagerTest, OnlyTheLastOfTwoHandOversBecomesCurrentAndTheOutgoingRootHides)
{
    auto a = MakeRef<RecordingRoot>("a");
    auto b = MakeRef<RecordingRoot>("b");
    input.SetPendingRoot(CRefPtr<ob::gui::CBaseWidget>(a.get()));
    input.SetPendingRoot(CRefPtr<ob::gui::CBaseWidget>(b.get()));
    EXPECT_EQ(input.GetRoot().get(), root.get()); // nothing changes before the frame
    input.FrameStep();
    EXPECT_TRUE(a->log.empty());
    // The new root is shown and gets its first update within the same step. Root a was replaced
    // while still pending, so it receives neither a show nor a hide.
    EXPECT_EQ(b->log, (std::vector<std::string>{"show", "update"}));
    EXPECT_EQ(root->log, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(input.GetRoot().get(), b.get());
    // A disabled root is not updated; one pending removal is dropped.
    b->log.clear();
    b->SetFlags(ob::gui::kWidgetDisabled);
    input.FrameStep();
    EXPECT_TRUE(b->log.empty());
    b->SetFlags(ob::gui::kWidgetPendingRemoval);
    input.FrameStep();
    EXPECT_FALSE(input.GetRoot());
    // Without a root everything is dropped and points stay as they are.
    Send(os::kWmLButtonDown, 0, os::MakePointParam(3, 4));
    EXPECT_EQ(input.ScreenToGui({7, 8}).x, 7);
}

TEST_F(InputManagerTest, AClickReachesTheRootTwicePerMessageAndTheRecognizersOnce)
{
    // The message carries no time here. The recognizers' timestamps come from the shell's clock,
    // which is why it is set before each message.
    shell.time = 500;
    Send(os::kWmLButtonDown, os::kMkLButton, os::MakePointParam(10, 20));
    shell.time = 530;
    Send(os::kWmLButtonUp, 0, os::MakePointParam(10, 20));
    // p0 and p1 mark the first and second delivery. The held left button is not a modifier, so m
    // stays 0.
    EXPECT_EQ(root->log, (std::vector<std::string>{"down 0 (10,20) m0 p0", "down 0 (10,20) m0 p1",
                                                   "up 0 (10,20) p0", "up 0 (10,20) p1"}));
    EXPECT_EQ(counter->log, (std::vector<std::string>{"began (10,20) t500", "ended (10,20) t530"}));
    root->log.clear();
    // Right and middle buttons and double clicks; the recognizers see only the left one.
    Send(os::kWmRButtonDblClk, 0, os::MakePointParam(-5, 6));
    Send(os::kWmMButtonUp, 0, os::MakePointParam(1, 2));
    Send(os::kWmLButtonDblClk, os::kMkShift | os::kMkControl, os::MakePointParam(1, 2));
    // A right double click arrives as an ordinary press of button 1, while the left one has a call
    // of its own. The -5 survives because the packed coordinates are read as signed.
    EXPECT_EQ(root->log,
              (std::vector<std::string>{"down 1 (-5,6) m0 p0", "down 1 (-5,6) m0 p1", "up 2 (1,2) p0",
                                        "up 2 (1,2) p1", "dblclk (1,2) p0", "dblclk (1,2) p1"}));
    // Two entries come from the click above and one from the left double click.
    EXPECT_EQ(counter->log.size(), 3u);
}

TEST_F(InputManagerTest, ReleaseAtZeroKeepsZeroAndTheNextPressCaptures)
{
    Send(os::kWmLButtonUp, 0, 0); // pressed outside the window
    // The count stops at zero. At -1, the next press would only bring it back to 0 and the mouse
    // would not be captured.
    EXPECT_EQ(input.CaptureCount(), 0);
    EXPECT_TRUE(shell.fake.captureCalls.empty());
    Send(os::kWmLButtonDown, 0, 0);
    Send(os::kWmRButtonDown, 0, 0);
    EXPECT_EQ(input.CaptureCount(), 2);
    Send(os::kWmRButtonUp, 0, 0);
    Send(os::kWmLButtonUp, 0, 0);
    // Capture is taken with the first button down and given up with the last one up, so four
    // messages cause only two calls.
    EXPECT_EQ(shell.fake.captureCalls, (std::vector<bool>{true, false}));
    Send(os::kWmLButtonDown, 0, 0);
    input.ResetCaptureCount(); // focus lost
    EXPECT_EQ(input.CaptureCount(), 0);
}

TEST_F(InputManagerTest, WheelNotchesTruncateTowardZeroFromScreenCoordinates)
{
    shell.fake.hasWindow = true;
    shell.fake.framed = false;
    shell.fake.SetOuter(100, 50, 800, 600);
    const struct
    {
        int16_t delta;
        int32_t notches;
    } cases[] = {{-120, -1}, {-119, 0}, {240, 2}, {119, 0}};
    for (const auto& c : cases)
    {
        root->log.clear();
        // The delta travels in the high word of wparam. The cast to uint16_t keeps the sign bits
        // of a negative delta out of the bits above that word.
        Send(os::kWmMouseWheel, static_cast<uint64_t>(static_cast<uint16_t>(c.delta)) << 16,
             os::MakePointParam(130, 70));
        ASSERT_EQ(root->log.size(), 2u);
        // One notch is 120, so -119 / 120 gives 0 where rounding down would give -1. A wheel event
        // of 0 notches is still delivered. Wheel positions are in screen coordinates: (130 - 100,
        // 70 - 50) = (30, 20).
        EXPECT_EQ(root->log[0], "wheel " + std::to_string(c.notches) + " (30,20) p0");
    }
}

TEST_F(InputManagerTest, MovesClampIntoTheViewAndFullScreenBarsWarpThePointerBack)
{
    input.SetViewport(100, 0, 600, 600, 0.5f, 0.5f); // pillar-boxed: bars left and right
    bool fullscreen = false;
    // The query is asked again for later messages, so changing the captured variable is enough to
    // switch modes.
    input.SetFullscreenQuery([&] { return fullscreen; });
    shell.time = 77;
    // A window: clamped onto the view, and delivered.
    Send(os::kWmMouseMove, 0, os::MakePointParam(50, 30));
    // x = 50 lies in the left bar and is clamped to 100, so the root gets ((100 - 100) / 0.5, 30 /
    // 0.5) = (0, 60). The recognizers get the clamped point in window pixels, while the cursor
    // manager gets GUI units.
    EXPECT_EQ(root->log.at(0), "move (0,60) m0 p0");
    EXPECT_EQ(counter->log, (std::vector<std::string>{"moved (100,30) t77"}));
    EXPECT_EQ(cursors.Position().x, 0);
    EXPECT_EQ(cursors.Position().y, 60);
    // Full screen: into the bar means back onto the nearest point of the drawn area, nothing sent.
    fullscreen = true;
    root->log.clear();
    Send(os::kWmMouseMove, 0, os::MakePointParam(750, 700));
    EXPECT_TRUE(root->log.empty());
    ASSERT_EQ(shell.fake.warps.size(), 1u);
    // The view ends at 100 + 600 = 700 and 0 + 600 = 600, so both coordinates are pulled back to
    // its corner.
    EXPECT_EQ(shell.fake.warps[0].x, 700);
    EXPECT_EQ(shell.fake.warps[0].y, 600);
    // This is the point the pointer was just warped to. If the edge counted as outside, the move
    // caused by a warp would trigger another warp. It converts to (700 - 100) / 0.5 = 1200.
    Send(os::kWmMouseMove, 0, os::MakePointParam(700, 600)); // the edge is inside
    EXPECT_EQ(root->log.at(0), "move (1200,1200) m0 p0");
}

TEST_F(InputManagerTest, ScreenToGuiGoesThroughTheViewAndTheRootsPosition)
{
    input.SetViewport(100.7f, 10, 600, 580, 2.0f, 2.0f);
    root->SetPosition(10.0f, 5.0f);
    const auto p = input.ScreenToGui({301, 51});
    // The root's position is subtracted after scaling, so it is in GUI units. Integer division
    // drops the halves: 201 / 2 - 10 = 90 and 41 / 2 - 5 = 15.
    EXPECT_EQ(p.x, (301 - 100) / 2 - 10);
    EXPECT_EQ(p.y, (51 - 10) / 2 - 5);
}

TEST_F(InputManagerTest, KeysGoOnceWithEngineCodesAndHeldModifiers)
{
    // The modifier bits are 1 for Shift, 2 for Ctrl and 4 for Alt, so these two keys give m5.
    shell.fake.keysDown = {os::kVkShift, os::kVkMenu};
    Send(os::kWmKeyDown, 'A', 0x401E0001);
    Send(os::kWmSysKeyDown, os::kVkF1, 0);
    Send(os::kWmKeyUp, os::kVkOemMinus, 0);
    Send(os::kWmKeyDown, os::kVkCapital, 0); // unmapped: 0
    Send(os::kWmChar, 0xE9, 1);
    EXPECT_EQ(root->log,
              (std::vector<std::string>{"keydown 65 m5 d1075707905 p0", "keydown 10015 m5 d0 p0",
                                        "keyup 10029 m5 p0", "keydown 0 m5 d0 p0", "char 233 m5 p0"}));
    // Mouse modifiers: Shift and Ctrl from the message, Alt from the keyboard.
    root->log.clear();
    shell.fake.keysDown = {os::kVkMenu};
    Send(os::kWmLButtonDown, os::kMkControl, 0);
    // Ctrl is not among the held keys of the fake shell, so its 2 can only come from the message.
    // With 4 for Alt that makes m6.
    EXPECT_EQ(root->log.at(0), "down 0 (0,0) m6 p0");
}

TEST_F(InputManagerTest, ARootDisabledDuringTheFirstDeliveryGetsNoSecond)
{
    // The hook disables the root while it handles p0. The flag must therefore be checked again
    // before p1, not just once per message.
    root->onInput = [](RecordingRoot& r) { r.SetFlags(ob::gui::kWidgetDisabled); };
    Send(os::kWmLButtonDown, 0, 0);
    EXPECT_EQ(root->log, (std::vector<std::string>{"down 0 (0,0) m0 p0"}));
    root->log.clear();
    Send(os::kWmKeyDown, 'B', 0);
    EXPECT_TRUE(root->log.empty());
}

TEST_F(InputManagerTest, NothingDuringAReplay)
{
    bool playing = true;
    input.SetReplayQuery([&] { return playing; });
    Send(os::kWmLButtonDown, 0, 0);
    Send(os::kWmKeyDown, 'A', 0);
    EXPECT_TRUE(root->log.empty());
    EXPECT_TRUE(counter->log.empty());
    // A press ignored during a replay must not raise the count either, as its release may be
    // ignored too and the two would no longer balance.
    EXPECT_EQ(input.CaptureCount(), 0);
    playing = false;
    Send(os::kWmKeyDown, 'A', 0);
    EXPECT_EQ(root->log.size(), 1u);
}

TEST_F(InputManagerTest, GesturesAreConvertedAndDeliveredTwice)
{
    input.SetViewport(10, 0, 600, 600, 2, 2);
    // Gestures arrive in window pixels and are converted like mouse positions: (30 - 10) / 2 = 10
    // and 40 / 2 = 20. The drag's phase goes into the log, its speed does not.
    input.OnTap({30, 40});
    input.OnDrag({30, 40}, 1.5f, 2);
    EXPECT_EQ(root->log, (std::vector<std::string>{"tap (10,20) p0", "tap (10,20) p1", "drag 2 (10,20) p0",
                                                   "drag 2 (10,20) p1"}));
}

} // namespace
