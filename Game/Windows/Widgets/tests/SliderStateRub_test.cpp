// The callback queue, the widget slider's slides with pinned panels, the state widget's states and
// the rub area's activity window.

#include "Game/Windows/Widgets/CWidgetSlider.h"

#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/GuiInputSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::CRubArea;
using game::CWidgetSlider;
using ob::ShortString;
using ob::gui::CWidget;

TEST(CallbackQueueTest, RunsNestedAndSkipsEmptyEntries)
{
    game::CallbackQueue queue;
    std::vector<int> order;
    queue.push_back(
        [&]
        {
            order.push_back(1);
            // Added while the queue is already running: it must still be run in the same call,
            // after the entries that were waiting before it.
            queue.push_back([&] { order.push_back(3); });
        });
    // Calling an empty std::function throws, so the run has to test each entry first.
    queue.push_back(nullptr);
    queue.push_back([&] { order.push_back(2); });
    game::RunQueuedCallbacks(queue);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.empty());
}

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Window = ob::misc::MakeRef<CWidget>(ShortString("window"), 0, 0u);
        m_Window->SetSize(200, 200);
        auto panel = ob::misc::MakeRef<CWidget>(ShortString("panel"), 0, 0u);
        panel->SetSize(50, 50);
        panel->SetPosition(10, 10);
        auto holder = ob::misc::MakeRef<CWidget>(ShortString("holder"), 0, 0u);
        // The panel is nested in a holder, so AddItem must search below the window's direct
        // children. The holder is given no position of its own.
        holder->AddChild(panel);
        m_Window->AddChild(holder);
        auto badge = ob::misc::MakeRef<CWidget>(ShortString("badge"), 0, 0u);
        badge->SetSize(20, 20);
        badge->SetPosition(100, 100);
        m_Window->AddChild(badge);
        m_Slider.SetWindow(m_Window.get());
        m_Slider.SetTimeSystem(&m_Time.System());
        // Moves past the time system's start offset, so that each later frame is a full 16 ms.
        m_Time.Advance(100);
    }
    void Frame()
    {
        m_Time.Advance(16);
        m_Slider.Update();
    }
    float PanelX() const { return m_Window->FindChild(ShortString("panel"), true)->GetPosition().x; }
    // The owner protocol of hiding and showing.
    void Hide(std::function<void()> done)
    {
        // Queued before the state is looked at, so that both branches find it: one runs the queue
        // now, the other leaves it for the end of the slide.
        m_Slider.Queue().push_back(std::move(done));
        // A slide out that is still under way also runs the queue at once, together with anything
        // already waiting in it.
        if (m_Slider.GetState() == CWidgetSlider::kHidden ||
            m_Slider.GetState() == CWidgetSlider::kSlidingOut)
            game::RunQueuedCallbacks(m_Slider.Queue());
        else
        {
            m_Slider.SetState(CWidgetSlider::kSlidingOut);
            m_Slider.Reset();
        }
    }
    void Show(std::function<void()> done)
    {
        m_Slider.Queue().push_back(std::move(done));
        // Showing may begin from a finished or an unfinished slide out. When shown or already
        // sliding in, the callback runs straight away.
        if (m_Slider.GetState() == CWidgetSlider::kHidden ||
            m_Slider.GetState() == CWidgetSlider::kSlidingOut)
        {
            m_Slider.SetState(CWidgetSlider::kSlidingIn);
            m_Slider.Reset();
        }
        else
            game::RunQueuedCallbacks(m_Slider.Queue());
    }

    gui_test::ManualTime m_Time;
    ob::misc::CRefPtr<CWidget> m_Window;
    // Declared last and so destroyed first, as it was given pointers to both the window and the
    // clock's time system.
    CWidgetSlider m_Slider;
};

TEST_F(SliderTest, PanelsSlideOutAtTheirSpeedAndBack)
{
    ASSERT_TRUE(m_Slider.AddItem(ShortString("panel"), -1.0f, 0.0f));
    // An unknown name is refused with false; the panel added before it stays usable.
    EXPECT_FALSE(m_Slider.AddItem(ShortString("nothing"), 1.0f, 0.0f));
    int hidden = 0;
    Hide([&] { ++hidden; });
    Frame();
    EXPECT_FLOAT_EQ(PanelX(), -6.0f) << "1 px per ms";
    // The panel's x goes 10, -6, -22, -38, -54. At 50 wide its right edge is still at 12 after the
    // third frame and at -4 after the fourth, so only then does the callback run.
    Frame();
    Frame();
    EXPECT_EQ(hidden, 0);
    Frame(); // x = -54: the right edge has left the window
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(m_Slider.GetState(), CWidgetSlider::kHidden);
    Hide([&] { ++hidden; }); // already hidden: at once
    EXPECT_EQ(hidden, 2);

    int shown = 0;
    Show([&] { ++shown; });
    // The way back takes the same steps, -54 to -38, -22 and -6, which leaves exactly 16 pixels
    // for the fourth frame.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(shown, 0);
    EXPECT_FLOAT_EQ(PanelX(), -6.0f);
    Frame(); // passes home and lands on it
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(PanelX(), 10.0f);
    EXPECT_EQ(m_Slider.GetState(), CWidgetSlider::kShown);
}

TEST_F(SliderTest, NoItemsHideInTheSameFrameAndPinnedPanelsNeitherMoveNorDelay)
{
    int hidden = 0;
    // With no item to wait for, the first Update already ends the slide.
    Hide([&] { ++hidden; });
    Frame();
    EXPECT_EQ(hidden, 1);

    // A second slider on the same window has its own items, state and queue, so the hidden state
    // of m_Slider does not affect it.
    CWidgetSlider slider(m_Window.get());
    slider.SetTimeSystem(&m_Time.System());
    ASSERT_TRUE(slider.AddItem(ShortString("panel"), -1.0f, 0.0f));
    ASSERT_TRUE(slider.AddItem(ShortString("badge"), 1.0f, 0.0f));
    slider.SetPinned(true, ShortString("badge"));
    slider.SetState(CWidgetSlider::kSlidingOut);
    slider.Reset();
    int done = 0;
    slider.Queue().push_back([&] { ++done; });
    // Four frames take the panel from 10 to -54 and out of the window. In that time an unpinned
    // badge would only have reached 164 of 200, so it would still be holding back the callback.
    for (int i = 0; i < 4; ++i)
    {
        m_Time.Advance(16);
        slider.Update();
    }
    EXPECT_EQ(done, 1) << "the pinned badge does not hold the slide back";
    EXPECT_FLOAT_EQ(m_Window->FindChild(ShortString("badge"))->GetPosition().x, 100.0f);
}

TEST(StateWidgetTest, StatesFromTheTemplate)
{
    // Only two of the four states survive: the empty one and the one with an unknown type yield no
    // widget and are dropped. The note element is skipped, and of the two images in the second
    // state only the first is used.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><t><state_widget id=\"s\">"
        "<state><image_widget id=\"a\" width=\"10\" height=\"20\"/></state>"
        "<note/>"
        "<state><image_widget id=\"b\" width=\"30\" height=\"40\"/><image_widget id=\"ignored\"/></state>"
        "<state/><state><no_such_widget_type/></state>"
        "</state_widget></t>";
    auto doc = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(doc->ReadXml(xml.data(), xml.size()));
    // The types must be registered before the template is read, or image_widget could not be
    // created either.
    ob::gui::RegisterWidgetTypes();
    auto widget = ob::misc::MakeRef<game::CStateWidget>();
    widget->ReadTemplate(*doc->FindGroup(ShortString("state_widget"), true), *doc);
    ASSERT_EQ(widget->GetStates().size(), 2u);
    // Just the current state's widget is a child; SetState swaps it and the size follows, from 20
    // high to 30 wide.
    ASSERT_EQ(widget->GetChildren().size(), 1u);
    EXPECT_EQ(widget->GetChildren().front()->GetName().View(), "a");
    EXPECT_FLOAT_EQ(widget->GetSize().y, 20.0f);
    widget->SetState(1);
    ASSERT_EQ(widget->GetChildren().size(), 1u);
    EXPECT_EQ(widget->GetChildren().front()->GetName().View(), "b");
    EXPECT_FLOAT_EQ(widget->GetSize().x, 30.0f);
    widget->SetState(5); // ignored
    EXPECT_EQ(widget->GetState(), 1);
}

TEST(RubAreaTest, OneReportStaysActiveALittleOver250Ms)
{
    gui_test::ManualTime time;
    time.Advance(100);
    CRubArea area;
    area.SetTimeSystem(&time.System());
    area.SetRect(10, 10, 100, 50);
    // The pointer is at x = 10, the left edge of the area. The call returns true all the same, so
    // its result does not say whether the point was inside.
    EXPECT_TRUE(area.OnPointer({10, 30})); // on the border: outside
    area.Update();
    EXPECT_EQ(area.GetState(), CRubArea::kIdle);

    area.OnPointer({50, 30});
    int frames = 0;
    // The cap of 100 frames keeps the test from hanging if the state never comes.
    while (area.GetState() != CRubArea::kJustEnded && frames < 100)
    {
        time.Advance(16);
        area.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 17) << "the first frame starts the window, 16 more pass 250 ms";
    // The first frame counts no time. After 15 more the total is 240, still within 250, and the
    // sixteenth makes it 256.
    EXPECT_EQ(area.GetActiveTime(), 256);
    time.Advance(16);
    // kJustEnded lasts for a single update, so whoever waits for the end must look at the state
    // every frame.
    area.Update();
    EXPECT_EQ(area.GetState(), CRubArea::kIdle);
}

} // namespace
