/*
 * Checks the PID controller and the view camera whose zoom and position are moved by such
 * controllers. Time comes from a fake clock: a test advances it and steps the time system, or
 * writes the elapsed time of a timer directly, then calls Update. The camera tests set a target,
 * or pan and zoom at once, and compare the result with numbers for a view of 1024 x 768, whose
 * centre is (512, 384). Limits on zoom and position are applied along the way, and an observer is
 * told when movement ends.
 */
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/misc/CPid.h"
#include "os/clock.h"

#include <gtest/gtest.h>

namespace
{

using ob::core::CTimeSystem;
using ob::graphics::CViewCamera;
using ob::misc::CPid;
using ob::misc::CPidParameters;
using ob::misc::FloatVector;

// A time system on a clock the test moves.
class ManualTime : public ::testing::Test
{
protected:
    // Moving the clock is not enough: Step makes the time system take up the new time, so it has
    // to follow, and Update of a camera comes after both.
    void Advance(uint64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Step();
    }
    // Declared before the time system, which is constructed with a reference to it and must be
    // destroyed first.
    os::FakeClock m_Clock{1000};
    CTimeSystem m_Time{m_Clock};
};

using PidController = ManualTime;

TEST_F(PidController, StepTable)
{
    struct Case
    {
        const char* name;
        CPidParameters params;
        float setPoint, initial, measured;
        int32_t elapsed;
        float output;
        bool settled;
    };
    // The parameters are, in order, the proportional, integral and derivative factors, the
    // settling tolerance, two output bounds and the longest time step. Both bounds at zero mean no
    // output clamp, and a step of zero means no limit, as the "plain" case shows.
    const Case cases[] = {
        // dt 0: nothing moves, not even the settled flag
        {"dt0", {1, 1, 1, 100, 0, 0, 0}, 10, 3, 10, 0, 3, false},
        // dt 10: e = 5, I = 0 + 0.1*10*5 = 5, D = 5*(0.2/10) = 0.1, out = 0.5*5 + 5 + 0.1
        {"plain", {0.5f, 0.1f, 0.2f, 0, 0, 0, 0}, 5, 0, 0, 10, 7.6f, false},
        // the step clamp: dt 50 limited to 10, same result as above
        {"stepclamp", {0.5f, 0.1f, 0.2f, 0, 0, 0, 10}, 5, 0, 0, 50, 7.6f, false},
        // output clamp with swapped bounds [-5, 5]
        {"clampswap", {0.5f, 0.1f, 0.2f, 0, 5, -5, 0}, 5, 0, 0, 10, 5.0f, false},
        // only one non-zero bound still clamps: [0, 2]
        {"clampone", {0.5f, 0.1f, 0.2f, 0, 0, 2, 0}, 5, 0, 0, 10, 2.0f, false},
        // settled when tolerance >= |e|
        {"settled", {0, 0, 0, 1.0f, 0, 0, 0}, 5, 0, 4, 10, 0.0f, true},
        {"notsettled", {0, 0, 0, 0.99f, 0, 0, 0}, 5, 0, 4, 10, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPid<float> pid(c.params, c.setPoint, c.initial, m_Time);
        // Sets the time step without the clock: the controller starts from a last time of 0, so
        // this value is its first dt.
        pid.GetTimer()->m_Elapsed = c.elapsed;
        pid.Update(c.measured);
        EXPECT_NEAR(pid.GetOutput(), c.output, 1e-4);
        EXPECT_EQ(pid.IsSettled(), c.settled);
    }
}

TEST_F(PidController, IntegralStaysUnclampedAndLastTimeAdvancesPastTheClamp)
{
    CPid<float> pid({0, 1, 0, 0, -1, 1, 10}, 1, 0, m_Time);
    pid.GetTimer()->m_Elapsed = 100; // dt limited to 10: integral 10, output clamped to 1
    pid.Update(0);
    EXPECT_FLOAT_EQ(pid.GetOutput(), 1);
    pid.GetTimer()->m_Elapsed = 101; // dt 1 (last time became 100): integral 11 - 2*1 = 9 -> still 1
    pid.Update(3);
    // This result rules out two mistakes. A sum cut to the bound 1 would now be 1 - 2 = -1. A last
    // time moved by only the limited 10 would give dt 91, limited to 10 again, and 10 - 20 = -10,
    // also clamped to -1.
    EXPECT_FLOAT_EQ(pid.GetOutput(), 1);
    pid.GetTimer()->m_Elapsed = 111; // dt 10, e = -2: 9 - 20 = -11 -> -1 only if the sum was kept
    pid.Update(3);
    EXPECT_FLOAT_EQ(pid.GetOutput(), -1);
}

// A copy continues from the same elapsed time but on a separate timer, so moving one leaves the
// other where it was.
TEST_F(PidController, CopyHasItsOwnTimer)
{
    CPid<float> a({1, 0, 0, 0, 0, 0, 0}, 5, 0, m_Time);
    Advance(30);
    CPid<float> b(a);
    ASSERT_NE(a.GetTimer(), b.GetTimer());
    EXPECT_EQ(b.GetTimer()->m_Elapsed, a.GetTimer()->m_Elapsed);
    b.GetTimer()->m_Elapsed += 5;
    EXPECT_NE(b.GetTimer()->m_Elapsed, a.GetTimer()->m_Elapsed);
}

class ViewCamera : public ManualTime
{
protected:
    // The time system belongs to the base class, so it exists before the camera gets its address
    // and is destroyed after the camera.
    ViewCamera() { m_Camera.SetTimeSystem(&m_Time); }
    CViewCamera m_Camera;
};

TEST_F(ViewCamera, DefaultsFitAtUnitZoomInEveryMode)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        for (bool immediate : {true, false})
        {
            CViewCamera cam;
            cam.SetTimeSystem(&m_Time);
            cam.m_FitMode = mode;
            cam.FitContent(immediate);
            // Targets are compared instead of current values, so one check serves both the
            // immediate fit and the one that glides.
            const FloatVector z = cam.m_Zoom.GetTarget(), p = cam.m_Position.GetTarget();
            EXPECT_FLOAT_EQ(z.x, 1);
            EXPECT_FLOAT_EQ(z.y, 1);
            EXPECT_FLOAT_EQ(p.x, 512);
            EXPECT_FLOAT_EQ(p.y, 384);
        }
    }
}

TEST_F(ViewCamera, FitModesOnWideContent)
{
    // Each axis is fitted by itself: 1024 / 2048 = 0.5 on x and 768 / 768 = 1 on y. The lower zoom
    // limit is put below 0.5 so that it does not hide the result.
    m_Camera.m_ContentSize = {2048, 768};
    m_Camera.m_MinZoom = {0.25f, 0.25f};
    m_Camera.FitContent(true);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom.value.x, 0.5f);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom.value.y, 1.0f);

    // In this mode a work area as large as the content gives zoom 1 on both axes, and the camera
    // stands at the content's centre, 2048 / 2 = 1024 and 768 / 2 = 384.
    m_Camera.m_FitMode = 1;
    m_Camera.m_WorkArea = {0, 0, 2048, 768};
    m_Camera.FitContent(true);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom.value.x, 1);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom.value.y, 1);
    EXPECT_FLOAT_EQ(m_Camera.m_Position.value.x, 1024);
    EXPECT_FLOAT_EQ(m_Camera.m_Position.value.y, 384);
}

TEST_F(ViewCamera, PanAndZoomOnlyInFreeModeAndUnlocked)
{
    // A wide zoom range and large content leave room to move, so that the mode or the lock is what
    // stops the calls below and not a clamp. Mode 2 is the free one, refused here only because it
    // is locked.
    m_Camera.m_MaxZoom = {4, 4};
    m_Camera.m_ContentSize = {4096, 4096};
    struct Case
    {
        int mode;
        bool locked;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}})
    {
        CViewCamera cam(m_Camera);
        cam.m_FitMode = c.mode;
        cam.m_Locked = c.locked;
        cam.Pan({100, 100});
        cam.ZoomAt(2, {0, 0});
        EXPECT_FLOAT_EQ(cam.m_Position.value.x, 512);
        EXPECT_FLOAT_EQ(cam.m_Position.value.y, 384);
        EXPECT_FLOAT_EQ(cam.m_Zoom.value.x, 1);
        EXPECT_FALSE(cam.m_Changed);
    }
}

TEST_F(ViewCamera, ZoomAtKeepsThePointUnderTheCursor)
{
    m_Camera.m_FitMode = 2;
    m_Camera.m_MaxZoom = {4, 4};
    CViewCamera centre(m_Camera);
    // The cursor is at the centre of the view, so the zoom changes and the position does not.
    centre.ZoomAt(2, {512, 384});
    EXPECT_FLOAT_EQ(centre.m_Zoom.value.x, 2);
    EXPECT_FLOAT_EQ(centre.m_Position.value.x, 512);
    EXPECT_FLOAT_EQ(centre.m_Position.value.y, 384);
    EXPECT_TRUE(centre.m_Changed);

    CViewCamera corner(m_Camera);
    corner.ZoomAt(2, {0, 0}); // content point (0, 0) is under the corner
    // At zoom 2 the view shows half as much, 512 x 384. To keep content point (0, 0) in the corner
    // the centre must be half of that away, at (256, 192).
    EXPECT_FLOAT_EQ(corner.m_Position.value.x, 256);
    EXPECT_FLOAT_EQ(corner.m_Position.value.y, 192);
    const FloatVector c = corner.ScreenToScene({0, 0});
    EXPECT_FLOAT_EQ(c.x, 0);
    EXPECT_FLOAT_EQ(c.y, 0);
}

// At zoom 1 half the view is 512 wide, so on content 2048 wide the centre may go from 512 to 2048
// - 512 = 1536. A pan beyond that ends on the bound and is not refused.
TEST_F(ViewCamera, PanSticksAtTheLeftBound)
{
    m_Camera.m_FitMode = 2;
    m_Camera.m_ContentSize = {2048, 768};
    m_Camera.m_Position.value = {1024, 384};
    m_Camera.Pan({-5000, 0});
    EXPECT_FLOAT_EQ(m_Camera.m_Position.value.x, 512);
    m_Camera.Pan({100000, 0}); // and at the right one
    EXPECT_FLOAT_EQ(m_Camera.m_Position.value.x, 2048 - 512);
}

TEST_F(ViewCamera, ClampZoomSwapsBoundsAndGuardsEmptyContent)
{
    m_Camera.m_ContentSize = {2048, 768};
    m_Camera.m_MinZoom = {0.1f, 0.1f};
    m_Camera.m_MaxZoom = {0.25f, 0.25f}; // below the fit zoom 0.5 on x and 1 on y
    FloatVector z{0.1f, 3};
    EXPECT_TRUE(m_Camera.ClampZoom(z));
    // The fit zoom acts as the lower limit where it exceeds the minimum. On x that gives 0.5
    // against a maximum of 0.25, so the two are swapped to the range 0.25 to 0.5 and 0.1 rises to
    // 0.25. On y the range becomes 0.25 to 1, and 3 drops to 1.
    EXPECT_FLOAT_EQ(z.x, 0.25f);
    EXPECT_FLOAT_EQ(z.y, 1.0f);
    FloatVector inside{0.3f, 0.5f};
    EXPECT_FALSE(m_Camera.ClampZoom(inside));

    m_Camera.m_Insets = {1024, 0, 1024, 0}; // nothing left between the insets: no fit term on x
    FloatVector z2{0.05f, 1};
    EXPECT_TRUE(m_Camera.ClampZoom(z2));
    // Without the fit term the range on x is the plain 0.1 to 0.25, so 0.05 rises to 0.1. A
    // division by the empty width is avoided this way.
    EXPECT_FLOAT_EQ(z2.x, 0.1f);

    m_Camera.m_BoundsEnabled = false;
    FloatVector z3{9, 9};
    // With the bounds off both clamps leave their argument alone and return false, which stands
    // for "not changed".
    EXPECT_FALSE(m_Camera.ClampZoom(z3));
    FloatVector p{-100, -100};
    EXPECT_FALSE(m_Camera.ClampPosition(p, false));
}

TEST_F(ViewCamera, StraightGlideWithinToleranceStartsNothing)
{
    m_Camera.m_Position.straight = true;
    m_Camera.m_Position.SetTarget({513, 384}); // 1 < tolerance 2
    EXPECT_FALSE(m_Camera.m_Position.IsRunning());
    // The target is 100 pixels to the right of the starting point 512, so the unit direction is 1
    // on x.
    m_Camera.m_Position.SetTarget({612, 384});
    ASSERT_TRUE(m_Camera.m_Position.IsRunning());
    EXPECT_FLOAT_EQ(m_Camera.m_Position.direction.x, 1);
    EXPECT_FLOAT_EQ(m_Camera.m_Position.GetTarget().x, 612);
}

TEST_F(ViewCamera, StraightGlideArrives)
{
    // Bounds are off so that no clamp can cut the path short before the target.
    m_Camera.m_BoundsEnabled = false;
    m_Camera.m_Position.straight = true;
    m_Camera.m_Position.SetTarget({812, 784}); // distance 500 along (0.6, 0.8)
    // The frame limit turns a glide that never arrives into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 2000 && m_Camera.m_Position.IsRunning(); ++i)
    {
        Advance(16);
        m_Camera.Update();
    }
    EXPECT_FALSE(m_Camera.m_Position.IsRunning());
    EXPECT_NEAR(m_Camera.m_Position.value.x, 812, 1e-3);
    EXPECT_NEAR(m_Camera.m_Position.value.y, 784, 1e-3);
}

TEST_F(ViewCamera, GlidePastTheBoundsIsClampedAndStoppedObserverOnce)
{
    m_Camera.m_FitMode = 2;
    m_Camera.m_ContentSize = {2048, 768};
    m_Camera.m_Position.value = {1024, 384};
    int calls = 0;
    m_Camera.m_OnSettled = [&] { ++calls; };
    // The target lies left of the lowest allowed centre, 512. Once clamped there the glide can get
    // no closer, so it has to be stopped at the bound or it would keep running until the frame
    // limit.
    m_Camera.m_Position.SetTarget({0, 384});
    int frames = 0;
    while (m_Camera.m_Position.IsRunning() && frames < 1000)
    {
        Advance(16);
        m_Camera.Update();
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_FLOAT_EQ(m_Camera.m_Position.value.x, 512);
    // More updates at rest must not call the observer again: it reports the end of a movement, not
    // the state of standing still.
    for (int i = 0; i < 5; ++i)
    {
        Advance(16);
        m_Camera.Update();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_Camera.m_Changed);
}

TEST_F(ViewCamera, ObserverOnceIsCleared)
{
    int calls = 0;
    m_Camera.m_BoundsEnabled = false;
    m_Camera.m_OnSettled = [&] { ++calls; };
    m_Camera.m_OnSettledOnce = true;
    // The distance to the target is only 1 on each axis, far within this tolerance. Settling also
    // puts the value exactly on the target, which is why the zoom reads 2 after a single step.
    m_Camera.m_Zoom.params.error = 1000; // settles on the first step
    m_Camera.m_Zoom.SetTarget({2, 2});
    Advance(16);
    m_Camera.Update();
    EXPECT_EQ(calls, 1);
    // With the once flag set the observer is dropped after its call, so a later movement would not
    // report to it.
    EXPECT_FALSE(m_Camera.m_OnSettled);
    EXPECT_FLOAT_EQ(m_Camera.m_Zoom.value.x, 2);
}

TEST_F(ViewCamera, CopiesCloneControllersButNotTheObserver)
{
    m_Camera.m_OnSettled = [] {};
    // Setting a target creates the controllers that the copy has to clone. Shared controllers or
    // timers would let one camera move the other.
    m_Camera.m_Zoom.SetTarget({0.5f, 0.5f});
    CViewCamera copy(m_Camera);
    EXPECT_FALSE(copy.m_OnSettled);
    ASSERT_TRUE(copy.m_Zoom.x);
    EXPECT_NE(copy.m_Zoom.x.get(), m_Camera.m_Zoom.x.get());
    EXPECT_NE(copy.m_Zoom.x->GetTimer(), m_Camera.m_Zoom.x->GetTimer());
    EXPECT_FLOAT_EQ(copy.m_Zoom.GetTarget().x, 0.5f);
    CViewCamera assigned;
    // Gives the assigned camera an observer of its own, to show that assignment neither takes over
    // the source's observer nor clears the existing one, while the controllers are still cloned.
    assigned.m_OnSettled = [] {};
    assigned = m_Camera;
    EXPECT_TRUE(assigned.m_OnSettled); // keeps its own
    EXPECT_NE(assigned.m_Zoom.x.get(), m_Camera.m_Zoom.x.get());
}

} // namespace
