/*
 * Tests the base class of the gesture recognizers and the tap detector. The base tests cover the
 * state value and the link between two recognizers, where one waits for another and hears of its
 * failure or success. The tap tests feed presses, moves and releases with explicit points and
 * times, so no clock is involved, and a recording delegate collects the state changes and taps
 * that come out.
 */
#include "engine/gui/CBaseGestureRecognizer.h"
#include "engine/gui/CTapRecognizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ob::gui::gestures
{
namespace
{

using misc::IntVector;

// Records the calls a waiting recognizer receives. Reset also runs the base version, so the state
// really returns to idle, while the failure call is only noted and leaves the state alone.
class RecordingRecognizer : public CBaseGestureRecognizer
{
public:
    RecordingRecognizer() : CBaseGestureRecognizer("CRecording", kGestureTap) {}
    void Reset() override
    {
        calls.push_back("Reset");
        CBaseGestureRecognizer::Reset();
    }
    void OnDependencyFailed() override { calls.push_back("OnDependencyFailed"); }
    std::vector<std::string> calls;
};

TEST(GestureRecognizerBase, StartsIdleWaitingForNothingAndResetGoesBackToIdle)
{
    CBaseGestureRecognizer r("CDragGestureRecognizer", kGestureDrag);
    EXPECT_EQ(r.GetState(), kGestureIdle);
    EXPECT_EQ(r.GetName(), "CDragGestureRecognizer");
    EXPECT_EQ(r.GetGestureType(), kGestureDrag);
    EXPECT_EQ(r.GetWaitsFor(), -1);
    EXPECT_EQ(r.GetDependent(), nullptr);
    r.SetState(kGestureBegan);
    r.TouchesBegan({{1, 2}}, 10);
    r.TouchesMoved({}, 11);
    r.TouchesEnded({}, 12);
    r.Update();
    EXPECT_EQ(r.GetState(), kGestureBegan); // the base slots do nothing
    r.Reset();
    EXPECT_EQ(r.GetState(), kGestureIdle);
}

// Tries each value from 0 to 6 to pin both edges of the range: 2 and 6 are not finished.
TEST(GestureRecognizerBase, FinishedStatesAreThreeToFive)
{
    CBaseGestureRecognizer r("r", kGestureTap);
    const struct
    {
        int32_t state;
        bool finished;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}, {5, true}, {6, false}};
    for (const auto& c : cases)
    {
        r.SetState(c.state);
        EXPECT_EQ(r.IsFinished(), c.finished) << c.state;
    }
}

TEST(GestureRecognizerBase, SetStateTellsALiveDependentOnlyOnFailedAndRecognized)
{
    auto waitedFor = std::make_shared<CBaseGestureRecognizer>("a", kGestureTap);
    auto waiting = std::make_shared<RecordingRecognizer>();
    waiting->SetWaitsFor(kGestureTap);
    waitedFor->SetDependent(waiting);

    // None of these states concerns the dependent, not even 3 and 4, which count as finished.
    for (int32_t s : {0, 1, 2, 3, 4})
        waitedFor->SetState(s);
    EXPECT_TRUE(waiting->calls.empty());

    // Moves the waiting one out of idle, so that the reset caused by the success below shows in
    // its state and not only in the call list.
    waiting->SetState(kGestureBegan);
    waitedFor->SetState(kGestureFailed);
    EXPECT_EQ(waiting->calls, (std::vector<std::string>{"OnDependencyFailed"}));
    EXPECT_EQ(waitedFor->GetState(), kGestureFailed);

    waitedFor->SetState(kGestureRecognized);
    EXPECT_EQ(waiting->calls, (std::vector<std::string>{"OnDependencyFailed", "Reset"}));
    EXPECT_EQ(waiting->GetState(), kGestureIdle);
}

TEST(GestureRecognizerBase, DependentThatIsGoneIsNotCalled)
{
    auto waitedFor = std::make_shared<CBaseGestureRecognizer>("a", kGestureTap);
    {
        // The inner scope holds the only owner. SetDependent does not keep the recognizer alive,
        // so it dies at the closing brace and the link reads as null.
        auto waiting = std::make_shared<RecordingRecognizer>();
        waitedFor->SetDependent(waiting);
    }
    EXPECT_EQ(waitedFor->GetDependent(), nullptr);
    waitedFor->SetState(kGestureFailed); // must not reach the destroyed one (ASan would tell)
    waitedFor->SetState(kGestureRecognized);
    waitedFor.reset(); // nor in the destructor
}

// Destroying a recognizer releases the one waiting for it: its wait goes back to -1, or it would
// wait for a result that can no longer come. This happens without a reset or failure call.
TEST(GestureRecognizerBase, DestroyingTheOneWaitedForStopsTheWait)
{
    auto waiting = std::make_shared<RecordingRecognizer>();
    waiting->SetWaitsFor(kGestureDoubleTap);
    auto waitedFor = std::make_shared<CBaseGestureRecognizer>("b", kGestureDoubleTap);
    waitedFor->SetDependent(waiting);
    waitedFor.reset();
    EXPECT_EQ(waiting->GetWaitsFor(), -1);
    EXPECT_TRUE(waiting->calls.empty());
}

// ---- the tap detector ----

using _private::CTapRecognizer;

// Keeps each reported tap and the state at the time of each change. It also checks that the sender
// is the expected detector, so the pointer to it must be set before the first event.
class TapRecorder : public CTapRecognizer::Delegate
{
public:
    void OnTapRecognized(CTapRecognizer& r, const TouchPoints& startPoints, int32_t time) override
    {
        EXPECT_EQ(&r, tap);
        taps.push_back({startPoints, time});
    }
    void OnTapStateChanged(CTapRecognizer& r) override
    {
        EXPECT_EQ(&r, tap);
        states.push_back(r.GetTapState());
    }
    CTapRecognizer* tap = nullptr;
    struct Tap
    {
        TouchPoints points;
        int32_t time;
    };
    std::vector<Tap> taps;
    std::vector<int32_t> states;
};

class TapRecognizerTest : public testing::Test
{
protected:
    // The delegate is declared before the detector, so it exists when its address is handed over
    // and outlives the detector.
    TapRecognizerTest() { delegate.tap = &tap; }
    TapRecorder delegate;
    CTapRecognizer tap{&delegate};
};

// A start time of -1 and an empty point list mean that there is no press. The distance limit is
// stored squared: 100 stands for 10 units.
TEST_F(TapRecognizerTest, Defaults)
{
    EXPECT_EQ(tap.GetDelegate(), &delegate);
    EXPECT_EQ(tap.GetTapState(), 0);
    EXPECT_TRUE(tap.GetStartPoints().empty());
    EXPECT_EQ(tap.GetStartTime(), -1);
    EXPECT_EQ(tap.GetMaxDuration(), 100);
    EXPECT_EQ(tap.GetMaxDistanceSquared(), 100);
}

// Both limits are inclusive. A release 100 ms after the press still counts and 101 does not; an
// offset of (8, 6) gives 64 + 36 = 100 and passes, while 11 units give 121 and fail.
TEST_F(TapRecognizerTest, PressAndReleaseWithinTheLimitsIsATap)
{
    // {release time, release point, recognized}; the press is at (50, 50) at time 1000.
    const struct
    {
        int32_t time;
        IntVector at;
        bool tap;
    } cases[] = {
        {1000, {50, 50}, true},  {1100, {50, 50}, true}, // 100 ms is not "greater than"
        {1101, {50, 50}, false}, {1050, {60, 50}, true}, // 10 units: squared distance 100
        {1050, {58, 56}, true},                          // 8, 6: exactly 100 too
        {1050, {61, 50}, false}, {1050, {50, 39}, false},
    };
    for (const auto& c : cases)
    {
        // A new detector for each case keeps the recorded states down to one press and one
        // release: 1 for pressed, then 6 for a tap or 5 for a failure.
        TapRecorder d;
        CTapRecognizer r(&d);
        d.tap = &r;
        r.Began({{50, 50}}, 1000);
        r.Ended({c.at}, c.time);
        EXPECT_EQ(d.states, (std::vector<int32_t>{1, c.tap ? 6 : 5})) << c.time << " " << c.at.x;
        ASSERT_EQ(d.taps.size(), c.tap ? 1u : 0u);
        if (c.tap)
        {
            // The tap reports where the press was, not the release point, but carries the time of
            // the release.
            ASSERT_EQ(d.taps[0].points.size(), 1u);
            EXPECT_EQ(d.taps[0].points[0].x, 50);
            EXPECT_EQ(d.taps[0].time, c.time);
        }
    }
}

TEST_F(TapRecognizerTest, MoveFailsAtTheMoveThatGoesTooFarOrTooLate)
{
    tap.Began({{0, 0}}, 0);
    tap.Moved({{10, 0}}, 20);
    EXPECT_EQ(tap.GetTapState(), 1);
    // Distance is measured from the press, not from the last move. From (10, 0) to (0, 10) the
    // squared step is 200, but from the start it is 100, so the tap is kept.
    tap.Moved({{0, 10}}, 100);
    EXPECT_EQ(tap.GetTapState(), 1);
    EXPECT_EQ(delegate.states, (std::vector<int32_t>{1})); // moves that keep the tap say nothing
    tap.Moved({{11, 0}}, 40);
    EXPECT_EQ(tap.GetTapState(), 5);
    EXPECT_EQ(delegate.states, (std::vector<int32_t>{1, 5}));

    tap.Moved({{100, 100}}, 50); // only in state 1
    EXPECT_EQ(delegate.states.size(), 2u);

    // A new press takes the detector out of the failed state. The finger stays still this time,
    // and the move fails on time alone, at 101.
    tap.Began({{0, 0}}, 0);
    tap.Moved({{0, 0}}, 101);
    EXPECT_EQ(tap.GetTapState(), 5);

    // Ended judges the release on its own, whatever a move decided; the owners stop feeding a
    // failed detector.
    delegate.states.clear();
    tap.Began({{0, 0}}, 0);
    tap.Moved({{20, 0}}, 10);
    tap.Ended({{0, 0}}, 20);
    EXPECT_EQ(delegate.states, (std::vector<int32_t>{1, 5, 6}));
}

// The release is well within the time limit, but with no point to judge it cannot be a tap.
TEST_F(TapRecognizerTest, EndedWithoutPointsFails)
{
    tap.Began({{5, 5}}, 0);
    tap.Ended({}, 10);
    EXPECT_EQ(tap.GetTapState(), 5);
    EXPECT_TRUE(delegate.taps.empty());
}

// With no press the start time is -1, so a release at 100 looks 101 ms long and fails, while one
// at 99 comes to exactly 100 and passes. For INT32_MAX the difference no longer fits into 32 bits
// and must not wrap to a negative duration.
TEST_F(TapRecognizerTest, ReleaseWithoutPressFailsAfterNinetyNine)
{
    for (int32_t time : {100, 101, 5000, INT32_MAX})
    {
        tap.Ended({{3, 3}}, time);
        EXPECT_EQ(tap.GetTapState(), 5) << time;
    }
    EXPECT_TRUE(delegate.taps.empty());
    // Without start points nothing moved too far, so an early release counts.
    tap.Ended({{3, 3}}, 99);
    EXPECT_EQ(tap.GetTapState(), 6);
    ASSERT_EQ(delegate.taps.size(), 1u);
    EXPECT_TRUE(delegate.taps[0].points.empty());
    // A time far below the (absent) press does not overflow.
    tap.Ended({{3, 3}}, INT32_MIN);
    EXPECT_EQ(tap.GetTapState(), 6);
}

// A point is fine if any start point lies within 10 units, so the order of the touches does not
// matter. The number of points is not compared either: two presses and one release still make a
// tap.
TEST_F(TapRecognizerTest, EachPointIsMeasuredAgainstItsNearestStartPoint)
{
    tap.Began({{0, 0}, {100, 0}}, 0);
    EXPECT_FALSE(tap.MovedTooFar({{95, 0}})); // 5 from the second, 95 from the first
    EXPECT_FALSE(tap.MovedTooFar({{3, 0}, {108, 6}}));
    EXPECT_TRUE(tap.MovedTooFar({{3, 0}, {50, 0}})); // the second point is 50 from either
    EXPECT_FALSE(tap.MovedTooFar({}));
    tap.Ended({{95, 0}}, 10);
    EXPECT_EQ(tap.GetTapState(), 6);
    // Far-apart coordinates do not overflow the squared distance.
    tap.Began({{INT32_MIN, INT32_MIN}}, 0);
    EXPECT_TRUE(tap.MovedTooFar({{INT32_MAX, INT32_MAX}}));
}

// Reset clears the press time and points but leaves the state at 1 and sends nothing to the
// delegate.
TEST_F(TapRecognizerTest, ResetForgetsThePressButNotTheState)
{
    tap.Began({{1, 1}}, 500);
    tap.Reset();
    EXPECT_EQ(tap.GetStartTime(), -1);
    EXPECT_TRUE(tap.GetStartPoints().empty());
    EXPECT_EQ(tap.GetTapState(), 1);
    EXPECT_EQ(delegate.states, (std::vector<int32_t>{1}));
}

// The delegate is optional: with none set, the detector still goes through its states and ends at
// 6.
TEST(TapRecognizerNoDelegate, WorksWithoutADelegate)
{
    CTapRecognizer r;
    r.Began({{0, 0}}, 0);
    r.Ended({{0, 0}}, 10);
    EXPECT_EQ(r.GetTapState(), 6);
}

} // namespace
} // namespace ob::gui::gestures
