// The event tutorial: which requests show a step, the queue behind a showing step, the fade and the
// touch that dismisses it, a covering window, the server's step, and what a finished step reports.

#include "Game/Events/Windows/CEventTutorial.h"

#include "Game/State/Classes/CTutorialState.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Drives the one shared event tutorial through a fixture that stands in for the game around it.
// The environment's callbacks read and write fixture members, so a test sets the stored stage, the
// schedule id or the top window and then reads back what was saved, reported and counted. Requests
// go to the tutorial, frames come from UpdateTree on the parent window, and a touch goes straight
// to the showing widget. The stored stage is the index of the last finished step, with -1 for a
// fresh profile, and a request shows its step only when that is the next index.
ob::gui::WindowPtr NamedWindow(const char* name)
{
    auto window = ob::misc::MakeRef<ob::gui::CWindow>();
    window->SetName(name);
    return window;
}

using game::CEventTutorial;
using game::CEventTutorialWidget;

class EventTutorial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ob::gui::RegisterWidgetTypes();
        // The frame time is read from m_Step on each call, so a test can change the length of its
        // frames midway.
        game::SetWindowEnvironment({[this] { return m_Step; },
                                    [] {
                                        return ob::misc::IntVector{1000, 800};
                                    },
                                    {}});
        m_Root->SetSize(1000.0f, 800.0f);
        m_Event->SetSize(1000.0f, 800.0f);
        // Whichever window m_Top holds counts as the top one. Tests reassign it to cover or
        // uncover the tutorial's parent.
        ob::core::SetRootWindowSource([this]() -> ob::gui::CBaseWidget* { return m_Top.get(); });
        game::EventTutorialEnvironment env;
        env.state = [this] { return &m_State; };
        env.saveGame = [this] { ++m_Saves; };
        env.scheduleId = [this] { return m_ScheduleId; };
        env.eventId = [] { return std::string("harvest"); };
        env.reportStep = [this](const std::string& schedule, const std::string& step)
        { m_Reports.push_back(schedule + " " + step); };
        env.sendStatistics = [this](const std::string& category, const std::string& step, bool started)
        { m_Statistics.push_back(category + " " + step + (started ? " start" : " end")); };
        env.rootWindow = [this] { return m_Root.get(); };
        Tutorial().SetEnvironment(std::move(env));
    }
    void TearDown() override
    {
        // The tutorial outlives the fixture and its environment's lambdas capture this, so they
        // have to be replaced before the members they use are destroyed. The same goes for the two
        // sources below.
        Tutorial().SetEnvironment({});
        ob::core::SetRootWindowSource(nullptr);
        game::SetWindowEnvironment({});
    }
    static CEventTutorial& Tutorial() { return CEventTutorial::Instance(); }

    // Frames of the parent's tree until the widget is fully shown.
    void ShowFully(ob::gui::CWindow& parent)
    {
        // At the default 16 ms a frame, 12 frames make 192 ms, more than the 150 ms fade. A test
        // that lowers m_Step much would need more frames.
        for (int i = 0; i < 12; ++i)
            parent.UpdateTree();
    }
    // Fully shown, touched, faded out: the step is finished.
    void Dismiss(ob::gui::CWindow& parent)
    {
        // A touch during the fade-in is swallowed without dismissing, so the widget has to be
        // fully shown first. The assertions here end only this helper, not the test that called
        // it.
        ShowFully(parent);
        CEventTutorialWidget* widget = Tutorial().GetWidget();
        ASSERT_NE(widget, nullptr);
        ASSERT_EQ(widget->GetVisibleMs(), CEventTutorialWidget::kFadeMs);
        widget->OnTap({-50, -50}, false);
        // Stops at the frame in which the widget changes, because a following step may take its
        // place at once and should not be run further than that.
        for (int i = 0; i < 12 && Tutorial().GetWidget() == widget; ++i)
            parent.UpdateTree();
        // Either no widget or another one will do: the next step may already be showing. Only the
        // pointers are compared, as the old widget may be gone.
        ASSERT_NE(Tutorial().GetWidget(), widget);
    }
    std::string ShownStep() const
    {
        CEventTutorialWidget* widget = Tutorial().GetWidget();
        if (widget == nullptr)
            return "";
        // The step is recognised by its clip, named after the event id "harvest" from SetUp plus
        // the step's suffix. An empty result means nothing is showing, "?" a clip that belongs to
        // no step.
        for (const game::EventTutorialStep& step : game::kEventTutorialSteps)
            if (widget->GetClipName() == std::string("harvest_") + step.clipSuffix)
                return step.name;
        return "?";
    }

    int32_t m_Step = 16;
    game::CTutorialState m_State{nullptr, ob::ShortString("tutorial_state")};
    int m_Saves = 0;
    std::string m_ScheduleId = "harvest_1";
    std::vector<std::string> m_Reports;
    std::vector<std::string> m_Statistics;
    ob::gui::WindowPtr m_Root = NamedWindow("root");
    ob::gui::WindowPtr m_Event = NamedWindow("event_window");
    // Starts as a copy of m_Root, so it has to be declared after it: members are initialised in
    // the order they are declared.
    ob::gui::WindowPtr m_Top = m_Root;
};

TEST_F(EventTutorial, AFreshProfileStartsAtTheFirstStepAndGoesOnOverTheRootWindow)
{
    // The stage is -1, so only index 0, "stage_1a", can show. "stage_1b" has index 1 and is turned
    // down.
    Tutorial().RequestStep(*m_Root, "stage_1b");
    EXPECT_FALSE(Tutorial().IsShowing()) << "not the next step";
    Tutorial().RequestStep(*m_Root, "no_such_step");
    EXPECT_FALSE(Tutorial().IsShowing());

    Tutorial().RequestStep(*m_Root, "stage_1a");
    ASSERT_TRUE(Tutorial().IsShowing());
    EXPECT_EQ(Tutorial().GetWidget()->GetParent(), m_Root.get());
    Dismiss(*m_Root);
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 0);
    EXPECT_GE(m_Saves, 1);
    EXPECT_TRUE(m_Reports.empty()) << "stage_1a is not reported";

    // The test did not ask for this step again: finishing "stage_1a" made the tutorial go on by
    // itself.
    ASSERT_TRUE(Tutorial().IsShowing()) << "stage_1b follows over the root window";
    EXPECT_EQ(Tutorial().GetWidget()->GetParent(), m_Root.get());
    Dismiss(*m_Root);
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 1);
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"harvest_1 stage_1b"}));
    // The next step is asked for before the finished one's end is reported.
    EXPECT_EQ(m_Statistics,
              (std::vector<std::string>{"event_harvest_1 stage_1a start", "event_harvest_1 stage_1b start",
                                        "event_harvest_1 stage_1a end", "event_harvest_1 stage_1b end"}));
}

TEST_F(EventTutorial, RequestsWhileAStepShowsWaitForTheirTurn)
{
    m_State.m_EventTutorialStage.Set(2); // "stage_2a" done
    m_Top = m_Event;
    Tutorial().RequestStep(*m_Event, "stage_2b");
    ASSERT_EQ(ShownStep(), "stage_2b");
    Tutorial().RequestStep(*m_Event, "stage_3a");
    // Index 0 is already behind stage 2, yet the request is queued like the others. Passed steps
    // are sorted out when the queue is gone through, not when they are added.
    Tutorial().RequestStep(*m_Event, "stage_1a");
    Tutorial().RequestStep(*m_Event, "stage_3c");
    EXPECT_EQ(Tutorial().PendingCount(), 3u);

    Dismiss(*m_Event);
    // Finishing "stage_2b" stores 3, so "stage_3a" with index 4 is next and leaves the queue.
    EXPECT_EQ(ShownStep(), "stage_3a");
    EXPECT_EQ(Tutorial().PendingCount(), 1u) << "stage_1a is passed and goes; stage_3c waits";
    Dismiss(*m_Event);
    EXPECT_FALSE(Tutorial().IsShowing()) << "stage_3c is not next after stage_3a";
    EXPECT_EQ(Tutorial().PendingCount(), 1u);

    // Shows at once although a request is waiting. With stage 4 stored, index 5 is next, while the
    // queued "stage_3c" has index 6 and gets its turn after this one.
    Tutorial().RequestStep(*m_Event, "stage_3b");
    EXPECT_EQ(ShownStep(), "stage_3b");
    Dismiss(*m_Event);
    EXPECT_EQ(ShownStep(), "stage_3c");
    Dismiss(*m_Event);
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 6);
    // Four steps were finished, but "stage_3a" and "stage_3b" are not among the reported ones.
    EXPECT_EQ(m_Reports, (std::vector<std::string>{"harvest_1 stage_2b", "harvest_1 stage_3c"}));
}

TEST_F(EventTutorial, TheWidgetFadesInTakesEveryTouchUntilShownAndHidesUnderAnotherWindow)
{
    m_Top = m_Event;
    m_State.m_EventTutorialStage.Set(2);
    Tutorial().RequestStep(*m_Event, "stage_2b");
    CEventTutorialWidget* widget = Tutorial().GetWidget();
    ASSERT_NE(widget, nullptr);
    // A frame of 100 ms is shorter than the 150 ms fade, so one frame stops partway: alpha is 100
    // * 255 / 150 = 170.
    m_Step = 100;
    m_Event->UpdateTree();
    EXPECT_EQ(widget->GetVisibleMs(), 100);
    EXPECT_EQ(widget->GetColor().a, 100 * 255 / 150);
    EXPECT_TRUE(widget->OnTap({-50, -50}, false)) << "consumed while fading in";
    EXPECT_TRUE(widget->OnMouseDown({-50, -50}, 0, 0, false));
    EXPECT_FALSE(widget->IsDismissed()) << "and nothing else";

    m_Top = m_Root; // another window lies on top
    m_Event->UpdateTree();
    EXPECT_TRUE(widget->IsSuspended());
    EXPECT_EQ(widget->GetVisibleMs(), 0);
    m_Event->UpdateTree();
    EXPECT_EQ(widget->GetVisibleMs(), 0) << "no fade while covered";
    m_Top = m_Event;
    // Two frames of 100 ms give only 100 here: one of them goes into leaving the suspended state
    // and adds nothing to the fade.
    m_Event->UpdateTree();
    m_Event->UpdateTree();
    EXPECT_FALSE(widget->IsSuspended());
    EXPECT_EQ(widget->GetVisibleMs(), 100) << "fades in again";

    m_Event->UpdateTree();
    // 100 + 100 would be 200, but the time stops at the fade's length.
    EXPECT_EQ(widget->GetVisibleMs(), 150);
    EXPECT_TRUE(widget->OnDrag({-50, -50}, 0.0f, 0, false)) << "drags are always consumed";
    // The return value and the dismissal are separate: false lets the touch reach what lies below,
    // and the widget is dismissed all the same.
    EXPECT_FALSE(widget->OnTap({-50, -50}, false)) << "a touch off the clip passes on once shown";
    EXPECT_TRUE(widget->IsDismissed());
}

TEST_F(EventTutorial, TheServerStepAndTheLeaderboardsStepOnlyMoveForward)
{
    // Jumps from -1 straight to index 7, unlike a request, which must be for the next step. The
    // earlier index 2 and an unknown name then leave the stage as it is.
    Tutorial().AdvanceTo("stage_4");
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 7) << "earlier steps never shown";
    Tutorial().AdvanceTo("stage_2a");
    Tutorial().AdvanceTo("nonsense");
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 7);
    EXPECT_FALSE(Tutorial().IsShowing());

    Tutorial().AdvanceIfNext("stage_4");
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 7) << "not the next one";
    // Index 8 directly follows the stored 7, so this one is taken.
    Tutorial().AdvanceIfNext("stage_5");
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), 8);
    EXPECT_FALSE(Tutorial().IsShowing()) << "stored without showing";

    EXPECT_EQ(CEventTutorial::IndexOf("stage_3c"), 6);
    EXPECT_EQ(CEventTutorial::IndexOf("test"), 9);
    EXPECT_EQ(CEventTutorial::IndexOf(""), -1);
}

TEST_F(EventTutorial, NoFrontRunShowsNothingAndAGoneParentFreesTheTutorial)
{
    // Without a schedule id the request is dropped rather than queued, so setting the id again
    // later does not bring it back.
    m_ScheduleId.clear();
    Tutorial().RequestStep(*m_Root, "stage_1a");
    EXPECT_FALSE(Tutorial().IsShowing()) << "the request is lost";
    EXPECT_TRUE(m_Statistics.empty());

    m_ScheduleId = "harvest_1";
    {
        // This is the sole reference to the parent, so the window and the tutorial widget in it go
        // at the closing brace.
        auto parent = NamedWindow("entity_window");
        parent->SetSize(400.0f, 300.0f);
        Tutorial().RequestStep(*parent, "stage_1a");
        ASSERT_TRUE(Tutorial().IsShowing());
    }
    EXPECT_FALSE(Tutorial().IsShowing()) << "the parent went before the step was touched";
    EXPECT_EQ(m_State.m_EventTutorialStage.Get(), -1) << "not counted as shown";
    // The stage is still -1, so the same step can be asked for and shown again.
    Tutorial().RequestStep(*m_Root, "stage_1a");
    EXPECT_TRUE(Tutorial().IsShowing());
}

// The tutorial lives to the program's exit; at the quit it lets go of what it queued, so a queued
// window closes then, not after the game state went.
TEST_F(EventTutorial, ReleasingLetsGoOfTheQueuedWindowsAndTheShowingStep)
{
    struct Watched : ob::gui::CWindow
    {
        // The flag is held by reference and lives outside the window, so it can still be read
        // after the window is destroyed.
        explicit Watched(bool& gone) : m_Gone(gone) {}
        ~Watched() override { m_Gone = true; }
        bool& m_Gone;
    };
    bool gone = false;
    Tutorial().RequestStep(*m_Root, "stage_1a");
    ASSERT_TRUE(Tutorial().IsShowing());
    {
        // The local reference ends with this block. From there on only the queue keeps the window
        // alive, which makes its destruction a sign that the queue let go.
        auto queued = ob::misc::MakeRef<Watched>(gone);
        Tutorial().RequestStep(*queued, "stage_1b");
    }
    EXPECT_EQ(Tutorial().PendingCount(), 1u);
    EXPECT_FALSE(gone) << "the queue holds its window";

    Tutorial().Release();
    EXPECT_TRUE(gone);
    EXPECT_EQ(Tutorial().PendingCount(), 0u);
    EXPECT_FALSE(Tutorial().IsShowing());
    EXPECT_EQ(Tutorial().GetWidget(), nullptr);
}

TEST_F(EventTutorial, TheEntryStepPointsAtTheEventButton)
{
    // With stage 0 stored, "stage_1b" is next and can be asked for directly.
    m_State.m_EventTutorialStage.Set(0);
    auto button = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("event_button"), 0, 0u);
    button->SetSize(100.0f, 40.0f);
    // At (800, 600) with size 100 by 40, the button's centre is (850, 620), which is where the
    // widget should end up.
    button->SetPosition(800.0f, 600.0f);
    m_Root->AddChild(button);
    Tutorial().RequestStep(*m_Root, "stage_1b");
    CEventTutorialWidget* widget = Tutorial().GetWidget();
    ASSERT_NE(widget, nullptr);
    // No clip: size 0, centred at (500, 400), then moved by the target's centre less half the screen.
    EXPECT_FLOAT_EQ(widget->GetPosition().x, 500.0f + 850.0f - 500.0f);
    EXPECT_FLOAT_EQ(widget->GetPosition().y, 400.0f + 620.0f - 400.0f);
}

} // namespace
