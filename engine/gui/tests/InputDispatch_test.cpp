// Input over a small tree of plain widgets that record their calls: the hit-test and broadcast
// passes, the skip rules, coordinates through transforms, keys, named events climbing.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/KeyCodes.h"
#include "engine/gui/WidgetEventMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::misc::CRefPtr;
using ob::misc::IntVector;

using Journal = std::vector<std::string>;

// Writes a point as "(x,y)" with no space inside, and the expected journal strings rely on that
// exact form.
std::string At(const IntVector& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Turns the last argument of a pointer slot into the final word of a journal entry. The leading
// space belongs to the result, so callers append it directly: a press on the hit-test pass ends in
// "0 0 hit".
std::string Pass(bool broadcast)
{
    return broadcast ? " all" : " hit";
}

// Notes every input slot it gets, then passes the event on through the base body. `takes` is what
// it answers on top of what its children answered.
class Rec : public CWidget
{
public:
    // The journal is borrowed, not owned, and is written through on each event, so it has to
    // outlive the widget.
    Rec(const char* name, int32_t layer, uint32_t mask, Journal* journal)
        : CWidget(ShortString(name), layer, mask), m_Journal(journal)
    {
    }

    // The slots below share one pattern. The note is written before the base body runs, so a
    // parent's entry stands before those of its children. `takes` comes second in the `||`, so the
    // base body is called even for a widget that takes the event; with the operands swapped, a
    // taking widget would cut its children off.
    bool OnChar(uint16_t c, uint32_t m, intptr_t s, bool f) override
    {
        Note("char " + std::to_string(c) + " " + std::to_string(m) + " " + std::to_string(s) + " " +
             std::to_string(f));
        return CWidget::OnChar(c, m, s, f) || takes;
    }
    bool OnKeyDown(int32_t k, uint32_t m, intptr_t s, bool f) override
    {
        Note("down " + std::to_string(k) + " " + std::to_string(m) + " " + std::to_string(s) + " " +
             std::to_string(f));
        return CWidget::OnKeyDown(k, m, s, f) || takes;
    }
    bool OnKeyUp(int32_t k, uint32_t m, intptr_t s, bool f) override
    {
        Note("up " + std::to_string(k) + " " + std::to_string(m) + " " + std::to_string(s) + " " +
             std::to_string(f));
        return CWidget::OnKeyUp(k, m, s, f) || takes;
    }
    bool OnMouseMove(const IntVector& p, uint32_t m, bool b) override
    {
        // The point noted is the one this widget receives, already in its own frame. The point its
        // children see is worked out later, inside the base body.
        Note("move " + At(p) + " " + std::to_string(m) + Pass(b));
        return CWidget::OnMouseMove(p, m, b) || takes;
    }
    bool OnMouseDown(const IntVector& p, int32_t button, uint32_t m, bool b) override
    {
        Note("press " + At(p) + " " + std::to_string(button) + " " + std::to_string(m) + Pass(b));
        return CWidget::OnMouseDown(p, button, m, b) || takes;
    }
    bool OnMouseUp(const IntVector& p, int32_t button, uint32_t m, bool b) override
    {
        Note("release " + At(p) + " " + std::to_string(button) + " " + std::to_string(m) + Pass(b));
        return CWidget::OnMouseUp(p, button, m, b) || takes;
    }
    bool OnDoubleClick(const IntVector& p, uint32_t m, bool b) override
    {
        Note("dblclick " + At(p) + " " + std::to_string(m) + Pass(b));
        return CWidget::OnDoubleClick(p, m, b) || takes;
    }
    bool OnMouseWheel(const IntVector& p, int32_t n, uint32_t m, bool b) override
    {
        Note("wheel " + At(p) + " " + std::to_string(n) + " " + std::to_string(m) + Pass(b));
        return CWidget::OnMouseWheel(p, n, m, b) || takes;
    }
    bool OnTap(const IntVector& p, bool b) override
    {
        Note("tap " + At(p) + Pass(b));
        return CWidget::OnTap(p, b) || takes;
    }
    bool OnDoubleTap(const IntVector& p, bool b) override
    {
        Note("dbltap " + At(p) + Pass(b));
        return CWidget::OnDoubleTap(p, b) || takes;
    }
    bool OnGesture26(const IntVector& p, int32_t v, bool b) override
    {
        Note("g26 " + At(p) + " " + std::to_string(v) + Pass(b));
        return CWidget::OnGesture26(p, v, b) || takes;
    }
    bool OnGesture27(const IntVector& p, int32_t v, bool b) override
    {
        Note("g27 " + At(p) + " " + std::to_string(v) + Pass(b));
        return CWidget::OnGesture27(p, v, b) || takes;
    }
    bool OnGesture28(const IntVector& p, float x, float y, int32_t v, bool b) override
    {
        // The two floats go through Num, so 1.5 and 2.5 appear as "15 25" while the integer after
        // them is printed as it is.
        Note("g28 " + At(p) + " " + Num(x) + " " + Num(y) + " " + std::to_string(v) + Pass(b));
        return CWidget::OnGesture28(p, x, y, v, b) || takes;
    }
    bool OnGesture29(const IntVector& p, float x, float y, int32_t v, bool b) override
    {
        Note("g29 " + At(p) + " " + Num(x) + " " + Num(y) + " " + std::to_string(v) + Pass(b));
        return CWidget::OnGesture29(p, x, y, v, b) || takes;
    }
    bool OnDrag(const IntVector& p, float velocity, int32_t phase, bool b) override
    {
        Note("drag " + At(p) + " " + Num(velocity) + " " + std::to_string(phase) + Pass(b));
        // The hook runs after the note and before the base body, so a change it makes to the tree
        // is in place before this widget's own children are walked. An empty function is skipped,
        // because calling one would throw.
        if (onDrag)
            onDrag();
        return CWidget::OnDrag(p, velocity, phase, b) || takes;
    }

    // Gives tenths as a whole number, so the expected text does not depend on how floats are
    // printed: 3.5 becomes "35" and -1.0 becomes "-10". Values that differ by less than a tenth
    // can look the same.
    static std::string Num(float v) { return std::to_string(static_cast<int>(std::lround(v * 10))); }
    // Entries start with the widget's name, so one shared journal shows both who was called and in
    // which order.
    void Note(const std::string& what) { m_Journal->push_back(std::string(GetName().View()) + " " + what); }

    // Changes the answer only. It does not affect whether the slot is called or whether the event
    // goes on to the children.
    bool takes = false;
    std::function<void()> onDrag;
    Journal* m_Journal;
};

// Holds a root and one journal shared by all widgets made with Add. Tests send an event to the
// root, then compare the whole journal, so an extra call fails a test just as a missing or
// misplaced one does.
class InputDispatchTest : public testing::Test
{
protected:
    // Position is relative to `parent`. The returned reference is a second one beside the
    // parent's, so a test that wants the tree to be the sole owner has to drop it.
    CRefPtr<Rec> Add(CBaseWidget& parent, const char* name, int32_t layer, uint32_t mask, float x, float y,
                     float w, float h)
    {
        CRefPtr<Rec> widget(new Rec(name, layer, mask, &journal));
        widget->SetPosition(x, y);
        widget->SetSize(w, h);
        parent.AddChild(widget);
        return widget;
    }

    // Both passes, as the input manager delivers a pointer event to the root.
    bool PressHit(const IntVector& p) { return root->OnMouseDown(p, kMouseLeft, 0, false); }
    // The final argument selects the pass: true is broadcast, where position does not limit who is
    // called, and false in PressHit is the hit test.
    bool PressAll(const IntVector& p) { return root->OnMouseDown(p, kMouseLeft, 0, true); }

    // Declared before `root` on purpose: members are destroyed in reverse order, so the widgets
    // held by the root go before the journal they point to.
    Journal journal;
    // A plain CWidget with an empty mask, so the root itself leaves no journal entries and asks
    // for no events of its own.
    CRefPtr<CWidget> root{new CWidget(ShortString("root"), 0, 0)};
};

TEST_F(InputDispatchTest, HitTestPassGoesToTheFrontChildBroadcastToEveryOneThatAsks)
{
    auto back = Add(*root, "back", 1, kEventMouseDown, 0, 0, 100, 100);
    auto front = Add(*root, "front", 2, kEventMouseDown, 10, 10, 100, 100);
    auto later = Add(*root, "later", 1, kEventMouseDown, 20, 20, 100, 100); // in front of "back"
    // All three would take the press, so a single entry afterwards proves that the pass stopped at
    // the first taker.
    back->takes = front->takes = later->takes = true;

    EXPECT_TRUE(PressHit({50, 50}));
    // The root's (50,50) less the position (10,10) of "front" gives (40,40). The two numbers after
    // it are the button and the modifiers.
    EXPECT_EQ(journal, (Journal{"front press (40,40) 0 0 hit"}));

    journal.clear();
    front->SetFlags(kWidgetHidden); // hidden widgets still take input
    // Another button and a modifier are used so that both values can be seen travelling: they are
    // noted as "1 1". Although "front" takes the press, the two behind it are still called.
    EXPECT_TRUE(root->OnMouseDown({50, 50}, kMouseRight, kModifierShift, true));
    EXPECT_EQ(journal, (Journal{"front press (40,40) 1 1 all", "later press (30,30) 1 1 all",
                                "back press (50,50) 1 1 all"}));

    journal.clear();
    front->SetFlags(kWidgetDisabled);
    // The point still lies inside "front" and its `takes` is still set, so being disabled is what
    // makes the pass skip it.
    EXPECT_TRUE(PressHit({50, 50}));
    EXPECT_EQ(journal, (Journal{"later press (30,30) 0 0 hit"})); // equal layers: the later one first
}

TEST_F(InputDispatchTest, ChildThatDeclinesLetsThePressFallThrough)
{
    auto back = Add(*root, "back", 1, kEventMouseDown, 0, 0, 100, 100);
    auto front = Add(*root, "front", 2, kEventMouseDown, 0, 0, 100, 100);
    // On the highest layer and ready to take, yet far from the pressed point. It must stay out of
    // the journal, which shows that position is checked as well as layer.
    auto aside = Add(*root, "aside", 3, kEventMouseDown, 500, 500, 10, 10);
    back->takes = true;
    aside->takes = true;
    // The false answer of "front" does not end the pass; the true one from "back" becomes the
    // root's answer.
    EXPECT_TRUE(PressHit({5, 5}));
    EXPECT_EQ(journal, (Journal{"front press (5,5) 0 0 hit", "back press (5,5) 0 0 hit"}));

    journal.clear();
    back->takes = false;
    // With both declining, each is still asked once and the root reports false.
    EXPECT_FALSE(PressHit({5, 5}));
    EXPECT_EQ(journal.size(), 2u);

    journal.clear();
    // The point is past the 100 by 100 pair and short of "aside", which starts at 500, so no slot
    // runs.
    EXPECT_FALSE(PressHit({200, 200})); // under nobody
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputDispatchTest, HitTestPassIgnoresMasksAndThePlainBodyOffersTheEventToChildren)
{
    // A box without mask bits under the point, with a child that takes presses; all offsets add up.
    CRefPtr<CWidget> box(new CWidget(ShortString("box"), 1, 0));
    box->SetPosition(100, 100);
    box->SetSize(200, 200);
    root->AddChild(box);
    auto deaf = Add(*box, "deaf", 2, 0, 0, 0, 200, 200); // notes, takes nothing, wants nothing
    // Nested two levels below the root. (115,125) less the box's (100,100) is (15,25) for "deaf",
    // and less (10,20) is (5,5) for "inner".
    auto inner = Add(*deaf, "inner", 1, kEventMouseDown, 10, 20, 30, 30);
    inner->takes = true;

    EXPECT_TRUE(PressHit({115, 125}));
    EXPECT_EQ(journal, (Journal{"deaf press (15,25) 0 0 hit", "inner press (5,5) 0 0 hit"}));

    // Broadcast: neither the box nor "deaf" asks, so only "inner"'s slot is called, reached from the
    // root through both base bodies and both frames, wherever the pointer is.
    journal.clear();
    // The point is converted even though no hit test is made: 1000 - 100 - 10 = 890 across and
    // 1000 - 100 - 20 = 880 down.
    EXPECT_TRUE(PressAll({1000, 1000}));
    EXPECT_EQ(journal, (Journal{"inner press (890,880) 0 0 all"}));

    journal.clear();
    inner->SetEventMask(kEventMouseUp); // the effective mask follows at once
    EXPECT_FALSE(PressAll({0, 0}));
    EXPECT_TRUE(journal.empty());
    // The box and "deaf" have no bits of their own, so the result is exactly what "inner" asks
    // for. The old press bit must be gone, not merely joined by the new one.
    EXPECT_EQ(GetEffectiveEventMask(*box), kEventMouseUp);
}

TEST_F(InputDispatchTest, DisabledOrRemovedSubtreesGetNothing)
{
    auto hidden = Add(*root, "hidden", 1, kEventMouseDown, 0, 0, 50, 50);
    auto disabled = Add(*root, "disabled", 2, kEventMouseDown | kEventKeyDown, 0, 0, 50, 50);
    // Enabled itself and ready to take, so its silence can only come from the disabled parent
    // above it.
    auto below = Add(*disabled, "below", 1, kEventMouseDown | kEventKeyDown, 0, 0, 50, 50);
    // The local reference keeps this widget alive after the removal. It stays out of the journal
    // because it has left the tree, not because it was destroyed.
    auto removed = Add(*root, "removed", 3, kEventMouseDown | kEventKeyDown, 0, 0, 50, 50);
    hidden->SetFlags(kWidgetHidden);
    disabled->SetFlags(kWidgetDisabled);
    below->takes = true;
    EXPECT_TRUE(root->RemoveChild(removed));

    PressHit({5, 5});
    PressAll({5, 5});
    // "hidden" does not ask for keys, while the disabled pair does, so an entry here would mean
    // that a key had passed through a disabled widget.
    root->OnKeyDown(kKeyA, 0, 0, false);
    EXPECT_EQ(journal, (Journal{"hidden press (5,5) 0 0 hit", "hidden press (5,5) 0 0 all"}));
}

TEST_F(InputDispatchTest, EveryPointerSlotRunsWithItsOwnBitAndArguments)
{
    // One row for each pointer slot: its mask bit, a call that sends it, and the entry expected
    // between the widget's name and the pass word.
    struct Case
    {
        uint32_t bit;
        std::function<bool(CBaseWidget&, bool)> send;
        const char* seen;
    };
    const Case cases[] = {
        {kEventMouseMove,
         [](CBaseWidget& w, bool b) {
             // The same point is used in each row. "mid" adds no offset and the targets sit at
             // (1,2), so (7,8) arrives as (6,6).
             return w.OnMouseMove({7, 8}, 3, b);
         },
         "move (6,6) 3"},
        {kEventMouseDown,
         [](CBaseWidget& w, bool b) {
             // Button 2 and modifiers 1 differ, so passing them on in the wrong order would change
             // the text. The other rows with several arguments work the same way.
             return w.OnMouseDown({7, 8}, 2, 1, b);
         },
         "press (6,6) 2 1"},
        {kEventMouseUp,
         [](CBaseWidget& w, bool b) {
             return w.OnMouseUp({7, 8}, 1, 4, b);
         },
         "release (6,6) 1 4"},
        {kEventDoubleClick,
         [](CBaseWidget& w, bool b) {
             return w.OnDoubleClick({7, 8}, 2, b);
         },
         "dblclick (6,6) 2"},
        {kEventMouseWheel,
         [](CBaseWidget& w, bool b) {
             return w.OnMouseWheel({7, 8}, -3, 0, b);
         },
         "wheel (6,6) -3 0"},
        {kEventTap,
         [](CBaseWidget& w, bool b) {
             return w.OnTap({7, 8}, b);
         },
         "tap (6,6)"},
        {kEventDoubleTap,
         [](CBaseWidget& w, bool b) {
             return w.OnDoubleTap({7, 8}, b);
         },
         "dbltap (6,6)"},
        {kEventGesture26,
         [](CBaseWidget& w, bool b) {
             return w.OnGesture26({7, 8}, 11, b);
         },
         "g26 (6,6) 11"},
        {kEventGesture27,
         [](CBaseWidget& w, bool b) {
             return w.OnGesture27({7, 8}, 12, b);
         },
         "g27 (6,6) 12"},
        {kEventGesture28,
         [](CBaseWidget& w, bool b) {
             return w.OnGesture28({7, 8}, 1.5f, 2.5f, 1, b);
         },
         "g28 (6,6) 15 25 1"},
        {kEventGesture29,
         [](CBaseWidget& w, bool b) {
             return w.OnGesture29({7, 8}, 0.5f, -1.0f, 2, b);
         },
         "g29 (6,6) 5 -10 2"},
        {kEventDrag,
         [](CBaseWidget& w, bool b) {
             return w.OnDrag({7, 8}, 3.5f, kDragMoved, b);
         },
         "drag (6,6) 35 2"},
    };
    // Each row gets its own small tree under `top`; the fixture's root is not used.
    for (const Case& c : cases)
    {
        CRefPtr<CWidget> top(new CWidget(ShortString("top"), 0, 0));
        CRefPtr<CWidget> mid(new CWidget(ShortString("mid"), 1, 0));
        mid->SetSize(50, 50);
        top->AddChild(mid);
        auto wants = Add(*mid, "wants", 1, c.bit, 1, 2, 10, 10);
        // Asks for the other bits in the low sixteen but not for the one under test. A slot that
        // checked a neighbour's bit would wrongly reach this widget in the broadcast.
        auto other = Add(*mid, "other", 2, ~c.bit & 0xFFFF, 1, 2, 10, 10);
        wants->takes = true;

        // Broadcast reaches only the one that asks, through "mid", whose slot is not its own.
        EXPECT_TRUE(c.send(*top, true)) << c.seen;
        EXPECT_EQ(journal, (Journal{std::string("wants ") + c.seen + " all"}));
        // The hit-test pass offers it to "other" first, which declines, then to "wants".
        journal.clear();
        EXPECT_TRUE(c.send(*top, false)) << c.seen;
        // Both entries are expected because "other" lies in front on layer 2 and covers the same
        // area, and this pass does not look at masks.
        EXPECT_EQ(journal, (Journal{std::string("other ") + c.seen + " hit",
                                    std::string("wants ") + c.seen + " hit"}));
        // The journal belongs to the fixture and outlives the tree of this row, so leftovers would
        // spoil the comparison in the next one.
        journal.clear();
    }
}

TEST_F(InputDispatchTest, BroadcastAnswersWhetherAnyoneTookIt)
{
    auto a = Add(*root, "a", 1, kEventTap, 0, 0, 10, 10);
    auto b = Add(*root, "b", 2, kEventTap, 0, 0, 10, 10);
    EXPECT_FALSE(root->OnTap({1, 1}, true));
    a->takes = true;
    EXPECT_TRUE(root->OnTap({1, 1}, true));
    // Two broadcasts to two children make four entries.
    EXPECT_EQ(journal.size(), 4u); // both called each time, also after one took it
    EXPECT_TRUE(root->DispatchTap({1, 1}, true));

    // The dispatch operation is the base body alone: the widget's own slot does not run.
    journal.clear();
    auto self = Add(*root, "self", 3, kEventTap, 0, 0, 10, 10);
    auto part = Add(*self, "part", 1, kEventTap, 0, 0, 10, 10);
    // The point is in the frame of "self", and "part" sits at its origin, so (1,1) arrives
    // unchanged. Neither widget takes it, hence false.
    EXPECT_FALSE(self->DispatchTap({1, 1}, false));
    EXPECT_EQ(journal, (Journal{"part tap (1,1) hit"}));
}

// Checks the inverse mapping and the hit test one by one, then sends a press through the root to
// see that dispatch agrees with both.
TEST_F(InputDispatchTest, RotatedChildIsTestedInItsUnrotatedFrame)
{
    // Turned a quarter clockwise about its top-left corner, which sits at (200, 100): local (x, y)
    // lies at parent (200 - y, 100 + x).
    auto turned = Add(*root, "turned", 1, kEventMouseDown, 200, 100, 50, 20);
    ob::misc::FloatMatrix rotation;
    rotation.SetRotation(static_cast<float>(M_PI / 2));
    turned->SetTransform(rotation);

    const struct
    {
        // Traced for parent (195,110): 200 - y = 195 gives y = 5 and 100 + x = 110 gives x = 10.
        // Parent (180,110) gives y = 20, equal to the height and so outside: the top and left
        // edges count as inside, the far edges do not.
        IntVector parent;
        IntVector local;
        bool inside;
    } cases[] = {
        {{195, 110}, {10, 5}, true},   {{181, 149}, {49, 19}, true},
        {{200, 100}, {0, 0}, true},    {{205, 110}, {10, -5}, false}, // the unrotated rectangle would hold it
        {{181, 151}, {51, 19}, false}, {{180, 110}, {10, 20}, false},
    };
    for (const auto& c : cases)
    {
        // A quarter turn in floats is not exact; rounding to whole points absorbs the tiny error,
        // which is why plain equality works here.
        const IntVector local = turned->ParentToLocal(c.parent);
        EXPECT_EQ(local.x, c.local.x) << At(c.parent);
        EXPECT_EQ(local.y, c.local.y) << At(c.parent);
        EXPECT_EQ(turned->HitTest(local), c.inside) << At(c.parent);
        journal.clear();
        PressHit(c.parent);
        // The widget declines the press, so what counts is whether it was asked at all, and with
        // which point.
        EXPECT_EQ(journal, c.inside ? Journal{"turned press " + At(c.local) + " 0 0 hit"} : Journal{});
    }
}

TEST_F(InputDispatchTest, LocalPointsRoundHalfAwayFromZero)
{
    // The stored position is used untruncated; the third component is not divided out.
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    w->SetSize(50, 30);
    const struct
    {
        // The position given to the widget. Parent (10,10) less (10.5, 9.5) is (-0.5, 0.5), which
        // rounds to (-1, 1) and falls outside.
        float x, y;
        IntVector parent;
        IntVector local;
        bool inside;
    } cases[] = {
        {10.5f, 9.5f, {10, 10}, {-1, 1}, false}, // (-0.5, 0.5)
        {9.5f, 10.5f, {10, 10}, {1, -1}, false}, // (0.5, -0.5)
        {0.4f, 0.0f, {50, 0}, {50, 0}, false},   // (width - 0.4, 0)
        {0.6f, 0.0f, {50, 0}, {49, 0}, true},    // (width - 0.6, 0)
        {0.0f, 0.0f, {-1, 0}, {-1, 0}, false},   {0.0f, 0.0f, {49, 29}, {49, 29}, true},
    };
    for (const auto& c : cases)
    {
        w->SetPosition(c.x, c.y);
        const IntVector local = w->ParentToLocal(c.parent);
        EXPECT_EQ(local.x, c.local.x) << c.x << "," << c.y;
        EXPECT_EQ(local.y, c.local.y) << c.x << "," << c.y;
        // The hit test gets the rounded point. That is why 49.6 becomes 50 and misses a width of
        // 50, while 49.4 becomes 49 and hits.
        EXPECT_EQ(w->HitTest(local), c.inside);
    }
    // Scaled by two: the parent point halves.
    ob::misc::FloatMatrix scale;
    // Only the diagonal is changed, so the mapping back divides both coordinates by two and adds
    // no shift.
    scale.m00 = scale.m11 = 2.0f;
    w->SetPosition(0, 0);
    w->SetTransform(scale);
    EXPECT_EQ(w->ParentToLocal({99, 3}).x, 50); // 49.5 rounds away from zero
    EXPECT_EQ(w->ParentToLocal({-3, 3}).x, -2); // -1.5 likewise
    // A size with fractions hit-tests against its truncated size.
    w->SetSize(10.9f, 5.9f);
    // HitTest takes a local point, so the scale set above has no part here. A size of 10.9 by 5.9
    // counts as 10 by 5, which makes (9,4) the last point inside.
    EXPECT_TRUE(w->HitTest({9, 4}));
    EXPECT_FALSE(w->HitTest({10, 4}));
    EXPECT_FALSE(w->HitTest({9, 5}));
}

TEST_F(InputDispatchTest, KeysReachEveryInterestedWidgetAndNeverCountAsHandled)
{
    auto box = Add(*root, "box", 1, 0, 0, 0, 10, 10);
    auto far = Add(*box, "far", 1, kEventKeyDown, 5000, 5000, 1, 1); // nowhere near any pointer
    auto chars = Add(*root, "chars", 2, kEventChar | kEventKeyUp, 0, 0, 10, 10);
    auto deaf = Add(*root, "deaf", 3, kEventMouseDown, 0, 0, 10, 10);
    far->takes = chars->takes = true;

    // The flag goes in as false but is noted as 1 by the children, so the base body does not
    // simply hand its own argument down. The answer is false even though "far" takes the key.
    EXPECT_FALSE(root->OnKeyDown(kKeyEnter, kModifierControl, 77, false));
    // The box's own slot runs (its subtree asks) and passes the key on.
    EXPECT_EQ(journal, (Journal{"box down 10012 2 77 1", "far down 10012 2 77 1"}));

    journal.clear();
    // 0x416 is 1046 in the journal. "chars" has the bits for characters and key releases but not
    // for key presses, which is why the call above did not reach it.
    EXPECT_FALSE(root->OnChar(0x416, 0, 5, false));
    EXPECT_FALSE(root->OnKeyUp(kKeyF1, 0, 0, false));
    EXPECT_EQ(journal, (Journal{"chars char 1046 0 5 1", "chars up 10015 0 0 1"}));

    // No children, its own bit set and the flag true from the start: the answer is still false.
    CWidget plain(ShortString("plain"), 0, kEventKeyDown);
    EXPECT_FALSE(plain.OnKeyDown(kKeyA, 0, 0, true));
}

// Handlers that add children, mark one for removal and detach the whole list while a drag travels
// through the children: the walk goes on over the children it started with, skips the one marked,
// and no widget dies under it.
TEST_F(InputDispatchTest, HandlersMayChangeTheTreeWhileTheEventTravels)
{
    // Falling layers from 4 to 1 fix the order of the walk, so it is known which widgets are still
    // to come when each handler runs.
    auto first = Add(*root, "first", 4, kEventDrag, 0, 0, 10, 10);
    auto second = Add(*root, "second", 3, kEventDrag, 0, 0, 10, 10);
    auto third = Add(*root, "third", 2, kEventDrag, 0, 0, 10, 10);
    auto fourth = Add(*root, "fourth", 1, kEventDrag, 0, 0, 10, 10);
    // A raw pointer, because a counted one kept for the handler would keep "third" alive and spoil
    // the ownership set up below.
    Rec* thirdRaw = third.get();
    first->onDrag = [&]
    {
        // The new widgets ask for drags and go in front of the rest, so they shift the list in the
        // middle of the walk. They must not appear in the journal.
        for (int i = 0; i < 20; ++i)
            Add(*root, "new", 5, kEventDrag, 0, 0, 10, 10);
        EXPECT_TRUE(root->RemoveChild(WidgetPtr(thirdRaw)));
    };
    // Runs inside the slot of "second", which goes on to its base body afterwards. The widget must
    // therefore survive the loss of the list's reference, and "fourth" must still get its turn.
    second->onDrag = [&] { root->DetachAllChildren(); };
    // From here the list holds the only references.
    first.reset();
    second.reset();
    third.reset();
    fourth.reset();
    root->OnDrag({1, 1}, 0.0f, kDragBegan, true);
    EXPECT_EQ(journal, (Journal{"first drag (1,1) 0 1 all", "second drag (1,1) 0 1 all",
                                "fourth drag (1,1) 0 1 all"}));
    // The twenty widgets added during the walk are gone from the list as well.
    EXPECT_TRUE(root->GetChildren().empty());
}

// Named events climb through plain widgets to the first ancestor that overrides OnEvent.
class Catcher : public CWidget
{
public:
    explicit Catcher(const char* name) : CWidget(ShortString(name), 1, 0) {}
    // Does not call the base body, so an event that arrives here climbs no further.
    void OnEvent(const char* name, CBaseWidget* sender) override { caught.emplace_back(name, sender); }
    std::vector<std::pair<std::string, CBaseWidget*>> caught;
};

TEST(NamedEvents, ClimbToTheFirstAncestorThatOverridesOnEvent)
{
    // Also overrides OnEvent, so it would record the event if "catcher" let it through.
    CRefPtr<Catcher> top(new Catcher("top"));
    CRefPtr<Catcher> catcher(new Catcher("catcher"));
    CRefPtr<CWidget> mid1(new CWidget(ShortString("mid1"), 1, 0));
    CRefPtr<CWidget> mid2(new CWidget(ShortString("mid2"), 1, 0));
    CRefPtr<CWidget> leaf(new CWidget(ShortString("leaf"), 1, 0));
    top->AddChild(catcher);
    catcher->AddChild(mid1);
    mid1->AddChild(mid2);
    mid2->AddChild(leaf);

    // Sent to the parent of the leaf, not to the leaf. It passes "mid2" and "mid1", and the sender
    // stays the leaf all the way up.
    leaf->GetParent()->OnEvent("pressed", leaf.get());
    // Fatal on failure, because the next lines index the first element.
    ASSERT_EQ(catcher->caught.size(), 1u);
    EXPECT_EQ(catcher->caught[0].first, "pressed");
    EXPECT_EQ(catcher->caught[0].second, leaf.get());
    EXPECT_TRUE(top->caught.empty());
}

} // namespace
