// The arithmetic under the scroll bar, list, slider and checkbox: the shared corner test, the
// scroll range and thumb, the slider's position, the list's lines and scroll-bar rule, and the
// checkbox's arrangement and fade.

#include "engine/gui/CWidget.h"
#include "engine/gui/CheckboxLayout.h"
#include "engine/gui/CornerTest.h"
#include "engine/gui/ListLayout.h"
#include "engine/gui/ScrollMath.h"
#include "engine/gui/SliderMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ob::gui;
using ob::misc::FloatVector;
using ob::misc::IntVector;

// The test must not depend on corner order, since a mirrored widget turns its corners the other
// way round. Points exactly on an edge count as outside, so widgets that touch never both claim a
// point.
TEST(CornerTest, InsideIsStrictForEitherWinding)
{
    const std::array<FloatVector, 4> clockwise{{{10, 10}, {30, 10}, {30, 20}, {10, 20}}};
    const std::array<FloatVector, 4> counter{{{10, 20}, {30, 20}, {30, 10}, {10, 10}}};
    struct Case
    {
        FloatVector p;
        bool inside;
    };
    const Case cases[] = {
        {{20, 15}, true},  {{10.5f, 10.5f}, true}, {{10, 15}, false}, {{30, 15}, false},
        {{20, 10}, false}, {{20, 20}, false},      {{5, 15}, false},  {{20, 25}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsInsideCorners(clockwise, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(IsInsideCorners(counter, c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // With all corners in one place no point is strictly inside, so an empty widget can't be hit,
    // even at its own position.
    const std::array<FloatVector, 4> empty{{{10, 10}, {10, 10}, {10, 10}, {10, 10}}};
    EXPECT_FALSE(IsInsideCorners(empty, {10, 10}));
}

// The child covers x 5 to 15 and y 7 to 11 in its parent. The point (2, 2) would be inside if it
// were taken as local to the child, so it tells the two coordinate systems apart.
TEST(CornerTest, ChildCornersAreInParentCoordinates)
{
    CWidget child(ob::ShortString("c"), 0, 0);
    child.SetPosition(5, 7);
    child.SetSize(10, 4);
    EXPECT_TRUE(IsPointInChild(child, IntVector{6, 8}));
    EXPECT_FALSE(IsPointInChild(child, IntVector{2, 2}));
    EXPECT_FALSE(IsPointInChild(child, IntVector{15, 9})) << "the right edge is outside";
}

TEST(ScrollMath, RangeSetters)
{
    ScrollRange r;
    r.pageSize = 5;
    r.maxValue = 5;
    // The range never drops below 1, which keeps later divisions by maxValue away from zero.
    r.SetMax(0);
    EXPECT_FLOAT_EQ(r.maxValue, 1);
    EXPECT_FLOAT_EQ(r.pageSize, 1) << "a page larger than the new range is cut";

    r = ScrollRange{30, 100, 10};
    // 30 of 100 becomes 60 of 200.
    r.SetMax(200);
    EXPECT_FLOAT_EQ(r.value, 60) << "the value keeps its proportion";
    r = ScrollRange{90, 100, 10};
    // 90 * 50 / 100 = 45, which is past the 50 - 10 = 40 that SetValue would allow.
    r.SetMax(50);
    EXPECT_FLOAT_EQ(r.value, 45) << "no clamping by SetMax";

    r = ScrollRange{0, 100, 10};
    r.SetPage(0.5f);
    EXPECT_FLOAT_EQ(r.pageSize, 1);
    r.SetPage(300);
    EXPECT_FLOAT_EQ(r.pageSize, 100);

    r = ScrollRange{0, 100, 10};
    r.SetValue(-3);
    EXPECT_FLOAT_EQ(r.value, 0);
    r.SetValue(500);
    // The highest value is the range less one page, 100 - 10 = 90, where the last page is in view.
    EXPECT_FLOAT_EQ(r.value, 90);
    r.SetValue(42.5f);
    EXPECT_FLOAT_EQ(r.value, 42.5f);
}

TEST(ScrollMath, ThumbDragAndPage)
{
    const ScrollRange r{30, 100, 10};
    EXPECT_FLOAT_EQ(ScrollThumbLength(r, 205), 21) << "ceil(20.5)";
    // The offset uses the full range: 16 + 200 * 30 / 100 = 76. The thumb's end meets the track's
    // end at value 90, not 100.
    EXPECT_FLOAT_EQ(ScrollThumbOffset(r, 16, 200), 76);

    // A value no drag can produce, so the later checks can show that a refused drag leaves the
    // output untouched.
    float v = -1;
    // Track from 16, 200 long; thumb 20: travel 180 for a range of 90.
    ASSERT_TRUE(ScrollDragValue(r, 16 + 5 + 90, 5, 16, 200, 20, v));
    EXPECT_FLOAT_EQ(v, 45);
    ASSERT_TRUE(ScrollDragValue(r, 0, 5, 16, 200, 20, v));
    EXPECT_FLOAT_EQ(v, 0);
    ASSERT_TRUE(ScrollDragValue(r, 1000, 5, 16, 200, 20, v));
    EXPECT_FLOAT_EQ(v, 90);
    v = -1;
    EXPECT_FALSE(ScrollDragValue(ScrollRange{0, 10, 10}, 50, 0, 0, 200, 200, v)) << "thumb fills the track";
    EXPECT_FALSE(ScrollDragValue(r, 50, 0, 0, 0, 0, v)) << "a zero track does not drag";
    EXPECT_FLOAT_EQ(v, -1);

    // A click before the thumb's start goes back one page, 30 - 10 = 20; one at or after it goes
    // forward to 40. Results stay in range: 85 + 10 is cut to 90, and 5 - 10 to 0.
    EXPECT_FLOAT_EQ(ScrollPageStep(r, 10, 50), 20);
    EXPECT_FLOAT_EQ(ScrollPageStep(r, 50, 50), 40);
    EXPECT_FLOAT_EQ(ScrollPageStep(ScrollRange{85, 100, 10}, 99, 50), 90);
    EXPECT_FLOAT_EQ(ScrollPageStep(ScrollRange{5, 100, 10}, 0, 50), 0);
}

TEST(SliderMath, ThumbAndPosition)
{
    // Track 200, thumb 20, insets 10 and 10: travel 160.
    EXPECT_FLOAT_EQ(SliderThumbX(0.5f, 200, 10, 10, 20), 90);
    EXPECT_FLOAT_EQ(SliderThumbX(0, 200, 10, 10, 20), 10);
    struct Case
    {
        float x;
        float value;
    };
    // The pointer marks the thumb's middle, so half its width comes off along with the inset: (100
    // - 10 - 10) / 160 = 0.5 and (60 - 20) / 160 = 0.25. Positions beyond the travel are clamped
    // to 0 or 1.
    for (const Case& c : {Case{100, 0.5f}, Case{5, 0}, Case{195, 1}, Case{60, 0.25f}})
        EXPECT_FLOAT_EQ(SliderValueFromPosition(c.x, 200, 10, 10, 20), c.value) << c.x;
    EXPECT_FLOAT_EQ(SliderValueFromPosition(150, 200, 10, 10, 180), 0) << "thumb fills the travel";
    EXPECT_FLOAT_EQ(SliderValueFromPosition(150, 100, 10, 10, 180), 0) << "negative travel";
    EXPECT_FLOAT_EQ(ClampUnit(1.7f), 1);
    EXPECT_FLOAT_EQ(ClampUnit(-0.2f), 0);
}

TEST(ListLayout, LinesAndScrollBar)
{
    const float h = ListLineHeight(20, 2, 2);
    EXPECT_FLOAT_EQ(h, 24);
    // (150 - 5 - 5) / 24 = 5.833. The fraction decides whether a bar is needed, while the page
    // size takes whole lines only: six lines don't fit, and the page is 5.
    const float fit = ListLinesThatFit(150, 5, 5, h);
    EXPECT_NEAR(fit, 5.833f, 0.001f);

    const ListScrollRule five = ListScrollBarRule(5, fit);
    EXPECT_FALSE(five.shown);
    const ListScrollRule six = ListScrollBarRule(6, fit);
    EXPECT_TRUE(six.shown);
    EXPECT_FLOAT_EQ(six.maxValue, 6);
    EXPECT_FLOAT_EQ(six.pageSize, 5);
    const ListScrollRule tiny = ListScrollBarRule(3, 0.4f);
    EXPECT_TRUE(tiny.shown);
    EXPECT_FLOAT_EQ(tiny.pageSize, 1) << "at least one line";

    EXPECT_FLOAT_EQ(ListScrollOffset(h, 1.5f), 36);
    EXPECT_FLOAT_EQ(ListScrollOffset(h, -1), 0);
    EXPECT_FLOAT_EQ(ListLineY(2, h, 5, 36), 48 + 5 - 36);

    // -1 stands for no selection and is valid even for an empty list. Other indices must lie from
    // 0 to the count less one.
    EXPECT_TRUE(ListSelectionIsValid(-1, 0));
    EXPECT_TRUE(ListSelectionIsValid(2, 3));
    EXPECT_FALSE(ListSelectionIsValid(3, 3));
    EXPECT_FALSE(ListSelectionIsValid(-2, 3));
}

TEST(CheckboxLayout, ArrangementAndFade)
{
    // Argument 0 puts the label first: the box starts at 50 + 4 = 54, and the 10 x 12 check is
    // centred in it at 54 + 5 = 59 and y 4. With 1 the box comes first and the label starts at 20
    // + 4 = 24. The total width is 74 either way.
    const CheckboxArrangement left = ArrangeCheckbox(0, 4, 50, {20, 20}, {10, 12});
    EXPECT_FLOAT_EQ(left.label.x, 0);
    EXPECT_FLOAT_EQ(left.box.x, 54);
    EXPECT_FLOAT_EQ(left.check.x, 59);
    EXPECT_FLOAT_EQ(left.check.y, 4);
    EXPECT_FLOAT_EQ(left.size.x, 74);
    EXPECT_FLOAT_EQ(left.size.y, 20);
    const CheckboxArrangement right = ArrangeCheckbox(1, 4, 50, {20, 20}, {20, 20});
    EXPECT_FLOAT_EQ(right.box.x, 0);
    EXPECT_FLOAT_EQ(right.label.x, 24);
    EXPECT_FLOAT_EQ(right.size.x, 74);

    struct Case
    {
        int32_t elapsed;
        int32_t clamped;
        int32_t alpha;
    };
    for (const Case& c : {Case{-30, 0, 0}, Case{100, 100, 127}, Case{200, 200, 255}, Case{450, 200, 255}})
    {
        // CheckFadeAlpha clamps the elapsed time in place, so it gets a copy. For 100 of 200, 255
        // * 100 / 200 = 127.5 is cut to 127; 450 is brought back to 200 and gives 255.
        int32_t e = c.elapsed;
        EXPECT_EQ(CheckFadeAlpha(e, 200), c.alpha) << c.elapsed;
        EXPECT_EQ(e, c.clamped);
    }
}
