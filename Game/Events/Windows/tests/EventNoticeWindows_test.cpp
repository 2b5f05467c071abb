// The map screen's small event windows: the reminder's place and decoration parts, the reload
// notice's one-press close, and the wait window leaving for the event or for its message.

#include "Game/Events/Windows/CEventNoticeWindows.h"

#include "Game/Events/EventData.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Windows/tests/EventWindowLayouts.h"
#include "Game/Misc/Misc.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/MapAssets.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

using event_windows_test::Button;
using event_windows_test::kTemplates;
using event_windows_test::Label;
using testing_support::Part;
using testing_support::Removed;
using testing_support::Text;

using running_test::kNow;

// Opens the reminder, reload and wait windows over a plain top window that stands in for the map
// screen, and checks what they show and where they lead. Layouts are built here as strings and
// registered in the setup, while the schedule and its runs come from the map fixture. A press or
// an update only starts a close; FinishClose ends it, and what follows, such as entering the event
// or a message box, is expected after that. A request to enter the event is seen as a line in the
// message screen's log, so no event window has to open.
std::string RemindLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="event_banner_window" width="400" height="300">)" +
           Label("title_label") + Label("subtitle_label") + Label("your_place", "Place: ") +
           Label("places_label", "Top %i") + Label("desc_decor", "%s for top %i") +
           R"(<image_widget id="banner"/><image_widget id="banner_decoration"/><image_widget id="substrate_image"/>)"
           R"(<box_widget id="decor_super_widget"><image_widget id="decor_icon"/><image_widget id="check_availability"/>)" +
           Button("artefact_button") + R"(</box_widget><box_widget id="hints_widget" hidden="true"/>)" +
           Button("ok_button") + Button("close_button") + "</window></GUI>";
}

std::string ReloadLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="reload_event_window" width="300" height="200">)" +
           Label("message") + Button("ok_button") + "</window></GUI>";
}

// The timer label starts as "--", so a test can tell whether the window has written a time into
// it.
std::string WaitLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="wait_event_window" width="400" height="300">)" +
           Label("label_small_fest", "Next festival") + Label("name_fest_small") +
           R"(<image_widget id="banner_small_fest"/><image_widget id="banner_decoration"/>)"
           R"(<box_widget id="timer_fest">)" +
           Label("timer_time", "--") +
           R"(</box_widget><box_widget id="progess_fest"><progress_bar_widget id="progress" width="100" height="10"/></box_widget>)" +
           Button("close_button") + "</window></GUI>";
}

// The window's id differs from the name "message_box_window" under which the setup registers this
// layout, so both have to be kept as they are.
std::string MessageBoxLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="message_box_ok">)" + Label("title") + Label("message") +
           R"(<box_widget id="green"/>)" + Button("ok_button") + "</window></GUI>";
}

// A reward for places 1 to `to` granting the resources named.
game::EventRewardData Reward(int to, std::vector<const char*> resources)
{
    game::EventRewardData reward;
    reward.m_Start = 1;
    reward.m_End = to;
    for (const char* name : resources)
        reward.m_Reward.m_Resources.emplace_back(name, 1);
    return reward;
}

// Supplies the owner window, the layouts and a description of the event "harvest". The schedule
// starts without the front run, and the tests that need one call ScheduleFrontRun, which replaces
// the schedule object.
class NoticeWindows : public event_map_test::EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        // The buttons placed apart, so that a press lands on the one it means.
        using testing_support::PlaceButtons;
        ASSERT_TRUE(m_Assets.AddGui("event_banner_window", PlaceButtons(RemindLayout()), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("reload_event_window", PlaceButtons(ReloadLayout()), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("wait_event_window", PlaceButtons(WaitLayout()), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("message_box_window", PlaceButtons(MessageBoxLayout()), kTemplates));
        m_Top = ob::misc::MakeRef<game::CWindow>();
        m_Top->SetSize(1024, 768);
        // The source captures this fixture, so TearDown must clear it before the fixture goes.
        ob::core::SetRootWindowSource([this]() -> ob::gui::CBaseWidget* { return m_Top.get(); });
        m_Description.m_Id = "harvest";
        m_Description.m_Name = u"Harvest";
    }
    void TearDown() override
    {
        // Cleared before m_Top is released, so that nothing can ask for the root window while it
        // is being destroyed.
        ob::core::SetRootWindowSource(nullptr);
        m_Top = nullptr;
        game::SetWindowEnvironment({});
        EventMapTest::TearDown();
    }

    // A schedule whose front run starts in an hour; with `content` false it waits for its content.
    void ScheduleFrontRun(bool content)
    {
        WriteSchedule({{"harvest", "harvest_1", kNow + 3600, kNow + 7200}});
        // The old schedule is dropped before the new one is made, and both the schedule data and
        // the content flag are set first, since the new one is built from them. A pointer to the
        // old schedule does not survive this call.
        m_Schedule.reset();
        m_Content = content;
        MakeSchedule();
        // The entries arrive only while the fixture pumps, so the helper waits for them and
        // callers can use the front run straight away.
        ASSERT_TRUE(Pump([&] { return !m_Schedule->GetEntries().empty(); }));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Time.Frame();
            m_Top->UpdateTree();
        }
    }

    // The map fixture's Hidden asks of a scene object; this one of a window's parts.
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        return testing_support::Hidden(root, name);
    }
    // Ends the close effect the window started and lets the owner unlink it.
    void FinishClose(game::CWindow& window)
    {
        // Called by hand, so a test does not have to run the effect for its full length.
        window.OnCloseEffectFinished();
        Frames(2);
    }
    size_t EventOpens() const
    {
        // The log only grows, so a test that checks several cases has to clear it before each one.
        return static_cast<size_t>(
            std::count(m_MessageScreen->log.begin(), m_MessageScreen->log.end(), "open window"));
    }

    game_test::CMapAssets m_Assets;
    game::GameWindowPtr m_Top;
    game::EventData m_Description;
};

// The place is shown only when the player has taken part and the position is above 0. The check
// mark needs the same and also a place within the decoration's bound: 2 is within 3, 5 is not. The
// first case has bounds of 3 and 10 and expects "Top 3", the first reward's bound.
TEST_F(NoticeWindows, RemindShowsThePlaceAndTheDecorationPartsTheRewardsCallFor)
{
    struct Case
    {
        const char* name;
        std::vector<game::EventRewardData> rewards;
        bool taken; // the front run's record says the player has taken part
        int position;
        bool decor, yourPlace, availability;
        const char* places;
        const char* yourPlaceText;
    };
    const Case cases[] = {
        {"no decoration, no place",
         {Reward(3, {"gold"}), Reward(10, {"gems"})},
         true,
         0,
         false,
         false,
         false,
         "Top 3",
         ""},
        {"decoration within reach",
         {Reward(3, {"gold", "decor_gazebo"})},
         true,
         2,
         true,
         true,
         true,
         "Top 3",
         "Place: 2"},
        {"decoration beyond the place",
         {Reward(3, {"decor_gazebo"})},
         true,
         5,
         true,
         true,
         false,
         "Top 3",
         "Place: 5"},
        {"a place without taking part",
         {Reward(3, {"decor_gazebo"})},
         false,
         2,
         true,
         false,
         false,
         "Top 3",
         ""},
        {"taken part without a place",
         {Reward(3, {"decor_gazebo"})},
         true,
         0,
         true,
         false,
         false,
         "Top 3",
         ""},
    };
    ScheduleFrontRun(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the window is made, because the window decides in its constructor which parts
        // to remove; no update runs in this test.
        State("harvest_1").m_Has.Set(c.taken);
        m_Description.m_Rewards = c.rewards;
        const auto window = ob::misc::MakeRef<game::CEventRemindWindow>(m_Description, c.position);
        EXPECT_EQ(Text(*window, "title_label"), "Harvest");
        EXPECT_EQ(window->HasDecorationReward(), c.decor);
        EXPECT_EQ(Removed(*window, "your_place"), !c.yourPlace);
        EXPECT_EQ(Removed(*window, "substrate_image"), !c.yourPlace);
        if (c.yourPlace)
        {
            EXPECT_EQ(Text(*window, "your_place"), c.yourPlaceText);
        }
        EXPECT_EQ(Removed(*window, "decor_super_widget"), !c.decor);
        // The hints take the place of the decoration part, so exactly one of the two stays. The
        // layout has the hints hidden, hence the check further down that they were made visible.
        EXPECT_EQ(Removed(*window, "hints_widget"), c.decor);
        if (!c.decor)
        {
            EXPECT_TRUE(Removed(*window, "decor_icon"));
            EXPECT_FALSE(Hidden(*window, "hints_widget"));
        }
        else
        {
            EXPECT_EQ(Removed(*window, "check_availability"), !c.availability);
            // The title is empty here, so "%s for top %i" becomes " for top 3", with the leading
            // space left over.
            EXPECT_EQ(Text(*window, "desc_decor"), " for top 3")
                << "the (untitled) resource's title and the bound";
        }
        EXPECT_EQ(Text(*window, "places_label"), c.places);
    }
}

// Both buttons close the window, but only ok leads on to the event. The count is read before and
// after the close ends, which fixes the order as well as the outcome.
TEST_F(NoticeWindows, RemindOkLeadsIntoTheEventOnlyOnceTheWindowHasGone)
{
    for (const char* button : {"ok_button", "close_button"})
    {
        SCOPED_TRACE(button);
        m_MessageScreen->log.clear();
        auto* window = game::OpenCenteredWindow<game::CEventRemindWindow>(*m_Top, m_Description, 1);
        testing_support::PressWidget(*Part(*window, button));
        EXPECT_EQ(EventOpens(), 0u) << "not while the reminder is still up";
        FinishClose(*window);
        ASSERT_EQ(m_Top->GetModalChild(), nullptr);
        // Wrapped in a string_view because comparing two char pointers would compare addresses and
        // not text.
        EXPECT_EQ(EventOpens(), std::string_view(button) == "ok_button" ? 1u : 0u);
    }
}

TEST_F(NoticeWindows, ReloadPressClosesAtOnceAndClearsTheReopenFlag)
{
    auto* window = game::OpenCenteredWindow<game::CEventReloadWindow>(*m_Top);
    // The owner is hidden by hand so that the press has something to undo.
    m_Top->SetFlags(ob::gui::kWidgetHidden);
    testing_support::PressWidget(*Part(*window, "ok_button"));
    EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetDisabled));
    EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << "no close effect";
    EXPECT_FALSE(m_Top->HasFlags(ob::gui::kWidgetHidden)) << "the owner is shown again";
    EXPECT_FALSE(m_Schedule->IsReopenSet());
    // One frame is enough and FinishClose is not used, as the window is already marked for removal
    // by the press.
    Frames(1);
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
}

TEST_F(NoticeWindows, WaitLeavesForItsMessageWhenNothingCanCome)
{
    game::CInternetMonitor offline([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                   { return false; },
                                   std::chrono::milliseconds(5));
    offline.StartPolling({"example.invalid", "80"});
    // Polling runs on its own thread, so the loop waits for the failed lookup to be noticed, for
    // at most 400 rounds of about 5 ms, or some 2 seconds. DispatchChanges hands the change over
    // on this thread.
    for (int i = 0; i < 400 && offline.IsAvailable(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        offline.DispatchChanges();
    }
    ASSERT_FALSE(offline.IsAvailable());
    // Never started, this monitor counts as available from the beginning, which the second case
    // relies on.
    game::CInternetMonitor online([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                  { return true; });

    struct Case
    {
        const char* name;
        game::CInternetMonitor* internet;
        const char* message;
    };
    // No run is scheduled in this test, so with the network up the wait window still has nothing
    // to wait for. The two reasons are told apart only by the message.
    for (const Case& c : {Case{"offline", &offline, "$3874"}, Case{"no schedule entries", &online, "$3875"}})
    {
        SCOPED_TRACE(c.name);
        auto* window = game::OpenCenteredWindow<game::CWaitEventWindow>(*m_Top, c.internet);
        EXPECT_EQ(game::CWaitEventWindow::Current(), window);
        window->Update();
        EXPECT_TRUE(window->IsDone()) << "closes on its first update";
        EXPECT_EQ(m_Top->GetModalChild().get(), window) << "the box waits until the window has gone";
        FinishClose(*window);
        auto* box = dynamic_cast<game::CMessageBox*>(m_Top->GetModalChild().get());
        ASSERT_NE(box, nullptr);
        // The static pointer names the open wait window and must be cleared with it, or a later
        // caller would use a window that is gone.
        EXPECT_EQ(game::CWaitEventWindow::Current(), nullptr);
        EXPECT_EQ(Text(*box, "message"), c.message);
        // Frees the owner's modal slot, so the next case can open its window.
        m_Top->CloseModalChild();
        Frames(1);
    }
}

TEST_F(NoticeWindows, WaitWithoutContentShowsNoTimerAndAWaitingRunShowsItsTime)
{
    game::CInternetMonitor online([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                  { return true; });
    ScheduleFrontRun(false);
    ASSERT_TRUE(PumpState(game::CEventsSchedule::kScheduleContentMissing));
    {
        auto* window = game::OpenCenteredWindow<game::CWaitEventWindow>(*m_Top, &online);
        EXPECT_TRUE(Removed(*window, "timer_fest"));
        EXPECT_TRUE(Removed(*window, "banner_small_fest")) << "no content item: the front is not ready";
        window->Update();
        EXPECT_FALSE(window->IsDone());
        // The timer part is only flagged for removal at this point, so its label can still be read
        // and shows the layout's text.
        EXPECT_EQ(Text(*window, "timer_time"), "--") << "no timer text is written";
        // Closed here because the next ScheduleFrontRun replaces the schedule, and the second
        // window should start with an empty modal slot.
        m_Top->CloseModalChild();
        Frames(1);
    }
    ScheduleFrontRun(true);
    ASSERT_TRUE(PumpState(game::CEventsSchedule::kScheduleWaitingForEvent));
    auto* window = game::OpenCenteredWindow<game::CWaitEventWindow>(*m_Top, &online);
    EXPECT_FALSE(Removed(*window, "timer_fest"));
    window->Update();
    EXPECT_FALSE(window->IsDone());
    // The schedule gives the time in milliseconds and the formatter takes seconds. The expected
    // text is computed the same way as the run's start is an hour off, and the next check makes
    // sure it is not just the layout's text.
    EXPECT_EQ(Text(*window, "timer_time"),
              os::Utf16ToUtf8(game::FormatDaysHours(m_Schedule->GetTimeToNextEvent() / 1000)));
    EXPECT_NE(Text(*window, "timer_time"), "--");
}

// The first half closes by a press with no event running, so nothing is opened. In the second an
// event begins while the window is up, and the window leaves by itself.
TEST_F(NoticeWindows, WaitLeavesForTheEventOnceOneRunsAndClosesOnAnyPress)
{
    game::CInternetMonitor online([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                  { return true; });
    ScheduleFrontRun(true);
    auto* pressed = game::OpenCenteredWindow<game::CWaitEventWindow>(*m_Top, &online);
    testing_support::PressWidget(*Part(*pressed, "close_button"));
    EXPECT_TRUE(pressed->IsDone());
    FinishClose(*pressed);
    ASSERT_EQ(m_Top->GetModalChild(), nullptr);
    EXPECT_EQ(EventOpens(), 0u);

    auto* window = game::OpenCenteredWindow<game::CWaitEventWindow>(*m_Top, &online);
    m_Schedule->SetCurrentEventForTests(MakeEvent("{}"));
    window->Update();
    EXPECT_TRUE(window->IsDone());
    // A second update while the window is closing must not ask for the event again; the count of
    // one at the end would show it.
    window->Update();
    EXPECT_EQ(EventOpens(), 0u) << "not while the wait window holds the map's modal slot";
    FinishClose(*window);
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
    EXPECT_EQ(EventOpens(), 1u) << "asked once";
    // Takes the event out of the schedule before the fixture is torn down.
    m_Schedule->SetCurrentEventForTests(nullptr);
}

} // namespace
