// Dragging the drag box's strip: the press and the threshold, following the pointer, the resting
// place of every stick mode with the anchor limit and the clamp, leaving the frame, the glide's
// exact landing and stop callback, and the controller's longest step. Drags reach a root widget in
// both passes; the time system is stepped by the test.

#include "engine/gui/CDragBoxWidget.h"
#include "engine/gui/CLayoutBox.h"

#include "GuiInputSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace ob::gui;
using gui_test::Drag;
using ob::ShortString;
using ob::misc::CRefPtr;

constexpr float kFrame = 300.0f;
constexpr float kCross = 50.0f;

class DragBoxDrag : public ::testing::Test
{
protected:
    // A frame of 300 along the axis holding an inner box with `count` items of `item` pixels laid
    // end to end, the inner box at `contentAt` along the axis.
    void Build(float contentAt, int32_t stick, uint32_t anchor = 150, bool vertical = false, int count = 10,
               float item = 100.0f)
    {
        m_Root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
        m_Root->SetSize(800, 800);
        m_Frame = ob::misc::MakeRef<CDragBoxWidget>(ShortString("frame"));
        m_Vertical = vertical;
        m_Frame->SetSize(Vec(kFrame, kCross).x, Vec(kFrame, kCross).y);
        if (vertical)
        {
            auto box = std::make_shared<CBaseWidget::CLayoutBox>(m_Frame.get());
            box->SetHorizontal(false);
            m_Frame->SetLayoutBox(box);
        }
        m_Frame->SetTimeSystem(&m_Time.System());
        m_Frame->SetStickMode(stick);
        m_Frame->SetAnchor(anchor);
        m_Inner = ob::misc::MakeRef<CWidget>(ShortString("box"), 0, 0u);
        m_Inner->SetSize(Vec(item * static_cast<float>(count), kCross).x,
                         Vec(item * static_cast<float>(count), kCross).y);
        for (int i = 0; i < count; ++i)
        {
            auto widget = ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
            widget->SetSize(Vec(item, kCross).x, Vec(item, kCross).y);
            const ob::misc::FloatVector p = Vec(item * static_cast<float>(i), 0.0f);
            widget->SetPosition(p.x, p.y);
            m_Inner->AddChild(widget);
        }
        SetContent(contentAt);
        m_Frame->AddChild(m_Inner);
        m_Root->AddChild(m_Frame);
    }

    // (along, across) as (x, y) of the frame's axis.
    ob::misc::FloatVector Vec(float along, float across) const
    {
        return m_Vertical ? ob::misc::FloatVector{across, along} : ob::misc::FloatVector{along, across};
    }
    void SetContent(float along)
    {
        const ob::misc::FloatVector p = Vec(along, 0.0f);
        m_Inner->SetPosition(p.x, p.y);
    }
    float Content() const { return m_Vertical ? m_Inner->GetPosition().y : m_Inner->GetPosition().x; }
    // One drag event at a coordinate along the axis (across: 20).
    bool DragAt(int32_t along, int32_t phase)
    {
        return m_Vertical ? Drag(*m_Root, 20, along, phase) : Drag(*m_Root, along, 20, phase);
    }
    // Press at `from`, one move to `to`, release there, without a frame in between.
    void Fling(int32_t from, int32_t to)
    {
        DragAt(from, kDragBegan);
        DragAt(to, kDragMoved);
        DragAt(to, kDragEnded);
    }
    void Frame(uint64_t ms = 16)
    {
        m_Time.Advance(ms);
        m_Root->UpdateTree();
    }
    // Frames until the glide ends; false when it never does.
    bool Settle()
    {
        for (int i = 0; i < 2000; ++i)
        {
            Frame();
            if (m_Frame->GetState() == CDragBoxWidget::kIdle)
                return true;
        }
        return false;
    }

    gui_test::ManualTime m_Time;
    CRefPtr<CWidget> m_Root;
    CRefPtr<CDragBoxWidget> m_Frame;
    CRefPtr<CWidget> m_Inner;
    bool m_Vertical = false;
};

TEST_F(DragBoxDrag, APressAndAReleaseWithoutMovingChangeNothing)
{
    Build(-130, CDragBoxWidget::kStickUpLeft);
    EXPECT_TRUE(DragAt(150, kDragBegan));
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kPressed);
    EXPECT_TRUE(DragAt(150, kDragEnded));
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kIdle);
    EXPECT_FALSE(m_Frame->GetPid());
    Frame();
    EXPECT_FLOAT_EQ(Content(), -130.0f);
}

TEST_F(DragBoxDrag, TheThresholdStartsTheDragAtThePressCoordinate)
{
    struct Case
    {
        int32_t to;
        bool starts;
        bool forward;
    };
    const Case cases[] = {{159, false, false}, {160, true, true}, {140, true, false}, {141, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        Build(-130, CDragBoxWidget::kStickNone);
        DragAt(150, kDragBegan);
        DragAt(c.to, kDragMoved);
        if (!c.starts)
        {
            EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kBelowThreshold);
            EXPECT_EQ(m_Frame->GetLastCoordinate(), 150) << "stays at the press point";
            EXPECT_FALSE(m_Frame->GetPid());
            DragAt(c.to, kDragEnded);
            EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kIdle);
            Frame();
            EXPECT_FLOAT_EQ(Content(), -130.0f);
            continue;
        }
        EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kDragging);
        EXPECT_EQ(m_Frame->IsMovingForward(), c.forward);
        EXPECT_EQ(m_Frame->GetLastCoordinate(), c.to);
        ASSERT_TRUE(m_Frame->GetPid());
        EXPECT_FLOAT_EQ(m_Frame->GetPid()->GetSetPoint(), static_cast<float>(c.to));
        EXPECT_FLOAT_EQ(m_Frame->GetPid()->GetOutput(), 150.0f);
        EXPECT_FLOAT_EQ(m_Frame->GetOffset(), 150.0f);
    }
}

TEST_F(DragBoxDrag, TheStripFollowsThePointerWhileDragging)
{
    Build(-130, CDragBoxWidget::kStickNone);
    DragAt(150, kDragBegan);
    DragAt(170, kDragMoved);
    DragAt(200, kDragMoved);
    DragAt(190, kDragMoved);
    EXPECT_FALSE(m_Frame->IsMovingForward());
    EXPECT_FLOAT_EQ(m_Frame->GetPid()->GetSetPoint(), 190.0f);
    for (int i = 0; i < 300; ++i)
        Frame();
    // Settled or not, the drag goes on until the release; the strip has come to the pointer.
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kDragging);
    EXPECT_NEAR(Content(), -130.0f + (m_Frame->GetOffset() - 150.0f), 1e-3);
    EXPECT_NEAR(Content(), -90.0f, 10.0f);
}

TEST_F(DragBoxDrag, RestingPlaces)
{
    struct Case
    {
        const char* name;
        float contentAt;
        int32_t stick;
        int32_t to; // the release point; the press is at 150
        float rest;
        uint32_t anchor = 150;
        bool vertical = false;
        int count = 10;
    };
    const Case cases[] = {
        // Items 100 wide at 0 ... 900 in a content at -130: starts at 70, 170, 270 are inside.
        {"upleft: first visible start", -130, CDragBoxWidget::kStickUpLeft, 140, -200},
        {"upleft vertical", -130, CDragBoxWidget::kStickUpLeft, 140, -200, 150, true},
        {"downright: the item whose end shows first", -130, CDragBoxWidget::kStickDownRight, 160, -100},
        {"byway backward: start search", -130, CDragBoxWidget::kStickByWay, 140, -200},
        {"byway forward: end search", -130, CDragBoxWidget::kStickByWay, 160, -100},
        {"none: where the pointer left it", -130, CDragBoxWidget::kStickNone, 190, -90},
        {"none: even beyond the frame's start", 0, CDragBoxWidget::kStickNone, 190, 40},
        {"upleft: the farthest item shows, ends aligned", -750, CDragBoxWidget::kStickUpLeft, 140, -700},
        {"upleft: candidate beyond the anchor, starts aligned", 20, CDragBoxWidget::kStickUpLeft, 140, 0},
        {"upleft: beyond the anchor and overhanging: the pointer", -130, CDragBoxWidget::kStickUpLeft, 140,
         -140, 50},
        {"no search, overhanging both ends: the pointer", -130, 7, 140, -140},
        {"no search, end short of the frame's end", -750, 7, 140, -700},
        {"no search, start inside the frame", 20, 7, 160, 0},
        // A content of two items (200) fits the frame: back to its start in every mode.
        {"fits, none", 30, CDragBoxWidget::kStickNone, 190, 0, 150, false, 2},
        {"fits, upleft", -40, CDragBoxWidget::kStickUpLeft, 140, 0, 150, false, 2},
        {"fits, downright", 30, CDragBoxWidget::kStickDownRight, 160, 0, 150, false, 2},
        {"fits, byway", -40, CDragBoxWidget::kStickByWay, 160, 0, 150, true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.contentAt, c.stick, c.anchor, c.vertical, c.count);
        Fling(150, c.to);
        EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kGliding);
        ASSERT_TRUE(Settle());
        EXPECT_NEAR(Content(), c.rest, 1e-3);
        EXPECT_FALSE(m_Frame->GetPid());
        // The other coordinate never moves.
        EXPECT_FLOAT_EQ(c.vertical ? m_Inner->GetPosition().x : m_Inner->GetPosition().y, 0.0f);
    }
}

TEST_F(DragBoxDrag, LeavingTheFrameEndsTheDragAsAReleaseDoes)
{
    Build(-130, CDragBoxWidget::kStickUpLeft);
    DragAt(150, kDragBegan);
    DragAt(140, kDragMoved);
    ASSERT_EQ(m_Frame->GetState(), CDragBoxWidget::kDragging);
    // Outside the frame only the broadcast pass reaches it, and that pass takes nothing.
    EXPECT_FALSE(m_Root->OnDrag({-20, 20}, 0.0f, kDragMoved, false));
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kDragging);
    EXPECT_FALSE(m_Root->OnDrag({-20, 20}, 0.0f, kDragMoved, true));
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kGliding);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(Content(), -200.0f, 1e-3);

    // Below the threshold, leaving the frame just ends the press.
    DragAt(150, kDragBegan);
    DragAt(155, kDragMoved);
    DragAt(310, kDragMoved);
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kIdle);
    EXPECT_FALSE(m_Frame->GetPid());
}

TEST_F(DragBoxDrag, AFailedGestureEndsTheDragToo)
{
    Build(-130, CDragBoxWidget::kStickDownRight);
    DragAt(150, kDragBegan);
    DragAt(160, kDragMoved);
    DragAt(160, kDragFailed);
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kGliding);
    ASSERT_TRUE(Settle());
    EXPECT_NEAR(Content(), -100.0f, 1e-3);
}

TEST_F(DragBoxDrag, TheStopCallbackRunsOncePerGlideAfterTheExactLanding)
{
    Build(-130, CDragBoxWidget::kStickUpLeft);
    std::vector<float> seen;
    m_Frame->SetStopCallback([&] { seen.push_back(Content()); });
    Fling(150, 140);
    for (int i = 0; i < 400; ++i)
        Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], Content());
    EXPECT_NEAR(seen[0], -200.0f, 1e-3);

    // The next glide calls it once more.
    m_Frame->SetStickMode(CDragBoxWidget::kStickDownRight);
    Fling(150, 160);
    for (int i = 0; i < 400; ++i)
        Frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1], -100.0f, 1e-3);
}

TEST_F(DragBoxDrag, APressStopsAGlideWhereItIs)
{
    Build(-130, CDragBoxWidget::kStickUpLeft);
    int stops = 0;
    m_Frame->SetStopCallback([&] { ++stops; });
    Fling(150, 140);
    Frame();
    Frame();
    const float stopped = Content();
    EXPECT_LT(stopped, -130.0f);
    DragAt(100, kDragBegan);
    EXPECT_EQ(m_Frame->GetState(), CDragBoxWidget::kPressed);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Content(), stopped);
    DragAt(100, kDragEnded);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Content(), stopped);
    EXPECT_EQ(stops, 0);
}

TEST_F(DragBoxDrag, ALongFrameCountsAsTheLongestStep)
{
    std::vector<float> offsets;
    for (const uint64_t ms : {500u, 100u})
    {
        Build(-130, CDragBoxWidget::kStickNone);
        DragAt(150, kDragBegan);
        DragAt(250, kDragMoved);
        Frame(ms);
        offsets.push_back(m_Frame->GetOffset());
    }
    EXPECT_NE(offsets[1], 150.0f);
    EXPECT_FLOAT_EQ(offsets[0], offsets[1]);
}

TEST_F(DragBoxDrag, BothPassesAnswerAsTheyShould)
{
    Build(-130, CDragBoxWidget::kStickNone);
    EXPECT_TRUE(m_Frame->OnDrag({10, 10}, 0.0f, kDragBegan, false));
    EXPECT_FALSE(m_Frame->OnDrag({10, 10}, 0.0f, kDragBegan, true));
    EXPECT_EQ(m_Frame->GetItems().size(), 10u);
}

TEST_F(DragBoxDrag, AFrameWithSeveralChildrenIsItsOwnContentAndMovesNothing)
{
    Build(-130, CDragBoxWidget::kStickNone);
    auto extra = ob::misc::MakeRef<CWidget>(ShortString("extra"), 0, 0u);
    m_Frame->AddChild(extra);
    EXPECT_EQ(m_Frame->GetItems().size(), 2u);
    Fling(150, 200);
    Settle();
    EXPECT_FLOAT_EQ(Content(), -130.0f);
    EXPECT_FLOAT_EQ(extra->GetPosition().x, 0.0f);
}

} // namespace
