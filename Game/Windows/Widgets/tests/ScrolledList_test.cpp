// The scrolled list with cells of 100 in a 250-wide list: drags that stay, snap on or clamp back,
// a list that fits, the cell that never shrinks; and the list box's row and background.

#include "Game/Windows/Widgets/CListScrollWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"

#include "engine/gui/tests/GuiInputSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::CListBoxWidget;
using game::CScrolledList;
using ob::ShortString;
using ob::gui::CWidget;
using ob::gui::WidgetPtr;

class ScrolledListTest : public ::testing::Test
{
protected:
    void Build(int count, float firstWidth = 100.0f)
    {
        m_List = ob::misc::MakeRef<CScrolledList>();
        m_List->SetTimeSystem(&m_Time.System());
        m_List->SetSize(250, 80);
        for (int i = 0; i < count; ++i)
        {
            auto item = ob::misc::MakeRef<CWidget>(ShortString(("item" + std::to_string(i)).c_str()), 0, 0u);
            item->SetSize(i == 0 ? firstWidth : 100.0f, 50);
            m_List->AddChild(item);
        }
        m_List->SetCentered(false);
        m_List->Arrange();
        m_Time.Advance(100); // past the time system's start offset: every later frame is 16 ms
    }
    // The x of the first child in child-list order.
    float Head() const { return m_List->GetChildren().front()->GetPosition().x; }
    void Drag(int32_t from, int32_t to)
    {
        m_List->OnDrag({from, 40}, 0.0f, 1, true);
        m_List->OnDrag({(from + to) / 2, 40}, 0.0f, 2, true);
        m_List->OnDrag({to, 40}, 0.0f, 3, true);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            m_Time.Advance(16);
            m_List->Update();
        }
    }

    gui_test::ManualTime m_Time;
    ob::misc::CRefPtr<CScrolledList> m_List;
};

TEST_F(ScrolledListTest, DragsStaySnapOnOrClampBack)
{
    struct Case
    {
        int32_t from, to;
        float restsAt;
    };
    // Starting with the head at -100 (one cell scrolled), each drag from the list's middle.
    for (const Case& c : {Case{150, 140, -110.0f}, Case{150, 125, -200.0f}, Case{150, 50, -300.0f},
                          Case{100, 120, 0.0f}, Case{100, 300, 0.0f}})
    {
        Build(5);
        m_List->MoveTo(-100.0f);
        ASSERT_FLOAT_EQ(Head(), -100.0f);
        Drag(c.from, c.to);
        Frames(8);
        EXPECT_FLOAT_EQ(Head(), c.restsAt) << c.from << " -> " << c.to;
        EXPECT_EQ(m_List->GetState(), CScrolledList::kIdle);
    }
}

TEST_F(ScrolledListTest, TheSnapTakesHundredMilliseconds)
{
    Build(5);
    m_List->MoveTo(-100.0f);
    Drag(150, 125); // 25 px on: 75 more over 100 ms
    EXPECT_EQ(m_List->GetState(), CScrolledList::kAnimating);
    Frames(3);
    EXPECT_NEAR(Head(), -125.0f - 0.75f * 48.0f, 1e-3f);
    Frames(4);
    EXPECT_FLOAT_EQ(Head(), -200.0f);
    m_List->ScrollToNextPage();
    m_List->ScrollToNextPage(); // ignored while the first runs
    Frames(8);
    EXPECT_FLOAT_EQ(Head(), -300.0f);
}

TEST_F(ScrolledListTest, AListThatFitsTakesNoDragAndHasNoPages)
{
    Build(2);
    Drag(150, 100);
    EXPECT_FLOAT_EQ(Head(), 0.0f);
    EXPECT_FALSE(m_List->HasNextPage());
    EXPECT_FALSE(m_List->HasPreviousPage());

    Build(5);
    EXPECT_TRUE(m_List->HasNextPage());
    EXPECT_FALSE(m_List->HasPreviousPage());
    m_List->MoveTo(-100.0f);
    EXPECT_TRUE(m_List->HasPreviousPage());
    // A targeted drag is not the list's.
    EXPECT_FALSE(m_List->OnDrag({150, 40}, 0.0f, 1, false));
}

TEST_F(ScrolledListTest, TheCellNeverShrinks)
{
    Build(3, 140.0f);
    EXPECT_FLOAT_EQ(m_List->GetCellSize(), 140.0f);
    m_List->RemoveChild(m_List->GetChildren().front());
    m_List->PurgeRemovedChildrenNow();
    m_List->Arrange();
    EXPECT_FLOAT_EQ(m_List->GetCellSize(), 140.0f);
    EXPECT_EQ(m_List->GetItemCount(), 2);
}

TEST_F(ScrolledListTest, ContainsPointSumsTheChildrenHeights)
{
    Build(3);
    m_List->SetPosition(10, 10);
    EXPECT_TRUE(m_List->ContainsPoint({15, 150})); // three heights of 50, though the list is 80 tall
    EXPECT_FALSE(m_List->ContainsPoint({15, 160}));
    EXPECT_FALSE(m_List->ContainsPoint({265, 20}));
}

TEST(ListBoxTest, RowAndBackground)
{
    auto box = ob::misc::MakeRef<CListBoxWidget>();
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><list_box_widget id=\"b\"/>";
    auto doc = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(doc->ReadXml(xml.data(), xml.size()));
    box->ReadTemplate(*doc->FindGroup(ShortString("list_box_widget"), true), *doc);
    ASSERT_TRUE(box->GetBackground()) << "made even without a \"background\"";
    box->GetBackground()->SetSize(20, 10);
    std::vector<WidgetPtr> items;
    for (float h : {30.0f, 60.0f})
    {
        auto item = ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
        item->SetSize(40, h);
        box->AddItem(item);
        items.push_back(item);
    }
    EXPECT_FLOAT_EQ(items[0]->GetPosition().y, 15.0f) << "re-centred against the tallest";
    EXPECT_FLOAT_EQ(items[1]->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(box->GetSize().x, 80.0f);
    EXPECT_FLOAT_EQ(box->GetSize().y, 60.0f);
    EXPECT_FLOAT_EQ(box->GetBackground()->GetPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(box->GetBackground()->GetPosition().y, 25.0f);
    box->Arrange(0);
    EXPECT_FLOAT_EQ(items[0]->GetPosition().y, 0.0f);
}

} // namespace

namespace
{

TEST(ListScrollWidgetTest, MovesStopAtTheBand)
{
    auto list = ob::misc::MakeRef<game::CListScrollWidget>();
    list->SetSize(100, 300);
    list->SetPosition(5, 50);
    list->SetBand(5, 50, 100);
    list->MoveTo({0, 200}); // down: the top stops at the band's top
    EXPECT_EQ(list->GetPosition().y, 50);
    EXPECT_EQ(list->GetPosition().x, 5);
    list->MoveTo({0, -500}); // up: the bottom stops at the band's bottom (150 - 300)
    EXPECT_EQ(list->GetPosition().y, -150);
    list->MoveTo({0, -20});
    EXPECT_EQ(list->GetPosition().y, -20);

    list->SetBand(5, 50, 400); // taller than the widget: it stays
    list->MoveTo({0, 0});
    EXPECT_EQ(list->GetPosition().y, -20);
}

TEST(ListScrollWidgetTest, TheDragHandlerMovesTheWidget)
{
    auto list = ob::misc::MakeRef<game::CListScrollWidget>();
    list->SetSize(100, 300);
    list->SetBand(0, 0, 100);
    game::CDragHandler& drag = list->DragHandler();
    drag.OnTouchDown({10, 0});
    drag.Update(16);
    EXPECT_TRUE(drag.OnTouchMove({10, -40}));
    EXPECT_EQ(list->GetPosition().y, -40);
    EXPECT_NE(dynamic_cast<game::CListScrollWidget*>(list->Clone().get()), nullptr);
}

} // namespace
