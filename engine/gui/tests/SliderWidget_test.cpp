// The slider: thumb placement, the value from a press, dragging in both passes with its events and
// sounds, SetValue and SetSize, and reading a template.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CSliderWidget.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::IntVector;

namespace
{

// Exercises the slider without a window: the tests call its mouse handlers directly and read back
// the value, the thumb position, the events its parent counted and the sounds played. Make builds
// a slider from shelf images and hangs it under m_Parent, where "value_changed" arrives. The mouse
// handlers take a last flag that names the pass, false for the ordinary one over the widget and
// true for the broadcast one. Thumb position and value follow from each other through the travel,
// the track width less both insets and the thumb width.
class Slider : public ::testing::Test
{
protected:
    // Track 200 x 10, thumb 20 x 20, insets left and right 10: the slider is 200 x 20, the track
    // at y 5, the travel 160.
    ob::misc::CRefPtr<CSliderWidget> Make(uint16_t thumbWidth = 20)
    {
        auto slider = ob::misc::MakeRef<CSliderWidget>(
            m_Images.Add("track", 200, 10), m_Images.Add("thumb", thumbWidth, 20), ShortString("s"));
        WidgetInsets insets;
        insets.left = 10;
        insets.right = 10;
        slider->SetInsets(insets);
        // The insets arrive after construction, so the thumb is placed again with them, at x 10
        // for value 0. The parent is attached last, which keeps the setup out of its event counts.
        slider->UpdateThumb();
        m_Parent->AddChild(slider);
        return slider;
    }

    // Members are destroyed in reverse order, so the parent releases its sliders before the sound
    // recorder and the images go.
    lists_test::ImageShelf m_Images;
    lists_test::SoundRecorder m_Sounds;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
};

} // namespace

TEST_F(Slider, ThumbFollowsValueAndPressesSetIt)
{
    auto slider = Make();
    EXPECT_FLOAT_EQ(slider->GetSize().x, 200);
    EXPECT_FLOAT_EQ(slider->GetSize().y, 20) << "the natural height: the taller image";
    EXPECT_FLOAT_EQ(slider->GetTrack()->GetPosition().y, 5);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPosition().x, 10);
    // 10 + 0.5 * 160 = 90: the left inset plus the value's share of the travel.
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPosition().x, 90);
    // Moves the thumb back to 10..30. Left at 90..110 it would lie under the first press at x 100,
    // which would then start a drag instead of testing a jump.
    slider->SetValue(0);

    struct Case
    {
        int x;
        float value;
    };
    // A track press centres the thumb on the pointer: (100 - 10 - 10) / 160 = 0.5, with the inset
    // and half the thumb taken off. x 5 gives -15 / 160 and x 195 gives 175 / 160, which are held
    // to 0 and 1. Each press also misses the thumb where the previous one left it.
    for (const Case& c : {Case{100, 0.5f}, Case{5, 0}, Case{195, 1}})
    {
        EXPECT_TRUE(slider->OnMouseDown(IntVector{c.x, 10}, 0, 0, false)) << c.x;
        EXPECT_FLOAT_EQ(slider->GetValue(), c.value) << c.x;
        EXPECT_FALSE(slider->IsDragging()) << "a track press jumps without a drag";
    }
    // One event for each of the three presses; the two SetValue calls before them raised none.
    EXPECT_EQ(m_Parent->Count("value_changed"), 3);
    EXPECT_FALSE(slider->OnMouseDown(IntVector{100, 1}, 0, 0, false)) << "above the track, beside the thumb";
    // The right edge is exclusive: a slider 200 wide takes x up to 199.
    EXPECT_FALSE(slider->OnMouseDown(IntVector{200, 10}, 0, 0, false));
}

TEST_F(Slider, ThumbFillingTheTravelGivesZero)
{
    // 200 - 10 - 10 - 180 leaves a travel of 0, so the value cannot come from dividing by it and
    // is 0 for any position.
    auto slider = Make(180);
    slider->SetValueFromPosition(150);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(m_Parent->Count("value_changed"), 1) << "raised on every call";
}

TEST_F(Slider, TemplateNotifiesOnceAndCopiesKeepTheSound)
{
    auto slider = Make();
    // This template names no images, so reading it also replaces the ones Make supplied.
    lists_test::Xml templates(R"(<GUITemplates><slider_template id="s" sound="tick">)"
                              R"(<named_object name="insets"><insets left="10" right="10"/></named_object>)"
                              R"(</slider_template></GUITemplates>)");
    lists_test::Xml instance(R"(<slider_widget slider_template="s"/>)");
    slider->ReadTemplate(instance.Element(), templates.Element());
    EXPECT_EQ(m_Parent->Count("value_changed"), 1) << "reading a template notifies once";
    EXPECT_EQ(slider->GetSound().View(), "tick");
    EXPECT_FLOAT_EQ(slider->GetInsets().left, 10);
    EXPECT_FLOAT_EQ(slider->GetSize().x, 0) << "no images: a slider of width 0";
    EXPECT_FALSE(slider->OnMouseDown(IntVector{0, 0}, 0, 0, false));
    // The temporary from DeepClone lives to the end of this statement, long enough for copy to
    // take its own hold on the widget.
    ob::misc::CRefPtr<CSliderWidget> copy(static_cast<CSliderWidget*>(slider->DeepClone().get()));
    EXPECT_EQ(copy->GetSound().View(), "tick");
    // The thumb widget exists even when there is no image to show in it.
    EXPECT_NE(copy->GetThumb(), nullptr);
}

TEST_F(Slider, DragRaisesPerPassAndOnRelease)
{
    auto dragged = Make();
    // x 15 lies on the thumb at 10..30, so this press starts a drag and leaves the value alone.
    dragged->OnMouseDown(IntVector{15, 10}, 0, 0, false);
    EXPECT_TRUE(dragged->IsDragging());
    EXPECT_TRUE(dragged->OnMouseMove(IntVector{100, 10}, 0, false));
    EXPECT_TRUE(dragged->OnMouseMove(IntVector{100, 10}, 0, true));
    EXPECT_EQ(m_Parent->Count("value_changed"), 2) << "twice over the slider";
    EXPECT_TRUE(dragged->OnMouseMove(IntVector{500, 300}, 0, true)) << "the broadcast pass follows outside";
    EXPECT_FLOAT_EQ(dragged->GetValue(), 1);
    // The release sets the value once more from its own position: (20 - 20) / 160 = 0. The thumb
    // was grabbed 5 pixels from its left edge, but that offset is not kept; its centre follows the
    // pointer.
    EXPECT_TRUE(dragged->OnMouseUp(IntVector{20, 300}, 0, 0, true));
    EXPECT_FLOAT_EQ(dragged->GetValue(), 0);
    EXPECT_EQ(m_Parent->Count("value_changed"), 4);
    EXPECT_FALSE(dragged->IsDragging());
    // With the drag over, moves and releases are refused even right over the slider.
    EXPECT_FALSE(dragged->OnMouseMove(IntVector{100, 10}, 0, false));
    EXPECT_FALSE(dragged->OnMouseUp(IntVector{100, 10}, 0, 0, false));
}

TEST_F(Slider, DragSoundsOnPressAndRelease)
{
    auto slider = Make();
    lists_test::Xml templates(R"(<GUITemplates><slider_template id="s" sound="tick" slider_image="track" )"
                              R"(thumb_image="thumb"/></GUITemplates>)");
    lists_test::Xml instance(R"(<slider_widget slider_template="s" value="0.25"/>)");
    slider->ReadTemplate(instance.Element(), templates.Element());
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    ASSERT_EQ(slider->GetChildren().size(), 2u) << "the old parts are gone";
    // Empties the recorder, so the list below holds only what the drag plays.
    m_Sounds.Take();
    // Taken from the thumb's real position, one pixel inside it, so that the press grabs the thumb
    // wherever value 0.25 has put it.
    const float x = slider->GetThumb()->GetPosition().x + 1;
    slider->OnMouseDown(IntVector{static_cast<int>(x), 10}, 0, 0, false);
    slider->OnMouseMove(IntVector{120, 10}, 0, false);
    slider->OnMouseUp(IntVector{120, 10}, 0, 0, false);
    // One sound for the press and one for the release; the exact list rules out a third from the
    // move.
    EXPECT_EQ(m_Sounds.Take(), (std::vector<std::string>{"tick", "tick"}));
}

TEST_F(Slider, SetValueAndSetSize)
{
    auto slider = Make();
    // Out of range values are held to 0..1. Setting the value from code is silent, with neither
    // event nor sound, unlike a press.
    slider->SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(m_Parent->Count("value_changed"), 0);
    EXPECT_TRUE(m_Sounds.Take().empty());
    slider->SetSize(300, 999);
    EXPECT_FLOAT_EQ(slider->GetSize().x, 300);
    EXPECT_FLOAT_EQ(slider->GetSize().y, 20);
    // Only the width is taken; the height stays natural. The travel becomes 300 - 20 - 20 = 260,
    // so at value 1 the thumb stands at 10 + 260 = 270.
    EXPECT_FLOAT_EQ(slider->GetThumb()->GetPosition().x, 270) << "the thumb keeps to the right end";
}

TEST(SliderEmpty, NoImagesTakeNoClicks)
{
    CSliderWidget slider;
    EXPECT_FLOAT_EQ(slider.GetSize().x, 0);
    // With a size of 0 even the origin is outside.
    EXPECT_FALSE(slider.OnMouseDown(IntVector{0, 0}, 0, 0, false));
}
