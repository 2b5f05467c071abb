// The game's timed actions driven frame by frame on hand-set time groups: the timed stretch of a
// clip, the clip actions' countdown, the clip widget, the particle move and the shiver.

#include "Game/Windows/Common/TimedActions.h"

#include "engine/gui/CClipWidget.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CParticleSystem.h"
#include "qe/tests/QuestFixture.h"
#include "testing/ClipFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace game;
using ob::ShortString;
using ob::misc::FloatVector;
using ob::misc::anim::CClip;
using ob::misc::anim::CClipObject;
using qe::actions::ActionPtr;
using qe::actions::CAction;

// One image whose x follows the clip time: keypoints at 0 and 2000 ms, x = time.
const char* kBar = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="10" h="10">
<image id="pic" vis="true"><kp t="0" p="0 0" itpl="true"/><kp t="2000" p="2000 0"/></image></Clip>)";
// A looping and a ping-pong object: no object plays once.
const char* kLoops = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="10" h="10">
<image id="loop" vis="true" at="1"><kp t="0" p="0 0" itpl="true"/><kp t="800" p="800 0"/></image>
<image id="pong" vis="true" at="2"><kp t="0" p="0 0" itpl="true"/><kp t="400" p="400 0"/></image></Clip>)";

// Collects the actions reported as done, in order. Record is static with an untyped self because
// the runner takes a plain function pointer plus a context pointer.
struct Report
{
    std::vector<CAction*> done;
    static void Record(void* self, CAction& action) { static_cast<Report*>(self)->done.push_back(&action); }
};

// A missing object gives -1, which cannot pass for a real position here, as the x paths in these
// clips run from 0 upwards.
float X(const CClip& clip, const char* name)
{
    const CClipObject* object = clip.FindObject(name);
    return object != nullptr ? object->GetPosition().x : -1.0f;
}

// Stands in for the game loop: a test sets the clocks by hand and then updates its own runner, so
// every frame length is exact and no real time is involved. The clock starts at 1000, not 0, so an
// action that took absolute time for elapsed time would show up.
class TimedActions : public qe_test::QuestLevel
{
protected:
    // The base set-up comes first; the two clips are then registered under the ids that the tests
    // load them by.
    void SetUp() override
    {
        QuestLevel::SetUp();
        m_World.Add("bar", kBar);
        m_World.Add("loops", kLoops);
    }
    void TearDown() override { At(0, 0); }

    // Both groups at that time, having moved by delta in the last frame.
    void At(uint32_t ms, int32_t delta)
    {
        // The two groups are kept in step because the actions differ in the one they read: the
        // timed clip uses m_Actions and the shiver uses m_Time.
        for (ob::core::CTimeGroup* group : {m_Time, m_Actions})
        {
            group->m_Time = static_cast<int32_t>(ms);
            group->m_Delta = delta;
        }
    }
    // A frame of delta ms for the runner.
    void Frame(int32_t delta)
    {
        // The clock moves before the runner updates, so an action sees the time at the end of the
        // frame.
        m_Now += static_cast<uint32_t>(delta);
        At(m_Now, delta);
        m_Runner.Update();
    }

    testing_support::ClipWorld m_World;
    qe::actions::CActionRunner m_Runner;
    Report m_Report;
    uint32_t m_Now = 1000;
};

// The clip is 2000 ms long, so the fractions 0.25 and 0.75 mean clip times 500 and 1500, covered
// in 1000 ms of play. The clip time is worked out from the elapsed time and held at the end: 333
// ms gives 833, 999 gives 1499, and 1332 would give 1832 but stays at 1500.
TEST_F(TimedActions, TimedClipPlaysItsStretchThenHoldsPausedAtTheEnd)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> deltas;
        std::vector<int32_t> times; // the clip time after each frame
    };
    const Case cases[] = {
        {"even frames",
         std::vector<int32_t>(10, 100),
         {600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500}},
        {"a last frame past the end", {300, 300, 300, 300}, {800, 1100, 1400, 1500}},
        {"uneven frames truncate", {333, 333, 333, 333}, {833, 1166, 1499, 1500}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto clip = std::make_shared<CClip>();
        ASSERT_TRUE(clip->Load(ShortString("bar")));
        // Clears the delta left by the previous case's last frame, so the new action begins on a
        // group that stands still.
        At(m_Now, 0);
        ActionPtr action = new CPlayTimedClipAction(clip, 0.25f, 1000, 0.75f);
        EXPECT_EQ(action->m_Timer, m_Actions);
        const CClipObject* pic = clip->FindObject("pic");
        EXPECT_EQ(pic->GetObjectTime(), 500); // playing from the start fraction before Start
        EXPECT_EQ(pic->GetState(), CClipObject::kRunning);
        EXPECT_FLOAT_EQ(X(*clip, "pic"), 500.0f);

        // With true as the last argument the runner starts the action itself, at the current time
        // of the action's group.
        m_Runner.Add(*action, &Report::Record, &m_Report, true);
        for (size_t i = 0; i < c.deltas.size(); ++i)
        {
            Frame(c.deltas[i]);
            EXPECT_EQ(pic->GetObjectTime(), c.times[i]) << "frame " << i;
            // The action must finish in exactly the last listed frame, neither earlier nor later.
            EXPECT_EQ(action->m_Finished, i + 1 == c.deltas.size()) << "frame " << i;
        }
        EXPECT_EQ(pic->GetState(), CClipObject::kPaused);
        EXPECT_FLOAT_EQ(X(*clip, "pic"), 1500.0f);
        // One more frame gives the runner the chance to report the finished action, and shows that
        // the paused clip no longer moves.
        Frame(100);
        EXPECT_EQ(m_Report.done, std::vector<CAction*>{action.get()});
        EXPECT_EQ(pic->GetObjectTime(), 1500);
        // The report is shared by all cases; without clearing it, the next comparison would also
        // see this case's action.
        m_Report.done.clear();
    }
}

// The pointer to the clip object stays valid only as long as the widget lives, so reading it after
// the test drops its own reference relies on the action holding another. The stretch is 0 to 1000
// in 200 ms, hence 500 after the first frame.
TEST_F(TimedActions, TimedClipOfAWidgetKeepsTheWidget)
{
    auto widget = ob::misc::MakeRef<ob::gui::CClipWidget>(ShortString("fire"));
    ASSERT_TRUE(widget->SetClip(ShortString("bar")));
    ActionPtr action = new CPlayTimedClipAction(widget, 0.0f, 200, 0.5f);
    const CClipObject* pic = widget->GetClip().FindObject("pic");
    widget.reset(); // the action's reference is the last one
    m_Runner.Add(*action, &Report::Record, &m_Report, true);
    Frame(100);
    EXPECT_EQ(pic->GetObjectTime(), 500);
    Frame(100);
    EXPECT_TRUE(action->m_Finished);
    EXPECT_EQ(pic->GetObjectTime(), 1000);
    EXPECT_EQ(pic->GetState(), CClipObject::kPaused);
}

// Three actions with no time to play go through one runner together. Each must finish in the first
// frame, and an update later all three must have been reported.
TEST_F(TimedActions, ZeroTimeOrNoPlayOnceObjectFinishesInTheFirstFrame)
{
    // A timed clip of 0 ms: no division, straight to the end fraction.
    auto bar = std::make_shared<CClip>();
    ASSERT_TRUE(bar->Load(ShortString("bar")));
    // With a duration of 0 the elapsed fraction cannot be computed, so the clip goes directly to
    // 0.75 of 2000 ms, which is 1500.
    ActionPtr timed = new CPlayTimedClipAction(bar, 0.25f, 0, 0.75f);
    m_Runner.Add(*timed, &Report::Record, &m_Report, true);

    // Only looping objects: length -1; each object stands at its last keypoint afterwards.
    auto* loops = new CPlayClipAction(ShortString("loops"), FloatVector{30, 40});
    // The counted reference keeps the action alive, while the raw pointer gives access to the
    // members of the derived type.
    ActionPtr loopsRef = loops;
    EXPECT_EQ(loops->m_Length, -1);
    EXPECT_EQ(loops->GetDuration(), 0u);
    EXPECT_EQ(loops->Clip().m_Position.x, 30.0f);
    m_Runner.Add(*loops, &Report::Record, &m_Report, true);

    // An id that does not load: an empty clip.
    ActionPtr missing = new CPlayClipAction(ShortString("no_such_clip"), FloatVector{});
    m_Runner.Add(*missing, &Report::Record, &m_Report, true);

    Frame(16);
    EXPECT_TRUE(timed->m_Finished);
    EXPECT_TRUE(loops->m_Finished);
    EXPECT_TRUE(missing->m_Finished);
    EXPECT_EQ(bar->FindObject("pic")->GetObjectTime(), 1500);
    EXPECT_FLOAT_EQ(X(loops->Clip(), "loop"), 800.0f);
    EXPECT_FLOAT_EQ(X(loops->Clip(), "pong"), 400.0f);
    Frame(16);
    EXPECT_EQ(m_Report.done.size(), 3u);
}

// This action counts down from the clip's length by frame deltas. Three frames of 600 ms use 1800
// of 2000 and leave 200; the last 600 ms overshoot, and the remainder stops at 0.
TEST_F(TimedActions, OwnedClipPlaysForItsLengthAndStandsAtItsEnd)
{
    ActionPtr action = new CPlayClipAction(ShortString("bar"), FloatVector{5, 5});
    auto& play = static_cast<CPlayClipAction&>(*action);
    EXPECT_EQ(play.m_Length, 2000);
    EXPECT_EQ(action->GetDuration(), 2000u);
    m_Runner.Add(*action, &Report::Record, &m_Report, true);
    for (int frame = 0; frame < 3; ++frame)
        Frame(600);
    EXPECT_FALSE(action->m_Finished);
    EXPECT_EQ(play.m_Remaining, 200);
    Frame(0); // a frame that moves no time changes nothing
    EXPECT_FALSE(action->m_Finished);
    Frame(600); // reaches the remaining 200 ms
    EXPECT_TRUE(action->m_Finished);
    EXPECT_EQ(play.m_Remaining, 0);
    EXPECT_FLOAT_EQ(X(play.Clip(), "pic"), 2000.0f);
}

TEST_F(TimedActions, ClipWidgetIsShownAndPlaysOnceFromTheStart)
{
    // Records each change of the hidden state and then passes it on, so the widget still behaves
    // as its base class does.
    struct Widget : ob::gui::CClipWidget
    {
        using CClipWidget::CClipWidget;
        void OnHiddenChanged(bool hidden) override
        {
            changes.push_back(hidden);
            CClipWidget::OnHiddenChanged(hidden);
        }
        std::vector<bool> changes;
    };
    // The widget must play in both cases, but an already shown one must not be told again that its
    // hidden state changed.
    for (const bool hidden : {true, false})
    {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        auto widget = ob::misc::MakeRef<Widget>(ShortString("glow"));
        ASSERT_TRUE(widget->SetClip(ShortString("bar")));
        if (hidden)
            widget->SetFlags(ob::gui::kWidgetHidden);
        // Setting the flag above may itself have been recorded; only the changes made by the
        // action should count.
        widget->changes.clear();
        // Leaves the clip playing from 900, so the object time of 0 checked below proves that the
        // action starts it over.
        widget->GetClip().Play(900);

        ActionPtr action = new CPlayClipWidgetAction(widget);
        EXPECT_EQ(action->GetDuration(), 2000u);
        m_Runner.Add(*action, &Report::Record, &m_Report, true);
        EXPECT_FALSE(widget->HasFlags(ob::gui::kWidgetHidden));
        EXPECT_EQ(widget->changes, hidden ? std::vector<bool>{false} : std::vector<bool>{});
        const CClipObject* pic = widget->GetClip().FindObject("pic");
        EXPECT_EQ(pic->GetObjectTime(), 0);
        EXPECT_EQ(pic->GetState(), CClipObject::kRunning);

        // 1999 ms leave 1 ms to go, and the next frame lands exactly on 2000: this action ends
        // when its length is reached, without having to pass it.
        Frame(1999);
        EXPECT_FALSE(action->m_Finished);
        Frame(1);
        EXPECT_TRUE(action->m_Finished);
        EXPECT_FLOAT_EQ(X(widget->GetClip(), "pic"), 2000.0f);
        // An update without any clock movement is enough for the finished action to be reported.
        m_Runner.Update();
    }
    EXPECT_EQ(m_Report.done.size(), 2u);
}

// The emitter moves in a straight line for 400 ms. After 100 ms a quarter is done: x is 10 + 100/4
// = 35 and y is 20 - 40/4 = 10. Running out and being finished early must leave the same state:
// emitter exactly at the target point and the system's timer paused.
TEST_F(TimedActions, ParticleMoveReachesTheToPointAndFreezesTheParticles)
{
    const FloatVector from{10, 20};
    const FloatVector to{110, -20};
    const auto emitter = [](const ob::graphics::CParticleSystem& s) {
        return FloatVector{s.m_Desc.m_Pos[0], s.m_Desc.m_Pos[1]};
    };
    for (const bool early : {false, true})
    {
        SCOPED_TRACE(early ? "finished early" : "run to the end");
        auto system = std::make_shared<ob::graphics::CParticleSystem>(m_World.time.CreateTimer(nullptr));
        At(m_Now, 0);
        ActionPtr action = new CMoveParticlesAction(system, from, to);
        EXPECT_EQ(action->GetDuration(), 400u);
        EXPECT_EQ(emitter(*system).x, 10.0f); // at the from point at once
        EXPECT_EQ(emitter(*system).y, 20.0f);
        m_Runner.Add(*action, &Report::Record, &m_Report, true);

        Frame(100);
        EXPECT_NEAR(emitter(*system).x, 35.0f, 1e-3f);
        EXPECT_NEAR(emitter(*system).y, 10.0f, 1e-3f);
        // Finish is called at 100 ms, so the emitter has to jump the remaining three quarters of
        // the way.
        if (early)
            action->Finish();
        else
        {
            Frame(300); // exactly start + 400: still a move, to the to point
            EXPECT_FALSE(action->m_Finished);
            EXPECT_NEAR(emitter(*system).x, 110.0f, 1e-3f);
            EXPECT_EQ(system->GetTimer()->m_Paused, 0);
            // The move ends only once the time is past start + 400, so this single millisecond
            // finishes it and pauses the timer, which was still running at the target point.
            Frame(1);
        }
        EXPECT_TRUE(action->m_Finished);
        EXPECT_EQ(emitter(*system).x, 110.0f);
        EXPECT_EQ(emitter(*system).y, -20.0f);
        EXPECT_EQ(system->GetTimer()->m_Paused, 1);
        Frame(100); // reported; nothing moves again
        EXPECT_EQ(emitter(*system).x, 110.0f);
        EXPECT_EQ(system->GetTimer()->m_Paused, 1);
    }
    EXPECT_EQ(m_Report.done.size(), 2u);
}

// Eight steps of 75 ms cover the 600 ms duration, two full swings of about 300 ms. The amplitude
// is 7 along x and 0 along y, so y must equal its base exactly, while x is allowed 0.1 because the
// period is only approximate.
TEST_F(TimedActions, ShiverAlongXOnlyWithAPeriodOfAbout300Ms)
{
    qe::CSceneObject* img = Object("img");
    const FloatVector base = img->GetPosition();
    At(m_Now, 0);
    ActionPtr action = new CShiverAction(img, 7.0f, 0.0f, 600);
    EXPECT_EQ(action->m_Timer, m_Time);    // the level's group
    // The action took its base position when it was constructed, so this later shift of 50 must be
    // gone as soon as the runner starts it.
    img->SetPosition(base.x + 50, base.y); // Start puts it back
    m_Runner.Add(*action, &Report::Record, &m_Report, true);
    EXPECT_EQ(img->GetPosition().x, base.x);

    // A quarter period apart: crest, node, trough, node.
    const float expected[] = {7.0f, 0.0f, -7.0f, 0.0f, 7.0f, 0.0f, -7.0f, 0.0f};
    for (const float dx : expected)
    {
        Frame(75);
        EXPECT_NEAR(img->GetPosition().x - base.x, dx, 0.1f) << m_Now;
        EXPECT_EQ(img->GetPosition().y, base.y);
    }
    EXPECT_FALSE(action->m_Finished); // 600 ms is not past the end yet
    const FloatVector last = img->GetPosition();
    Frame(1);
    EXPECT_TRUE(action->m_Finished);
    EXPECT_EQ(img->GetPosition().x, last.x); // where its last step put it
    Frame(16);
    EXPECT_EQ(m_Report.done, std::vector<CAction*>{action.get()});
}

} // namespace
