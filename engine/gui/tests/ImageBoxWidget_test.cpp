// The image box: sizing to its frame, the frame over the children, presses kept from the children,
// template insets and dependencies.

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageBoxWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>

#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace ob;
using namespace ob::gui;

// Boxes are made either through the widget registry followed by ReadTemplate, or by the
// constructor that takes an image name, and both must end with a frame rectangle that matches the
// box. Two helper widgets observe from outside: a sink placed as the parent records the events
// raised to it, and a probe placed as a child records how much was drawn before its turn. The
// fixture puts a 64 x 32 image called "frame" on a shelf before any box is made, and most expected
// sizes follow from it.
class EventSink : public CWidget
{
public:
    EventSink() : CWidget(ShortString("sink"), 0, 0) {}
    void OnEvent(const char* name, CBaseWidget* sender) override
    {
        // Copied into a string, so the record does not depend on the caller's text staying alive.
        events.push_back(name);
        // Pushed together with the name, so the same index in both vectors describes one event.
        senders.push_back(sender);
    }
    std::vector<std::string> events;
    std::vector<CBaseWidget*> senders;
};

// A child that notes how many draws reached the device before it was drawn.
class DrawProbe : public CWidget
{
public:
    explicit DrawProbe(std::function<size_t()> count)
        : CWidget(ShortString("probe"), 0, 0), m_Count(std::move(count))
    {
    }
    void Draw(graphics::CRenderer& renderer) override
    {
        // Taken before the base class draws, so the probe's own output cannot be part of the
        // count.
        drawsBefore = m_Count();
        CWidget::Draw(renderer);
    }
    // A start value no test expects: a probe that was never drawn fails the comparison with 0.
    size_t drawsBefore = 99;

private:
    std::function<size_t()> m_Count;
};

class ImageBox : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before the image is added to the shelf.
        RendererTest::SetUp();
        m_Shelf.Add("frame", 64, 32);
        gui_test::EnsureWidgetTypes();
    }
    // Gives a null pointer when the registry returns nothing or a widget of another class, so
    // callers can test the result.
    misc::CRefPtr<CImageBoxWidget> FromRegistry() const
    {
        CWidget* made = WidgetTypeRegistry::Instance().CreateObject(ShortString("image_box_widget"));
        return misc::CRefPtr<CImageBoxWidget>(dynamic_cast<CImageBoxWidget*>(made));
    }
    widget_test::ImageShelf m_Shelf;
};

// Checks that box and frame agree: the frame starts at 0, 0 and spans the full size of the box.
void ExpectFrame(const CImageBoxWidget& box, float w, float h)
{
    EXPECT_FLOAT_EQ(box.GetSize().x, w);
    EXPECT_FLOAT_EQ(box.GetSize().y, h);
    const graphics::FloatRect& r = box.GetFrame().m_DestRect;
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(ImageBox, SizedByItsFrame)
{
    auto fresh = FromRegistry();
    ASSERT_TRUE(fresh);
    ExpectFrame(*fresh, 0, 0);
    gui_test::Document doc(R"(<image_box_widget frame_image="frame"/>)");
    core::CSettingsGroup templates;
    // The box is still 0 x 0, so both extents come from the image.
    fresh->ReadTemplate(doc.Element(), templates);
    ExpectFrame(*fresh, 64, 32);
    EXPECT_EQ(fresh->GetFrame().m_Flags, graphics::CImage::kFlagTiled);

    auto wide = FromRegistry();
    wide->SetSize(100, 0);
    wide->ReadTemplate(doc.Element(), templates);
    // Each extent is settled by itself: the width of 100 was set and stays, the height of 0 is
    // filled with the image's 32.
    ExpectFrame(*wide, 100, 32);

    // The constructor's image sizes the box; a later resize stretches the frame.
    CImageBoxWidget named(ShortString("frame"), ShortString("box"));
    ExpectFrame(named, 64, 32);
    named.SetSize(200, 90);
    ExpectFrame(named, 200, 90);

    // A name that names no image: no frame, and the box keeps the size it was given.
    auto missing = FromRegistry();
    missing->SetSize(30, 20);
    gui_test::Document none(R"(<image_box_widget frame_image="no_such_image"/>)");
    missing->ReadTemplate(none.Element(), templates);
    EXPECT_FALSE(missing->GetFrame().Resource());
    EXPECT_FLOAT_EQ(missing->GetSize().x, 30);
    EXPECT_FLOAT_EQ(missing->GetSize().y, 20);
}

TEST_F(ImageBox, InsetsFromTheNamedChildOfItsStyle)
{
    // In "framed" the four numbers sit on the element inside the named_object, not on the
    // named_object itself.
    gui_test::Document templates(R"(<GUITemplates>
        <imagebox_template id="framed"><named_object name="insets"><i left="4" top="5" right="6" bottom="7"/></named_object></imagebox_template>
        <imagebox_template id="plain"><insets left="9"/></imagebox_template>
        </GUITemplates>)");
    auto box = FromRegistry();
    gui_test::Document framed(R"(<image_box_widget imagebox_template="framed" frame_image="frame"/>)");
    // The attribute imagebox_template="framed" selects the child of this element with that id.
    box->ReadTemplate(framed.Element(), templates.Element());
    EXPECT_FLOAT_EQ(box->GetInsets().left, 4);
    EXPECT_FLOAT_EQ(box->GetInsets().top, 5);
    EXPECT_FLOAT_EQ(box->GetInsets().right, 6);
    EXPECT_FLOAT_EQ(box->GetInsets().bottom, 7);

    // A plain "insets" child is not in the named index: all four insets go back to 0.
    gui_test::Document plain(R"(<image_box_widget imagebox_template="plain"/>)");
    box->ReadTemplate(plain.Element(), templates.Element());
    // The same box held 4, 5, 6 and 7 a moment ago, so 0 shows a reset and not an untouched
    // default. The 9 in the style is not picked up.
    EXPECT_FLOAT_EQ(box->GetInsets().left, 0);
    EXPECT_FLOAT_EQ(box->GetInsets().bottom, 0);
}

TEST_F(ImageBox, FrameIsDrawnOverTheChildren)
{
    CImageBoxWidget box(ShortString("frame"), ShortString("box"));
    auto probe = misc::MakeRef<DrawProbe>(
        [this]
        {
            // Draws may still be waiting in the device; without the flush the count could miss a
            // frame drawn too early.
            m_Renderer->Device().Flush();
            return m_Fake.m_Draws.size();
        });
    probe->SetSize(64, 32);
    box.AddChild(probe);
    Begin();
    box.Draw(*m_Renderer);
    // Nothing had reached the device when the child's turn came, yet something was drawn in the
    // end. The probe has no image, so that output is the frame, drawn after it.
    EXPECT_EQ(probe->drawsBefore, 0u);
    EXPECT_FALSE(Drawn().empty());
}

TEST_F(ImageBox, PressRaisesOnMouseDownAndStopsThere)
{
    auto sink = misc::MakeRef<EventSink>();
    sink->SetSize(200, 200);
    auto box = misc::MakeRef<CImageBoxWidget>(ShortString("frame"), ShortString("box"));
    sink->AddChild(box);
    auto button = misc::MakeRef<CButtonWidget>(graphics::CImage(), WidgetPtr(), ShortString("inner"), 0, 0u);
    // The same size as the box, so the point 10, 10 lies on the button as well and only the box's
    // handling keeps the press from it.
    button->SetSize(64, 32);
    int presses = 0;
    button->m_PressCallback = [&] { ++presses; };
    box->AddChild(button);

    EXPECT_TRUE(box->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(box->OnMouseUp({10, 10}, 0, 0, false));
    // One event for press and release together: the release is answered with true but raises
    // nothing. The ASSERT protects the indexing below.
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0], "on_mouse_down");
    EXPECT_EQ(sink->senders[0], box.get());
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(box->OnMouseMove({10, 10}, 0, false));
    EXPECT_TRUE(box->OnMouseWheel({10, 10}, 1, 0, false));
    // Move and wheel are also taken without raising an event.
    EXPECT_EQ(sink->events.size(), 1u);
}

TEST_F(ImageBox, DependenciesAndClone)
{
    CImageBoxWidget box(ShortString("frame"), ShortString("box"));
    box.AddChild(misc::MakeRef<CImageBoxWidget>(ShortString("frame"), ShortString("inner")));
    std::vector<ShortString> names;
    EXPECT_EQ(box.CollectDependencies(names, ShortString()), 0u);
    // One entry from the box and one from its child. Both name the same image, so duplicates are
    // not removed.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].View(), "frame");

    auto copy = boost::dynamic_pointer_cast<CImageBoxWidget>(box.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFrame().Resource(), box.GetFrame().Resource());
    // The clone shares the frame's image resource but starts without the child.
    EXPECT_TRUE(copy->GetChildren().empty());
}

} // namespace
