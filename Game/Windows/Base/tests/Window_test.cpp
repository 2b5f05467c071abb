// The game window base: closing and its guards, owner dimming along a chain, the queue, the tap
// guard, the tutorial overlay, full-screen fades and the snapshot, the overlays and the signals.

#include "WindowFixture.h"

#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/KeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using window_test::TestWindow;
using window_test::TestWindowPtr;

// Steps game windows frame by frame and checks their closing, dimming, queueing, taps, tutorial
// overlay, fades, snapshots and network overlay. Time moves only through the fixture's Frame
// calls, which advance the action clock and then update the tree from the widget passed in, so a
// test passes the outermost owner and the frame counts are part of what is checked. TapTarget is
// as large as a TestWindow, so a tap at (5, 5) lands on it, and it counts the taps the window lets
// through. Tests hold their own references to windows, so a window can still be inspected after
// its owner drops it.
class TapTarget : public ob::gui::CWidget
{
public:
    TapTarget() : CWidget(ob::ShortString("target"), 0, 0x200u) { SetSize(200.0f, 100.0f); }
    bool OnTap(const ob::misc::IntVector&, bool) override
    {
        ++taps;
        return true;
    }
    int taps = 0;
};

class GameWindowTest : public window_test::WindowFixture
{
protected:
    // A window that dims its owner to 150 whatever the process-wide parent alpha is. The list type
    // is spelled out because a braced list cannot be deduced through MakeRef's template
    // parameters.
    TestWindowPtr Dimming(const char* name)
    {
        return ob::misc::MakeRef<TestWindow>(name, std::initializer_list<std::pair<const char*, const char*>>{
                                                       {"hide_parent", "true"}, {"parent_alpha", "150"}});
    }
};

TEST_F(GameWindowTest, CloseIsAtOnceForARootAndHeldByATutorialStep)
{
    auto root = ob::misc::MakeRef<TestWindow>("root");
    root->Close();
    EXPECT_TRUE(root->HasFlags(ob::gui::kWidgetPendingRemoval)) << "no owner: no effect";

    // Registered for the rest of the test. The root above was closed before this, so no tutorial
    // could hold it.
    game::CScopedService<game::ITutorial> tutorial(m_Tutorial);
    m_Tutorial->active = true;
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto b = ob::misc::MakeRef<TestWindow>("b");
    a->ShowModal(b);
    b->Close();
    // The key goes to the owner, which passes the close on to its modal child.
    EXPECT_TRUE(a->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    Frames(*a, 3);
    EXPECT_EQ(a->GetModalChild(), b) << "a tutorial step keeps Close and Escape from closing";
    // One call from Close above and one from Escape. TestWindow counts before calling the base
    // class, so a close that is held back still counts.
    EXPECT_EQ(b->closeCalls, 2);

    m_Tutorial->active = false;
    a->OnKeyDown(ob::gui::kKeyEscape, 0, 0, true);
    EXPECT_EQ(b->closeCalls, 2) << "the flag set: not the Escape of a close";
    EXPECT_TRUE(a->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    EXPECT_EQ(a->closeCalls, 0) << "Escape over a modal child closes the child only";
    // With an owner the close is not immediate: the child has to play its effect and then be
    // dropped by an update of the owner.
    EXPECT_TRUE(FramesUntil(*a, [&] { return !a->GetModalChild(); }));
    EXPECT_FALSE(a->HasFlags(ob::gui::kWidgetPendingRemoval));
}

// Builds the chain a, b, c. Opening c dims b and clears a, so dark layers do not add up; dropping
// c must move the dimming back from b to a.
TEST_F(GameWindowTest, OnlyTheNearestOwnerStaysDimmed)
{
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto b = Dimming("b");
    auto c = Dimming("c");
    a->ShowModal(b);
    Frames(*a, 2);
    ASSERT_EQ(a->GetDarkLayer()->GetAlpha(), 150);

    b->ShowModal(c);
    Frames(*a, 2);
    EXPECT_EQ(b->GetDarkLayer()->GetAlpha(), 150);
    EXPECT_EQ(a->GetDarkLayer()->GetAlpha(), 0);

    // Starts the closing directly, without going through Close.
    c->PlayCloseEffect();
    ASSERT_TRUE(FramesUntil(*a, [&] { return !b->GetModalChild(); })) << "closed and dropped";
    // The layers change over updates, so the owners get two more frames after the drop before
    // their alpha is read.
    Frames(*a, 2);
    EXPECT_EQ(b->GetDarkLayer()->GetAlpha(), 0);
    EXPECT_EQ(a->GetDarkLayer()->GetAlpha(), 150);
}

TEST_F(GameWindowTest, TheCloseEffectShrinksAboutTheCentreAndFades)
{
    UseSettings({.stretchTime = 100, .alphaTime = 100});
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto b = ob::misc::MakeRef<TestWindow>("b");
    b->SetPosition(10.0f, 20.0f);
    a->ShowModal(b);
    b->PlayCloseEffect();
    // Half of both 100 ms effects: the scale is 0.5 and the alpha about 255 / 2, with a tolerance
    // of 1 for rounding.
    Frame(*a, 50);
    EXPECT_FLOAT_EQ(b->GetTransform().m00, 0.5f);
    // At scale 0.5 the 200 x 100 window covers 100 x 50, so its corner moves by a quarter of the
    // full size to keep the centre: x = 10 + 50 = 60, y = 20 + 25 = 45.
    EXPECT_FLOAT_EQ(b->GetPosition().x, 10.0f + 200.0f * 0.25f) << "the centre stays";
    EXPECT_FLOAT_EQ(b->GetPosition().y, 20.0f + 100.0f * 0.25f);
    EXPECT_NEAR(b->GetColor().a, 127, 1);
    EXPECT_TRUE(FramesUntil(*a, [&] { return !a->GetModalChild(); }));
    // The reference b keeps the dropped window alive, so the end state of the effect can be read:
    // exactly zero, not the value of the last step before it.
    EXPECT_FLOAT_EQ(b->GetTransform().m00, 0.0f);
    EXPECT_EQ(b->GetColor().a, 0);
}

TEST_F(GameWindowTest, TheClosedSignalComesFromTheDestructorWithTheResult)
{
    // Declared outside the block because the signal fires while w is being destroyed and writes
    // here.
    std::vector<int> results;
    {
        auto w = ob::misc::MakeRef<TestWindow>("w");
        w->closed.Connect([&](int result) { results.push_back(result); });
        w->SetResult(7);
        w->PlayCloseEffect();
        EXPECT_TRUE(results.empty()) << "closing is not the end";
    }
    // Leaving the block released the only reference. The signal came once, with the result set
    // before the closing began.
    EXPECT_EQ(results, std::vector<int>{7});
}

TEST_F(GameWindowTest, TapsInsideTheFirst100msAreSwallowed)
{
    auto w = ob::misc::MakeRef<TestWindow>("w");
    auto target = ob::misc::MakeRef<TapTarget>();
    w->AddChild(target);
    Frames(*w, 6); // 96 ms
    // OnTap reports true for a swallowed tap as well, so only the target's counter tells the two
    // cases apart.
    EXPECT_TRUE(w->OnTap({5, 5}, false));
    EXPECT_EQ(target->taps, 0);
    // The seventh frame brings the window to 112 ms, past the 100 ms limit.
    Frame(*w, 16);
    EXPECT_TRUE(w->OnTap({5, 5}, false));
    EXPECT_EQ(target->taps, 1);

    auto child = ob::misc::MakeRef<TestWindow>("child");
    auto childTarget = ob::misc::MakeRef<TapTarget>();
    child->AddChild(childTarget);
    w->ShowModal(child);
    // Seven frames, 112 ms, bring the child past its first 100 ms too, so the tap below is lost to
    // the disabled flag and not to the time guard.
    Frames(*w, 7);
    child->SetFlags(ob::gui::kWidgetDisabled);
    EXPECT_TRUE(w->OnTap({5, 5}, false));
    EXPECT_EQ(childTarget->taps, 0) << "a disabled modal child swallows the tap";
    child->ClearFlags(ob::gui::kWidgetDisabled);
    EXPECT_TRUE(w->OnTap({5, 5}, false));
    EXPECT_EQ(childTarget->taps, 1);
    EXPECT_EQ(target->taps, 1) << "the owner's widgets get nothing under a modal child";
}

TEST_F(GameWindowTest, QueuedWindowsOpenOneAtATimeAndNeverDuringAFade)
{
    // A full-screen opening spends half of this, 50 ms, on fading the owner to black.
    UseSettings({.transitionTime = 100});
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto first = ob::misc::MakeRef<TestWindow>("first");
    auto second = ob::misc::MakeRef<TestWindow>("second");
    a->QueueWindow(first);
    a->QueueWindow(second);
    Frame(*a, 16);
    EXPECT_EQ(a->GetModalChild(), first);
    first->PlayCloseEffect();
    // Stops at the frame that marks the window as closed; the owner still holds it until its next
    // update.
    ASSERT_TRUE(FramesUntil(*a, [&] { return first->HasFlags(ob::gui::kWidgetPendingRemoval); }));
    EXPECT_EQ(a->GetModalChild(), first) << "closed, not yet dropped";
    Frame(*a, 16);
    EXPECT_EQ(a->GetModalChild(), second) << "dropped and the next opened in one Update";

    second->PlayCloseEffect();
    // The owner must be free again, or the modal child and not the fade would be what keeps the
    // queue waiting.
    ASSERT_TRUE(FramesUntil(*a, [&] { return !a->GetModalChild(); }));
    auto full = ob::misc::MakeRef<TestWindow>(
        "full", std::initializer_list<std::pair<const char*, const char*>>{{"fullscreen", "true"}});
    auto waiting = ob::misc::MakeRef<TestWindow>("waiting");
    a->ShowModalFullscreen(full);
    a->QueueWindow(waiting);
    // 48 ms, just short of the 50 ms to black.
    Frames(*a, 3);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_FALSE(a->GetModalChild()) << "nothing opens during the fade to black";
    // 80 ms in all: the black is reached and the full-screen window opens. It is now the modal
    // child, so the queued window goes on waiting.
    Frames(*a, 2);
    EXPECT_EQ(a->GetModalChild(), full);
    EXPECT_EQ(a->QueuedCount(), 1u);
}

// A notice queued first still waits behind a window queued after it, and while its owner has more
// of its own to come.
TEST_F(GameWindowTest, ANoticeWaitsBehindQueuedWindowsAndForItsOwner)
{
    // The owner decides through CanShowNotice whether a notice may open. It starts by refusing,
    // and the test flips the flag later.
    class Owner : public TestWindow
    {
    public:
        Owner() : TestWindow("owner") {}
        bool CanShowNotice() override { return noticesAllowed; }
        bool noticesAllowed = false;
    };
    auto owner = ob::misc::MakeRef<Owner>();
    auto notice = ob::misc::MakeRef<TestWindow>("notice");
    auto window = ob::misc::MakeRef<TestWindow>("window");
    owner->QueueNotice(notice);
    owner->QueueWindow(window);
    Frame(*owner, 16);
    EXPECT_EQ(owner->GetModalChild(), window);
    window->PlayCloseEffect();
    ASSERT_TRUE(FramesUntil(*owner, [&] { return !owner->GetModalChild(); }));
    // Several frames with no modal child and an empty window queue, so only the owner's refusal
    // can be holding the notice.
    Frames(*owner, 3);
    EXPECT_FALSE(owner->GetModalChild()) << "the owner holds the notice back";
    EXPECT_EQ(owner->QueuedNoticeCount(), 1u);
    owner->noticesAllowed = true;
    Frame(*owner, 16);
    EXPECT_EQ(owner->GetModalChild(), notice);
    EXPECT_EQ(owner->QueuedNoticeCount(), 0u);
}

TEST_F(GameWindowTest, TheTutorialOverlayComesAtTheFourthUpdateAndGetsPressedCentres)
{
    game::CScopedService<game::ITutorial> tutorial(m_Tutorial);
    auto w = ob::misc::MakeRef<TestWindow>("quest_window");
    w->SetPosition(100.0f, 50.0f);
    // One update short of the fourth, at which the overlay is made.
    Frames(*w, 3);
    EXPECT_EQ(w->GetTutorialWidget(), nullptr);
    Frame(*w, 16);
    ASSERT_NE(w->GetTutorialWidget(), nullptr);
    // Further updates must not create a second overlay.
    Frames(*w, 5);
    ASSERT_EQ(m_Tutorial->widgets.size(), 1u) << "once";
    EXPECT_EQ(m_Tutorial->windowNames, std::vector<std::string>{"quest_window"});
    EXPECT_EQ(m_Tutorial->widgets[0]->GetLayer(), -1);

    auto button = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("ok_button"), 0, 0u);
    button->SetPosition(20.0f, 30.0f);
    button->SetSize(40.0f, 10.0f);
    w->AddChild(button);
    int events = 0;
    // Counts only events that name this window as their source.
    w->event.Connect([&](game::CWindow* from, const char*, ob::gui::CBaseWidget*)
                     { events += from == w.get(); });
    // The window's rule per sender, raised directly: a press without a sender is no player's.
    w->OnEvent("pressed", nullptr);
    w->OnEvent("pressed", button.get());
    EXPECT_EQ(events, 1) << "no sender: nothing";
    ASSERT_EQ(m_Tutorial->widgets[0]->pressed.size(), 1u);
    // The centre is in the window's own coordinates: 20 + 40 / 2 = 40 and 30 + 10 / 2 = 35. The
    // window's position (100, 50) is not added.
    EXPECT_EQ(m_Tutorial->widgets[0]->pressed[0].x, 40);
    EXPECT_EQ(m_Tutorial->widgets[0]->pressed[0].y, 35);
}

TEST_F(GameWindowTest, FullScreenNeedsExactlyTrueAndCoversTheScreen)
{
    // The comparison is exact: another case, a number or a trailing space leaves the window an
    // ordinary one.
    for (const char* value : {"True", "1", "true "})
    {
        TestWindow w("w", {{"fullscreen", value}});
        EXPECT_FALSE(w.IsFullscreen()) << value;
    }
    auto full = ob::misc::MakeRef<TestWindow>(
        "w", std::initializer_list<std::pair<const char*, const char*>>{{"fullscreen", "true"}});
    EXPECT_TRUE(full->IsFullscreen());
    ASSERT_NE(full->GetDarkLayer(), nullptr);
    // Wider than the fixture's 1024 screen, so the layer covers it fully.
    EXPECT_FLOAT_EQ(full->GetDarkLayer()->GetSize().x, 2048.0f);
    EXPECT_EQ(full->GetDarkLayer()->GetLayer(), -1);
    // Three windows from the loop and this one, all named w, with one log line each.
    EXPECT_EQ(m_Log.Count("Window w opened"), 4u);
}

TEST_F(GameWindowTest, AFullScreenWindowPlacesWhatItsTemplateAnchorsAtTheScreensEdges)
{
    // An anchor may be given in words or in numbers. The widget's own anchor point is laid on the
    // screen's, and x and y then shift it.
    const char xml[] = R"(<?xml version="1.0"?>
<window id="hud" fullscreen="true">
  <box_widget id="corner" abs_pos="true" anchor="right-bottom,right-bottom" x="-10" y="-20" width="100" height="50"/>
  <box_widget id="top" abs_pos="true" anchor="0.5 0, 0.5 0" y="8" width="200" height="40"/>
  <box_widget id="plain" abs_pos="true" x="30" y="40" width="10" height="10"/>
</window>)";
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // The array's closing null is not part of the document, hence the size less one.
    ASSERT_TRUE(document->ReadXml(xml, sizeof(xml) - 1));
    const ob::core::CSettingsGroup* element = document->FindGroup(ob::ShortString("window"));
    ASSERT_NE(element, nullptr);
    auto window = ob::misc::MakeRef<game::CWindow>();
    window->ReadTemplate(*element, ob::core::CSettingsGroup::s_Empty);

    // The fixture's screen is 1024 x 768.
    EXPECT_FLOAT_EQ(window->GetSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(window->GetSize().y, 768.0f);
    // Worked out: corner is at (914, 698), and top at 512 - 200 / 2 = 412 since its middle sits on
    // the screen's middle. Without an anchor, plain keeps its template position.
    const struct
    {
        const char* name;
        float x, y;
    } cases[] = {{"corner", 1024.0f - 10.0f - 100.0f, 768.0f - 20.0f - 50.0f},
                 {"top", 512.0f - 100.0f, 8.0f},
                 {"plain", 30.0f, 40.0f}};
    for (const auto& c : cases)
    {
        const ob::gui::WidgetPtr child = window->FindChild(ob::ShortString(c.name));
        ASSERT_NE(child, nullptr) << c.name;
        EXPECT_FLOAT_EQ(child->GetPosition().x, c.x) << c.name;
        EXPECT_FLOAT_EQ(child->GetPosition().y, c.y) << c.name;
    }
}

TEST_F(GameWindowTest, FullScreenOpenAndCloseFadeThroughBlack)
{
    // Split in two halves of 32 ms, one to black and one back, which is two frames each.
    UseSettings({.transitionTime = 64});
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto full = ob::misc::MakeRef<TestWindow>(
        "full", std::initializer_list<std::pair<const char*, const char*>>{{"fullscreen", "true"}});
    a->ShowModalFullscreen(full);
    Frame(*a, 16);
    // One frame is 16 of 32 ms: 255 / 2 = 127.5, cut to 127.
    EXPECT_EQ(a->GetDarkLayer()->GetAlpha(), 127) << "half of 32 ms";
    // 48 ms in all. Black is reached at 32 ms, and by now the owner has handed over to the child
    // and is hidden.
    Frames(*a, 2);
    ASSERT_EQ(a->GetModalChild(), full);
    EXPECT_TRUE(a->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(full->GetDarkLayer()->GetTarget(), 255);
    Frames(*a, 2);
    EXPECT_EQ(full->GetDarkLayer()->GetAlpha(), 0) << "the child fades in from black";

    full->CloseFullscreen();
    // Closing runs the same way back: the child goes to black first, and only then is it marked
    // closed and the owner shown again.
    Frames(*a, 3);
    EXPECT_TRUE(full->HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval));
    EXPECT_FALSE(a->HasFlags(ob::gui::kWidgetHidden));
    // The owner drops the child and its own layer clears from black to 0.
    Frames(*a, 3);
    EXPECT_FALSE(a->GetModalChild());
    EXPECT_EQ(a->GetDarkLayer()->GetAlpha(), 0);

    auto orphan = ob::misc::MakeRef<TestWindow>(
        "orphan", std::initializer_list<std::pair<const char*, const char*>>{{"fullscreen", "true"}});
    orphan->CloseFullscreen();
    EXPECT_TRUE(orphan->HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval))
        << "no owner: closed at once";
}

TEST_F(GameWindowTest, TheSnapshotIsOnceModeAndNeverSwappedMidDraw)
{
    auto w = ob::misc::MakeRef<TestWindow>("w");
    game::CWindow::SetOwnerSnapshot(*w, true);
    ob::graphics::CRenderPipelineControl* effect = w->GetRenderEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_Mode, ob::graphics::CRenderPipelineControl::kModeOnce);
    // Stands in for a draw in progress. While it is set, switching the snapshot off and on again
    // must leave the same effect object in place.
    effect->m_Active = true;
    game::CWindow::SetOwnerSnapshot(*w, false);
    game::CWindow::SetOwnerSnapshot(*w, true);
    EXPECT_EQ(w->GetRenderEffect(), effect) << "mid-draw: kept";
    effect->m_Active = false;
    game::CWindow::SetOwnerSnapshot(*w, false);
    EXPECT_EQ(w->GetRenderEffect(), nullptr);

    // A full-screen hide_parent child snapshots its owner once its dimming fade ends, and gives it
    // back when it closes.
    auto a = ob::misc::MakeRef<TestWindow>("a");
    auto full =
        ob::misc::MakeRef<TestWindow>("full", std::initializer_list<std::pair<const char*, const char*>>{
                                                  {"fullscreen", "true"}, {"hide_parent", "true"}});
    // Opened with plain ShowModal, so there is no fade through black and the snapshot follows from
    // hide_parent alone.
    a->ShowModal(full);
    Frames(*a, 2);
    EXPECT_NE(a->GetRenderEffect(), nullptr);
    full->PlayCloseEffect();
    ASSERT_TRUE(FramesUntil(*a, [&] { return !a->GetModalChild(); }));
    EXPECT_EQ(a->GetRenderEffect(), nullptr);
}

TEST_F(GameWindowTest, TheNetworkPendingOverlayComesFromTheRegisteredCreator)
{
    auto w = ob::misc::MakeRef<TestWindow>("w");
    w->ShowNetworkPending();
    EXPECT_EQ(w->FindNetworkPendingWidget(), nullptr) << "no creator: no overlay";

    int created = 0;
    // The creator is shared by all windows and captures a local of this test; the fixture's
    // TearDown resets it before another test runs.
    game::CWindow::SetNetworkPendingCreator(
        [&](game::CWindow&)
        {
            ++created;
            return ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("network_pending_widget"), 0, 0u);
        });
    w->ShowNetworkPending();
    // The second call finds the overlay already there and must not run the creator again.
    w->ShowNetworkPending();
    EXPECT_EQ(created, 1);
    ob::gui::CBaseWidget* overlay = w->FindNetworkPendingWidget();
    ASSERT_NE(overlay, nullptr);
    // The creator set no size, so the 200 comes from the window, which stretches the overlay over
    // itself.
    EXPECT_FLOAT_EQ(overlay->GetSize().x, 200.0f);
    w->HideNetworkPending();
    // The removal is checked after an update, not straight after the hide call.
    Frame(*w, 16);
    EXPECT_EQ(w->FindNetworkPendingWidget(), nullptr);
    // Hiding with no overlay left has to be accepted.
    w->HideNetworkPending();
}

} // namespace
