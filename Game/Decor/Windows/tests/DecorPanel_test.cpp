// The decor panel: its items and empty slots, the selection, the 500 ms slide and its buttons, the
// drop slot, its hit area, and the place buttons reaching the decor.

#include "Game/Decor/Windows/tests/DecorWindowsFixture.h"

#include "Game/Decor/CDecorPlace.h"

namespace decor_windows_test
{
namespace
{

// Four decors without places, so that the panel lists whichever the test owns.
const char kFourDecors[] = R"(<decorstore><decors>
    <decor id="decor_a" title="0" image="a_icon"/><decor id="decor_b" image="b_icon"/>
    <decor id="decor_c" image="c_icon"/><decor id="decor_d" image="d_icon"/></decors></decorstore>)";

// Puts a real decor panel into the base fixture's window and steps it with the fixture's clock.
// MakePanel starts the store the panel reads, Frames moves the slide on, and ListKinds and SlideY
// turn the widget tree into values a test can compare.
class DecorPanelTest : public DecorWindowsTest
{
protected:
    // Gives up the test's own reference to the panel first, so that m_Real no longer holds it
    // while the base fixture takes down what the panel was built on.
    void TearDown() override
    {
        m_Real = nullptr;
        DecorWindowsTest::TearDown();
    }

    // Decors owned before this call are in the panel's first list; those owned later show after
    // Refresh(). The default store has no places, so a decor stays unplaced until a test sets one.
    game::CDecorPanelWidget& MakePanel(const std::string& xml = kFourDecors)
    {
        game::CDecorStore& store = Start(xml);
        // The recording panel of the store's tests steps aside for the real one.
        m_Panel.reset();
        m_Real = ob::misc::MakeRef<game::CDecorPanelWidget>(store);
        m_Window->AddChild(m_Real);
        // Comes after AddChild because the panel takes its width and its place at the foot from
        // the parent: in the fixture's window that gives 1366 wide at y 468.
        m_Real->Relayout();
        return *m_Real;
    }
    // One frame is 16 ms, so 16 frames make 256 ms. The clock moves before the tree updates, so
    // each update already sees the new time.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Time.Frame();
            m_Window->UpdateTree();
        }
    }
    // Writes the list as decor ids in child order, with "slot" for a child that is not an item, so
    // one comparison checks the order, the items and the number of empty slots.
    std::vector<std::string> ListKinds() const
    {
        std::vector<std::string> kinds;
        for (const ob::gui::WidgetPtr& child : m_Real->GetListChildren())
        {
            const auto* item = dynamic_cast<const game::CDecorPanelItemWidget*>(child.get());
            kinds.push_back(item != nullptr ? item->GetDecorId().c_str() : "slot");
        }
        return kinds;
    }
    // The slide part's offset inside the panel: 240 when closed, 0 when fully open.
    float SlideY() const { return game::FindChildWidget(*m_Real, "slide_part_widget")->GetPosition().y; }

    ob::misc::CRefPtr<game::CDecorPanelWidget> m_Real;
};

TEST_F(DecorPanelTest, ListsAcquiredUnplacedDecorsThenFillsTheWidthWithEmptySlots)
{
    game::CDecorPanelWidget& panel = MakePanel();
    EXPECT_TRUE(ListKinds() == (std::vector<std::string>{"slot", "slot", "slot"})) << "round(700 / 255) = 3";
    EXPECT_FALSE(Hidden(panel, "problem_net")) << "no items";

    Own("decor_c");
    panel.Refresh();
    // Items count towards the three that fit: one item leaves 3 - 1 = 2 slots, and the four below
    // leave none.
    EXPECT_EQ(ListKinds(), (std::vector<std::string>{"decor_c", "slot", "slot"}));
    EXPECT_TRUE(Hidden(panel, "problem_net"));

    // Acquired in the order c, a, b, d, yet listed as a, b, c, d, which shows that the order of
    // acquiring does not matter.
    for (const char* id : {"decor_a", "decor_b", "decor_d"})
        Own(id);
    panel.Refresh();
    EXPECT_EQ(ListKinds(), (std::vector<std::string>{"decor_a", "decor_b", "decor_c", "decor_d"}))
        << "store order, no slot left";

    // A decor with a place is not in the panel.
    m_State.m_Decors.GetDecorState(ob::ShortString("decor_b")).m_Place.Set(ob::ShortString("square"));
    panel.Refresh();
    // Three items fill the width exactly, so the decor that left is not replaced by an empty slot.
    EXPECT_EQ(ListKinds(), (std::vector<std::string>{"decor_a", "decor_c", "decor_d"}));
    EXPECT_EQ(panel.FindItem(ob::ShortString("decor_b")), nullptr);
    EXPECT_EQ(Label(*panel.FindItem(ob::ShortString("decor_a")), "title"), "") << "title 0 shows nothing";
}

TEST_F(DecorPanelTest, SelectionMarksTheItemAndSelectsTheDecorInTheStore)
{
    Own("decor_a");
    Own("decor_b");
    game::CDecorPanelWidget& panel = MakePanel();
    // Both references are used through all the selections below, so selecting has to mark the
    // existing items; rebuilding the list would leave them dangling.
    game::CDecorPanelItemWidget& a = *panel.FindItem(ob::ShortString("decor_a"));
    game::CDecorPanelItemWidget& b = *panel.FindItem(ob::ShortString("decor_b"));
    EXPECT_TRUE(Hidden(a, "board_decor"));

    // The items are on the screen once the panel has slid open.
    Press(panel, "up_button");
    // 32 frames are 512 ms, just past the 500 ms slide; 31 would be 496 ms and leave the panel
    // still moving.
    Frames(32);
    ASSERT_TRUE(panel.IsOpen());
    Press(a, "icon_button");
    EXPECT_EQ(panel.GetSelected(), ob::ShortString("decor_a"));
    EXPECT_EQ(m_Store->GetSelected(), ob::ShortString("decor_a"));
    EXPECT_FALSE(Hidden(a, "board_decor"));
    EXPECT_TRUE(Hidden(a, "title"));

    // The install button selects just as the icon button does. The mark and the title swap: a
    // selected item shows its board and hides its title.
    Press(b, "install_button");
    EXPECT_TRUE(Hidden(a, "board_decor")) << "the old selection is unmarked";
    EXPECT_FALSE(Hidden(a, "title"));
    EXPECT_FALSE(Hidden(b, "board_decor"));

    // An id without an item still reaches the store.
    panel.Select(ob::ShortString("decor_c"));
    // "decor_c" is in the store's XML but was not acquired, so no item takes the mark, and the old
    // one is still cleared.
    EXPECT_TRUE(Hidden(b, "board_decor"));
    EXPECT_EQ(m_Store->GetSelected(), ob::ShortString("decor_c"));
    // The empty id is how a selection is cleared, in the store too.
    panel.Select(ob::ShortString());
    EXPECT_TRUE(m_Store->GetSelected().Empty());
}

TEST_F(DecorPanelTest, SlidesOpenInFiveHundredMillisecondsAndSwapsItsButtonsAtTheEnd)
{
    game::CDecorPanelWidget& panel = MakePanel();
    EXPECT_EQ(panel.GetPosition().y, 768.0f - 300.0f) << "at the bottom of the window";
    EXPECT_EQ(panel.GetSize().x, 1366.0f) << "as wide as the window";
    EXPECT_EQ(game::FindChildWidget(panel, "list")->GetPosition().x, 1366.0f - 900.0f)
        << "the list keeps its distance from the right edge";
    EXPECT_EQ(SlideY(), 240.0f) << "closed: only the slide widget shows";
    EXPECT_FALSE(Hidden(panel, "up_button"));
    EXPECT_TRUE(Hidden(panel, "down_button"));

    Press(panel, "up_button");
    EXPECT_TRUE(m_DecorScreen->m_DecorMode);
    EXPECT_EQ(panel.GetSlideLeft(), 500);
    Frames(16); // 256 ms
    // After 256 ms, 500 - 256 = 244 ms are left, so the offset is 240 * 244 / 500 = 117.12.
    EXPECT_NEAR(SlideY(), 240.0f * 244.0f / 500.0f, 0.5f) << "linear";

    // Pressed again mid-slide: the slide runs on, the decor mode is asked for again.
    m_DecorScreen->m_DecorMode = false;
    Press(panel, "up_button");
    EXPECT_TRUE(m_DecorScreen->m_DecorMode);
    EXPECT_EQ(panel.GetSlideLeft(), 244);
    EXPECT_FALSE(Hidden(panel, "up_button")) << "the buttons swap only at the end";
    Frames(16);
    // In all 512 ms have passed; the time left stops at 0 and does not go to -12.
    EXPECT_EQ(panel.GetSlideLeft(), 0);
    EXPECT_EQ(SlideY(), 0.0f);
    EXPECT_TRUE(Hidden(panel, "up_button"));
    EXPECT_FALSE(Hidden(panel, "down_button"));
    EXPECT_STREQ(panel.GetDropSlot()->GetName().c_str(), "slot_for_drop");

    Press(panel, "down_button");
    // The decor mode ends with the press itself, before the closing slide has run a frame.
    EXPECT_FALSE(m_DecorScreen->m_DecorMode);
    Frames(32);
    EXPECT_EQ(SlideY(), 240.0f);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(Hidden(panel, "up_button"));
    EXPECT_STREQ(panel.GetDropSlot()->GetName().c_str(), "button_for_drop");
}

// The points are in the panel's own coordinates, not the window's: y 150 is inside the panel
// although the panel starts at y 468 of the window.
TEST_F(DecorPanelTest, TakesPointsOnlyOverItsPanelOrSlideWidget)
{
    game::CDecorPanelWidget& panel = MakePanel();
    EXPECT_TRUE(panel.HitTest({500, 150})) << "over the panel";
    EXPECT_TRUE(panel.HitTest({1300, 250})) << "over the slide widget, closed at the foot";
    EXPECT_FALSE(panel.HitTest({100, 20})) << "above the panel and beside the slide widget";
    EXPECT_FALSE(panel.HitTest({-5, 150})) << "outside the widget";
}

TEST_F(DecorPanelTest, ThePlaceButtonsAcceptAndCancelThroughTheDecor)
{
    Own("decor_fountain", "square");
    // Built by hand and not with MakePanel, whose default store has no places: the fountain needs
    // its square. Relayout is left out, as no button of the panel itself is pressed here.
    game::CDecorStore& store = Start();
    m_Panel.reset();
    m_Real = ob::misc::MakeRef<game::CDecorPanelWidget>(store);
    m_Window->AddChild(m_Real);

    // The own place previewing: accept only closes the previews.
    m_Real->Select(ob::ShortString("decor_fountain"));
    game::CDecorPlace* square = PlaceObject("fountain_square");
    ASSERT_NE(square->GetButtons(), nullptr);
    EXPECT_NE(dynamic_cast<game::CDecorPlaceButtonsWidget*>(square->GetButtons().get()), nullptr);
    Press(*square->GetButtons(), "decor_accept_button");
    EXPECT_EQ(square->GetButtons(), nullptr);
    EXPECT_EQ(square->GetState(), game::CDecorPlace::kShown);

    // Cancel takes the installed decor off and clears both selections.
    m_Real->Select(ob::ShortString());
    m_Real->Select(ob::ShortString("decor_fountain"));
    ASSERT_NE(square->GetButtons(), nullptr);
    // The test's own reference keeps the buttons alive after the place lets them go, for this
    // press and for the one after the store is gone.
    ob::gui::WidgetPtr buttons = square->GetButtons();
    Press(*buttons, "decor_cancel_button");
    EXPECT_EQ(Decor("decor_fountain").GetTransfer(), game::CDecorItem::kRemoving);
    EXPECT_TRUE(m_Real->GetSelected().Empty());
    EXPECT_TRUE(store.GetSelected().Empty());

    // Buttons that outlive their store do nothing.
    m_Real = nullptr;
    m_Store.reset();
    Press(*buttons, "decor_cancel_button");
    // The buttons see null once the store and its places are gone, not a pointer to a dead place.
    EXPECT_EQ(dynamic_cast<game::CDecorPlaceButtonsWidget&>(*buttons).GetPlace(), nullptr);
}

} // namespace
} // namespace decor_windows_test
