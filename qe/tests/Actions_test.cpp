/*
 * Tests the timed actions and the CActionRunner that updates them, by setting the clocks by hand
 * and checking state after each update. Actions are started by the runner or directly, the time is
 * moved with At, and Update is called as often as a change needs to show. Finishing and reporting
 * are separate steps, so many tests look at m_Finished before the callback's record in m_Report.
 * End times are mostly probed one millisecond after start plus duration.
 */
#include "qe/actions/Actions.h"

#include "engine/gui/CWidget.h"
#include "engine/misc/anim/CClip.h"
#include "qe/tests/QuestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe::actions;
using ob::misc::FloatVector;
using ob::misc::MakeRef;

struct Report
{
    std::vector<CAction*> done;
    // Matches the runner's callback form, with the Report passed as user data. The tests compare
    // the stored pointers by address and never follow them.
    static void Record(void* self, CAction& action) { static_cast<Report*>(self)->done.push_back(&action); }
};

class Actions : public qe_test::QuestLevel
{
protected:
    // Sets both clocks together, because actions differ in the one they use: those on scene
    // objects read m_Time, those on widgets and clips m_Actions.
    void At(uint32_t ms)
    {
        m_Time->m_Time = static_cast<int32_t>(ms);
        m_Actions->m_Time = static_cast<int32_t>(ms);
    }
    // Runs before the fixture's members are destroyed, so the clocks are back at 0 while m_Runner
    // still exists.
    void TearDown() override { At(0); }

    CActionRunner m_Runner;
    Report m_Report;
};

TEST_F(Actions, BallisticMovePeaksHalfWayAndEndsExactlyAtTheTarget)
{
    qe::CSceneObject* img = Object("img");
    At(1000);
    auto* move = new CMoveAction(img, {0, 0}, {100, 0}, 1000);
    EXPECT_EQ(move->m_Timer, m_Time);
    // With true as the last argument the test needs no Start call of its own; the sequence test
    // passes false and starts its action by hand.
    m_Runner.Enqueue(move, &Report::Record, &m_Report, true);
    EXPECT_EQ(img->GetPosition().x, 0.0f);

    At(1500);
    m_Runner.Update();
    EXPECT_FLOAT_EQ(img->GetPosition().x, 50.0f);
    // Half of the 1000 ms has passed, so x is half way. A straight move would still have y at 0
    // here; the negative value is the arc.
    EXPECT_FLOAT_EQ(img->GetPosition().y, -125.0f);

    // The move ends at 1000 + 1000 = 2000, and this is the first millisecond past it. The position
    // checks below are exact, so the last step must land on the target without rounding residue.
    At(2001);
    m_Runner.Update();
    EXPECT_TRUE(move->m_Finished);
    EXPECT_EQ(img->GetPosition().x, 100.0f);
    EXPECT_EQ(img->GetPosition().y, 0.0f);
    EXPECT_TRUE(m_Report.done.empty()); // reported at the next update
    m_Runner.Update();
    EXPECT_EQ(m_Report.done, std::vector<CAction*>{move});
    EXPECT_TRUE(m_Runner.IsEmpty());
}

TEST_F(Actions, StraightMovesUseTheirFixedTimes)
{
    qe::CSceneObject* img = Object("img");
    ActionPtr object = new CMoveAction(img, FloatVector{70, 10});
    EXPECT_EQ(object->m_Duration, 600u);
    auto widget = MakeRef<ob::gui::CWidget>(ob::ShortString("w"), 0, 0u);
    ActionPtr fromTo = new CMoveAction(widget, FloatVector{0, 0}, FloatVector{377, 0});
    EXPECT_EQ(fromTo->m_Duration, 377u);
    EXPECT_EQ(fromTo->m_Timer, m_Actions);

    At(10);
    // Start(0) means from the current time, here 10. Distance and duration are both 377, so the
    // widget moves one unit per millisecond and stands at 100 after 100 ms; counted from time 0 it
    // would be at 110.
    fromTo->Start(0);
    At(10 + 100);
    fromTo->Update();
    EXPECT_NEAR(widget->GetPosition().x, 100.0f, 1e-3);
}

TEST_F(Actions, AlphaFadesOnObjectsWidgetsAndClips)
{
    qe::CSceneObject* img = Object("img");
    auto widget = MakeRef<ob::gui::CWidget>(ob::ShortString("w"), 0, 0u);
    ob::misc::anim::CClip clip;
    ActionPtr onObject = new CAlphaAction(img, 1.0f, 0.0f, 200);
    ActionPtr onWidget = new CAlphaAction(widget, 1.0f, 0.0f, 200);
    ActionPtr onClip = new CAlphaAction(&clip, 0.0f, 1.0f, 200);
    EXPECT_EQ(onObject->m_Timer, m_Time);
    EXPECT_EQ(onClip->m_Timer, m_Actions);

    At(50);
    for (const ActionPtr& a : {onObject, onWidget, onClip})
        a->Start(0);
    EXPECT_EQ(img->m_Alpha, 1.0f);
    // 100 of the 200 ms have passed since the start at 50, so fading down and fading up meet at
    // one half.
    At(150);
    for (const ActionPtr& a : {onObject, onWidget, onClip})
        a->Update();
    EXPECT_EQ(img->m_Alpha, 0.5f);
    EXPECT_EQ(widget->GetColor().a, 127); // 0.5 x 255 truncated
    EXPECT_EQ(clip.m_Color.a, 127);
    // The fades end at 250; one millisecond later each target must hold its exact end value.
    At(251);
    for (const ActionPtr& a : {onObject, onWidget, onClip})
        a->Update();
    EXPECT_EQ(img->m_Alpha, 0.0f);
    EXPECT_EQ(widget->GetColor().a, 0);
    EXPECT_EQ(clip.m_Color.a, 255);
}

TEST_F(Actions, ScaleGrowsAWidgetByItsFactor)
{
    auto widget = MakeRef<ob::gui::CWidget>(ob::ShortString("w"), 0, 0u);
    widget->SetSize(100, 40);
    ActionPtr scale = new CScaleAction(widget, 2.0f, 100);
    At(100);
    scale->Start(0);
    At(150);
    scale->Update();
    // Half way through, the factor is half way from 1 to 2, so 100 becomes 150.
    EXPECT_FLOAT_EQ(widget->GetSize().x, 150.0f);
    At(201);
    scale->Update();
    EXPECT_FLOAT_EQ(widget->GetSize().x, 200.0f);
    EXPECT_FLOAT_EQ(widget->GetSize().y, 80.0f);
}

TEST_F(Actions, RunnerReportsOnlyWithUserDataAndDropsAbortedWithoutReport)
{
    // Counts calls of OnAbort in an int outside the action, so the count can still be read after
    // the runner has dropped it.
    struct Probe : CDelayAction
    {
        explicit Probe(int* aborts) : CDelayAction(10), m_Aborts(aborts) {}
        void OnAbort() override { ++*m_Aborts; }
        int* m_Aborts;
    };
    int aborts = 0;
    At(1);
    // Has a callback but null user data. The runner must skip the call, as Record would write
    // through the null pointer.
    CAction& silent = m_Runner.Enqueue(new CDelayAction(0), &Report::Record, nullptr, true);
    CAction& aborted = m_Runner.Enqueue(new Probe(&aborts), &Report::Record, &m_Report, true);
    m_Runner.Update();
    silent.Finish();
    // Setting the flag does nothing by itself; the next update calls OnAbort and drops the action.
    aborted.m_Aborted = true;
    m_Runner.Update();
    EXPECT_TRUE(m_Report.done.empty());
    EXPECT_EQ(aborts, 1);
    EXPECT_TRUE(m_Runner.IsEmpty());
}

TEST_F(Actions, AbortAllKeepsPendingActionsAndCallbacksAddForTheNextUpdate)
{
    At(1);
    m_Runner.Enqueue(new CDelayAction(100), &Report::Record, &m_Report, true);
    m_Runner.Update();
    // Enqueued after the update, so it is still pending when AbortAll clears the running actions.
    CAction& pending = m_Runner.Enqueue(new CDelayAction(0), &Report::Record, &m_Report, true);
    m_Runner.AbortAll();
    EXPECT_EQ(m_Runner.RunningCount(), 0u);
    EXPECT_EQ(m_Runner.PendingCount(), 1u);

    // The pending action runs: finishes in its first update, reported at the second; the callback's
    // addition waits for the update after that.
    struct Chain
    {
        CActionRunner* runner;
        int calls = 0;
        static void Add(void* self, CAction&)
        {
            auto* chain = static_cast<Chain*>(self);
            ++chain->calls;
            chain->runner->Enqueue(new CDelayAction(0), nullptr, nullptr, true);
        }
    } chain{&m_Runner};
    // Replaced after enqueuing, which works because the runner takes the callback and user data
    // from the action when it reports.
    pending.m_Callback = &Chain::Add;
    pending.m_UserData = &chain;
    At(3);
    m_Runner.Update();
    EXPECT_TRUE(pending.m_Finished);
    EXPECT_EQ(chain.calls, 0);
    m_Runner.Update();
    EXPECT_EQ(chain.calls, 1);
    // The one pending action is the one Add enqueued during the update; the reported action itself
    // is gone from the running list.
    EXPECT_EQ(m_Runner.PendingCount(), 1u);
    EXPECT_EQ(m_Runner.RunningCount(), 0u);
}

TEST_F(Actions, SequenceStartedLateFinishesPastChildrenAndKeepsTheSchedule)
{
    ActionPtr first = new CDelayAction(100);
    ActionPtr second = new CDelayAction(300);
    At(500);
    auto* sequence = new CSequenceAction(first, second);
    EXPECT_EQ(sequence->GetDuration(), 400u);
    m_Runner.Enqueue(sequence, &Report::Record, &m_Report, false);
    // Start takes a scheduled time that may lie in the past. The first child covers 100 to 200 and
    // is over at 500, while the second covers 200 to 500 and is not finished at exactly 500.
    sequence->Start(100);
    EXPECT_TRUE(first->m_Finished);
    EXPECT_FALSE(second->m_Finished);
    EXPECT_EQ(second->m_Start, 200u);

    At(501);
    // Allows a few updates for the end to pass from child to sequence to report; the limit keeps a
    // failure from looping forever.
    for (int i = 0; i < 4 && m_Report.done.empty(); ++i)
        m_Runner.Update();
    EXPECT_EQ(m_Report.done, std::vector<CAction*>{sequence});
}

// A group may read a negative time early on (the time system keeps its start offset out of game
// time); what starts then still ends on time.
TEST_F(Actions, ActionsStartedAtANegativeTimeEndOnTime)
{
    // The cast wraps to a large unsigned value, and At turns it back into -20.
    At(static_cast<uint32_t>(-20));
    m_Runner.Enqueue(new CDelayAction(100), &Report::Record, &m_Report, true);
    ActionPtr first = new CDelayAction(50);
    ActionPtr second = new CDelayAction(50);
    m_Runner.Enqueue(new CSequenceAction(first, second), &Report::Record, &m_Report, true);
    // The children cover -20 to 30 and 30 to 80, so at 60 only the first is over. The separate
    // delay also ends at 80, which lets both reports arrive after 81.
    At(60);
    m_Runner.Update();
    EXPECT_TRUE(first->m_Finished);
    EXPECT_TRUE(m_Report.done.empty());
    At(81);
    for (int i = 0; i < 3; ++i)
        m_Runner.Update();
    EXPECT_EQ(m_Report.done.size(), 2u);
}

TEST_F(Actions, ParallelFinishesAfterItsLongestChildIsReported)
{
    ActionPtr shortOne = new CDelayAction(100);
    ActionPtr longOne = new CDelayAction(300);
    At(1);
    auto* parallel = new CParallelAction(shortOne, longOne);
    EXPECT_EQ(parallel->GetDuration(), 300u);
    m_Runner.Enqueue(parallel, &Report::Record, &m_Report, true);
    int updates = 0;
    // Seven updates, at 1, 51 and so on up to 301. The short child ends at 101; the long one lasts
    // until 301 and its parent must still be unfinished there.
    for (uint32_t t = 1; t <= 301; t += 50)
    {
        At(t);
        m_Runner.Update();
        ++updates;
    }
    EXPECT_TRUE(shortOne->m_Finished);
    EXPECT_FALSE(parallel->m_Finished);
    At(302);
    while (m_Report.done.empty() && updates < 20)
    {
        m_Runner.Update();
        ++updates;
    }
    EXPECT_TRUE(longOne->m_Finished);
    EXPECT_EQ(m_Report.done, std::vector<CAction*>{parallel});
}

TEST_F(Actions, AbortedParallelAbortsItsChildren)
{
    ActionPtr a = new CDelayAction(100);
    ActionPtr b = new CDelayAction(300);
    At(1);
    auto* parallel = new CParallelAction(a, b);
    m_Runner.Enqueue(parallel, &Report::Record, &m_Report, true);
    m_Runner.Update();
    // Only the parent is flagged; the next update must pass the abort on to both children and
    // report nothing.
    parallel->m_Aborted = true;
    m_Runner.Update();
    EXPECT_TRUE(a->m_Aborted);
    EXPECT_TRUE(b->m_Aborted);
    EXPECT_TRUE(m_Report.done.empty());
}

TEST_F(Actions, PlayClipOfNegativeDurationLastsTheClipLength)
{
    qe::SetClipLengthHook([](const ob::misc::anim::CClip&) { return int32_t{750}; });
    auto* clip = static_cast<qe::CClipObject*>(Object("clip"));
    // The hook is set only around this constructor, so the 750 ms must be fetched here and not at
    // Start.
    ActionPtr play = new CPlayClipAction(clip, -1);
    qe::SetClipLengthHook(nullptr);
    EXPECT_EQ(play->m_Duration, 750u);
    EXPECT_EQ(play->m_Timer, m_Time);
    At(5);
    play->Start(0);
    EXPECT_TRUE(clip->IsPlaying());
    // Called directly, without a runner, to show that the action itself stops the clip.
    play->OnAbort();
    EXPECT_FALSE(clip->IsPlaying());
}

} // namespace
