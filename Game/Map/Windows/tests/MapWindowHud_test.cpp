// The map window's HUD: counters and badges, which widgets keep taps from the map, the buttons,
// the event button with its timer and notices, the quest list's items, the cheats window, the
// video-memory report and the deliberate crash.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Map/Windows/MapWindowsServices.h"
#include "Game/Misc/Misc.h"
#include "Game/Quests/Windows/CQuestsListWidget.h"
#include "Game/Services/DecorQuestList.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/TriggerManager.h"
#include "Game/Services/UserIdentity.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "Game/Windows/Widgets/CScrolledList.h"

#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"
#include "os/crash_handler.h"
#include "os/file.h"
#include "testing/TempDir.h"
#include "testing/PressWidget.h"
#include "testing/ScopedDebugConfig.h"

#include <csignal>
#include <dirent.h>
#include <sstream>

namespace
{

using namespace map_window_test;

// Tests the map window's HUD by building the window from a layout with placed widgets, pressing
// its buttons and reading the result from widgets, funds, the modal child and the journal.
// Scripted services decide what the window is told: the current event, whether an event window is
// open, who the player is. They are registered as members of the fixture, so they are in place
// before Open builds the window, and a test may change their public fields at any time afterwards.
// The last two tests need no window and call static functions of the window class, one of which
// ends its process.
class NamedEvent : public game::IGameEvent
{
public:
    std::string GetName() const override { return "harvest"; }
};

// Answers with whatever the test has put in current. Null, the starting value, stands for no event
// running.
class ScriptedSchedule : public game::IEventsSchedule
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override { return current; }
    std::shared_ptr<game::IGameEvent> current;
};

// An event screen that is open between the map's opening of the event window and its close.
class ScriptedEventScreen : public game::IEventScreen
{
public:
    bool IsEventWindowOpen() override { return open; }
    // Calls back before it returns, so the caller's follow-up work is done within the same call.
    // It leaves open as it was: a test that wants the window to count as closed must lower the
    // flag itself.
    void CloseEventWindow(std::function<void()> onClosed) override
    {
        closes++;
        if (onClosed)
            onClosed();
    }
    void FinishEventWindowDrops() override {}
    void DropFundAtScreenCentre(const game::CFund&) override {}
    bool HasDropsInFlight() override { return false; }
    // Does nothing, and does not raise open either. The tests count openings by the journal's
    // "event window" lines.
    void OpenEventWindow() override {}
    void ReturnFromEvent(bool) override {}
    void AddEventButton(const std::string&) override {}
    void RemoveEventButton() override {}
    bool open = false;
    int closes = 0;
};

// An empty id plays the player who is not known yet; the default is a known one.
class FixedIdentity : public game::IUserIdentity
{
public:
    std::string GetUserId() const override { return id; }
    std::string id = "player-1";
};

// Keeps the resource names in the order of the calls and drops the amounts, which the tests read
// from the funds instead.
class CountingTriggers : public game::ITriggerManager
{
public:
    void OnGetResource(std::string_view name, int) override { resources.emplace_back(name); }
    void OnGetArtifact(std::string_view, int) override {}
    void OnArtefactCollected(std::string_view) override {}
    std::vector<std::string> resources;
};

// Describes a map with no visit going on, and counts the requests for a random friend, the one
// call the HUD test looks at.
class RecordingVisit : public game::IMapVisit
{
public:
    bool IsVisitInProgress() const override { return false; }
    std::optional<int64_t> FindHelpEnd(const std::string&) const override { return std::nullopt; }
    bool IsHelpedByVisitor(const std::string&) const override { return false; }
    int GetProductionSeconds() const override { return 0; }
    int GetHelpsDone() const override { return 0; }
    int GetHelpsAllowed() const override { return 0; }
    const void* GetCurrentVisitWindow() const override { return nullptr; }
    void ClickLocation(const std::string&, HelpReply) override {}
    bool IsErrorShown() const override { return false; }
    void VisitRandomFriend() override { visits++; }
    int visits = 0;
};

// Adds to the base fixture a layout whose widgets have real places and sizes, so that points and
// presses can land on them, and the services behind the event button.
class MapWindowHudTest : public MapWindowTest
{
protected:
    void SetUp() override
    {
        // The names must match the layout's element names letter for letter, "questst_list_widget"
        // included. They are registered ahead of the base SetUp, which takes in the "map_window"
        // layout that uses them.
        ob::gui::CWidgetTypeFactory& registry = ob::gui::WidgetTypeRegistry::Instance();
        registry.Register(ob::ShortString("questst_list_widget"),
                          ob::gui::WidgetCreator([] { return new game::CQuestsListWidget(); }));
        registry.Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
        registry.Register(ob::ShortString("scrolled_list"),
                          ob::gui::WidgetCreator([] { return new game::CScrolledList(); }));
        MapWindowTest::SetUp();
        // The cheats window has a template of its own, which must be known before a press on
        // "show_cheats" builds that window.
        ASSERT_TRUE(m_Clips.AddGui("map_cheats_window", CheatsLayout(), Styles()));
    }

    // Builds one element of the layout with a fixed place and size, and puts inner between its
    // opening and closing parts, so calls can be nested. The place counts from the parent:
    // "add_gems" at 10, 10 inside "right_panel" at 900, 0 covers 910 to 950 across and 10 to 50
    // down. A button also gets the template "b" that Styles defines; other kinds go without.
    static std::string Sized(const char* kind, const char* id, int x, int y, int w, int h,
                             const std::string& inner = {})
    {
        return std::string("<") + kind + " id=\"" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\" abs_pos=\"true\"" +
               (std::string(kind) == "button_widget" ? " button_template=\"b\"" : "") + ">" + inner + "</" +
               kind + ">";
    }
    static std::string Label(const char* id) { return Sized("label_widget", id, 0, 0, 10, 10); }

    // Overrides the base layout, so the base SetUp registers this one under "map_window". The tap
    // test's points are taken from these numbers; moving a panel or a button here means moving the
    // points there.
    std::string Layout() const override
    {
        return "<?xml version=\"1.0\"?><GUI><window id=\"map_window\">" +
               Sized("widget", "one", 0, 0, 400, 40,
                     Sized("button_widget", "add_resources", 300, 0, 40, 40) + Label("label_fire") +
                         Label("label_hearts")) +
               Sized("widget", "right_panel", 900, 0, 120, 60,
                     Sized("button_widget", "add_gems", 10, 10, 40, 40) + Label("label_gems") +
                         Sized("button_widget", "settings_button", 60, 10, 40, 40)) +
               Sized("widget", "two_pc", 0, 700, 600, 60,
                     Sized("button_widget", "collection_button", 0, 0, 60, 60) +
                         Sized("button_widget", "show_cheats", 70, 0, 60, 60) +
                         Sized("button_widget", "event_button", 140, 0, 60, 60) +
                         Label("event_button_label") + Label("timer_event_map") +
                         Label("event_exclaim_icon") + Label("artefacts_count_text") +
                         Label("artefacts_count_circle") + Label("hints_count_text") +
                         Label("hints_count_circle") +
                         Sized("button_widget", "button_friend_location", 210, 0, 60, 60)) +
               "<questst_list_widget id=\"quests\" x=\"0\" y=\"100\" width=\"100\" height=\"300\" "
               "abs_pos=\"true\">" +
               Sized("scrolled_list", "scroll_list", 0, 0, 100, 300) + "</questst_list_widget>" +
               "</window></GUI>";
    }
    static std::string CheatsLayout()
    {
        // Each button its own place, as a player sees them.
        std::string buttons;
        // Steps of 15 with buttons 10 wide leave gaps of 5, so no two overlap: the first covers 0
        // to 10, the tenth 135 to 145.
        int x = 0;
        for (const char* id :
             {"close", "add_token", "add_fire", "add_gems", "add_resources", "clear_resources", "clear_gems",
              "add_hearts", "httpclient_off", "httpclient_on"})
        {
            buttons += Sized("button_widget", id, x, 0, 10, 10);
            x += 15;
        }
        return "<?xml version=\"1.0\"?><GUI><window id=\"map_cheats_window\">" + buttons + "</window></GUI>";
    }

    // For names that the layout holds, after Open: a reference has no way to say that a widget is
    // missing. Where absence is a possible outcome, look it up with FindChildWidget and test the
    // pointer, as Press does.
    ob::gui::CBaseWidget& Widget(const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(*m_Window, name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    // A widget that is not a label gives "(no label)", so a wrong name kind shows up as a readable
    // mismatch in the comparison.
    std::string Text(const char* name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&Widget(name));
        return label != nullptr ? ob::WideToUtf8(label->GetText()) : "(no label)";
    }
    bool Hidden(const char* name) { return Widget(name).HasFlags(ob::gui::kWidgetHidden); }
    // Takes the window to search, so it serves the cheats window as well as the map window. A
    // failed ASSERT leaves this function alone; the calling test records the failure and goes on.
    void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }

    std::shared_ptr<ScriptedSchedule> m_Schedule = std::make_shared<ScriptedSchedule>();
    game::CScopedService<game::IEventsSchedule> m_ScheduleService{m_Schedule};
    std::shared_ptr<ScriptedEventScreen> m_Screen = std::make_shared<ScriptedEventScreen>();
    game::CScopedService<game::IEventScreen> m_ScreenService{m_Screen};
    std::shared_ptr<FixedIdentity> m_Identity = std::make_shared<FixedIdentity>();
    game::CScopedService<game::IUserIdentity> m_IdentityService{m_Identity};
};

TEST_F(MapWindowHudTest, CountersAndBadgesFollowTheFunds)
{
    Open();
    // Asks for a refresh explicitly, so the first values do not depend on a frame having run.
    m_Window->UpdateHud();
    EXPECT_EQ(Text("label_gems"), "0");
    EXPECT_EQ(Text("label_fire"), "0");
    // No collection complete: both badges hidden, their text 0.
    EXPECT_EQ(Text("artefacts_count_text"), "0");
    EXPECT_TRUE(Hidden("artefacts_count_text"));
    EXPECT_TRUE(Hidden("artefacts_count_circle"));
    EXPECT_TRUE(Hidden("hints_count_text"));
    EXPECT_TRUE(Hidden("hints_count_circle"));

    // A funds change refreshes the counters.
    Own("fire", 3);
    Own("heart", 7);
    // The test asks for no refresh after Own: the labels have to follow the change of the funds by
    // themselves.
    EXPECT_EQ(Text("label_fire"), "3");
    EXPECT_EQ(Text("label_hearts"), "7");
}

TEST_F(MapWindowHudTest, OnlyTheListedPanelChildrenKeepTapsFromTheMap)
{
    Open();
    struct Case
    {
        ob::misc::IntVector point;
        bool over;
    };
    // The points are screen positions. For example 970, 20 falls in "settings_button", which spans
    // 960 to 1000 across and 10 to 50 down: it is a visible button within "right_panel", yet taps
    // on it are not reported as over the HUD.
    const Case cases[] = {
        {{920, 20}, true},   // "add_gems" in "right_panel"
        {{310, 10}, true},   // "add_resources" in "one"
        {{970, 20}, false},  // "settings_button": not in the list
        {{10, 710}, false},  // "collection_button": not in the list
        {{20, 200}, false},  // the quest list takes its taps by the ordinary routing
        {{500, 400}, false}, // the bare map
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Window->IsOverHud(c.point), c.over) << c.point.x << "," << c.point.y;
    // The same point stops counting once the button is hidden, although "right_panel" still lies
    // under it. So the panel's own area does not hold taps back, and a hidden child does not
    // either.
    Widget("add_gems").SetFlags(ob::gui::kWidgetHidden);
    EXPECT_FALSE(m_Window->IsOverHud({920, 20}));
}

TEST_F(MapWindowHudTest, ButtonsOpenTheirWindows)
{
    auto visit = std::make_shared<RecordingVisit>();
    // Registered for this test alone and before Open; it goes away at the end of the scope.
    game::CScopedService<game::IMapVisit> visitService(visit);
    Open();
    Press(*m_Window, "settings_button");
    EXPECT_NE(dynamic_cast<game::CSettingsPCWindow*>(m_Window->GetModalChild().get()), nullptr);
    // Closed before the next press, so that the next check looks at the window that press opened
    // and not at this one.
    m_Window->CloseModalChild();
    Press(*m_Window, "collection_button");
    EXPECT_NE(dynamic_cast<game::CArtefactCollectionsWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();
    Press(*m_Window, "button_friend_location");
    // This button is judged by the call that reaches the visit service, not by a modal child.
    EXPECT_EQ(visit->visits, 1);
}

TEST_F(MapWindowHudTest, TheEventButtonOpensOneEventWindowAndIsDisabledMeanwhile)
{
    m_Schedule->current = std::make_shared<NamedEvent>();
    // With an event running and its content complete, nothing is left to explain to the player and
    // the press goes through to the event window.
    m_Services.m_Events->m_Complete = true;
    Open();
    // Drops what opening the map window has written, so the counts below belong to the presses.
    Journal().Clear();
    Press(*m_Window, "event_button");
    EXPECT_EQ(Journal().Count("event window"), 1u);
    EXPECT_TRUE(Widget("event_button").HasFlags(ob::gui::kWidgetDisabled));
    // The window is open now: a second press opens nothing.
    m_Screen->open = true;
    // Two things now speak against a second window: the button is disabled and the event screen
    // reports an open one. The count must stay at 1.
    Press(*m_Window, "event_button");
    EXPECT_EQ(Journal().Count("event window"), 1u);
    // Its close enables the button again.
    m_Screen->open = false;
    // Plays the close of the event window by running the callback kept by the recorder. The flag
    // is lowered first, so that the map window finds the screen closed while it handles the call.
    m_Services.m_Events->m_Closed();
    EXPECT_FALSE(Widget("event_button").HasFlags(ob::gui::kWidgetDisabled));
}

TEST_F(MapWindowHudTest, TheEventButtonTellsWhyNothingOpens)
{
    struct Case
    {
        const char* what;
        bool event;
        bool complete;
        int state;
        std::string player;
        const char* expected; // "box", a journal line, or "" for nothing
    };
    // Read the rows as a choice. Missing content gives a box even though an event runs in state 5.
    // Without an event the state decides: 0 gives the box, 3 the wait window. With event and
    // content in order but an empty player id, the press does nothing visible at all.
    const Case cases[] = {
        {"content missing", true, false, 5, "p", "box"},
        {"no event at all", false, false, 0, "p", "box"},
        {"between events", false, false, 3, "p", "wait window"},
        {"player unknown", true, true, 5, "", ""},
    };
    for (const Case& c : cases)
    {
        // The services are set before Open, which replaces the window, so no case inherits a modal
        // child or a disabled button from the one before.
        m_Schedule->current = c.event ? std::make_shared<NamedEvent>() : nullptr;
        m_Services.m_Events->m_Complete = c.complete;
        m_Services.m_Events->m_State = c.state;
        m_Identity->id = c.player;
        Open();
        Journal().Clear();
        Press(*m_Window, "event_button");
        // Only a message box counts; with another window, or none, the cast gives null.
        const bool box = dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get()) != nullptr;
        EXPECT_EQ(box, std::string(c.expected) == "box") << c.what;
        // Holds for every row: none of these situations may lead to the event window.
        EXPECT_EQ(Journal().Count("event window"), 0u) << c.what;
        EXPECT_EQ(Journal().Count("wait window"), std::string(c.expected) == "wait window" ? 1u : 0u)
            << c.what;
    }
}

TEST_F(MapWindowHudTest, TheOneSecondStepShowsTheExclaimIconAndTheEventTimer)
{
    m_Schedule->current = std::make_shared<NamedEvent>();
    Open();
    // Both are hidden by hand, so finding them shown later proves that the step did it and not the
    // layout.
    Widget("timer_event_map").SetFlags(ob::gui::kWidgetHidden);
    Widget("event_exclaim_icon").SetFlags(ob::gui::kWidgetHidden);
    m_Services.m_Events->m_Complete = true;
    m_Services.m_Events->m_Notice = true;
    m_Services.m_Events->m_State = 5;
    // Two days and 999 ms: the expected text is made from 172800 whole seconds, so the leftover
    // milliseconds are cut off and not rounded up.
    m_Services.m_Events->m_TimeLeftMs = 2 * 86400 * 1000 + 999;
    // Moves the wall clock by a full second to make the step due; the frame that follows then
    // carries it out. Each of the later changes needs the same pair.
    m_Time.Wall().Advance(1000);
    WindowFrame();
    EXPECT_FALSE(Hidden("event_exclaim_icon"));
    EXPECT_FALSE(Hidden("timer_event_map"));
    // The label and the timer take turns on the event button: while one shows, the other is
    // hidden.
    EXPECT_TRUE(Hidden("event_button_label"));
    EXPECT_EQ(Text("timer_event_map"), ob::WideToUtf8(game::FormatDaysHours(2 * 86400)));

    // Below a day the text takes the hours-minutes-seconds form.
    m_Services.m_Events->m_TimeLeftMs = 3725 * 1000;
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, well below the day at which the form
    // changes.
    m_Time.Wall().Advance(1000);
    WindowFrame();
    EXPECT_EQ(Text("timer_event_map"), ob::WideToUtf8(game::FormatDaysHours(3725)));

    // Out of the running state the timer goes and the label comes back.
    m_Services.m_Events->m_State = 0;
    // Lowered together with the state, because the last check expects the icon to go in the same
    // step as the timer.
    m_Services.m_Events->m_Notice = false;
    m_Time.Wall().Advance(1000);
    WindowFrame();
    EXPECT_TRUE(Hidden("timer_event_map"));
    EXPECT_FALSE(Hidden("event_button_label"));
    EXPECT_TRUE(Hidden("event_exclaim_icon"));
}

TEST_F(MapWindowHudTest, ReturnFromEventClosesTheEventWindowAndTheWaitWindow)
{
    Open();
    m_Screen->open = true;
    Journal().Clear();
    // With false the player also gets a message box after both windows are closed; with true,
    // below, no box appears.
    m_Window->ReturnFromEvent(false);
    EXPECT_EQ(m_Screen->closes, 1);
    EXPECT_EQ(Journal().Count("wait window closed"), 1u);
    EXPECT_NE(dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get()), nullptr);
    // The box must be gone before the second call, or the null check after it would find this one.
    m_Window->CloseModalChild();
    m_Window->ReturnFromEvent(true);
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);

    // A reminder only with a current event.
    m_Window->ShowEventReminder();
    // No event has been set so far, so the request passes without a journal line. The same call
    // after setting one leaves exactly one.
    EXPECT_EQ(Journal().Count("reminder"), 0u);
    m_Schedule->current = std::make_shared<NamedEvent>();
    m_Window->ShowEventReminder();
    EXPECT_EQ(Journal().Count("reminder"), 1u);
}

TEST_F(MapWindowHudTest, RemoveQuestListItemClosesOnlyTheListsOwnChild)
{
    Open();
    auto* quests = dynamic_cast<game::CQuestsListWidget*>(m_Window->GetQuestsWidget());
    ASSERT_NE(quests, nullptr);
    // The test holds its own references to both widgets, so the raw pointers passed below stay
    // valid after the list has let go of the item.
    auto item = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("decor_item"), 0, 0u);
    quests->InsertItem(0, item);
    // The item is pinned as well as inserted, so removal is tried on an entry that the list holds
    // in both ways.
    quests->SetPinnedWidget(item);
    ASSERT_EQ(quests->GetItems().size(), 1u);
    auto stranger = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("elsewhere"), 0, 0u);
    m_Window->RemoveQuestListItem(stranger.get());
    // A widget that is not in the list must not even be marked for removal, since it may belong to
    // some other part of the screen.
    EXPECT_FALSE(stranger->HasFlags(ob::gui::kWidgetPendingRemoval));
    m_Window->RemoveQuestListItem(item.get());
    // Gone from the items at once, with no frame in between.
    EXPECT_TRUE(quests->GetItems().empty());
    // Null is accepted and ignored; the check is that the call returns.
    m_Window->RemoveQuestListItem(nullptr);
}

TEST_F(MapWindowHudTest, TheDecorQuestsEntryStandsOnceAtTheTopOfTheQuestsList)
{
    Open();
    // The decor quest list below is made without being given a window, so the test first makes
    // sure that the current map window is the one it looks at.
    ASSERT_EQ(game::CMapWindow::Current(), m_Window.get());
    auto* quests = dynamic_cast<game::CQuestsListWidget*>(m_Window->GetQuestsWidget());
    ASSERT_NE(quests, nullptr);
    const std::shared_ptr<game::IDecorQuestList> list = game::MakeMapDecorQuestList();
    auto entry = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("decor_quest_widget"), 0, 0u);
    list->ShowEntry(entry);
    // Showing the same entry again must not insert it twice; the size check that follows expects
    // 1.
    list->ShowEntry(entry);
    ASSERT_EQ(quests->GetItems().size(), 1u);
    EXPECT_EQ(quests->GetItems()[0], entry);
    list->RemoveEntry(entry);
    EXPECT_TRUE(quests->GetItems().empty());
}

TEST_F(MapWindowHudTest, TheCheatsWindowChangesTheFunds)
{
    auto triggers = std::make_shared<CountingTriggers>();
    game::CScopedService<game::ITriggerManager> triggerService(triggers);
    // Only a debug configuration shows the cheats button to a player.
    const testing_support::ScopedDebugConfig debug;
    Open();
    Press(*m_Window, "show_cheats");
    auto* cheats = dynamic_cast<game::CWindow*>(m_Window->GetModalChild().get());
    ASSERT_NE(cheats, nullptr);
    EXPECT_EQ(cheats->GetName().View(), "map_cheats_window");

    Press(*cheats, "add_resources");
    // One press reports the three resources once each, in this order. The comparison stands before
    // the fire and hearts presses, so that nothing they report can mix in.
    EXPECT_EQ(triggers->resources, (std::vector<std::string>{"wood", "food", "gold"}));
    EXPECT_EQ(Owned("wood"), 10000);
    Press(*cheats, "add_fire");
    Press(*cheats, "add_hearts");
    EXPECT_EQ(Owned("fire"), 1);
    EXPECT_EQ(Owned("heart"), 10);
    // Clears more than "add_resources" gives: fire and hearts go to 0 along with wood, food and
    // gold.
    Press(*cheats, "clear_resources");
    for (const char* resource : {"wood", "food", "gold", "fire", "heart"})
        EXPECT_EQ(Owned(resource), 0) << resource;
    // The map window's own label follows while the cheats window is still open above it.
    EXPECT_EQ(Text("label_fire"), "0");

    // No result is compared for these two. The presses check that the buttons exist and that
    // handling them does not stop the test.
    Press(*cheats, "httpclient_off");
    Press(*cheats, "httpclient_on");
}

// Runs without the fixture, as the report is written by a static function that needs no map
// window.
TEST(MapWindowVideoMemory, TheReportStartsWithTheTotal)
{
    testing_support::TempDir dir;
    std::ostringstream out;
    ASSERT_TRUE(game::CMapWindow::WriteVideoMemoryReport(dir.Path(), out));
    std::string file;
    ASSERT_TRUE(os::ReadWholeFile(dir.Path() + "/videomem.txt", file));
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix.
    // The stream must then hold the same text as the file.
    EXPECT_EQ(file.rfind("all: ", 0), 0u) << file;
    EXPECT_EQ(out.str(), file);
    // Without a folder only the standard output gets it.
    std::ostringstream only;
    // The result tells whether the file was written, not whether there was a report: it is false
    // here, and the stream still gets the text.
    EXPECT_FALSE(game::CMapWindow::WriteVideoMemoryReport("", only));
    EXPECT_EQ(only.str().rfind("all: ", 0), 0u);
}

// EXPECT_EXIT runs its block in a child process, so the crash handler is installed there and the
// crash ends the child, not the test run. The child must die by SIGSEGV itself: a handler that
// wrote the dump and then exited normally would fail. The empty pattern accepts any error output.
// The suite's name ends in DeathTest, which makes googletest run it ahead of the other suites.
TEST(MapWindowCrashDeathTest, CrashGameLeavesADumpAndDiesByTheSignal)
{
    testing_support::TempDir dir;
    // The child writes its dump to this folder and the parent lists it afterwards, so both have to
    // work with the same path.
    const std::string folder = dir.Path();
    EXPECT_EXIT(
        {
            os::InstallCrashHandler(folder);
            game::CMapWindow::CrashGame();
        },
        testing::KilledBySignal(SIGSEGV), "");
    // Stays 0 if the folder cannot be opened, which then fails the final check.
    int dumps = 0;
    if (DIR* listing = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(listing))
            if (std::string(entry->d_name).rfind("crashdump-", 0) == 0)
                dumps++;
        closedir(listing);
    }
    // Exactly one: a handler that ran twice and left two files would fail as surely as one that
    // left none. Entries without the prefix, such as the folder's own dot entries, are not
    // counted.
    EXPECT_EQ(dumps, 1);
}

} // namespace
