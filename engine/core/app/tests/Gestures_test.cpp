// The tap, double-tap and drag recognizers in their list, on a fake engine clock.
#include "engine/core/app/GestureRecognizers.h"

#include "engine/core/CTimeSystem.h"
#include "os/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ob::gui::gestures;

struct Events : IGestureEvents
{
    void OnTap(const ob::misc::IntVector& p) override { log.push_back("tap " + P(p)); }
    void OnDoubleTap(const ob::misc::IntVector& p) override { log.push_back("doubletap " + P(p)); }
    void OnDrag(const ob::misc::IntVector& p, float speed, int32_t phase) override
    {
        // The speed stays out of the text so that tests can compare it as a float. Only drags add
        // to speeds, so its index counts drag events and not log entries.
        log.push_back("drag " + std::to_string(phase) + " " + P(p));
        speeds.push_back(speed);
    }
    static std::string P(const ob::misc::IntVector& p)
    {
        return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    std::vector<std::string> log;
    std::vector<float> speeds;
};

class GesturesTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: clock before time, which is constructed from it, and
    // events before list, which gets its address.
    GesturesTest() : time(clock), list(&events, nullptr)
    {
        clock.Advance(1000);
        list.Add(std::make_shared<CTapGestureRecognizer>());
        list.Add(std::make_shared<CDoubleTapGestureRecognizer>(&time));
        list.Add(std::make_shared<CDragGestureRecognizer>());
    }

    // A press at t, optional moves, a release; the engine clock follows the message clock.
    void Press(int x, int y, int32_t t)
    {
        // The double-tap recognizer is built on the engine clock, while the touches carry the
        // message time. Both must show the same t, or the intervals in these tests would not add
        // up.
        clock.Set(static_cast<uint64_t>(t));
        list.TouchesBegan({{x, y}}, t);
    }
    void Move(int x, int y, int32_t t)
    {
        clock.Set(static_cast<uint64_t>(t));
        list.TouchesMoved({{x, y}}, t);
    }
    void Release(int x, int y, int32_t t)
    {
        clock.Set(static_cast<uint64_t>(t));
        list.TouchesEnded({{x, y}}, t);
    }
    // A double tap comes out of this call and not out of the release, so tests must run a frame
    // before they look for one.
    void Frame() { list.Update(); }

    os::FakeClock clock;
    ob::core::CTimeSystem time;
    Events events;
    CGestureRecognizerList list;
};

TEST_F(GesturesTest, ALongPressIsNoTapButADragThatBeginsAndEnds)
{
    // The pointer stays put, so only the 150 ms hold rules out the tap. Without movement the drag
    // goes from phase 1 straight to phase 3.
    Press(5, 5, 1000);
    Release(5, 5, 1150);
    Frame();
    EXPECT_EQ(events.log, (std::vector<std::string>{"drag 1 (5,5)", "drag 3 (5,5)"}));
}

TEST_F(GesturesTest, ElevenPixelsIsNoTapAndADragWithAllPhases)
{
    Press(0, 0, 1000);
    Move(5, 0, 1010); // within 10 px: no phase 2 yet
    // Distance is measured from the press, so 11 px passes the limit, but speed is measured from
    // the previous move at (5,0).
    Move(11, 0, 1020);
    Release(11, 0, 1030);
    Frame();
    EXPECT_EQ(events.log, (std::vector<std::string>{"drag 1 (0,0)", "drag 2 (11,0)", "drag 3 (11,0)"}));
    // Speed in px/ms of the last move: 6 px in 10 ms, then none in 10 ms.
    EXPECT_FLOAT_EQ(events.speeds[1], 0.6f);
    EXPECT_FLOAT_EQ(events.speeds[2], 0.0f);
}

TEST_F(GesturesTest, TwoQuickClicksGiveTwoTapsAndADoubleTapOneFrameLater)
{
    Press(20, 20, 2000);
    Release(20, 20, 2050);
    Frame();
    Press(22, 21, 2200);
    Release(22, 21, 2250);
    // This check runs before the next Frame(), which shows that the second release alone reports
    // just a tap. The two taps are 200 ms and (2,1) pixels apart.
    EXPECT_EQ(events.log, (std::vector<std::string>{"drag 1 (20,20)", "tap (20,20)", "drag 3 (20,20)",
                                                    "drag 1 (22,21)", "tap (22,21)", "drag 3 (22,21)"}));
    events.log.clear();
    Frame();
    EXPECT_EQ(events.log, (std::vector<std::string>{"doubletap (22,21)"}));
    // A third click starts afresh.
    events.log.clear();
    // This tap follows the previous one by only 100 ms at the same spot, yet gives no double tap,
    // because the second tap was already used up by its pair.
    Press(22, 21, 2300);
    Release(22, 21, 2350);
    Frame();
    EXPECT_EQ(events.log, (std::vector<std::string>{"drag 1 (22,21)", "tap (22,21)", "drag 3 (22,21)"}));
}

TEST_F(GesturesTest, LateOrDistantSecondTapsAreNoDoubleTap)
{
    const struct
    {
        int32_t secondAt;
        int x;
    } cases[] = {{3301, 0}, {3100, 50}};
    // Each case breaks one condition: the first presses 301 ms after the first tap at the same
    // place, the second only 100 ms after it but 50 px away.
    for (const auto& c : cases)
    {
        events.log.clear();
        Press(0, 0, 3000);
        Release(0, 0, 3000);
        Frame();
        Press(c.x, 0, c.secondAt);
        Release(c.x, 0, c.secondAt + 10);
        // Two frames are run because a double tap shows up only in an update after the release. A
        // check made too early would pass without proving anything.
        Frame();
        Frame();
        for (const auto& e : events.log)
            EXPECT_EQ(e.rfind("doubletap", 0), std::string::npos) << c.secondAt << " " << e;
        // The late/far tap became the first of the next pair.
        Press(c.x, 0, c.secondAt + 100);
        // This release comes 100 ms after the previous one at the same x, so the pair is valid.
        // Clearing the log afterwards leaves only what the update reports.
        Release(c.x, 0, c.secondAt + 110);
        events.log.clear();
        Frame();
        EXPECT_EQ(events.log, (std::vector<std::string>{"doubletap (" + std::to_string(c.x) + ",0)"}))
            << c.secondAt;
        Frame();
        // The next case sets the clock back, from 4411 to 3000 after the first one. The extra
        // frames keep taps of this case from pairing with its taps.
        clock.Advance(1000);
        Frame();
    }
}

TEST(GestureList, TheTapRecognizerAloneSendsOnlyTapsAndAddIsOnce)
{
    Events events;
    CGestureRecognizerList list(&events, nullptr);
    auto tap = std::make_shared<CTapGestureRecognizer>();
    list.Add(tap);
    list.Add(tap);
    EXPECT_EQ(list.Recognizers().size(), 1u);
    // Each round has a failed touch followed by a good one with no update in between, so a press
    // alone must reset the recognizer. The second round shows that a finished tap is reset too.
    for (int32_t t : {100, 200})
    {
        list.TouchesBegan({{1, 1}}, t);
        list.TouchesMoved({{12, 1}}, t + 5); // too far: failed
        list.TouchesEnded({{12, 1}}, t + 10);
        list.TouchesBegan({{1, 1}}, t + 20);
        list.TouchesEnded({{1, 1}}, t + 30);
        list.Update();
    }
    EXPECT_EQ(events.log, (std::vector<std::string>{"tap (1,1)", "tap (1,1)"}));
    // The state outlasts Update() and stays readable until another press resets it.
    EXPECT_EQ(tap->GetState(), kGestureEnded);
}

TEST(GestureList, DragOfSeveralPointsFailsAndPhaseZeroEndsIt)
{
    Events events;
    CGestureRecognizerList list(&events, nullptr);
    list.Add(std::make_shared<CDragGestureRecognizer>());
    list.TouchesBegan({{0, 0}}, 10);
    // The release carries two points although the press had one. The drag then reports phase 0 in
    // place of phase 3, so a receiver that saw phase 1 still learns that the drag is over.
    list.TouchesEnded({{0, 0}, {5, 5}}, 20);
    EXPECT_EQ(events.log, (std::vector<std::string>{"drag 1 (0,0)", "drag 0 (0,0)"}));
    // Failed is finished: the next press resets it and it starts again.
    list.TouchesBegan({{3, 3}}, 30);
    EXPECT_EQ(events.log.back(), "drag 1 (3,3)");
}

} // namespace
