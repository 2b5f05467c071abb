// The button: its state table, cross-fade, strip frames, size snapping, template and cloning.

#include "GuiTestSupport.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ob;
using namespace ob::gui;

namespace
{

// A parent that records the named events its children raise.
class EventSink : public CWidget
{
public:
    // The fixture makes the sink through MakeRef and adds the button to it as a child, so the
    // events the button raises arrive here.
    EventSink() : CWidget(ShortString("sink"), 0, 0) {}
    // Only the name is kept, in order of arrival, so a test can compare the whole vector and catch
    // an extra or a repeated event.
    void OnEvent(const char* name, CBaseWidget*) override { events.push_back(name); }
    std::vector<std::string> events;
};

// Each test starts from an enabled 100 by 50 button inside a sink. Three records tell what it did:
// played holds the sound names, sink->events the named events and presses the calls of the press
// callback. Points such as (10, 10) lie on the button; those with x at 500 lie outside it.
class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The player belongs to the class, not to one button, and the lambda holds this fixture's
        // address. TearDown has to clear it, or a button made in a later test would call into a
        // destroyed fixture.
        CButtonWidget::SetSoundPlayer(
            [this](const ShortString& name)
            {
                // A sound slot without a name leaves no entry, so played lists only named sounds.
                if (!name.Empty())
                    played.push_back(name.c_str());
                return 0;
            });
        sink = misc::MakeRef<EventSink>();
        button = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString("b"), 0, 0u);
        // The order is press, over, refused press: entering plays "over", a finished click plays
        // "press" and a click on the disabled button plays "denied".
        button->SetSounds("press", "over", "denied");
        std::array<WidgetPtr, 4> images;
        // The index is the state: 0 normal, 1 over, 2 pressed, 3 disabled. The names matter too,
        // because the clone test hands over children with these names for BindParts to pick up.
        for (size_t i = 0; i < 4; ++i)
            images[i] = misc::MakeRef<CWidget>(ShortString(kButtonStateImageNames[i]), 0, 0u);
        // 400 by 50 is the size of the whole strip, from which NaturalSizeAndTileSnapping derives
        // its widths.
        button->SetStateImages(images, 400, 50);
        button->SetSize(100.0f, 50.0f);
        sink->AddChild(button);
        // The callback is counted apart from the "pressed" event, so a test can check both ways of
        // reporting a press.
        button->m_PressCallback = [this] { ++presses; };
    }
    void TearDown() override { CButtonWidget::SetSoundPlayer(nullptr); }

    // Both passes, as the dispatch delivers them (press only in the hit-test pass).
    void Move(int x, int y)
    {
        // The hit-test pass (false) goes first and the pass to all widgets (true) second. One Move
        // is therefore two calls, and a button that reacted in both would show up as a doubled
        // event.
        button->OnMouseMove({x, y}, 0, false);
        button->OnMouseMove({x, y}, 0, true);
    }
    void Down(int x, int y) { button->OnMouseDown({x, y}, 0, 0, false); }
    void Up(int x, int y)
    {
        button->OnMouseUp({x, y}, 0, 0, false);
        button->OnMouseUp({x, y}, 0, 0, true);
    }
    // This reads only the hidden flag. An image faded to alpha 0 still counts as visible, which is
    // why tests check Alpha as well.
    bool Visible(int state) const { return !button->GetStateImage(state)->HasFlags(kWidgetHidden); }
    int16_t Alpha(int state) const { return button->GetStateImage(state)->GetColor().a; }

    std::vector<std::string> played;
    misc::CRefPtr<EventSink> sink;
    misc::CRefPtr<CButtonWidget> button;
    int presses = 0;
};

TEST_F(ButtonTest, EnteringShowsOverOnceAndMovingInsideRaisesNothing)
{
    // Masking first means the button must listen for at least these bits; further bits do not fail
    // the test.
    EXPECT_EQ(button->GetEventMask() & 0x8848u, 0x8848u);
    std::vector<int32_t> cursors;
    // The hook is class-wide and captures a local vector by reference, so it is cleared right
    // after the one Move that needs it.
    CButtonWidget::SetCursorHook([&](int32_t cursor) { cursors.push_back(cursor); });
    Move(10, 10);
    CButtonWidget::SetCursorHook(nullptr);
    // One Move makes two calls and the hook hears 101 twice, while the sound and the event below
    // come once.
    EXPECT_EQ(cursors, (std::vector<int32_t>{101, 101}));
    // The state changes during the mouse call, but the image colours are read after an update,
    // which brings them in line with the fade.
    button->UpdateTree();
    EXPECT_EQ(button->GetState(), kButtonOver);
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(Alpha(0), 0) << "the normal image fades out at once";
    EXPECT_EQ(Alpha(1), 255);
    Move(20, 20);
    button->UpdateTree();
    EXPECT_EQ(played, (std::vector<std::string>{"over"}));
    EXPECT_EQ(sink->events, (std::vector<std::string>{"overed"}));
    Move(500, 500);
    EXPECT_EQ(button->GetState(), kButtonNormal);
    EXPECT_EQ(sink->events, (std::vector<std::string>{"overed", "lost_over"}));
    button->UpdateTree();
    EXPECT_EQ(Alpha(0), 255);
}

TEST_F(ButtonTest, PressOutAndBackInThenReleasePressesOnce)
{
    Move(10, 10);
    Down(10, 10);
    EXPECT_EQ(button->GetState(), kButtonPressed);
    // The pointer was already over the button, so the fade pair is 1 to 2 and not 0 to 2.
    EXPECT_EQ(button->GetFromState(), 1);
    EXPECT_EQ(button->GetToState(), 2);
    // While the mouse button is held, leaving does not drop the pressed state, so coming back and
    // releasing still counts.
    Move(500, 10);
    EXPECT_EQ(button->GetState(), kButtonPressed);
    Move(10, 10);
    Up(10, 10);
    // Up delivers the release in both passes, yet the press is counted once.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(button->GetState(), kButtonOver);
    EXPECT_EQ(sink->events.back(), "pressed");
    EXPECT_EQ(played.back(), "press");
}

TEST_F(ButtonTest, ReleaseOutsideOrAfterTheButtonMovedDoesNotPress)
{
    Down(10, 10);
    Up(500, 10);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button->GetState(), kButtonNormal);

    Down(10, 10);
    // The button's position in its parent and the release point stay the same; only the parent
    // moved, by 30. The press is dropped because the button is no longer where it was when the
    // mouse went down.
    sink->SetPosition(0.0f, 30.0f); // the list it sits in scrolled
    Up(10, 10);
    EXPECT_EQ(presses, 0);

    // A double click counts as a press of the left button.
    button->OnDoubleClick({10, 10}, 0, false);
    EXPECT_EQ(button->GetState(), kButtonPressed);
}

TEST_F(ButtonTest, DisabledButtonIgnoresMovesSwallowsClicksAndPlaysItsSound)
{
    button->SetDisabled(true);
    EXPECT_EQ(button->GetState(), kButtonDisabled);
    EXPECT_TRUE(Visible(3));
    EXPECT_FALSE(Visible(0));
    Move(10, 10);
    EXPECT_TRUE(sink->events.empty());
    // Both calls answer true, so the click is consumed although the button does nothing with it.
    EXPECT_TRUE(button->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(button->OnMouseUp({10, 10}, 0, 0, false));
    EXPECT_EQ(presses, 0);
    // The down and the up over the button give one refusal sound between them, not one each.
    EXPECT_EQ(played, (std::vector<std::string>{"denied"}));
    button->OnMouseUp({500, 10}, 0, 0, false);
    EXPECT_EQ(played.size(), 1u) << "not over it";

    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), kButtonNormal);
    EXPECT_EQ(button->GetFromState(), 0);
    // Enabling again does not fade from 3 to 0. The pair is set to 0 and 1 and the timer gets a
    // negative speed, so it runs backwards.
    EXPECT_EQ(button->GetToState(), 1);
    EXPECT_LT(button->GetFadeTimer()->m_Speed, 0.0f);
}

TEST_F(ButtonTest, CrossFadeFollowsTheTimer)
{
    button->SetFadeTime(100.0f);
    button->SetStateColor(0, misc::Color{0, 0, 0, 255});
    button->SetStateColor(1, misc::Color{200, 100, 0, 255});
    button->SetTransition(0, 1);
    button->GetFadeTimer()->m_Elapsed = 250; // clamped to the fade time
    button->UpdateTree();
    // The clamp is written back to the timer: 250 becomes 100 and does not linger as a surplus
    // that would delay a later reversal.
    EXPECT_EQ(button->GetFadeTimer()->m_Elapsed, 100);
    // At the full 100 the image of state 0 has its whole alpha and that of state 1 has none.
    EXPECT_EQ(Alpha(0), 255);
    EXPECT_EQ(Alpha(1), 0);
    button->GetFadeTimer()->m_Elapsed = 50;
    button->UpdateTree();
    // Half way, the image of state 0 has 255 * 50 / 100 = 127, rounded down, while that of state 1
    // is already at its full 255.
    EXPECT_EQ(Alpha(0), 127);
    EXPECT_EQ(Alpha(1), 255);
}

TEST(ButtonFrames, MaskLettersPickTheFrames)
{
    struct Case
    {
        const char* mask;
        std::array<int32_t, 4> offsets;
    };
    // Offsets are listed by state and count up by 10 in the fixed order n, o, p, d, whatever the
    // order in the mask: "dn" still puts n at 0 and d at 10. A state whose letter is absent gets
    // 0, as with "np", and unknown letters such as "xyz" take no frame.
    for (const Case& c : {Case{"nopd", {0, 10, 20, 30}}, Case{"np", {0, 0, 10, 0}}, Case{"", {0, 0, 0, 0}},
                          Case{"xyz", {0, 0, 0, 0}}, Case{"dn", {0, 0, 0, 10}}})
        EXPECT_EQ(CButtonWidget::FrameOffsets(c.mask, 0, 10), c.offsets) << c.mask;
    // Repeated letters count once, so four letters make two frames.
    EXPECT_EQ(CButtonWidget::CountMaskFrames("nnoo"), 2);
}

TEST_F(ButtonTest, NaturalSizeAndTileSnapping)
{
    button->SetStatesMask("np");
    // The 400 wide strip holds two frames, n and p, so one is 400 / 2 = 200 wide.
    EXPECT_EQ(button->GetNaturalSize().x, 200.0f);
    button->SetStatesMask("");
    // An empty mask means one frame, the whole strip, and not a division by zero.
    EXPECT_EQ(button->GetNaturalSize().x, 400.0f);

    auto narrow = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString("n"), 0, 0u);
    std::array<WidgetPtr, 4> images;
    // Only the normal image is given; the other three entries stay null, which SetStateImages
    // accepts.
    images[0] = misc::MakeRef<CWidget>(ShortString(kButtonStateImageNames[0]), 0, 0u);
    narrow->SetStateImages(images, 90, 30);
    narrow->SetTileSteps(10, 0);
    narrow->SetSize(100.0f, 33.0f);
    EXPECT_EQ(narrow->GetSize().x, 100.0f);
    narrow->SetSize(105.0f, 33.0f);
    // With a step of 10 the width 100 is kept and 105 grows to 110. The vertical step is 0, which
    // turns snapping off, so the height stays at 33.
    EXPECT_EQ(narrow->GetSize().x, 110.0f);
    EXPECT_EQ(narrow->GetSize().y, 33.0f);
}

TEST_F(ButtonTest, CloneKeepsSettingsAndRebindsItsImages)
{
    button->SetStateColor(2, misc::Color{1, 2, 3, 4});
    button->SetTileSteps(3, 4);
    button->SetStatesMask("np");
    auto copy = button->DeepClone();
    auto* b = dynamic_cast<CButtonWidget*>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetStateColor(2).b, 3);
    EXPECT_STREQ(b->GetPressSound().c_str(), "press");
    EXPECT_STREQ(b->GetStatesMask().c_str(), "np");
    EXPECT_EQ(b->GetTileStepY(), 4);
    EXPECT_EQ(b->GetFadeTime(), 0.0f);
    // Children come with the template's layout box; here they are given to the copy by hand.
    EXPECT_FALSE(b->GetStateImage(0));
    for (size_t i = 0; i < 4; ++i)
    {
        auto image = misc::MakeRef<CWidget>(ShortString(kButtonStateImageNames[i]), 0, 0u);
        // All four start hidden, so any that is visible after BindParts was made so by it.
        image->SetFlags(kWidgetHidden);
        b->AddChild(image);
    }
    b->BindParts(*button);
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(b->GetStateImage(i)) << i;
        // The copy must hold its own children; sharing an image with the source would let one
        // button's fade recolour the other.
        EXPECT_NE(b->GetStateImage(i).get(), button->GetStateImage(i).get());
    }
    // In the normal state the fade pair is 0 and 1, so these two are shown and the rest stay
    // hidden.
    EXPECT_FALSE(b->GetStateImage(0)->HasFlags(kWidgetHidden));
    EXPECT_FALSE(b->GetStateImage(1)->HasFlags(kWidgetHidden));
    EXPECT_TRUE(b->GetStateImage(2)->HasFlags(kWidgetHidden));
}

TEST(ButtonTemplate, ReadsItsTemplateAndTheDisabledForms)
{
    CButtonWidget::SetSoundPlayer([](const ShortString&) { return 0; });
    // The registry starts empty, so the types have to be registered before the next line can find
    // one.
    gui_test::EnsureWidgetTypes();
    EXPECT_TRUE(WidgetTypeRegistry::Instance().IsRegistered(ShortString("button_widget")));
    gui_test::Document templates(
        "<GUITemplates><button_template id='t' tile_step_x='5' image_fade_time='40' sound_on_over='o' "
        "states_mask='no' use_tiling='false' color_over='#255 10 20 30' use_alpha='true'/></GUITemplates>");
    struct Case
    {
        const char* element;
        bool disabled;
        bool inputDisabled;
    };
    // The attribute "disabled" gives both the disabled state and the input flag, even beside
    // disable_button='false'. The attribute "disable_button" gives the state alone. An id that
    // matches no template leaves the button enabled with its defaults.
    for (const Case& c : {Case{"<b button_template='t'/>", false, false},
                          Case{"<b button_template='t' disabled='true' disable_button='false'/>", true, true},
                          Case{"<b button_template='t' disable_button='true'/>", true, false},
                          Case{"<b button_template='none'/>", false, false}})
    {
        gui_test::Document element(c.element);
        auto b = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString(), 0, 0u);
        b->ReadTemplate(element.Element(), templates.Element());
        EXPECT_EQ(b->GetState() == kButtonDisabled, c.disabled) << c.element;
        EXPECT_EQ(b->HasFlags(kWidgetDisabled), c.inputDisabled) << c.element;
        if (std::string(c.element).find("none") == std::string::npos)
        {
            EXPECT_EQ(b->GetTileStepX(), 5);
            EXPECT_EQ(b->GetFadeTime(), 40.0f);
            EXPECT_STREQ(b->GetOverSound().c_str(), "o");
            EXPECT_STREQ(b->GetStatesMask().c_str(), "no");
            EXPECT_FALSE(b->GetUseTiling());
            EXPECT_TRUE(b->GetUseAlpha());
            // The colour text has 255 in front, so red is the second number, 10.
            EXPECT_EQ(b->GetStateColor(1).r, 10);
        }
        else
        {
            EXPECT_STREQ(b->GetStatesMask().c_str(), "nopd");
            EXPECT_TRUE(b->GetUseTiling());
        }
    }
    CButtonWidget::SetSoundPlayer(nullptr);
}

} // namespace
