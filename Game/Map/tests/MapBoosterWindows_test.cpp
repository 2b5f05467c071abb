// The map boosters on screen: the info window's widgets for quantity and running, its countdown bar,
// the energy booster that waits for an event, and the services-list button's start and timer.

#include "Game/Map/CMapBoosterWindows.h"

#include "Game/Services/GameClock.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"
#include "testing/GameWorldClock.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using testing_support::Hidden;
using testing_support::Text;

// Builds the info window and list button around boosters loaded from the XML below, and reads
// their child widgets after each change. SetUp registers a fake clock and a switchable event
// schedule as services, adds the layouts, then makes the manager over the shared funds state. A
// test sets a quantity through Booster(), constructs a widget on the result, then moves the clock,
// presses a button or changes the booster. Where time or running changes under an open widget, the
// test calls Update() before looking again.
constexpr char kBoosters[] = R"(<?xml version="1.0"?><boosters>
    <b id="score" type="hog_score" value="50" duration="3600" button="booster_button"/>
    <b id="map_booster_energyx2" type="energy" duration="600"/>
    <b id="instant" type="hog_x5" duration="0"/>
  </boosters>)";

// One object plays both the schedule and its current event, so a test controls the whole event
// side with a single flag.
class CEvents final : public game::IEventsSchedule, public game::IGameEvent
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override
    {
        // The aliasing constructor with an empty owner gives a pointer that owns nothing. A plain
        // shared_ptr made from this would start a second reference count and delete the object
        // twice. The fixture's m_Events keeps the object alive while such pointers are used.
        return m_Running ? std::shared_ptr<game::IGameEvent>(std::shared_ptr<void>(), this) : nullptr;
    }
    std::string GetName() const override { return "spring"; }
    bool m_Running = false;
};

class MapBoosterWindows : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_ClockScope = std::make_unique<game::CScopedService<game::IGameClock>>(m_Clock);
        m_EventsScope = std::make_unique<game::CScopedService<game::IEventsSchedule>>(m_Events);
        const std::string styles =
            R"(<GUITemplates><button_template id="b" label_template="l"/><label_template id="l"/></GUITemplates>)";
        // The ids are the names the tests look up, and the bar's width of 160 is the full width
        // behind the expected 80 and 160. The text "Lasts" has to survive as the prefix of the
        // filled duration label.
        AddGuiAsset(
            "map_booster_info_window",
            R"(<GUI><window id="map_booster_info_window"><label_widget id="title"/><label_widget id="desc"/>
                      <image_widget id="icon"/><box_widget id="duration"/>
                      <label_widget id="duration_value" text="Lasts"/><box_widget id="timeleft"/>
                      <label_widget id="progress_time"/><box_widget id="progress_bar" width="160" height="12"/>
                      <box_widget id="counter"/><label_widget id="counter_value"/>
                      <button_widget id="start_button" button_template="b" x="10" y="150" width="40" height="20"/>
                      <button_widget id="ok_button" button_template="b" x="60" y="150" width="40" height="20"/>
                      </window></GUI>)",
            styles);
        AddGuiAsset(
            "booster_button",
            R"(<GUI><window id="booster_button"><box_widget id="start"/><label_widget id="timer"/></window></GUI>)",
            styles);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The size leaves out the literal's terminating zero, so the parser gets the XML text
        // alone.
        ASSERT_TRUE(document->ReadXml(kBoosters, sizeof kBoosters - 1));
        m_Manager = std::make_unique<game::CMapBoosterManager>(*document, &m_Funds);
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the manager goes while the clock and schedule
        // are still registered, and the base fixture goes last.
        m_Manager.reset();
        m_EventsScope.reset();
        m_ClockScope.reset();
        WindowFixture::TearDown();
    }
    // Sets the quantity before handing the booster out, so a window built on it sees the final
    // number in its constructor. The id is used unchecked and must be one from kBoosters.
    std::shared_ptr<game::CMapBooster> Booster(const char* id, int quantity)
    {
        std::shared_ptr<game::CMapBooster> booster = m_Manager->Find(id);
        booster->SetQuantity(quantity);
        return booster;
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the message carries the
    // widget's name.
    void Press(game::CMapBoosterInfoWindow& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }

    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    // Held here as well as by the service scope, so a test can switch the event on after
    // registration.
    std::shared_ptr<CEvents> m_Events = std::make_shared<CEvents>();
    std::unique_ptr<game::CScopedService<game::IGameClock>> m_ClockScope;
    std::unique_ptr<game::CScopedService<game::IEventsSchedule>> m_EventsScope;
    game::CFundsState m_Funds{nullptr, ob::ShortString()};
    // Declared after m_Funds, whose address it was given, so it is also destroyed before it.
    std::unique_ptr<game::CMapBoosterManager> m_Manager;
};

TEST_F(MapBoosterWindows, TheCounterShowsFromTwoAndStartNeedsOne)
{
    struct Case
    {
        int quantity;
        bool counter;
        bool startDisabled;
    };
    // The quantities cover both thresholds: 0 disables start, 1 enables it with no counter, and 3
    // shows the counter too. No Update() is called, so the constructor alone must set these
    // widgets.
    for (const Case c : {Case{0, false, true}, Case{1, false, false}, Case{3, true, false}})
    {
        SCOPED_TRACE(c.quantity);
        auto window = ob::misc::MakeRef<game::CMapBoosterInfoWindow>(Booster("score", c.quantity));
        EXPECT_EQ(Hidden(*window, "counter"), !c.counter);
        if (c.counter)
        {
            EXPECT_EQ(Text(*window, "counter_value"), "3");
        }
        EXPECT_FALSE(Hidden(*window, "start_button"));
        EXPECT_FALSE(Hidden(*window, "duration"));
        EXPECT_TRUE(Hidden(*window, "timeleft"));
        EXPECT_TRUE(Hidden(*window, "ok_button"));
        // The cast gives null for a missing widget and for one of another type, so the assertion
        // below covers both.
        auto* start = dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(*window, "start_button"));
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->GetState() == ob::gui::kButtonDisabled, c.startDisabled);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The duration text after the prefix is left open.
        EXPECT_EQ(Text(*window, "duration_value").rfind("Lasts  ", 0), 0u);
    }
}

TEST_F(MapBoosterWindows, ARunningBoosterCountsDownOnItsBar)
{
    std::shared_ptr<game::CMapBooster> score = Booster("score", 1);
    score->Activate();
    // Half of the 3600 seconds pass before the window exists, so it opens in the middle of a run.
    m_Clock->Advance(1800 * 1000);
    auto window = ob::misc::MakeRef<game::CMapBoosterInfoWindow>(score);
    EXPECT_TRUE(Hidden(*window, "start_button"));
    EXPECT_FALSE(Hidden(*window, "timeleft"));
    window->Update();
    // The bar shows time passed, not time left: (3600 - 1800) / 3600 of 160 is 80. The label
    // beside it shows the remaining 1800 seconds.
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "progress_bar")->GetSize().x, 80.0f);
    EXPECT_EQ(Text(*window, "progress_time"), "00:30:00");

    // Stopped meanwhile: the countdown ends and the widgets switch back.
    score->Stop();
    score->SetQuantity(1);
    window->Update();
    EXPECT_FALSE(Hidden(*window, "start_button"));

    struct Case
    {
        int64_t remaining;
        int32_t duration;
        int32_t width;
    };
    // Full time left gives an empty bar and none left a full one. A zero duration gives the full
    // width instead of a division by zero, and a negative remainder stays capped at 160.
    for (const Case c : {Case{1800, 3600, 80}, Case{3600, 3600, 0}, Case{0, 3600, 160}, Case{5, 0, 160},
                         Case{-1, 3600, 160}})
        EXPECT_EQ(game::CMapBoosterInfoWindow::BarWidthFor(c.remaining, c.duration), c.width)
            << c.remaining << "/" << c.duration;
}

TEST_F(MapBoosterWindows, StartActivatesAndClosesButTheEnergyBoosterWaitsForAnEvent)
{
    std::shared_ptr<game::CMapBooster> energy = Booster("map_booster_energyx2", 1);
    auto window = ob::misc::MakeRef<game::CMapBoosterInfoWindow>(energy);
    // Without an owner a closing window is marked for removal at once.
    const auto closing = [](const ob::gui::CBaseWidget& w)
    { return w.HasFlags(ob::gui::kWidgetPendingRemoval); };
    Press(*window, "start_button");
    EXPECT_FALSE(energy->active) << "no event runs";
    EXPECT_FALSE(closing(*window));
    // The message saying so covers the window until the player closes it.
    ASSERT_NE(window->GetModalChild(), nullptr);
    window->CloseModalChild();

    // The window is not rebuilt or updated after this, so the second press passes only if the
    // schedule is asked again at that moment.
    m_Events->m_Running = true;
    Press(*window, "start_button");
    EXPECT_TRUE(energy->active);
    EXPECT_TRUE(closing(*window));

    // With two copies owned the booster could start, so staying inactive is down to the button
    // pressed and not to an empty stock.
    std::shared_ptr<game::CMapBooster> score = Booster("score", 2);
    auto other = ob::misc::MakeRef<game::CMapBoosterInfoWindow>(score);
    Press(*other, "ok_button");
    EXPECT_FALSE(score->active) << "only start starts it";
    EXPECT_TRUE(closing(*other));
}

TEST_F(MapBoosterWindows, TheButtonShowsStartOrTimerAsTheBoosterRuns)
{
    std::shared_ptr<game::CMapBooster> score = Booster("score", 1);
    auto button = ob::misc::MakeRef<game::CMapBoosterButtonWidget>(score);
    EXPECT_FALSE(Hidden(*button, "start"));
    EXPECT_TRUE(Hidden(*button, "timer"));
    score->Activate();
    button->Update();
    EXPECT_TRUE(Hidden(*button, "start"));
    EXPECT_FALSE(Hidden(*button, "timer"));
    // The clock has not moved since Activate(), so the whole 3600 seconds are left.
    EXPECT_EQ(Text(*button, "timer"), "01:00:00");
}

} // namespace
