// The event screen over a running standard event on the loopback server: the HUD from the event's
// score, resources and stages, the leaderboard position and its timer, the hints badge, Escape and
// the quit question, the testing buttons with "debug" off and on, the event cheat panel, and the
// event screen seam while the window lives.

#include "Game/Events/Windows/CEventWindow.h"

#include "Game/App/NoApplicationServices.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/EventDialogsServices.h"
#include "Game/Events/Windows/EventsWindowsServices.h"
#include "Game/Hog/Start/CHogStartEventWindow.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Collections/HintsBadge.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "engine/core/CGameConfig.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/KeyCodes.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/MapAssets.h"
#include "testing/MapRecordingRenderer.h"
#include "testing/PressWidget.h"
#include "testing/StringsTableFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

// Opens the event window over an event built from this XML and a test's JSON, with a loopback
// server answering the event client. Open assembles event, level, scene and window in that order.
// RunUntil then polls the client and updates the window until the expected replies have been
// handled. Tests script the server's replies, press widgets by name, and read the outcome from
// labels, widget flags, modal children and the count of requests by action. The checkpoints 100,
// 300 and 600 are the stages that the HUD checks are worked out from.
const char kStagesEvent[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest" level="event_level" scene="event_scene">
  <checkpoints><checkpoint id="100"/><checkpoint id="300"/><checkpoint id="600"/></checkpoints>
</standard_event>
)";

// The button template names the label template, which gives buttons such as the rating button a
// label of their own to read.
const char kTemplates[] = R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/>
    <label_template id="l"/></GUITemplates>)";

std::string Layout()
{
    std::string xml = R"(<?xml version="1.0"?><GUI><window id="event_window" width="1024" height="768">)";
    for (const char* label : {"rating_label", "number_checkpoint", "label_eventfire", "label_gems",
                              "label_energy", "hints_count_text"})
        xml += std::string("<label_widget id=\"") + label + "\"/>";
    for (const char* bar : {"rating_progress", "score_progress"})
        xml += std::string("<progress_bar_widget id=\"") + bar + "\" width=\"100\" height=\"10\"/>";
    xml += R"(<image_widget id="hints_count_circle"/>)";
    // Buttons a player can press: each its own place along the bottom.
    int column = 0;
    // Columns are 50 apart and buttons 40 wide, so none overlap: the first starts at x 10 and the
    // eighth at 360. A click at a button's centre therefore can't land on its neighbour.
    for (const char* button : {"rating_button", "witch_icon", "image_energy", "gems_image", "cheat_button",
                               "all_cheats_button", "test_button", "close"})
        xml += std::string("<button_widget id=\"") + button + "\" button_template=\"b\" x=\"" +
               std::to_string(10 + 50 * column++) + "\" y=\"700\" width=\"40\" height=\"20\"/>";
    return xml + "</window></GUI>";
}

std::string CheatsLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="event_cheats_window" width="300" height="200">)";
    int column = 0;
    // Six buttons 45 apart: the last one runs from x 235 to 275, inside the panel's width of 300.
    for (const char* button : {"close", "cheat_finish_event", "cheat_add_resources", "cheat_set_hogs",
                               "cheat_set_entities", "cheat_add_score"})
        xml += std::string("<button_widget id=\"") + button + "\" button_template=\"b\" x=\"" +
               std::to_string(10 + 45 * column++) + "\" y=\"150\" width=\"40\" height=\"20\"/>";
    return xml + "</window></GUI>";
}

// A window that notes each time it is drawn.
class DrawnWindow final : public game::CWindow
{
public:
    // Counts the call and then draws as usual, so a test can tell whether a parent passed its
    // drawing on to this child.
    void Draw(ob::graphics::CRenderer& renderer) override
    {
        ++draws;
        game::CWindow::Draw(renderer);
    }
    int draws = 0;
};

// Writes to the same log as the quit callback set in SetUp, so the order of the two can be
// checked, not just that both happened.
class RecordingSessionSettings final : public game::CNoApplicationSettings
{
public:
    void RunCloseHandling() override { log.push_back("close handling"); }
    std::vector<std::string> log;
};

class EventWindow : public event_map_test::EventMapTest
{
protected:
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        ASSERT_TRUE(m_Assets.AddGui("event_window", Layout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("event_cheats_window", CheatsLayout(), kTemplates));
        // The lambda captures this and writes to m_Session's log, so TearDown takes it back before
        // the fixture goes.
        game::SetSessionEngine({{}, [this] { m_Session->log.push_back("quit"); }});
        game::InstallEventsWindowsServices();
        // The tutorial is one instance for the whole program. An empty environment replaces
        // whatever was set on it before this test.
        game::CEventTutorial::Instance().SetEnvironment({});
    }
    void TearDown() override
    {
        // The window goes first, while the session engine, the window environment and the base
        // fixture it was opened with are still in place.
        m_Window = nullptr;
        game::SetSessionEngine({});
        game::SetWindowEnvironment({});
        // Restored only when SetDebug ran. Otherwise m_SavedConfig is null and would overwrite the
        // real settings.
        if (m_DebugOn)
            ob::core::CGameConfig::Instance().m_Settings = m_SavedConfig;
        EventMapTest::TearDown();
    }

    // Has to be called before Open, because the window removes its testing buttons on opening when
    // debug is off.
    void SetDebug()
    {
        m_DebugOn = true;
        // The whole settings group is swapped rather than one value changed, so keeping the old
        // pointer is enough to put everything back. It is saved before the assertion below can end
        // this helper.
        m_SavedConfig = ob::core::CGameConfig::Instance().m_Settings;
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0"?><settings debug="1"/>)";
        ASSERT_TRUE(config->ReadXml(xml.data(), xml.size()));
        ob::core::CGameConfig::Instance().m_Settings = config;
    }

    // The running event with the three stages, its scene, and the window open over it.
    void Open(const std::string& dataJson)
    {
        // Lets go of an earlier event in reverse order, since a test may call Open repeatedly. The
        // scene wraps an object found in the level and the level was created with raw pointers to
        // the event, so window, scene, level and event are released in turn.
        m_Window = nullptr;
        if (m_Event)
            m_Event->SetScene(nullptr);
        m_Level.reset();
        m_Event.reset();
        m_Builder.Write(m_Dir / "levels", "event_level");
        m_Loader = std::make_unique<qe::CLevelLoader>(ob::fs::CPath::FromUtf8(m_Dir / "levels"));
        ASSERT_TRUE(m_Loader->LoadLevel(ob::ShortString("event_level")));
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The array's size includes the terminating zero, which is not part of the XML, hence the
        // minus one.
        ASSERT_TRUE(document->ReadXml(kStagesEvent, sizeof kStagesEvent - 1));
        m_Event = std::make_shared<game::CStandardEvent>(*document->GetFirstChild(), Json(dataJson),
                                                         "harvest_1", *m_EventClient);
        m_Schedule->SetCurrentEventForTests(m_Event);
        // The event is passed twice because it fills two of the level's parameters. The level gets
        // plain pointers, so m_Event has to stay alive as long as m_Level does.
        m_Level = m_Loader->CreateLevel(m_Event.get(), m_Event.get());
        ASSERT_NE(m_Level, nullptr);
        m_QeScene = m_Level->FindScene(ob::ShortString("event_scene"));
        // The event has its scene before the window opens over it.
        m_Event->SetScene(std::make_shared<event_map_test::LoadedEventScene>(*m_QeScene));
        m_Window = game::CEventWindow::Open(m_Event);
        ASSERT_NE(m_Window, nullptr);
    }
    // Frames of the window with the event client polled, until the condition holds.
    bool RunUntil(const std::function<bool()>& done)
    {
        // Real time, not frames, limits the wait, since the replies come over a real connection.
        // The steady clock is not moved by changes to the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first frame, so one that already holds returns true
        // without polling or updating anything.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Polling comes before the update, so the window sees a reply's effects in the same
            // round.
            m_EventClient->Poll();
            m_Window->UpdateTree();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Settled()
    {
        // All three counts must be zero together. A request that has merely moved from one of them
        // to another is still unfinished, and its callback may yet change the HUD or send a
        // further request.
        return m_EventClient->PendingCount() + m_EventClient->CompletedCount() +
                   m_EventClient->QueuedCount() ==
               0;
    }
    std::string Text(const char* name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*m_Window, name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
    }
    float Progress(const char* name)
    {
        auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(game::FindChildWidget(*m_Window, name));
        // -1 can't be mistaken for an empty bar, whose progress is 0.
        return bar != nullptr ? bar->GetProgress() : -1.0f;
    }
    ob::gui::CBaseWidget* Widget(const char* name) { return game::FindChildWidget(*m_Window, name); }
    static bool Closed(const ob::gui::CBaseWidget* widget)
    {
        // A closed widget is marked for removal but can still be found by name, which lets the
        // tests look at its flags and size afterwards.
        return widget != nullptr && widget->HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // Takes the window as a parameter so that buttons of a modal panel can be pressed as well as
    // those of the event window. A missing button ends only this helper.
    void Press(game::CWindow& window, const char* name)
    {
        ob::gui::CBaseWidget* button = game::FindChildWidget(window, name);
        ASSERT_NE(button, nullptr) << name;
        testing_support::PressWidget(*button);
    }

    game_test::CMapAssets m_Assets;
    std::shared_ptr<RecordingSessionSettings> m_Session = std::make_shared<RecordingSessionSettings>();
    // Built from m_Session, so it has to be declared after it.
    game::CScopedService<game::ISessionSettings> m_SessionService{m_Session};
    ob::misc::CRefPtr<game::CEventWindow> m_Window;
    ob::core::SettingsGroupPtr m_SavedConfig;
    bool m_DebugOn = false;
};

TEST_F(EventWindow, TheHudShowsTheScoreAgainstTheNextStage)
{
    const struct
    {
        int score;
        const char* label;
        float progress;
        const char* stage;
    } cases[] = {
        {150, "150/300", 0.25f, "2"},
        {0, "0/100", 0.0f, "1"},
        {300, "300/600", 0.0f, "3"},
        {700, "700", 0.0f, "4"},
    };
    for (const auto& c : cases)
    {
        // The energy label joins the amount from "resources" with the "max_value" of its resource
        // house, giving "3/20". Eventfire has no such entry here and shows the amount alone.
        Open(
            R"({"score": )" + std::to_string(c.score) +
            R"(, "resources": {"energy": 3, "eventfire": 12}, "resourceHouses": {"energy": {"max_value": 20}}})");
        EXPECT_EQ(Text("rating_label"), c.label) << c.score;
        EXPECT_FLOAT_EQ(Progress("rating_progress"), c.progress) << c.score;
        EXPECT_FLOAT_EQ(Progress("score_progress"), c.progress) << c.score;
        EXPECT_EQ(Text("number_checkpoint"), c.stage) << c.score;
        EXPECT_EQ(Text("label_eventfire"), "12");
        EXPECT_EQ(Text("label_energy"), "3/20");
        EXPECT_EQ(Text("label_gems"), "0") << "no funds";
    }
    // A round's score lands from its drops while the window is open: the HUD follows it.
    Open(R"({"score": 150})");
    // 150 + 200 = 350 passes the checkpoint at 300, so target and stage both move on. No frame is
    // run in between: the HUD has changed by the time the call returns.
    m_Event->AddScore(200);
    EXPECT_EQ(Text("rating_label"), "350/600");
    EXPECT_EQ(Text("number_checkpoint"), "3");
}

TEST_F(EventWindow, TheHintsBadgeHidesWithoutHints)
{
    Open(R"({"score": 10})");
    EXPECT_TRUE(Widget("hints_count_text")->HasFlags(ob::gui::kWidgetHidden)) << "no funds: no hints";
    EXPECT_TRUE(Widget("hints_count_circle")->HasFlags(ob::gui::kWidgetHidden));
    // The badge is set directly, as this fixture has no funds that hints could come from. Text and
    // circle are shown and hidden together.
    game::UpdateHintsCountBadge(*m_Window, 3);
    EXPECT_EQ(Text("hints_count_text"), "3");
    EXPECT_FALSE(Widget("hints_count_text")->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_FALSE(Widget("hints_count_circle")->HasFlags(ob::gui::kWidgetHidden));
    game::UpdateHintsCountBadge(*m_Window, 0);
    EXPECT_TRUE(Widget("hints_count_circle")->HasFlags(ob::gui::kWidgetHidden));
}

TEST_F(EventWindow, ThePositionIsAskedOnceTheClientIsFreeAndThenEveryThirtySeconds)
{
    // Scripted before Open because the event sends its own position request as it starts.
    ScriptStatus("get-user-score", 0, R"("data": {"position": 7})");
    Open(R"({"score": 150})");
    // A timer other than 0 shows that the window's own request has been answered. The settled
    // check adds that nothing is still on its way, so the count below is final.
    ASSERT_TRUE(RunUntil([&] { return m_Window->GetPositionTimer() != 0 && Settled(); }));
    // The event asks once as it starts; the window asks once the client is free again.
    EXPECT_EQ(Count("get-user-score"), 2u);
    // The position is written on the button's own label, which is reached through the button and
    // not by a name in the layout.
    auto* rating = dynamic_cast<ob::gui::CButtonWidget*>(Widget("rating_button"));
    ASSERT_NE(rating, nullptr);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(rating->GetLabel().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(label->GetText()), "7 $3851");
    EXPECT_EQ(m_Event->GetPosition(), 7);
    EXPECT_LE(m_Window->GetPositionTimer(), game::CEventWindow::kPositionIntervalMs);
    // The timer runs down from the full interval. The margin of 200 ms leaves room for the frames
    // that pass before the wait above notices that it was set.
    EXPECT_GT(m_Window->GetPositionTimer(), game::CEventWindow::kPositionIntervalMs - 200);
}

// With the game's strings loaded the rating button reads the position and the word for it, not the
// text's number.
TEST_F(EventWindow, TheRatingButtonReadsThePositionInThePlayersWords)
{
    ob::res::CStringsFactory strings{false};
    // Filled before the window opens, so that the word is there when the position arrives. Text
    // 3851 is the one that reads "$3851" in the test above, where no table is loaded.
    testing_support::AddStringsTable(strings, {{3851, u"PLACE"}});
    ScriptStatus("get-user-score", 0, R"("data": {"position": 7})");
    Open(R"({"score": 150})");
    ASSERT_TRUE(RunUntil([&] { return m_Window->GetPositionTimer() != 0 && Settled(); }));
    auto* rating = dynamic_cast<ob::gui::CButtonWidget*>(Widget("rating_button"));
    ASSERT_NE(rating, nullptr);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(rating->GetLabel().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(label->GetText()), "7 PLACE");
}

TEST_F(EventWindow, AFailedPositionWaitsThirtySecondsAndNoScoreAsksNothing)
{
    // The request itself succeeds with status 200 and it is the body that can't be read, so this
    // covers a bad reply rather than a lost connection.
    Script("get-user-score", running_test::HttpReply(200, "not json"));
    Open(R"({"score": 150})");
    // The timer is set after a failure too, which keeps the window from asking again on the very
    // next frame.
    ASSERT_TRUE(RunUntil([&] { return m_Window->GetPositionTimer() != 0 && Settled(); }));
    EXPECT_EQ(Count("get-user-score"), 2u) << "the event's own and the window's";
    EXPECT_EQ(m_Event->GetPosition(), 0);

    // The counts carry on across Open: two requests from before plus the new event's own make
    // three.
    Open(R"({"score": 0})");
    ASSERT_TRUE(RunUntil([&] { return Count("get-user-score") == 3 && Settled(); }));
    // Gives the window ten more frames with a free client, in which a request for the score of 0
    // would show up as a fourth.
    for (int i = 0; i < 10; ++i)
    {
        m_EventClient->Poll();
        m_Window->UpdateTree();
    }
    EXPECT_EQ(Count("get-user-score"), 3u) << "only the new event's own: none for a score of 0";
    EXPECT_EQ(m_Window->GetPositionTimer(), 0u);
}

TEST_F(EventWindow, EscapeAsksAndOnlyYesEndsTheGame)
{
    // The asset name and the window's id differ: the file is "message_box_window" and the window
    // in it "message_box_yes_no".
    ASSERT_TRUE(m_Assets.AddGui(
        "message_box_window",
        R"(<?xml version="1.0"?><GUI><window id="message_box_yes_no" width="400" height="300"><button_widget id="yes_button" )"
        R"(button_template="b" x="40" y="200" width="100" height="40"/><button_widget id="no_button" )"
        R"(button_template="b" x="220" y="200" width="100" height="40"/></window></GUI>)",
        kTemplates));
    Open(R"({"score": 10})");
    // "No" comes first because the log is never cleared: it has to be still empty after the first
    // answer and filled after the second.
    for (const auto& [button, ends] : {std::pair{"no_button", false}, std::pair{"yes_button", true}})
    {
        EXPECT_TRUE(m_Window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
        // The box is a modal child of the event window, created afresh by each Escape.
        auto* box = dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get());
        ASSERT_NE(box, nullptr);
        ob::gui::CBaseWidget* answer = game::FindChildWidget(*box, button);
        ASSERT_NE(answer, nullptr) << button;
        testing_support::PressWidget(*answer);
        // Closes the box and runs a frame, so the next round's Escape meets a window without a
        // modal child.
        m_Window->CloseModalChild();
        m_Window->UpdateTree();
        EXPECT_EQ(m_Session->log.empty(), !ends) << button;
    }
    // The close handling has to run before the quit.
    EXPECT_EQ(m_Session->log, (std::vector<std::string>{"close handling", "quit"}));
}

TEST_F(EventWindow, WithoutDebugTheTestingButtonsTakeNoRoomAndDoNothing)
{
    Open(R"({"score": 10})");
    for (const char* name : {"cheat_button", "all_cheats_button", "test_button"})
    {
        EXPECT_TRUE(Closed(Widget(name))) << name;
        // Hidden buttons would still take up room in the layout. These have no width left.
        EXPECT_EQ(Widget(name)->GetSize().x, 0.0f) << name;
    }
    EXPECT_FALSE(Closed(Widget("rating_button")));
    // A player's click where they stand reaches neither.
    for (const char* name : {"test_button", "cheat_button"})
    {
        // Clicks the place in the root window as a player would. Pressing the widget itself would
        // skip the search for what lies under the pointer, which is what is being tested.
        const testing_support::WidgetPlace place = testing_support::PlaceOf(*Widget(name));
        testing_support::ClickAt(*place.root, place.centre);
    }
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);
    // Waits for the client to finish first, so a request caused by the clicks would be in the
    // count.
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(Count("add-energy-cheat"), 0u);
}

TEST_F(EventWindow, TheCheatPanelAsksTheServerAndReloadsTheEvent)
{
    SetDebug();
    Open(R"({"score": 10})");
    EXPECT_FALSE(Closed(Widget("cheat_button")));
    // The requests from opening have to be through before the panel is used, so that those counted
    // later come from the presses.
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    Press(*m_Window, "cheat_button");
    auto* panel = dynamic_cast<game::CWindow*>(m_Window->GetModalChild().get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName().View(), "event_cheats_window");
    // (1024 - 300) / 2 puts the panel at x 362.
    EXPECT_FLOAT_EQ(panel->GetPosition().x, (1024.0f - 300.0f) / 2.0f) << "centred over the event window";

    // Scripted only now, after the event was opened with a score of 10, so 400 can reach the HUD
    // only through a reload.
    ScriptStatus("start-event", 0, R"("data": {"score": 400})");
    Press(*panel, "cheat_add_score");
    // Pressed again without waiting for the first reply, so both requests have to be carried out.
    Press(*panel, "cheat_add_score");
    // One "start-event" from before the panel was used and one after each of the two successful
    // cheats.
    ASSERT_TRUE(RunUntil([&] { return Count("start-event") == 3 && Settled(); }));
    EXPECT_EQ(Count("add-score-cheat"), 2u);
    std::vector<std::string> actions = Actions();
    // Position requests follow their own timing and could fall anywhere in the list, even at its
    // end, so they are taken out before the order is checked.
    actions.erase(std::remove(actions.begin(), actions.end(), "get-user-score"), actions.end());
    // Each success asks "start-event" again.
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == "add-score-cheat")
        {
            EXPECT_NE(
                std::find(actions.begin() + static_cast<std::ptrdiff_t>(i), actions.end(), "start-event"),
                actions.end());
        }
    EXPECT_EQ(actions.back(), "start-event");
    // 400 lies between the checkpoints 300 and 600, so the next target is 600.
    EXPECT_EQ(Text("rating_label"), "400/600") << "the HUD follows the event";
    EXPECT_EQ(m_Window->GetModalChild().get(), panel) << "the panel stays open";

    Press(*panel, "cheat_finish_event");
    EXPECT_FALSE(panel->Actions().IsEmpty())
        << "closing even though the schedule sends nothing outside state 7";
    EXPECT_EQ(Count("finish-event-cheat"), 0u);
}

// The map's cheat panel over the event window runs the map's cheats: its close button closes it.
TEST_F(EventWindow, TheMapCheatPanelOverTheEventWindowRunsTheMapsCheats)
{
    ASSERT_TRUE(m_Assets.AddGui(
        "map_cheats_window",
        R"(<?xml version="1.0"?><GUI><window id="map_cheats_window" width="300" height="200">)"
        R"(<button_widget id="close" button_template="b" x="10" y="150" width="40" height="20"/>)"
        R"(</window></GUI>)",
        kTemplates));
    // SetUp installs the events windows services only. The dialogs services are added here, before
    // the window opens.
    game::InstallEventDialogsServices();
    SetDebug();
    Open(R"({"score": 10})");
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    Press(*m_Window, "all_cheats_button");
    auto* panel = dynamic_cast<game::CWindow*>(m_Window->GetModalChild().get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName().View(), "map_cheats_window");
    // The panel has no actions running yet, so the one found after the press must come from the
    // close button.
    EXPECT_TRUE(panel->Actions().IsEmpty());
    Press(*panel, "close");
    EXPECT_FALSE(panel->Actions().IsEmpty()) << "the map's close cheat plays the panel's close effect";
}

TEST_F(EventWindow, TheEventScreenServiceFollowsTheWindow)
{
    // The service can be asked before any window exists and then answers that none is open.
    EXPECT_FALSE(game::Service<game::IEventScreen>()->IsEventWindowOpen());
    Open(R"({"score": 10})");
    game::IEventScreen& screen = *game::Service<game::IEventScreen>();
    EXPECT_TRUE(screen.IsEventWindowOpen());
    EXPECT_EQ(screen.GetEventWindow(), m_Window.get());
    // The drop manager is the window's own, so the service must stop handing it out when the
    // window goes.
    EXPECT_EQ(screen.GetDropManager(), &m_Window->GetDropManager());
    EXPECT_EQ(game::CEventWindow::Current(), m_Window.get());
    // Drops the fixture's reference, with which the window goes. The service object stays, so the
    // reference to it can still be used below.
    m_Window = nullptr;
    EXPECT_FALSE(screen.IsEventWindowOpen());
    EXPECT_EQ(screen.GetDropManager(), nullptr);
}

TEST_F(EventWindow, ARoundsStartWindowOpensOverTheEventWindow)
{
    Open(R"({"resources": {"eventfire": 10}, "hogs": {"X": {"slot": 0, "id": "barn"}}})");
    // The data gives the id "barn" and slot 0, while the event finds the entry as "barn_1".
    const std::shared_ptr<game::CEventHog> slot = m_Event->FindHog("barn_1");
    ASSERT_NE(slot, nullptr);
    // The event opens the start window itself. The event window takes part only as the parent that
    // gets it as modal child.
    m_Event->OpenHogStart(slot);
    EXPECT_NE(dynamic_cast<game::CHogStartEventWindow*>(m_Window->GetModalChild().get()), nullptr);
    EXPECT_FALSE(m_Event->IsRoundInProgress()) << "the round starts from the start window";
}

// A round opens full screen over the event window, which hides itself once the fade is dark: the
// round is still drawn through it.
TEST_F(EventWindow, AFullScreenChildIsDrawnWhileTheWindowHidesUnderIt)
{
    Open(R"({"score": 10})");
    const auto round = ob::misc::MakeRef<DrawnWindow>();
    m_Window->ShowModalFullscreen(round);
    // Runs until the fade has hidden the window. The limit of 200 frames, 3.2 seconds at 16 ms
    // each, ends the loop if that does not happen, and the assertion below then reports it.
    for (int frame = 0; frame < 200 && !m_Window->HasFlags(ob::gui::kWidgetHidden); ++frame)
        m_Window->UpdateTree();
    ASSERT_TRUE(m_Window->HasFlags(ob::gui::kWidgetHidden));
    // The child must still be attached once its parent is hidden, or the draw below would have
    // nothing to reach.
    ASSERT_EQ(m_Window->GetModalChild().get(), round.get());

    game_test::CMapRecordingRenderer recording;
    ASSERT_TRUE(recording.Begin());
    m_Window->Draw(recording.Renderer());
    // Exactly one: the hidden parent passes the call on, and does so a single time in a frame.
    EXPECT_EQ(round->draws, 1);
}

} // namespace
