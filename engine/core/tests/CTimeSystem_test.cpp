/*
 * Moves a fake clock, steps the time system and checks what frames, groups, timers and handles
 * make of the milliseconds. Time flows from the frame delta through the speed of a group to the
 * timers in it, and either level can be frozen. The start offset distorts the first step, so tests
 * that compare exact advances take a baseline after one step.
 */
#include "engine/core/CTimeSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using ob::core::CTimeGroup;
using ob::core::CTimer;
using ob::core::CTimerHandle;
using ob::core::CTimeSystem;

class TimeSystem : public ::testing::Test
{
protected:
    // The first step absorbs the time since construction; later steps move by what the clock moved.
    void StepBy(uint64_t ms)
    {
        m_Clock.Advance(ms);
        m_Time.Step();
    }

    // The order of these members matters: the folder must outlive the log inside it, the capture
    // must be running when the time system logs from its constructor, and the clock must exist
    // before the system that is given it.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    os::FakeClock m_Clock{1000};
    CTimeSystem m_Time{m_Clock};
};

TEST_F(TimeSystem, LogsItsClockAndStartsAtZero)
{
    EXPECT_EQ(m_Log.Count("[core][1]: Time system choose multimedia timer"), 1u);
    EXPECT_EQ(m_Time.CurrentTime(), 0);
    EXPECT_DOUBLE_EQ(m_Time.Offset(), 20.0);
    m_Time.Step(); // no time has passed: the 20 ms offset puts game time behind
    EXPECT_EQ(m_Time.CurrentTime(), -20);
    StepBy(50);
    EXPECT_EQ(m_Time.CurrentTime(), 30);
    EXPECT_EQ(m_Time.FrameDelta(), 50);
    EXPECT_EQ(ob::core::g_FrameTimeMs, 30u);
}

// The group turns 3 ms into 6 and its timer halves that to 3, while the timer in the root group
// gets 1.5 and keeps 1. The cut fraction is not carried over: one more millisecond gives 0 again,
// not 1.
TEST_F(TimeSystem, GroupAndTimerSpeedsTruncateSeparately)
{
    CTimeGroup* group = m_Time.CreateTimeGroup("fast");
    group->m_Speed = 2.0f;
    CTimer* slow = m_Time.CreateTimer(group);
    slow->m_Speed = 0.5f;
    CTimer* half = m_Time.CreateTimer(nullptr);
    half->m_Speed = 0.5f;
    EXPECT_EQ(half->m_Group, m_Time.RootGroup());
    EXPECT_EQ(group->m_Parent, m_Time.RootGroup());

    StepBy(100);
    const int32_t groupTime = group->m_Time, slowElapsed = slow->m_Elapsed, halfElapsed = half->m_Elapsed;
    StepBy(3);
    EXPECT_EQ(m_Time.FrameDelta(), 3);
    EXPECT_EQ(group->m_Delta, 6);
    EXPECT_EQ(group->m_Time, groupTime + 6);
    EXPECT_EQ(slow->m_Delta, 3);
    EXPECT_EQ(slow->m_Elapsed, slowElapsed + 3);
    EXPECT_EQ(half->m_Delta, 1); // 1.5 truncated
    EXPECT_EQ(half->m_Elapsed, halfElapsed + 1);

    StepBy(1);
    EXPECT_EQ(half->m_Delta, 0); // 0.5 ms is lost every frame
    EXPECT_EQ(half->m_Elapsed, halfElapsed + 1);
}

// m_Paused stops one timer and a non-zero m_PauseCounter stops a whole group; neither touches the
// frame delta of the system.
TEST_F(TimeSystem, PausedTimerAndPausedGroupFreeze)
{
    CTimeGroup* group = m_Time.CreateTimeGroup("");
    CTimer* inGroup = m_Time.CreateTimer(group);
    CTimer* paused = m_Time.CreateTimer(nullptr);
    StepBy(10);
    paused->m_Paused = true;
    group->m_PauseCounter = 1;
    const int32_t a = inGroup->m_Elapsed, b = paused->m_Elapsed;
    StepBy(40);
    EXPECT_EQ(paused->m_Elapsed, b);
    EXPECT_EQ(paused->m_Delta, 0);
    EXPECT_EQ(inGroup->m_Elapsed, a);
    EXPECT_EQ(group->m_Delta, 0);
    EXPECT_EQ(m_Time.FrameDelta(), 40);
}

TEST_F(TimeSystem, PausesNestAndTheLastResumeHasNoJump)
{
    CTimer* timer = m_Time.CreateTimer(nullptr);
    StepBy(100);
    m_Time.SetPaused(true);
    m_Time.SetPaused(true);
    const int32_t frozen = timer->m_Elapsed;

    StepBy(5000); // frames while paused move nothing
    EXPECT_EQ(m_Time.FrameDelta(), 0);
    m_Time.SetPaused(false);
    m_Clock.Advance(7000); // a long pause without frames (a screen-mode change)
    StepBy(16);
    EXPECT_EQ(m_Time.FrameDelta(), 0); // one resume of two: still paused
    EXPECT_EQ(timer->m_Elapsed, frozen);

    // Passes without a frame just before the last resume. If it were still pending then, the next
    // delta would be 3016 instead of 16.
    m_Clock.Advance(3000);
    const int32_t before = m_Time.CurrentTime();
    m_Time.SetPaused(false);
    EXPECT_EQ(m_Time.CurrentTime(), before); // game time goes on from where it stopped
    StepBy(16);
    EXPECT_EQ(m_Time.FrameDelta(), 16);
    EXPECT_EQ(timer->m_Elapsed, frozen + 16);

    // The counter must stay at 0. At -1, the next pause would only bring it back to 0 and time
    // would run on.
    m_Time.SetPaused(false); // a resume without a pause changes nothing
    EXPECT_EQ(m_Time.RootGroup()->m_PauseCounter, 0);
    StepBy(16);
    EXPECT_EQ(m_Time.FrameDelta(), 16);
}

TEST_F(TimeSystem, OneMillisecondStillCountsAfterThirtyHours)
{
    m_Time.Step();
    // This makes 108,000,000 ms, where neighbouring float values lie 8 apart, so a total kept as
    // float would lose single milliseconds.
    m_Clock.Advance(30ull * 3600 * 1000);
    m_Time.Step();
    const int32_t before = m_Time.CurrentTime();
    for (int i = 0; i < 5; ++i)
    {
        StepBy(1);
        EXPECT_EQ(m_Time.FrameDelta(), 1);
    }
    EXPECT_EQ(m_Time.CurrentTime(), before + 5);
    EXPECT_EQ(ob::core::g_FrameTimeMs, static_cast<uint32_t>(before + 5));
}

TEST_F(TimeSystem, HandlesOwnAndCloneTheirTimers)
{
    CTimeGroup* group = m_Time.CreateTimeGroup("g");
    CTimerHandle a(m_Time.CreateTimer(group));
    a->m_Elapsed = 42;
    a->m_Speed = 3.0f;
    a->m_Paused = true;

    CTimerHandle b;
    b.Assign(m_Time.CreateTimer(nullptr));
    ASSERT_EQ(m_Time.RootGroup()->m_Timers.size(), 1u);
    b = a; // destroys b's own timer, then holds a clone
    EXPECT_TRUE(m_Time.RootGroup()->m_Timers.empty());
    ASSERT_TRUE(b);
    EXPECT_NE(b.Get(), a.Get());
    EXPECT_EQ(b->m_Group, group);
    EXPECT_EQ(b->m_Elapsed, 42);
    EXPECT_EQ(b->m_Speed, 3.0f);
    EXPECT_EQ(b->m_Paused, 1);

    CTimer* cloned = b.Get();
    // Destroys a's own timer; the one left in the group is the clone, so the handles did not share
    // a timer.
    a.Reset();
    EXPECT_FALSE(a);
    EXPECT_TRUE(m_Time.IsTimer(cloned));
    EXPECT_EQ(group->m_Timers.size(), 1u);

    b = a; // from an empty handle: holds nothing
    EXPECT_FALSE(b);
    // The clone is destroyed by now, so the pointer may only be looked up by its address, not
    // followed.
    EXPECT_FALSE(m_Time.IsTimer(cloned));
    EXPECT_TRUE(group->m_Timers.empty());

    // Lives on the stack, so it must never be freed; DestroyTimer has to tell it from the timers
    // it created.
    CTimer stray;
    m_Time.DestroyTimer(&stray); // not made by the system: ignored
    EXPECT_EQ(m_Time.CloneTimer(nullptr), nullptr);
}

} // namespace

namespace
{

// Lookup is case-sensitive, the first of two groups with the same name wins, and a group created
// with an empty name cannot be found by it.
TEST_F(TimeSystem, FindsGroupsByTheirRegisteredName)
{
    CTimeGroup* first = m_Time.CreateTimeGroup("actions");
    m_Time.CreateTimeGroup("actions");
    m_Time.CreateTimeGroup("");
    EXPECT_EQ(m_Time.FindTimeGroup("actions"), first);
    EXPECT_EQ(m_Time.FindTimeGroup("Actions"), nullptr);
    EXPECT_EQ(m_Time.FindTimeGroup(""), nullptr);
    EXPECT_EQ(m_Time.FindTimeGroup(nullptr), nullptr);
}

} // namespace
