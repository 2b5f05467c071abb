// Dragging, the glide after a fling with its per-axis stops, targets that clamp, and the drag
// dropped after being held still.

#include "Game/Windows/Common/CDragHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

using game::CDragHandler;
using ob::misc::IntVector;
using State = CDragHandler::State;

// Follows every request within its bounds.
struct Target : CDragHandler::CDraggable
{
    // Clamping lets a target end up somewhere other than requested, which the handler can see only
    // through GetPosition. Each request is counted, even one that changes nothing.
    void MoveTo(const IntVector& p) override
    {
        position = {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)};
        ++moves;
    }
    IntVector GetPosition() const override { return position; }

    IntVector position;
    // The full int range as default makes the clamp do nothing until a test narrows it.
    int32_t minX = INT_MIN, maxX = INT_MAX, minY = INT_MIN, maxY = INT_MAX;
    int moves = 0;
};

// Press at (0, 0), drag to the release point over elapsed ms in one move, release there.
void Fling(CDragHandler& drag, const IntVector& release, int32_t elapsed)
{
    // Pressing at the origin makes the release point equal to the whole distance dragged, so the
    // expected velocity is simply release / elapsed. With elapsed 0 no update runs, and press and
    // release fall into the same frame.
    drag.OnTouchDown({0, 0});
    if (elapsed > 0)
        drag.Update(elapsed);
    drag.OnTouchMove(release);
    EXPECT_TRUE(drag.OnTouchUp(release));
}

TEST(CDragHandlerTest, DragMovesTheTargetByThePointerSteps)
{
    Target target;
    target.position = {100, 50};
    CDragHandler drag(&target, 0.004f);
    EXPECT_FALSE(drag.OnTouchMove({5, 5})); // no drag under way
    drag.OnTouchDown({10, 10});
    // The steps are differences between pointer positions: (+5, -3), then (+5, 0), which take the
    // target from (100, 50) to (110, 47). Where the pointer stands relative to the target plays no
    // part.
    EXPECT_TRUE(drag.OnTouchMove({15, 7}));
    EXPECT_TRUE(drag.OnTouchMove({20, 7}));
    EXPECT_EQ(target.position.x, 110);
    EXPECT_EQ(target.position.y, 47);
    // The release applies its own last step.
    EXPECT_TRUE(drag.OnTouchUp({21, 9}));
    // The release at (21, 9) is (+1, +2) from the last move, giving (111, 49). It also ends the
    // drag, so a second release is refused.
    EXPECT_EQ(target.position.x, 111);
    EXPECT_EQ(target.position.y, 49);
    EXPECT_FALSE(drag.OnTouchUp({21, 9}));
}

TEST(CDragHandlerTest, ReleasesThatDoNotGlide)
{
    struct Case
    {
        const char* name;
        float deceleration;
        IntVector release;
        int32_t elapsed;
    };
    // Each case lacks one thing a glide needs: distance, time to measure a speed over, or a
    // deceleration to stop it.
    const Case cases[] = {
        {"released at the press point", 0.004f, {0, 0}, 100},
        {"released in the frame of the press", 0.004f, {80, 40}, 0},
        {"no deceleration: dragging only", 0.0f, {80, 40}, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Target target;
        CDragHandler drag(&target, c.deceleration);
        Fling(drag, c.release, c.elapsed);
        EXPECT_EQ(drag.GetState(), State::kIdle);
        const IntVector at = target.position;
        const int moves = target.moves;
        for (int frame = 0; frame < 5; ++frame)
            drag.Update(16);
        // Comparing the number of requests as well catches a handler that keeps moving the target
        // to the place where it already stands.
        EXPECT_EQ(target.moves, moves);
        EXPECT_EQ(target.position.x, at.x);
        EXPECT_EQ(target.position.y, at.y);
    }
}

TEST(CDragHandlerTest, DecelerationActsAlongTheDirectionOfTheDrag)
{
    struct Case
    {
        const char* name;
        IntVector release; // after 100 ms
        float ax, ay;
    };
    // The expected acceleration is the deceleration against the drag's unit direction. For (-60,
    // 80) the length is 100 and the direction (-0.6, 0.8), so 0.004 gives (0.0024, -0.0032).
    const Case cases[] = {
        {"horizontal", {100, 0}, -0.004f, 0.0f},
        {"vertical, upwards", {0, -100}, 0.0f, 0.004f},
        {"3-4-5, to the left", {-60, 80}, 0.0024f, -0.0032f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Target target;
        CDragHandler drag(&target, 0.004f);
        Fling(drag, c.release, 100);
        // An assertion rather than an expectation, since the velocity and acceleration checks mean
        // nothing without a glide.
        ASSERT_EQ(drag.GetState(), State::kGliding);
        EXPECT_FLOAT_EQ(drag.GetVelocity().x, static_cast<float>(c.release.x) / 100.0f);
        EXPECT_FLOAT_EQ(drag.GetVelocity().y, static_cast<float>(c.release.y) / 100.0f);
        EXPECT_NEAR(drag.GetAcceleration().x, c.ax, 1e-7f);
        EXPECT_NEAR(drag.GetAcceleration().y, c.ay, 1e-7f);
        // An axis without velocity stops at once; the other carries on.
        const IntVector released = target.position;
        drag.Update(16);
        EXPECT_EQ(drag.GetState(), State::kGliding);
        if (c.release.x == 0)
        {
            EXPECT_EQ(target.position.x, released.x);
        }
        if (c.release.y == 0)
        {
            EXPECT_EQ(target.position.y, released.y);
        }
    }
}

// The numbers follow from uniform deceleration: at 1 px per ms and 0.004 px per ms² the speed is
// used up after 1 / 0.004 = 250 ms, over 1 / (2 * 0.004) = 125 px.
TEST(CDragHandlerTest, OnePixelPerMsStopsAfter250MsWithin125Px)
{
    Target target;
    CDragHandler drag(&target, 0.004f);
    Fling(drag, {100, 0}, 100);
    ASSERT_EQ(drag.GetState(), State::kGliding);
    int32_t t = 0;
    int32_t lastX = target.position.x;
    // The limit on t ends the loop even if the glide never stops, so the test fails instead of
    // hanging.
    while (drag.GetState() == State::kGliding && t < 1000)
    {
        drag.Update(10);
        t += 10;
        EXPECT_GE(target.position.x, lastX) << t; // slowing, never turning back
        lastX = target.position.x;
    }
    // The update that reaches 250 ms ends the glide without another step, so the position expected
    // below is the one from 240 ms.
    EXPECT_EQ(t, 250);
    EXPECT_EQ(target.position.x, 100 + 124); // 240 - 0.002 x 240² = 124.8, truncated
    EXPECT_LE(target.position.x - 100, 125);
    EXPECT_EQ(target.position.y, 0);
}

TEST(CDragHandlerTest, ClampingBothAxesEndsTheGlideOneAxisDoesNot)
{
    struct Case
    {
        const char* name;
        int32_t maxX, maxY;
        State after;
    };
    // Both limits lie beyond the release point (100, 100), so the drag itself is not clamped and
    // only the glide meets the border.
    const Case cases[] = {
        {"both axes at the border", 105, 105, State::kIdle},
        {"only x at the border", 105, INT_MAX, State::kGliding},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Target target;
        target.maxX = c.maxX;
        target.maxY = c.maxY;
        CDragHandler drag(&target, 0.004f);
        Fling(drag, {100, 100}, 100);
        ASSERT_EQ(drag.GetState(), State::kGliding);
        // Each axis starts at 1 px per ms and slows by about 0.0028, so 16 ms cover 16 - 0.36 =
        // 15.64 px, truncated to 15.
        drag.Update(16); // wants (115, 115)
        EXPECT_EQ(target.position.x, 105);
        EXPECT_EQ(drag.GetState(), c.after);
    }
}

TEST(CDragHandlerTest, ADragHeldStillFor3000MsIsDropped)
{
    Target target;
    CDragHandler drag(&target, 0.004f);
    drag.OnTouchDown({0, 0});
    drag.Update(2000);
    EXPECT_TRUE(drag.OnTouchMove({10, 0})); // a move gives it the full time again
    // Without the fresh start given by the move, 2000 + 2999 ms would already be past the limit.
    // The next single millisecond completes 3000.
    drag.Update(2999);
    EXPECT_EQ(drag.GetState(), State::kDragging);
    drag.Update(1);
    EXPECT_EQ(drag.GetState(), State::kIdle);
    const int moves = target.moves;
    // The pointer is still down for the player, but its later events must be refused and must not
    // move the target.
    EXPECT_FALSE(drag.OnTouchMove({50, 0}));
    EXPECT_FALSE(drag.OnTouchUp({90, 0}));
    EXPECT_EQ(target.moves, moves);
    EXPECT_EQ(target.position.x, 10);
}

TEST(CDragHandlerTest, APressDuringAGlideStopsIt)
{
    Target target;
    CDragHandler drag(&target, 0.004f);
    Fling(drag, {100, 0}, 100);
    drag.Update(16);
    const IntVector at = target.position;
    // Only 16 ms of the 250 ms glide have passed, so the target still has speed. The update after
    // the press would carry it on if the press had not ended the glide.
    drag.OnTouchDown({at.x, at.y});
    EXPECT_EQ(drag.GetState(), State::kDragging);
    drag.Update(16);
    EXPECT_EQ(target.position.x, at.x);
}

} // namespace
