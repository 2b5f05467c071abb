// The window: modality, focus, input routing, dragging, sounds and effects, tile steps, tool tips.

#include "GuiTestSupport.h"
#include "engine/core/app/CInputManager.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/WidgetEffectRegistry.h"
#include "engine/gui/WidgetEventMask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ob;
using namespace ob::gui;

namespace
{

// Counts what reaches it; answers the key slots with a fixed value.
class Recorder : public CWidget
{
public:
    explicit Recorder(uint32_t mask) : CWidget(ShortString("rec"), 0, mask) {}
    // Keeps just the last argument, which is what tells two deliveries of the same key apart, and
    // answers true so that the key counts as handled.
    bool OnKeyDown(int32_t, uint32_t, intptr_t, bool flag) override
    {
        keyFlags.push_back(flag);
        return true;
    }
    bool OnMouseDown(const misc::IntVector&, int32_t, uint32_t, bool broadcast) override
    {
        // A broadcast press is never claimed, even with takesPress set; only a direct press can
        // be.
        return takesPress && !broadcast;
    }
    std::vector<bool> keyFlags;
    bool takesPress = false;
};

// A window that records its Show/Hide calls and may refuse to close.
class TestWindow : public CWindow
{
public:
    // The base class always runs its closing steps, whatever the answer. A false result only tells
    // the caller that the window does not agree to go, and the caller decides whether to respect
    // that.
    bool Hide() override
    {
        ++hides;
        CWindow::Hide();
        return agrees;
    }
    void Show() override
    {
        ++shows;
        CWindow::Show();
    }
    bool OnKeyDown(int32_t key, uint32_t m, intptr_t d, bool f) override
    {
        ++keys;
        return CWindow::OnKeyDown(key, m, d, f);
    }
    // Direct and broadcast moves are counted apart, so a test can tell that both kinds were passed
    // on and that neither was turned into the other.
    bool OnMouseMove(const misc::IntVector& p, uint32_t m, bool b) override
    {
        (b ? broadcastMoves : hitMoves)++;
        return CWindow::OnMouseMove(p, m, b);
    }
    int shows = 0, hides = 0, keys = 0, broadcastMoves = 0, hitMoves = 0;
    bool agrees = true;
};

// Counts the frames it runs for.
class CountingEffect : public CEffect
{
public:
    void Update(CBaseWidget&) override { ++updates; }
    int updates = 0;
};

// Installs a sound player that records names and a logical screen of 1000 by 800, in place of the
// real ones. These hooks are shared by all windows, so TearDown has to remove them.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWindow::SetSoundPlayer(
            [this](const ShortString& name)
            {
                // Empty names are recorded as well. A real name gets the handle 7, which the tests
                // can tell from the 0 that stands for no sound.
                played.push_back(name.c_str());
                return name.Empty() ? 0 : 7;
            });
        CWindow::SetLogicalScreenSource([] { return misc::FloatVector{1000.0f, 800.0f}; });
    }
    void TearDown() override
    {
        // The player captures this fixture, so it must be gone before the fixture is destroyed.
        // The root and time sources are cleared here too, because ToolTipTest installs them with
        // the same kind of capture and has no TearDown of its own.
        CWindow::SetSoundPlayer(nullptr);
        CWindow::SetLogicalScreenSource(nullptr);
        // The "fade" factory captures local variables of its test by reference. They no longer
        // exist by now, so the factory must not stay registered.
        WidgetEffectRegistry::Instance().Unregister(u"fade");
        core::SetRootWindowSource(nullptr);
        CToolTipHelperWidget::SetTimeSource(nullptr);
    }
    std::vector<std::string> played;
};

TEST_F(WindowTest, ShowAndHidePlayTheirSoundsAndARegisteredEffectOnce)
{
    int created = 0;
    CountingEffect* made = nullptr;
    ASSERT_TRUE(WidgetEffectRegistry::Instance().Register(u"fade",
                                                          [&]() -> EffectPtr
                                                          {
                                                              ++created;
                                                              auto effect = misc::MakeRef<CountingEffect>();
                                                              // A plain pointer that owns nothing. It stays valid
                                                              // because the window's effect list holds the effect.
                                                              made = effect.get();
                                                              return effect;
                                                          }));
    auto w = misc::MakeRef<CWindow>();
    w->SetSounds("open_snd", "close_snd");
    w->SetEffectNames(u"fade", u"unknown");
    w->Show();
    EXPECT_EQ(w->GetLastOpenSoundHandle(), 7);
    ASSERT_EQ(w->GetEffects().size(), 1u);
    // Show uses up the effect name once the effect is attached. That is why the second Show plays
    // its sound again but creates no second effect.
    EXPECT_TRUE(w->GetShowEffect().empty());
    w->UpdateTree();
    w->UpdateTree();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->updates, 2) << "the attached effect runs with the window";
    w->Show();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(w->GetEffects().size(), 1u);
    EXPECT_TRUE(w->Hide());
    EXPECT_EQ(w->GetEffects().size(), 1u) << "an unregistered effect attaches nothing";
    // A name that the registry does not know is not used up, unlike the show effect's name above,
    // which was cleared.
    EXPECT_EQ(w->GetHideEffect(), u"unknown");
    EXPECT_EQ(played, (std::vector<std::string>{"open_snd", "open_snd", "close_snd"}));
}

TEST_F(WindowTest, TemplateGivesSoundsTileStepsInsetsAndMoveable)
{
    gui_test::Document templates(
        "<GUITemplates><window_template id='w' open_sound='o' close_sound='c' show_effect='s' "
        "tile_step_x='10'>"
        "<insets left='1' top='2' right='3' bottom='4'/></window_template></GUITemplates>");
    // The moveable attribute sits on the window element itself, while the sounds, steps and insets
    // come from the template it names.
    gui_test::Document element("<window window_template='w' moveable='false'/>");
    auto w = misc::MakeRef<CWindow>();
    w->ReadTemplate(element.Element(), templates.Element());
    EXPECT_STREQ(w->GetOpenSound().c_str(), "o");
    EXPECT_STREQ(w->GetCloseSound().c_str(), "c");
    EXPECT_EQ(w->GetShowEffect(), u"s");
    EXPECT_EQ(w->GetTileStepX(), 10);
    EXPECT_EQ(w->GetInsets().right, 3.0f);
    EXPECT_EQ(w->GetInsets().bottom, 4.0f);
    EXPECT_FALSE(w->IsMoveable());

    // A template that names nothing reads as an empty one; long sound names are cut to 87 bytes.
    gui_test::Document missing("<window window_template='nope'/>");
    auto plain = misc::MakeRef<CWindow>();
    // Set before reading to prove that ReadTemplate replaces old values: the 87 bytes that remain
    // here are gone afterwards, not merged with the template.
    plain->SetSounds(std::string(100, 'x'), "");
    EXPECT_EQ(plain->GetOpenSound().Length(), 87u);
    plain->ReadTemplate(missing.Element(), templates.Element());
    EXPECT_TRUE(plain->GetOpenSound().Empty());
    EXPECT_EQ(plain->GetTileStepX(), 0);
    EXPECT_TRUE(plain->IsMoveable());
}

TEST_F(WindowTest, TileStepsSnapTheSizeToTheBackgroundGrid)
{
    auto w = misc::MakeRef<CWindow>();
    // A step of 0 leaves that axis free, so heights are kept exactly as they are set.
    w->SetTileSteps(10, 0);
    w->SetBackgroundImageSize(60, 60);
    w->SetSize(105.0f, 70.0f);
    EXPECT_EQ(w->GetSize().x, 110.0f);
    EXPECT_EQ(w->GetSize().y, 70.0f);
    // 100 is 60 plus four steps of 10 and already on the grid, so it must not be pushed on to 110.
    w->SetSize(100.0f, 70.0f);
    EXPECT_EQ(w->GetSize().x, 100.0f);
    // The natural size remains that of the background image, however the window has been resized.
    EXPECT_EQ(w->GetNaturalSize().x, 60.0f);
}

TEST_F(WindowTest, ModalChildTakesEveryEventAndTheOwnerAnswersHandled)
{
    auto owner = misc::MakeRef<CWindow>();
    auto child = misc::MakeRef<TestWindow>();
    // ShowModal does both halves of the link: it sets the child's owner and calls the child's
    // Show.
    owner->ShowModal(child);
    EXPECT_EQ(child->GetOwner(), owner.get());
    EXPECT_EQ(child->shows, 1);

    EXPECT_TRUE(owner->OnMouseMove({5, 5}, 0, false));
    EXPECT_TRUE(owner->OnMouseMove({5, 5}, 0, true));
    EXPECT_TRUE(owner->OnKeyDown(65, 0, 0, false));
    EXPECT_EQ(child->hitMoves, 1);
    EXPECT_EQ(child->broadcastMoves, 1);
    EXPECT_EQ(child->keys, 1);

    // A disabled child receives nothing, yet the owner still answers true. The events are
    // swallowed, so the modal child goes on blocking input while it cannot react.
    child->SetFlags(kWidgetDisabled);
    EXPECT_TRUE(owner->OnKeyDown(65, 0, 0, false));
    EXPECT_TRUE(owner->OnMouseDown({5, 5}, 0, 0, false));
    EXPECT_EQ(child->keys, 1);
    child->ClearFlags(kWidgetDisabled);

    // A refusing child stays on CloseModalChild but is replaced by ShowModal.
    child->agrees = false;
    owner->CloseModalChild();
    EXPECT_EQ(owner->GetModalChild().get(), child.get());
    auto next = misc::MakeRef<TestWindow>();
    owner->ShowModal(next);
    // One Hide came from CloseModalChild and one from ShowModal. Both were refused, but only
    // CloseModalChild gave way to the refusal.
    EXPECT_EQ(child->hides, 2);
    EXPECT_EQ(owner->GetModalChild().get(), next.get());

    // A child marked for removal is closed by the owner's next update.
    next->SetFlags(kWidgetPendingRemoval);
    owner->UpdateTree();
    EXPECT_FALSE(owner->GetModalChild());
}

TEST_F(WindowTest, DestroyedOwnerClearsItsModalChildsOwner)
{
    auto child = misc::MakeRef<CWindow>();
    {
        auto owner = misc::MakeRef<CWindow>();
        // The child outlives its owner, because the test holds a reference of its own. The owner
        // must therefore clear the child's pointer back to it when it is destroyed, or the
        // position query below would follow a dead pointer.
        owner->ShowModal(child);
    }
    EXPECT_EQ(child->GetOwner(), nullptr);
    EXPECT_EQ(child->GetAbsolutePosition(true).x, 0.0f);
}

TEST_F(WindowTest, FocusedWidgetGetsEachKeyTwiceAndLeavesWithItsPurge)
{
    auto w = misc::MakeRef<CWindow>();
    misc::CRefPtr<Recorder> rec(new Recorder(kEventKeyDown));
    w->AddChild(WidgetPtr(rec.get()));
    rec->RequestFocus(rec.get());
    EXPECT_TRUE(rec->IsFocused());
    EXPECT_TRUE(w->OnKeyDown(65, 0, 0, false));
    // A single key press on the window reaches the focused widget twice, first with false and then
    // with true. Answering true to the first delivery does not stop the second.
    EXPECT_EQ(rec->keyFlags, (std::vector<bool>{false, true}));

    w->RemoveChild(WidgetPtr(rec.get()));
    // The focus must be dropped by the time this update has purged the removed child, since the
    // widget's last reference is released right after it.
    w->UpdateTree();
    Recorder* raw = rec.get();
    rec.reset(); // the last outside holder goes; the window must not reach it
    (void)raw;
    // With no focused widget left and no other child, nobody takes the key, and the window reports
    // it as not handled.
    EXPECT_FALSE(w->OnKeyDown(65, 0, 0, false));
    EXPECT_EQ(w->GetFocusedWidget(), nullptr);
}

TEST_F(WindowTest, DraggingIsClampedToTheLogicalScreen)
{
    auto w = misc::MakeRef<CWindow>();
    w->SetSize(200.0f, 100.0f);
    w->SetPosition(100.0f, 100.0f);
    EXPECT_TRUE(w->OnMouseDown({10, 10}, 0, 0, false));
    // The window follows the pointer's distance from the press: (60, 30) less (10, 10) is (50,
    // 20), which takes it from (100, 100) to (150, 120).
    EXPECT_TRUE(w->OnMouseMove({60, 30}, 0, false));
    EXPECT_EQ(w->GetPosition().x, 150.0f);
    EXPECT_EQ(w->GetPosition().y, 120.0f);
    // Far outside the screen each axis is clamped by itself. The largest x is 1000 - 200 = 800,
    // and the smallest y is 0.
    EXPECT_TRUE(w->OnMouseMove({5000, -5000}, 0, false));
    EXPECT_EQ(w->GetPosition().x, 800.0f);
    EXPECT_EQ(w->GetPosition().y, 0.0f);
    w->OnMouseUp({0, 0}, 0, 0, true);
    EXPECT_FALSE(w->IsDragging());

    struct Case
    {
        float width;
        float startX, low, high;
    };
    // As large as the screen: a single point; larger: between L - S and 0.
    for (const Case& c : {Case{1000.0f, 0.0f, 0.0f, 0.0f}, Case{1200.0f, -50.0f, -200.0f, 0.0f}})
    {
        auto big = misc::MakeRef<CWindow>();
        big->SetSize(c.width, 100.0f);
        big->SetPosition(c.startX, 0.0f);
        ASSERT_TRUE(big->OnMouseDown({10, 10}, 0, 0, false));
        // For the 1200 wide window the pull to the left stops at 1000 - 1200 = -200, where its
        // right edge meets the screen's. The pull to the right below stops at 0, where the left
        // edges meet.
        big->OnMouseMove({-1000, 10}, 0, false);
        EXPECT_EQ(big->GetPosition().x, c.low);
        big->OnMouseMove({3000, 10}, 0, false);
        EXPECT_EQ(big->GetPosition().x, c.high);
    }
}

TEST_F(WindowTest, PressesThatStartNoDrag)
{
    auto w = misc::MakeRef<CWindow>();
    w->SetSize(200.0f, 100.0f);
    misc::CRefPtr<Recorder> child(new Recorder(kEventMouseDown));
    child->takesPress = true;
    child->SetSize(50.0f, 50.0f);
    w->AddChild(WidgetPtr(child.get()));
    // The press is handled by the child, so the window answers true but must not start dragging.
    EXPECT_TRUE(w->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_FALSE(w->IsDragging());
    // This point is clear of the child, so it is the broadcast flag that prevents the drag here.
    EXPECT_FALSE(w->OnMouseDown({100, 80}, 0, 0, true));
    EXPECT_FALSE(w->IsDragging());
    EXPECT_FALSE(w->OnMouseDown({300, 80}, 0, 0, false)) << "outside the window";
    w->SetMoveable(false);
    // A window that cannot be moved has no use for the press and leaves it unhandled, unlike the
    // press on a movable window, which is answered with true.
    EXPECT_FALSE(w->OnMouseDown({100, 80}, 0, 0, false));
    EXPECT_FALSE(w->IsDragging());
}

// A label stand-in with a fixed natural size.
class FixedLabel : public CWidget
{
public:
    FixedLabel() : CWidget(ShortString("tip"), 0, 0) {}
    // The width of 200 gives the tool tip tests round numbers: a centred label starts 100 to the
    // left of the pointer.
    misc::FloatVector GetNaturalSize() override { return {200.0f, 20.0f}; }
};

TEST_F(WindowTest, ToolTipIsKeptInsideTheWindow)
{
    auto w = misc::MakeRef<CWindow>();
    w->SetSize(1000.0f, 600.0f);
    w->ShowToolTip({950, 100}, u"x"); // no label: nothing
    auto label = misc::MakeRef<FixedLabel>();
    // Handing over the parts hides the label at once, so it does not show before the first
    // ShowToolTip.
    w->SetToolTipParts(label, {}, nullptr);
    EXPECT_TRUE(label->HasFlags(kWidgetHidden));
    // Centred on 950 the label would reach from 850 to 1050, so it is moved left until it ends at
    // the window's edge, 1000.
    w->ShowToolTip({950, 100}, u"x");
    EXPECT_FALSE(label->HasFlags(kWidgetHidden));
    EXPECT_EQ(label->GetPosition().x + label->GetSize().x, 1000.0f);
    // Both axes are corrected: x would be 50 - 100 = -50 and becomes 0, and a label 20 high must
    // start no lower than 600 - 20 = 580.
    w->ShowToolTip({50, 590}, u"x");
    EXPECT_EQ(label->GetPosition().x, 0.0f);
    EXPECT_EQ(label->GetPosition().y, 580.0f);
    w->HideToolTip();
    EXPECT_EQ(label->GetFlags(), kWidgetHidden);
}

// Adds a hand-driven clock and a root window holding one widget with a tool tip text, so that the
// delay can be tested without waiting. The tests advance the clock and then call UpdateTree, which
// is when the helper looks at the time.
class ToolTipTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CToolTipHelperWidget::SetTimeSource([this] { return now; });
        // The source reads root when it is called, not when it is installed, so it can be set
        // before the window exists.
        core::SetRootWindowSource([this] { return static_cast<CBaseWidget*>(root.get()); });
        root = misc::MakeRef<CWindow>();
        root->SetSize(1000.0f, 600.0f);
        label = misc::MakeRef<FixedLabel>();
        root->SetToolTipParts(label, {}, nullptr);
        owner = misc::MakeRef<CWidget>(ShortString("owner"), 0, 0u);
        owner->SetPosition(300.0f, 100.0f);
        owner->SetSize(100.0f, 40.0f);
        root->AddChild(owner);
        // Setting the text gives the owner a CToolTipHelperWidget as its child, the one the tests
        // find at index 0.
        owner->SetToolTipText(u"hello");
    }
    // Delivers one pointer move as a direct event and then as a broadcast, both through the root
    // window.
    void Move(int x, int y)
    {
        root->OnMouseMove({x, y}, 0, false);
        root->OnMouseMove({x, y}, 0, true);
    }
    bool Shown() const { return !label->HasFlags(kWidgetHidden); }
    uint32_t now = 1000;
    misc::CRefPtr<CWindow> root;
    misc::CRefPtr<FixedLabel> label;
    WidgetPtr owner;
};

TEST_F(ToolTipTest, ShowsAfterMoreThanHalfASecondBelowThePointerAndHidesOnLeaving)
{
    ASSERT_EQ(owner->GetChildren().size(), 1u);
    Move(320, 110);
    // The limit itself is not enough: at 500 the label stays hidden, and one more tick, 501, shows
    // it.
    now += 500;
    root->UpdateTree();
    EXPECT_FALSE(Shown());
    now += 1;
    root->UpdateTree();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(label->GetPosition().x, 320.0f - 100.0f);
    EXPECT_EQ(label->GetPosition().y, 140.0f);

    Move(350, 120); // inside: it stays
    now += 1000;
    root->UpdateTree();
    // The label keeps its place at 220 and does not follow the pointer, which would have taken it
    // to 350 - 100 = 250.
    EXPECT_EQ(label->GetPosition().x, 220.0f);

    Move(10, 10);
    // Leaving hides the label during the move itself, with no UpdateTree in between.
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, UnderAModalChildNothingShowsUntilThePointerLeftAndCameBack)
{
    auto modal = misc::MakeRef<CWindow>();
    root->ShowModal(modal);
    Move(320, 110); // reaches the modal child, not the owner
    auto* helper = dynamic_cast<CToolTipHelperWidget*>(owner->GetChildren()[0].get());
    ASSERT_NE(helper, nullptr);
    // Hover the helper directly, as if it had got the move before the modal child came.
    helper->OnMouseMove({20, 10}, 0, false);
    now += 600;
    root->UpdateTree();
    EXPECT_FALSE(Shown());
    // The helper counts its tool tip as shown although the label stayed hidden. This is why
    // nothing appears after the modal child has closed, until a move away resets the helper.
    EXPECT_TRUE(helper->IsShown());
    root->CloseModalChild();
    Move(320, 110);
    now += 600;
    root->UpdateTree();
    EXPECT_FALSE(Shown()) << "waits until the pointer has left once";
    Move(10, 10);
    Move(320, 110);
    now += 600;
    root->UpdateTree();
    EXPECT_TRUE(Shown());
}

TEST_F(WindowTest, CloneWindowCopiesSettingsAndDeepClonesTheToolTip)
{
    auto w = misc::MakeRef<CWindow>();
    w->SetSounds("a", "b");
    w->SetTileSteps(4, 5);
    w->SetMoveable(false);
    auto label = misc::MakeRef<FixedLabel>();
    w->SetToolTipParts(label, {}, nullptr);
    WindowPtr copy = w->CloneWindow();
    EXPECT_STREQ(copy->GetOpenSound().c_str(), "a");
    EXPECT_EQ(copy->GetTileStepY(), 5);
    EXPECT_FALSE(copy->IsMoveable());
    ASSERT_TRUE(copy->GetToolTipLabel());
    // The copy must have a label of its own, or showing a tool tip in one window would change the
    // label of the other.
    EXPECT_NE(copy->GetToolTipLabel().get(), label.get());
    // Clone returns null for a window, so code that wants a copy has to call CloneWindow.
    EXPECT_FALSE(w->Clone());
}

TEST_F(WindowTest, InputManagerShowsAndHidesRootsAndGetTopWindowFollowsModalChildren)
{
    EXPECT_EQ(core::GetTopWindow(), nullptr);
    {
        CInputManager input;
        auto first = misc::MakeRef<TestWindow>();
        auto second = misc::MakeRef<TestWindow>();
        input.SetPendingRoot(first);
        // SetPendingRoot only notes the window. The change of root, with Hide on the old one and
        // Show on the new one, takes place in FrameStep.
        input.FrameStep();
        EXPECT_EQ(first->shows, 1);
        EXPECT_EQ(core::GetTopWindow(), first.get());
        auto modal = misc::MakeRef<CWindow>();
        first->ShowModal(modal);
        // The top window is the root's modal child when there is one, not the root itself.
        EXPECT_EQ(core::GetTopWindow(), modal.get());
        input.SetPendingRoot(second);
        input.FrameStep();
        EXPECT_EQ(first->hides, 1);
        EXPECT_EQ(second->shows, 1);
        EXPECT_EQ(core::GetTopWindow(), second.get());
    }
    EXPECT_EQ(core::GetTopWindow(), nullptr) << "the manager is gone";
}

} // namespace
