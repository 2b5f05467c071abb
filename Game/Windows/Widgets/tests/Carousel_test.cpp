// The carousel on five items of width 100 in a 500-wide frame (a = 0.01): the layout after Arrange,
// the threshold, the glide to a neighbour or back after a drag that kept the current item, the
// anchor limit, the stick modes, and the template defaults. The time system is the test's.

#include "Game/Windows/Widgets/CCarouselWidget.h"

#include "engine/gui/tests/GuiInputSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using game::CCarouselWidget;
using ob::ShortString;
using ob::gui::CWidget;
using ob::gui::WidgetPtr;

// The parent the carousel raises its events on.
class EventRoot : public CWidget
{
public:
    EventRoot() : CWidget(ShortString("root"), 0, 0u) {}
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        // The suffix records whether a sender came with the event, so one string comparison checks
        // both name and sender: "move_started" arrives without one, "select_changed" with one.
        events.push_back(std::string(name) + (sender ? "@sender" : ""));
    }
    std::vector<std::string> events;
};

// A failed read is reported through EXPECT, because ASSERT can't be used in a function that
// returns a value; the caller gets the group either way.
ob::core::SettingsGroupPtr ParseXml(const std::string& xml)
{
    // The engine's reader takes the first tag as the prolog.
    const std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + xml;
    auto group = ob::core::CSettingsGroup::MakeEmpty();
    EXPECT_TRUE(group->ReadXml(doc.data(), doc.size())) << doc;
    return group;
}

class CarouselTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Root = ob::misc::MakeRef<EventRoot>();
        m_Root->SetSize(500, 100);
        m_Carousel = ob::misc::MakeRef<CCarouselWidget>();
        // The carousel is given the test's clock, so time passes for it only when a test calls
        // Advance.
        m_Carousel->SetTimeSystem(&m_Time.System());
    }

    // Five items of 100 x 50; the carousel 500 x 100 at the root's origin.
    void Build(const std::string& attributes = std::string())
    {
        // m_Shared is placed beside the carousel element under the same root, where a
        // drag_box_template attribute can find it by id. It has to be set before Build is called.
        const auto doc = ParseXml("<GUITemplates><carousel_widget id=\"c\" width=\"500\" height=\"100\" " +
                                  attributes + "/>" + m_Shared + "</GUITemplates>");
        // The element belongs to doc, so doc must stay alive until ReadTemplate has returned.
        const ob::core::CSettingsGroup* element = doc->FindGroup(ShortString("carousel_widget"), true);
        ASSERT_NE(element, nullptr);
        m_Carousel->ReadTemplate(*element, *doc->FindGroup(ShortString("GUITemplates"), true));
        for (int i = 0; i < 5; ++i)
        {
            auto item = ob::misc::MakeRef<CWidget>(ShortString(("item" + std::to_string(i)).c_str()), 0, 0u);
            item->SetSize(100, 50);
            m_Items.push_back(item);
            // Each item is kept in m_Items as well as in the carousel, so tests can address it by
            // index. Build only appends: a test that builds twice must clear m_Items first, or
            // index 0 still means an item of the earlier carousel.
            m_Carousel->AddItem(item);
        }
        m_Root->AddChild(m_Carousel);
        // Arrange comes last, when size, parameters and items are all in place.
        m_Carousel->Arrange();
    }

    float Offset(int i) const { return m_Carousel->CentreOffset(*m_Items[static_cast<size_t>(i)]); }
    // Targeted drag events at x (the carousel's own coordinates).
    void Drag(int32_t x, int32_t phase) { m_Carousel->OnDrag({x, 50}, 0.0f, phase, false); }
    // Frames of 16 ms until the carousel is idle (at most 400).
    int Settle()
    {
        // A result of 400 means the carousel never became idle, which is why callers assert that
        // the count is below 400. An idle carousel returns 0 without a single Update.
        int frames = 0;
        while (m_Carousel->GetState() != CCarouselWidget::kIdle && frames < 400)
        {
            m_Time.Advance(16);
            m_Carousel->Update();
            ++frames;
        }
        return frames;
    }
    int SelectChangedCount() const
    {
        // Each comparison adds 0 or 1, so this counts exact matches; a select_changed raised
        // without a sender would not be counted.
        int n = 0;
        for (const std::string& e : m_Root->events)
            n += e == "select_changed@sender";
        return n;
    }

    // Declared before the widgets and so destroyed after them, since the carousel was handed a
    // pointer to this clock's time system.
    gui_test::ManualTime m_Time;
    ob::misc::CRefPtr<EventRoot> m_Root;
    ob::misc::CRefPtr<CCarouselWidget> m_Carousel;
    std::vector<WidgetPtr> m_Items;
    std::string m_Shared;
};

TEST_F(CarouselTest, ArrangeCentresTheFirstItemUnscaledOnTop)
{
    Build("a=\"0.01\" scale_factor=\"0.5\"");
    EXPECT_EQ(m_Carousel->GetCurrentItem(), m_Items[0].get());
    EXPECT_NEAR(Offset(0), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_Items[0]->GetTransform().m00, 1.0f);
    // The others trail right by the square-root law: item n sits at sqrt(100 n / 0.01).
    EXPECT_NEAR(Offset(1), 100.0f, 1e-2f);
    // With n = 4 the law gives sqrt(400 / 0.01) = 200, only twice the distance of item 1: the
    // items crowd together towards the end of the row.
    EXPECT_NEAR(Offset(4), 200.0f, 1e-2f);
    // Item 1 is 100 from the centre and 100 wide, so the exponent is 1 and the scale is 0.5.
    EXPECT_NEAR(m_Items[1]->GetTransform().m00, 0.5f, 1e-4f) << "scale_factor ^ (d / w)";
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(m_Items[0]->GetLayer(), m_Items[static_cast<size_t>(i)]->GetLayer());
    // The clip flag.
    EXPECT_TRUE(m_Carousel->HasFlags(ob::gui::kWidgetClipChildren));
}

TEST_F(CarouselTest, ADragBelowTheThresholdMovesNothing)
{
    Build();
    // Phase 1 starts a drag, 2 moves it and 3 ends it. The pointer travels 9 pixels here, which
    // the default threshold still absorbs.
    Drag(250, 1);
    Drag(259, 2);
    EXPECT_EQ(m_Carousel->GetState(), CCarouselWidget::kBelowThreshold);
    Drag(259, 3);
    EXPECT_EQ(m_Carousel->GetState(), CCarouselWidget::kIdle);
    Settle();
    EXPECT_NEAR(Offset(0), 0.0f, 1e-3f);
    EXPECT_EQ(SelectChangedCount(), 0);
    // Neither move_started nor select_changed may be raised for a drag that never got going.
    EXPECT_TRUE(m_Root->events.empty());
}

TEST_F(CarouselTest, ARightwardDragGlidesTheLeftNeighbourInOrTheItemBack)
{
    Build();
    // No left neighbour: the first item glides back to the centre.
    Drag(250, 1);
    Drag(262, 2);
    Drag(280, 2);
    ASSERT_EQ(m_Carousel->GetState(), CCarouselWidget::kDragging);
    // Comparing the whole list shows that the two moves raised a single event.
    EXPECT_EQ(m_Root->events, std::vector<std::string>{"move_started"});
    // One frame runs while the pointer is still held, so the row has been updated under the drag
    // before the release.
    m_Time.Advance(16);
    m_Carousel->Update();
    Drag(280, 3);
    EXPECT_EQ(m_Carousel->GetState(), CCarouselWidget::kGliding);
    ASSERT_LT(Settle(), 400);
    EXPECT_EQ(m_Carousel->GetCurrentItem(), m_Items[0].get());
    EXPECT_NEAR(Offset(0), 0.0f, 0.5f);
    // Gliding back to the same item also ends in a select_changed, so listeners can't take the
    // event as proof that the selection differs.
    EXPECT_EQ(SelectChangedCount(), 1);

    // Centre the third item, then drag right a little: the second glides in.
    m_Carousel->ScrollToItem(m_Items[2].get());
    ASSERT_LT(Settle(), 400);
    ASSERT_EQ(m_Carousel->GetCurrentItem(), m_Items[2].get());
    EXPECT_NEAR(Offset(2), 0.0f, 0.5f);
    EXPECT_EQ(SelectChangedCount(), 2);
    // A drag of 20 pixels is past the threshold but short enough to leave the third item current.
    // That matters here: the glide to the neighbour on release is only tested if the drag itself
    // has not changed the current item.
    Drag(250, 1);
    Drag(262, 2);
    Drag(270, 2);
    m_Time.Advance(16);
    m_Carousel->Update();
    ASSERT_EQ(m_Carousel->GetCurrentItem(), m_Items[2].get()) << "the drag keeps the current item";
    Drag(270, 3);
    ASSERT_LT(Settle(), 400);
    EXPECT_EQ(m_Carousel->GetCurrentItem(), m_Items[1].get());
    EXPECT_NEAR(Offset(1), 0.0f, 0.5f);
    EXPECT_EQ(SelectChangedCount(), 3);
}

TEST_F(CarouselTest, AnItemBeyondTheAnchorLimitDoesNotSnap)
{
    Build("anchor_limit=\"5\"");
    EXPECT_EQ(m_Carousel->GetAnchorLimit(), 5u);
    // The 30 frames below give the row 480 ms to follow the 50 pixel drag, so the first item is
    // further than 5 from the centre at the release.
    Drag(250, 1);
    Drag(262, 2);
    Drag(300, 2);
    for (int i = 0; i < 30; ++i)
    {
        m_Time.Advance(16);
        m_Carousel->Update();
    }
    Drag(300, 3);
    ASSERT_LT(Settle(), 400);
    EXPECT_GT(Offset(0), 5.0f) << "the row rests where the drag left it";
    // The drag still counts as finished and raises its one select_changed, although nothing
    // snapped to the centre.
    EXPECT_EQ(SelectChangedCount(), 1);
}

TEST_F(CarouselTest, StickModesActAlikeAndComeOnlyFromTheElement)
{
    std::vector<float> rests;
    for (const char* mode : {"none", "upleft", "downright", "byway"})
    {
        // Every mode starts from a fresh root, carousel and item list, because Offset(0) reads
        // m_Items[0] and must see this round's item. The new carousel also needs the clock again;
        // SetUp gave it only to the first one.
        m_Items.clear();
        m_Root = ob::misc::MakeRef<EventRoot>();
        m_Carousel = ob::misc::MakeRef<CCarouselWidget>();
        m_Carousel->SetTimeSystem(&m_Time.System());
        Build(std::string("stick_mode=\"") + mode + "\"");
        // The drag goes 12 to the right and then back to 10 left of its start, the same path for
        // each mode, so the resting offsets can be compared directly.
        Drag(250, 1);
        Drag(262, 2);
        Drag(240, 2);
        m_Time.Advance(16);
        m_Carousel->Update();
        Drag(240, 3);
        ASSERT_LT(Settle(), 400);
        rests.push_back(Offset(0));
    }
    for (float rest : rests)
        EXPECT_FLOAT_EQ(rest, rests.front());

    // The shared parameter set's stick mode and threshold; a missing element attribute resets the mode.
    m_Shared = "<drag_box_template id=\"shared\" stick_mode=\"byway\" threshold=\"3\" kp=\"0.5\"/>";
    // This carousel gets no clock, as only its parameters are read and no frame is run.
    m_Carousel = ob::misc::MakeRef<CCarouselWidget>();
    m_Items.clear();
    Build("drag_box_template=\"shared\"");
    // The shared set names "byway", yet the mode is 0: threshold and kp are taken from the set,
    // the stick mode is not.
    EXPECT_EQ(m_Carousel->GetStickMode(), 0);
    EXPECT_EQ(m_Carousel->GetThreshold(), 3u);
    EXPECT_FLOAT_EQ(m_Carousel->GetPidParameters().kp, 0.5f);
}

TEST_F(CarouselTest, SpacingAndScaleDefaults)
{
    struct Case
    {
        const char* attributes;
        float spacing;
        float scale;
    };
    // Missing, zero, negative and non-numeric spacing all end up at 0.01, and a missing or
    // non-numeric scale factor at 1. The last case shows that valid values do get through.
    for (const Case& c : {Case{"", 0.01f, 1.0f}, Case{"a=\"0\"", 0.01f, 1.0f}, Case{"a=\"-2\"", 0.01f, 1.0f},
                          Case{"a=\"wide\" scale_factor=\"x\"", 0.01f, 1.0f},
                          Case{"a=\"0.02\" scale_factor=\"0.8\"", 0.02f, 0.8f}})
    {
        m_Carousel = ob::misc::MakeRef<CCarouselWidget>();
        m_Items.clear();
        Build(c.attributes);
        EXPECT_FLOAT_EQ(m_Carousel->GetSpacing(), c.spacing) << c.attributes;
        EXPECT_FLOAT_EQ(m_Carousel->GetScaleFactor(), c.scale) << c.attributes;
    }
}

TEST_F(CarouselTest, SelectNeighboursStopsAtTheEnds)
{
    Build();
    // The first item is current after Build, so there is nothing to its left and no glide may
    // start.
    m_Carousel->SelectPrevious();
    EXPECT_EQ(m_Carousel->GetState(), CCarouselWidget::kIdle);
    m_Carousel->ScrollToItem(m_Items[0].get());
    EXPECT_EQ(m_Carousel->GetState(), CCarouselWidget::kIdle) << "the current item scrolls nowhere";
    m_Carousel->SelectNext();
    // The selection is checked only after the glide has run out.
    ASSERT_LT(Settle(), 400);
    EXPECT_EQ(m_Carousel->GetSelectedItem(), m_Items[1]);
}

} // namespace
