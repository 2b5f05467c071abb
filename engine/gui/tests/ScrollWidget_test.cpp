// The scroll bar on real parts: the range setters with their events, track clicks, arrow steps on
// release, the wheel, thumb dragging, SetSize keeping the cross extent, and reading a template.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CListWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CSliderWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::IntVector;

namespace
{

// Child that reports each wheel event as handled, used to show that the bar asks its children
// before it scrolls.
class WheelEater : public CWidget
{
public:
    WheelEater() : CWidget(ShortString("eater"), 5, 0) {}
    bool OnMouseWheel(const IntVector&, int32_t, uint32_t, bool) override { return true; }
};

class Scroll : public ::testing::Test
{
protected:
    // Strips of four 20-pixel frames: thumb 20 x 20, arrows 20 x 16; the track 20 x 100. The bar is
    // 20 x 132, its track from y 16 to 116; range 100, page 10, value 30: thumb from 46 to 56.
    ob::misc::CRefPtr<CScrollWidget> Make()
    {
        auto bar = ob::misc::MakeRef<CScrollWidget>(m_Images.Add("track", 20, 100),
                                                    m_Images.Add("thumb", 80, 20), m_Images.Add("up", 80, 16),
                                                    m_Images.Add("down", 80, 16), ShortString("bar"));
        // The bar joins its parent before the values are set, so its events arrive at m_Parent.
        // They are cleared at the end, which lets each test count just the events it causes
        // itself.
        m_Parent->AddChild(bar);
        bar->SetMaxValue(100);
        bar->SetPageSize(10);
        // Set last, because SetValue clamps to the range less the page and needs both in place.
        bar->SetValue(30);
        m_Parent->m_Events.clear();
        return bar;
    }

    lists_test::ImageShelf m_Images;
    lists_test::SoundRecorder m_Sounds;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
};

} // namespace

// The parts are stacked: up arrow 16, track 100, down arrow 16, which makes 132. The thumb is
// resized from its 20-pixel image to 100 * 10 / 100 = 10 and placed at 16 + 30 = 46.
TEST_F(Scroll, PartsAndThumbGeometry)
{
    auto bar = Make();
    EXPECT_FLOAT_EQ(bar->GetSize().x, 20);
    EXPECT_FLOAT_EQ(bar->GetSize().y, 132);
    EXPECT_FLOAT_EQ(bar->GetTrack()->GetPosition().y, 16);
    EXPECT_FLOAT_EQ(bar->GetTrack()->GetSize().y, 100);
    EXPECT_FLOAT_EQ(bar->GetDownButton()->GetPosition().y, 116);
    EXPECT_FLOAT_EQ(bar->GetThumb()->GetSize().y, 10);
    EXPECT_FLOAT_EQ(bar->GetThumb()->GetPosition().y, 46);
    EXPECT_FLOAT_EQ(bar->GetNaturalSize().y, 132);
}

TEST_F(Scroll, SettersAndTheirEvents)
{
    auto bar = Make();
    // The value is rescaled from 30 to 60 to keep its proportion, yet no event is sent. A listener
    // hears about SetValue, not about range changes.
    bar->SetMaxValue(200);
    EXPECT_FLOAT_EQ(bar->GetValue(), 60);
    EXPECT_EQ(m_Parent->Count("value_changed"), 0);
    bar->SetPageSize(0.5f);
    EXPECT_FLOAT_EQ(bar->GetPageSize(), 1);
    bar->SetMaxValue(0);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 1);
    bar->SetMaxValue(100);
    bar->SetPageSize(10);
    bar->SetValue(-3);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0);
    bar->SetValue(500);
    EXPECT_FLOAT_EQ(bar->GetValue(), 90);
    bar->SetValue(90);
    EXPECT_EQ(m_Parent->Count("value_changed"), 3) << "every SetValue, changed or not";
}

// The thumb covers y 46 to 56, so a click at 20 is above it and goes back a page. The thumb then
// covers 36 to 46, and a click at 100 goes forward again.
TEST_F(Scroll, TrackClicksMoveOnePage)
{
    auto bar = Make();
    EXPECT_TRUE(bar->OnMouseDown(IntVector{10, 20}, 0, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 20);
    EXPECT_TRUE(bar->OnMouseDown(IntVector{10, 100}, 0, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 30);
    EXPECT_FALSE(bar->OnMouseDown(IntVector{50, 60}, 0, 0, false)) << "outside every part";
    EXPECT_EQ(m_Parent->Count("value_changed"), 2);
}

TEST_F(Scroll, ArrowStepsOnReleaseAndWheel)
{
    auto bar = Make();
    bar->SetButtonStep(2);
    // y 8 lies in the up arrow (0 to 16), and y 120 further down lies in the down arrow (116 to
    // 132). The step is taken on release, so the value is still 30 after the press.
    EXPECT_TRUE(bar->OnMouseDown(IntVector{10, 8}, 0, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 30) << "holding does nothing";
    EXPECT_TRUE(bar->OnMouseUp(IntVector{10, 8}, 0, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 28);
    bar->OnMouseDown(IntVector{10, 120}, 0, 0, false);
    bar->OnMouseUp(IntVector{10, 120}, 0, 0, false);
    EXPECT_FLOAT_EQ(bar->GetValue(), 30);
    EXPECT_FALSE(bar->OnMouseUp(IntVector{50, 8}, 0, 0, false)) << "no child took the release";

    bar->SetWheelStep(1.5f);
    // A positive wheel amount moves towards the start: 30 - 2 * 1.5 = 27.
    EXPECT_TRUE(bar->OnMouseWheel(IntVector{10, 60}, 2, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 27);
    auto eater = ob::misc::MakeRef<WheelEater>();
    // Covers the whole bar, so the pointer at (10, 60) is certain to be over it.
    eater->SetSize(20, 132);
    bar->AddChild(eater);
    EXPECT_TRUE(bar->OnMouseWheel(IntVector{10, 60}, 2, 0, false));
    EXPECT_FLOAT_EQ(bar->GetValue(), 27) << "a child that takes the wheel stops it";
}

TEST_F(Scroll, ThumbDragWithSounds)
{
    auto bar = Make();
    lists_test::Xml templates(R"(<GUITemplates><scroll_template id="s" sound_on_drag_and_drop="drag" )"
                              R"(sound_on_button_press="step" sound_on_set_value="page" thumb_image="thumb" )"
                              R"(back_image="track" top_image="up" bottom_image="down"/></GUITemplates>)");
    lists_test::Xml element(
        R"(<scroll_widget scroll_template="s" max_value="100" page_size="10" value="30"/>)");
    // The bar already has its four parts from Make(). Reading the template replaces them, and the
    // child count below would be 8 if the old ones were still attached.
    bar->ReadTemplate(element.Element(), templates.Element());
    EXPECT_EQ(m_Parent->Count("value_changed"), 1) << "reading a template notifies once";
    EXPECT_EQ(bar->GetChildren().size(), 4u) << "the old parts went at once";
    // Discards what was recorded so far, so the list checked below starts with the drag.
    m_Sounds.Take();

    EXPECT_TRUE(bar->OnMouseDown(IntVector{10, 50}, 0, 0, false));
    // The thumb starts at 46, so grabbing it at 50 gives an offset of 4. The drag subtracts it so
    // that the thumb doesn't jump to the pointer: 80 - 4 - 16 = 60 along a travel of 90, for a
    // range of 90.
    EXPECT_FLOAT_EQ(bar->GetDragOffset(), 4);
    EXPECT_TRUE(bar->OnMouseMove(IntVector{10, 80}, 0, true));
    EXPECT_FLOAT_EQ(bar->GetValue(), 60);
    EXPECT_TRUE(bar->OnMouseMove(IntVector{90, 500}, 0, true)) << "the drag follows outside the bar";
    EXPECT_FLOAT_EQ(bar->GetValue(), 90);
    // At value 90 the thumb covers 106 to 116, so y 110 is over it.
    EXPECT_TRUE(bar->OnMouseUp(IntVector{10, 110}, 0, 0, false)) << "released over the thumb";
    EXPECT_FALSE(bar->OnMouseMove(IntVector{10, 30}, 0, true)) << "released: no drag";
    bar->OnMouseDown(IntVector{10, 20}, 0, 0, false);
    bar->OnMouseDown(IntVector{10, 8}, 0, 0, false);
    bar->OnMouseUp(IntVector{10, 8}, 0, 0, false);
    // One "drag" for the grab and one for the release; the moves between them are silent. The
    // track click gives "page", and the arrow gives "step" once for its press and release
    // together.
    EXPECT_EQ(m_Sounds.Take(), (std::vector<std::string>{"drag", "drag", "page", "step"}));

    // A page as large as the range makes the thumb 100 long, the same as the track. With no travel
    // left, the move can't be turned into a value and is refused.
    bar->SetPageSize(100);
    bar->OnMouseDown(IntVector{10, 50}, 0, 0, false);
    EXPECT_FALSE(bar->OnMouseMove(IntVector{10, 90}, 0, false)) << "the thumb fills the track";

    // The temporary returned by DeepClone lives to the end of this statement, by which time copy
    // holds its own reference.
    ob::misc::CRefPtr<CScrollWidget> copy(static_cast<CScrollWidget*>(bar->DeepClone().get()));
    ASSERT_NE(copy->GetThumb(), nullptr);
    EXPECT_NE(copy->GetThumb(), bar->GetThumb());
    EXPECT_EQ(copy->GetDragSound().View(), "drag");
}

TEST_F(Scroll, TemplateStepsAndCrossExtent)
{
    auto bar = Make();
    // SetSize changes just the length of the bar. The 0 passed for the width is ignored, and the
    // width of 20 from the images stays.
    bar->SetSize(0, 300);
    EXPECT_FLOAT_EQ(bar->GetSize().x, 20);
    EXPECT_FLOAT_EQ(bar->GetSize().y, 300);

    lists_test::Xml templates(R"(<GUITemplates><scroll_template id="h" vertical="false" thumb_image="thumb" )"
                              R"(back_image="track" top_image="up" bottom_image="down"/></GUITemplates>)");
    // Set away from the default, so the read further down can show that a missing attribute resets
    // the step and doesn't merely leave it alone.
    bar->SetWheelStep(7);
    lists_test::Xml plain(R"(<scroll_widget scroll_template="h"/>)");
    auto flat = ob::misc::MakeRef<CScrollWidget>();
    flat->ReadTemplate(plain.Element(), templates.Element());
    EXPECT_FALSE(flat->IsVertical());
    EXPECT_FLOAT_EQ(flat->GetWheelStep(), 1);
    EXPECT_FLOAT_EQ(flat->GetButtonStep(), 1);
    const float height = flat->GetSize().y;
    EXPECT_GT(height, 0);
    // The same rule turned round: for a horizontal bar the width is the length, and the height
    // passed is ignored.
    flat->SetSize(400, 0);
    EXPECT_FLOAT_EQ(flat->GetSize().x, 400);
    EXPECT_FLOAT_EQ(flat->GetSize().y, height);

    bar->ReadTemplate(plain.Element(), templates.Element());
    EXPECT_FLOAT_EQ(bar->GetWheelStep(), 1) << "absent sets the step back to 1";
    // An attribute that is present but empty reads as 0, whereas a missing one gives 1.
    lists_test::Xml empty(R"(<scroll_widget scroll_template="h" mouse_wheel_k="" button_value=""/>)");
    bar->ReadTemplate(empty.Element(), templates.Element());
    EXPECT_FLOAT_EQ(bar->GetWheelStep(), 0);
    EXPECT_FLOAT_EQ(bar->GetButtonStep(), 0);
}

// A bar built without images has no parts and no size. Presses and moves must be refused here,
// without touching parts that don't exist or dividing by a zero track length.
TEST(ScrollEmpty, ZeroTrackDoesNotDrag)
{
    CScrollWidget bar;
    EXPECT_FLOAT_EQ(bar.GetSize().x, 0);
    EXPECT_FALSE(bar.OnMouseDown(IntVector{0, 0}, 0, 0, false));
    EXPECT_FALSE(bar.OnMouseMove(IntVector{0, 0}, 0, false));
}

TEST(ListWidgetTypes, RegisteredUnderTheirNames)
{
    ob::gui::RegisterWidgetTypes();
    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    struct Case
    {
        const char* type;
        // A plain function pointer is enough, since the lambdas in the table capture nothing. Each
        // one checks the object's real class through dynamic_cast, so a name registered for the
        // wrong widget type fails the test.
        bool (*is)(CWidget*);
    };
    const Case cases[] = {
        {"scroll_widget", [](CWidget* w) { return dynamic_cast<CScrollWidget*>(w) != nullptr; }},
        {"list_widget", [](CWidget* w) { return dynamic_cast<CListWidget*>(w) != nullptr; }},
        {"checkbox_widget", [](CWidget* w) { return dynamic_cast<CCheckboxWidget*>(w) != nullptr; }},
        {"slider_widget", [](CWidget* w) { return dynamic_cast<CSliderWidget*>(w) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        WidgetPtr widget(registry.CreateObject(ShortString(c.type)));
        // Stops the test when a name isn't registered, before the checks below use the pointer.
        ASSERT_TRUE(widget) << c.type;
        EXPECT_TRUE(c.is(widget.get())) << c.type;
    }
}
