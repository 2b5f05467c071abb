// The windows around a round on hand-driven frames: the counting-up text, the clip window with its
// result codes and start text, the pause window, the punishment window over a stand-in host, and the
// finish windows' score breakdown.

#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/Windows/CHogClipWindow.h"
#include "Game/Hog/Windows/CHogPauseWindow.h"
#include "Game/Hog/Windows/CHogPunishmentWindow.h"
#include "Game/Hog/Windows/CHogScoreBreakdown.h"
#include "Game/Hog/Windows/CRunningText.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Hog/Windows/IHogPunishmentHost.h"
#include "Game/Services/EventLeave.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CNetworkPendingWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/KeyCodes.h"
#include "engine/misc/anim/CTextObject.h"
#include "os/clock.h"
#include "testing/ClipFixture.h"
#include "testing/PressWidget.h"
#include "testing/StringsTableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using ob::ShortString;

// A clip whose one object plays once for the given length, with the text objects named.
std::string ClipXml(int lengthMs, const std::vector<std::string>& texts = {})
{
    // The second key frame sits at lengthMs and so sets how long the clip plays; with 0 both key
    // frames fall on the same moment.
    std::string xml =
        "<?xml version=\"1.0\"?><Clip w=\"100\" h=\"50\"><image id=\"pic\" vis=\"true\">"
        "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
        std::to_string(lengthMs) + "\" p=\"10 0\"/></image>";
    // Each text starts out as "as drawn", which lets a test tell a text nobody has set from one
    // the window wrote.
    for (const std::string& text : texts)
        xml += "<text id=\"" + text + "\" vis=\"true\" tx=\"as drawn\" bnd=\"0 0 10 10\"/>";
    return xml + "</Clip>";
}

std::string Text(const ob::misc::anim::CClip& clip, const char* name)
{
    const auto* text = dynamic_cast<const ob::misc::anim::CTextObject*>(clip.FindObject(name));
    if (text == nullptr)
        return "<none>";
    const ob::WString& shown = text->GetDisplayText();
    // Narrows character by character, which is enough for the plain ASCII texts compared here;
    // other characters would not survive it.
    return std::string(shown.begin(), shown.end());
}

// Runs windows on a fake engine clock, so time moves just when a test calls Tick, Ticks or
// Advance. The derived fixtures call this SetUp first and then add their own assets.
class HogRoundWindowsTest : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        os::EngineClock().SetSource(&m_Engine);
        // Stepping after the clock is swapped lets the time system take up the fake time before a
        // test measures from it.
        ob::core::CTimeSystem::Instance().Step();
        game::CServiceRegistry::Instance().Install<game::ITutorial>(m_Tutorial);
    }
    void TearDown() override
    {
        ob::core::CTimeSystem::Instance().Step();
        // The engine clock was given the address of a member of this fixture, so it has to let go
        // of it before the fixture is destroyed.
        os::EngineClock().SetSource(nullptr);
        WindowFixture::TearDown();
    }

    // One frame: the engine clock and the time system (which carries the actions' group), the frame
    // step the windows read, then the tree.
    void Tick(ob::gui::CBaseWidget& root, int32_t ms)
    {
        m_Step = ms;
        m_Engine.Advance(static_cast<uint64_t>(ms));
        // Time has to be stepped before the tree is updated, or the widgets would work with the
        // time of the previous frame.
        ob::core::CTimeSystem::Instance().Step();
        root.UpdateTree();
    }
    // Many short frames are not the same as one long one: 10 frames of 100 ms give the tree ten
    // updates over the same second.
    void Ticks(ob::gui::CBaseWidget& root, int count, int32_t ms)
    {
        for (int i = 0; i < count; ++i)
            Tick(root, ms);
    }
    // Only the engine's time moves (no window to update).
    void Advance(int32_t ms)
    {
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
    }

    // A player's press at the button's place.
    static void Press(ob::gui::CBaseWidget& root, const char* button)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, button);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // after a missing button and fails at its own checks too.
        ASSERT_NE(widget, nullptr) << button;
        testing_support::PressWidget(*widget);
    }
    // The pause window with its two buttons placed apart, in the style of buttons a player presses.
    void AddPauseWindowAsset()
    {
        // The buttons span x 10 to 50 and 60 to 100, so a press at one cannot land on the other.
        AddGuiAsset(
            "hog_pause_window",
            "<GUI><window id=\"hog_pause_window\" width=\"300\" height=\"200\"><image_widget id=\"avatar\"/>"
            "<button_widget id=\"continue_hog_button\" button_template=\"b\" x=\"10\" y=\"150\" "
            "width=\"40\" height=\"20\"/><button_widget id=\"end_hog_button\" button_template=\"b\" "
            "x=\"60\" y=\"150\" width=\"40\" height=\"20\"/></window></GUI>",
            kButtonStyle);
    }
    static constexpr char kButtonStyle[] = "<GUITemplates><button_template id=\"b\" "
                                           "label_template=\"l\"/><label_template id=\"l\"/></GUITemplates>";

    void AddClipWindowAsset()
    {
        // The clip widget is given a size but no position, so the x that the start clip test reads
        // comes from the window's own centring.
        AddGuiAsset("hog_start_clip_window",
                    "<GUI><window id=\"hog_start_clip_window\" width=\"800\" height=\"600\">"
                    "<clip_widget id=\"hog_start_clip_widget\" width=\"100\" height=\"50\"/></window></GUI>",
                    "<GUITemplates/>");
    }

    // Starts away from 0, so the time since a start differs from the clock's reading and the two
    // cannot be mixed up unnoticed.
    os::FakeClock m_Engine{5000};
    testing_support::ClipWorld m_Clips;
    ob::res::CStringsFactory m_Strings{false};
};

// ---- play kinds

TEST(HogRoundTest, OnlyTimedKindsGetTheirDifficultysPlayTime)
{
    game::CHogDifficultySettings three;
    three.play_time_for_difficulty = {60, 50, 40};
    // Longer than the difficulties covered: index 5 has an entry here, yet its limit must be 0,
    // which shows that the bound of 5 holds apart from the table's length.
    game::CHogDifficultySettings six;
    six.play_time_for_difficulty = {60, 50, 40, 30, 20, 10};
    struct Case
    {
        int kind;
        // A reference to one of the two settings above, which must outlive the table of cases.
        const game::CHogDifficultySettings& settings;
        int difficulty;
        uint32_t limit;
    };
    // The play times are in seconds and the limits in ms: entry 2 of the short table is 40, hence
    // 40000. Difficulty 3 lies past that table's end and gives 0, as do the adventure and chest
    // kinds, although the table has an entry for their difficulty.
    const Case cases[] = {
        {game::kHogPlayDecorQuest, three, 2, 40000}, {game::kHogPlayEvent, three, 0, 60000},
        {game::kHogPlayDecorQuest, three, 3, 0},     {game::kHogPlayEvent, six, 5, 0},
        {game::kHogPlayAdventure, three, 2, 0},      {game::kHogPlayChest, three, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::HogRoundTimeLimitMs(c.kind, c.settings, c.difficulty), c.limit)
            << c.kind << " at " << c.difficulty;
    // Mode 2 is the last that maps to itself; 3 and 5 both fall to the shared index 3.
    EXPECT_EQ(game::HogSearchModeIndex(2), 2);
    EXPECT_EQ(game::HogSearchModeIndex(3), 3);
    EXPECT_EQ(game::HogSearchModeIndex(5), 3);
}

// ---- counting-up text

TEST_F(HogRoundWindowsTest, RunningTextCountsInWholeNumbersAndEndsOnceOnTheEndValue)
{
    m_Clips.Add("score", ClipXml(100, {"value"}));
    ob::misc::anim::CClip clip;
    ASSERT_TRUE(clip.Load(ShortString("score")));
    auto* text = dynamic_cast<ob::misc::anim::CTextObject*>(clip.FindObject("value"));
    ASSERT_NE(text, nullptr);

    struct Case
    {
        float start, delta;
        // Times are counted from Start, not from the previous frame; the loop below turns them
        // into steps.
        std::vector<std::pair<int, std::string>> frames; // time since start, text after the update
    };
    // 7 over 300 ms is about 0.0233 per ms: 150 ms makes 3.5, shown as 3, and 299 ms makes 6.98,
    // shown as 6. At 301 the end value is set, and the update at 400 changes nothing. With a delta
    // of 0 the text stays on the start, but the count still has to run out and finish.
    const Case cases[] = {
        {0.0f, 7.0f, {{1, "0"}, {150, "3"}, {299, "6"}, {301, "7"}, {400, "7"}}},
        {12.0f, 0.0f, {{1, "12"}, {150, "12"}, {301, "12"}}},
        // A frame that comes after the duration shows the end value directly.
        {0.0f, 500.0f, {{1000, "500"}}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a fresh counter on the same text object, so the text left by the previous
        // case has to be overwritten.
        game::CRunningText running;
        int finished = 0;
        running.finished.Connect([&] { ++finished; });
        running.Start(text, std::make_unique<game::CIntegerRunningTextCallback>(c.start, c.delta, 300));
        int at = 0;
        for (const auto& [time, shown] : c.frames)
        {
            // Moves the clock by the difference alone: going from frame 1 to frame 150 advances
            // 149 ms.
            Advance(time - at);
            at = time;
            running.Update();
            EXPECT_EQ(Text(clip, "value"), shown) << c.start << "+" << c.delta << " at " << time;
        }
        // Exactly one signal, even in the first case, which updates once more after its end.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(running.IsRunning());
    }
}

// ---- clip window

TEST_F(HogRoundWindowsTest, StartClipShowsTheRoundTimeAndClosesWithItsResultOnceAllowed)
{
    AddClipWindowAsset();
    testing_support::AddStringsTable(m_Strings, {{3692, u"You have %d seconds"}});
    // Both clips carry a text of the same id, two spaces included, so the second clip's untouched
    // text cannot be put down to a missing object.
    m_Clips.Add("hidden_show_start", ClipXml(1000, {"text  1"}));
    m_Clips.Add("hidden_load", ClipXml(500, {"text  1"}));

    // 40999 ms must read as 40 seconds: the text shows whole seconds, cut off rather than rounded.
    auto start = ob::misc::MakeRef<game::CHogClipWindow>(ShortString("hidden_show_start"), 40999);
    auto* widget =
        dynamic_cast<ob::gui::CClipWidget*>(game::FindChildWidget(*start, "hog_start_clip_widget"));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(Text(widget->GetClip(), "text  1"), "You have 40 seconds");
    EXPECT_EQ(start->GetRemainingMs(), 1000);
    EXPECT_FLOAT_EQ(widget->GetPosition().x, (800.0f - widget->GetSize().x) / 2.0f);
    // Closing is allowed before the clip ends, so the window has to go in the very frame its time
    // runs out: nine frames of 100 ms leave it open, the tenth closes it.
    start->SetCloseWhenDone(true);
    Ticks(*start, 9, 100);
    EXPECT_FALSE(start->HasFlags(ob::gui::kWidgetPendingRemoval));
    Tick(*start, 100);
    EXPECT_TRUE(start->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_EQ(start->GetResult(), game::CHogClipWindow::kResultStart);

    // Another clip keeps its text; allowed late, it waits under the network-pending overlay.
    int overlays = 0;
    game::CWindow::SetNetworkPendingCreator(
        [&](game::CWindow&)
        {
            // Counts how often an overlay is asked for, since a waiting window is updated on every
            // frame and must not stack them up.
            ++overlays;
            return ob::misc::MakeRef<ob::gui::CWidget>(ShortString("network_pending_widget"), 0, 0u);
        });
    auto load = ob::misc::MakeRef<game::CHogClipWindow>(ShortString("hidden_load"), 40000);
    auto* loadWidget =
        dynamic_cast<ob::gui::CClipWidget*>(game::FindChildWidget(*load, "hog_start_clip_widget"));
    EXPECT_EQ(Text(loadWidget->GetClip(), "text  1"), "as drawn");
    // 800 ms over a 500 ms clip: the time has run out but closing is not yet allowed, so the
    // window stays open through several frames under a single overlay.
    Ticks(*load, 8, 100);
    EXPECT_FALSE(load->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_EQ(overlays, 1);
    // The permission comes after the time has run out, so the next frame is enough to close.
    load->SetCloseWhenDone(true);
    Tick(*load, 100);
    EXPECT_EQ(load->GetResult(), game::CHogClipWindow::kResultLoad);
    EXPECT_TRUE(load->HasFlags(ob::gui::kWidgetPendingRemoval));
}

TEST_F(HogRoundWindowsTest, ClipWindowWithAClipThatDoesNotLoadWaitsAtZeroAndItsCancelLeavesTheEvent)
{
    AddClipWindowAsset();
    struct CLeave : game::IEventLeave
    {
        // Keeps the silent flag of each call, so the list shows both how often the event was left
        // and in which way.
        void LeaveEvent(bool silent) override { calls.push_back(silent); }
        std::vector<bool> calls;
    };
    auto leave = std::make_shared<CLeave>();
    game::CScopedService<game::IEventLeave> scoped(leave);

    // No clip was added under this id, so nothing loads and the remaining time is 0 from the
    // start. That alone must not close the window; it still needs SetCloseWhenDone.
    auto window = ob::misc::MakeRef<game::CHogClipWindow>(ShortString("hidden_show_end"), 0);
    EXPECT_EQ(window->GetRemainingMs(), 0);
    Tick(*window, 16);
    EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << "it waits at 0";

    // The game's network-pending overlay over the waiting window, and the player's press on its
    // cancel button.
    AddGuiAsset("disconnect_window_new",
                "<GUI><widget id=\"network_pending_widget\"><button_widget id=\"network_pending_cancel_button\" "
                "button_template=\"b\" x=\"10\" y=\"10\" width=\"40\" height=\"20\"/></widget></GUI>",
                kButtonStyle);
    game::RegisterNetworkPendingOverlay();
    window->ShowNetworkPending();
    // The overlay has been created by now, so clearing the creator leaves it in place, and its
    // cancel button is still found below.
    game::CWindow::SetNetworkPendingCreator({});
    ob::gui::CBaseWidget* cancel = game::FindChildWidget(*window, "network_pending_cancel_button");
    ASSERT_NE(cancel, nullptr);
    testing_support::PressWidget(*cancel);
    // One press gives exactly one silent leave.
    EXPECT_EQ(leave->calls, std::vector<bool>{true});

    window->SetCloseWhenDone(true);
    // A single frame closes it, as no time is left. The clip is neither the start nor the load
    // one, which makes the result kResultOther.
    Tick(*window, 16);
    EXPECT_EQ(window->GetResult(), game::CHogClipWindow::kResultOther);
}

// ---- pause window

TEST_F(HogRoundWindowsTest, PauseWindowAnswersContinueOrEndAndEscapeContinues)
{
    AddPauseWindowAsset();
    struct Case
    {
        // Result 1 stands for continuing and 2 for ending; Escape has to give the same answer as
        // the continue button.
        const char* button; // null: Escape
        int result;
    };
    for (const Case c : {Case{"continue_hog_button", 1}, Case{"end_hog_button", 2}, Case{nullptr, 1}})
    {
        // An answer closes the window for good, so each case needs a new one.
        auto window = ob::misc::MakeRef<game::CHogPauseWindow>(ShortString("avatar_owl"));
        if (c.button != nullptr)
            Press(*window, c.button);
        else
            window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
        EXPECT_EQ(window->GetResult(), c.result) << (c.button != nullptr ? c.button : "Escape");
        EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval)); // no owner: closed at once
    }
}

// ---- punishment window

class CStandInHost : public game::IHogPunishmentHost
{
public:
    CStandInHost() : window(ob::misc::MakeRef<window_test::TestWindow>("hog_window"))
    {
        // Size and position differ from those in the punishment window's template, so a test can
        // see that they were taken from the host.
        window->SetSize(1024.0f, 768.0f);
        window->SetPosition(10.0f, 20.0f);
    }
    game::CWindow& GetHostWindow() override { return *window; }
    std::weak_ptr<const void> GetAliveToken() const override { return alive; }
    bool IsDestroying() const override { return false; }
    void SetPaused(bool paused, bool dim) override { pauses.emplace_back(paused, dim); }
    void FinishRound(bool won, bool failed, bool aborted, int32_t, int32_t, int32_t) override
    {
        // Keeps the three outcome flags and drops the scores, so no test here says anything about
        // the scores passed on.
        finishes.push_back({won, failed, aborted});
    }

    // Declared first and so released last: the token below has already expired when this reference
    // to the window goes, and a punishment window still held by it then finds no live host.
    window_test::TestWindowPtr window;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // One pair of paused and dim for each call, in call order, so a repeated or missing switch
    // shows up in the comparison.
    std::vector<std::pair<bool, bool>> pauses;
    std::vector<std::vector<bool>> finishes;
};

// Adds a recording host to the window fixture. The tests tick the host's window, not the
// punishment window, because the punishment is its modal child and is updated and dropped through
// it.
class HogPunishmentTest : public HogRoundWindowsTest
{
protected:
    void SetUp() override
    {
        HogRoundWindowsTest::SetUp();
        AddPauseWindowAsset();
    }

    // The punishment window's template, its clip of that length.
    void AddPunishmentAsset(int clipMs)
    {
        m_Clips.Add("punish", ClipXml(clipMs));
        // The clip named here decides how long the punishment lasts. The button called "close"
        // does not end it early; pressing it opens the pause window.
        AddGuiAsset("hog_punishment_window",
                    "<GUI><window id=\"hog_punishment_window\" width=\"400\" height=\"300\">"
                    "<clip_widget id=\"punishment_clip_widget\" clip=\"punish\" width=\"100\" height=\"50\"/>"
                    "<button_widget id=\"close\" button_template=\"b\" x=\"340\" y=\"10\" width=\"40\" "
                    "height=\"20\"/></window></GUI>",
                    kButtonStyle);
    }

    game::CHogPauseWindow* PauseWindow(game::CWindow& punishment)
    {
        // Gives null when no modal child is open or it is of another class. The pointer is not
        // owning, so it should be fetched again after frames in which the child may have gone.
        return dynamic_cast<game::CHogPauseWindow*>(punishment.GetModalChild().get());
    }

    // Built together with the fixture, before SetUp runs, so its constructor cannot count on
    // assets added there.
    CStandInHost m_Host;
};

TEST_F(HogPunishmentTest, CoversTheHostForTheClipsLengthAndStandsStillWhilePaused)
{
    AddPunishmentAsset(3000);
    game::CHogPunishmentWindow* window = game::OpenHogPunishmentWindow(m_Host, ShortString("avatar_owl"));
    ASSERT_EQ(m_Host.window->GetModalChild().get(), window);
    // 1024 is the host's width; the template alone would have given 400.
    EXPECT_FLOAT_EQ(window->GetSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(window->GetPosition().x, 10.0f);
    EXPECT_EQ(window->GetRemainingMs(), 3000);

    // Ten frames of 100 ms take 1000 off the 3000.
    Ticks(*m_Host.window, 10, 100);
    EXPECT_EQ(window->GetRemainingMs(), 2000);

    // Escape pauses behind the pause window; five seconds there cost nothing.
    EXPECT_TRUE(window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    EXPECT_TRUE(window->IsPaused());
    ASSERT_NE(PauseWindow(*window), nullptr);
    // 50 frames of 100 ms are longer than the whole punishment, so a countdown that went on behind
    // the pause window would have ended it.
    Ticks(*m_Host.window, 50, 100);
    EXPECT_EQ(window->GetRemainingMs(), 2000);
    Press(*PauseWindow(*window), "continue_hog_button");
    Ticks(*m_Host.window, 20, 16); // the close effect ends and the pause window goes
    EXPECT_FALSE(window->IsPaused());
    // One switch on and one off, both with dim set, and no repeats in the frames between.
    EXPECT_EQ(m_Host.pauses, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));

    // Part of the frames above may have run after the pause ended, so the rest is read here
    // instead of being taken as 2000.
    const int32_t left = window->GetRemainingMs();
    // Rounds up to whole frames: 1950 ms left gives 2049 / 100 = 20 frames, where plain division
    // would stop 50 ms short.
    Ticks(*m_Host.window, (left + 99) / 100, 100);
    EXPECT_EQ(window->GetRemainingMs(), 0);
    // The window may be destroyed during these frames, so the raw pointer from opening it is not
    // used after this point.
    Ticks(*m_Host.window, 2, 16);
    EXPECT_EQ(m_Host.window->GetModalChild(), nullptr); // dropped once its time ran out
    // A punishment that runs its course goes back to the round and must not finish it.
    EXPECT_TRUE(m_Host.finishes.empty());
}

TEST_F(HogPunishmentTest, EndingFromThePauseWindowLeavesTheRoundOnceThePunishmentIsGone)
{
    AddPunishmentAsset(3000);
    game::CHogPunishmentWindow* window = game::OpenHogPunishmentWindow(m_Host, ShortString());
    // With key input held back the button must do nothing; the second press on the same window
    // shows that the refusal leaves it usable.
    m_Tutorial->keyInput = false;
    Press(*window, "close");
    EXPECT_EQ(PauseWindow(*window), nullptr); // keys held back by the tutorial
    m_Tutorial->keyInput = true;
    Press(*window, "close");
    ASSERT_NE(PauseWindow(*window), nullptr);

    Press(*PauseWindow(*window), "end_hog_button");
    // The answer alone does not finish the round yet: FinishRound is due after the punishment
    // window has gone, so the host is not torn down beneath it.
    EXPECT_TRUE(m_Host.finishes.empty());
    // 22 frames of 16 ms, 352 ms in all, cover the closing of the pause window and then of the
    // punishment window.
    Ticks(*m_Host.window, 22, 16);
    EXPECT_EQ(m_Host.window->GetModalChild(), nullptr);
    // Exactly one finish, marked aborted and neither won nor failed.
    EXPECT_EQ(m_Host.finishes, (std::vector<std::vector<bool>>{{false, false, true}}));
}

TEST_F(HogPunishmentTest, AClipOfLengthZeroClosesOnTheFirstFrame)
{
    // With no length there is nothing to count down, so the window must close by itself instead of
    // staying over the host.
    AddPunishmentAsset(0);
    game::OpenHogPunishmentWindow(m_Host, ShortString());
    Ticks(*m_Host.window, 2, 16);
    EXPECT_EQ(m_Host.window->GetModalChild(), nullptr);
}

// ---- score breakdown

class HogBreakdownTest : public HogRoundWindowsTest
{
protected:
    void SetUp() override
    {
        HogRoundWindowsTest::SetUp();
        // The labels end in a space because the number is put straight after them: "Points: " and
        // 900 make "Points: 900".
        testing_support::AddStringsTable(m_Strings, {{1708, u"Points: "}, {1709, u"Time: "}});
        const std::vector<std::string> texts = {
            "score_all_event",    "points_of_game_1", "points_of_game_2_2",
            "points_of_game_3_3", "time_bonus_1_1",   "time_bonus_2_2",
            "time_bonus_3_3",     "add_percent_01",   "add_percent_02"};
        // Both clips hold the same text ids, so the score can be read in the same way whichever of
        // them is loaded.
        m_Clips.Add("finish_hidden_full_event", ClipXml(500, texts));
        m_Clips.Add("finish_hidden_full_event_add_percent", ClipXml(800, texts));
        m_Window = ob::misc::MakeRef<window_test::TestWindow>("finish_window");
        m_Widget = ob::misc::MakeRef<ob::gui::CClipWidget>(ShortString("finish_hidden_full_event"));
        m_Widget->SetClip(ShortString("finish_hidden_full_event"));
        // Start is handed just the window, so the clip widget has to be in its tree before that
        // call.
        m_Window->AddChild(m_Widget);
    }

    // Frames of 100 ms until the counts are done, returning the score text seen after each.
    std::vector<std::string> Run(game::CHogScoreBreakdown& breakdown, bool& done)
    {
        std::vector<std::string> seen;
        // done is set by the caller's countsDone slot while Update runs. The cap of 200 frames, 20
        // seconds of game time, lets a count that does not end fail the test instead of hanging
        // it.
        for (int i = 0; i < 200 && !done; ++i)
        {
            // The clock moves before the breakdown is updated, so the first text recorded belongs
            // to 100 ms, not to 0.
            Tick(*m_Window, 100);
            breakdown.Update();
            const std::string text = Text(m_Widget->GetClip(), "score_all_event");
            // A text is added when it differs from the last one, so the list holds the changes,
            // not one entry per frame.
            if (seen.empty() || seen.back() != text)
                seen.push_back(text);
        }
        return seen;
    }

    window_test::TestWindowPtr m_Window;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_Widget;
};

TEST_F(HogBreakdownTest, CountsTheScoreThenTheTimeBonusAndKeepsThePlainClipWithoutABooster)
{
    game::CHogScoreBreakdown breakdown(300);
    bool done = false;
    breakdown.countsDone.Connect([&] { done = true; });
    // With no booster bonus the percent texts stay as drawn, and the labels already show their
    // full amounts before any counting.
    breakdown.Start(*m_Window, 900, 300, 0, u"0", 0);
    EXPECT_EQ(Text(m_Widget->GetClip(), "points_of_game_2_2"), "Points: 900");
    EXPECT_EQ(Text(m_Widget->GetClip(), "time_bonus_3_3"), "Time: 300");
    EXPECT_EQ(Text(m_Widget->GetClip(), "add_percent_01"), "as drawn");
    const std::vector<std::string> seen = Run(breakdown, done);
    ASSERT_TRUE(done);
    // The first count covers 900 in 300 ms, 3 per ms, which makes 300 after the first frame.
    EXPECT_EQ(seen.front(), "300"); // 100 ms of 300 for 900
    // 900 has to appear on the way: the score is counted to its end before the time bonus is added
    // on top, up to 900 + 300 = 1200.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "900"), seen.end());
    EXPECT_EQ(seen.back(), "1200");
    EXPECT_EQ(m_Widget->GetClip().m_Id, ShortString("finish_hidden_full_event"));
}

TEST_F(HogBreakdownTest, ABoosterBonusLoadsThePercentClipAndCountsItLast)
{
    game::CHogScoreBreakdown breakdown(500);
    bool done = false;
    breakdown.countsDone.Connect([&] { done = true; });
    // The bonus of 240 is 20 percent of 1000 + 200.
    breakdown.Start(*m_Window, 1000, 200, 240, u"0", 20);
    // The clip is exchanged within Start, so the texts below are looked up in the new clip and not
    // in the one set by the fixture.
    EXPECT_EQ(m_Widget->GetClip().m_Id, ShortString("finish_hidden_full_event_add_percent"));
    EXPECT_EQ(Text(m_Widget->GetClip(), "add_percent_01"), "+20%!");
    EXPECT_EQ(Text(m_Widget->GetClip(), "add_percent_02"), "+20%!");
    const std::vector<std::string> seen = Run(breakdown, done);
    ASSERT_TRUE(done);
    // 1200 is the sum before the booster. Seeing it on the way to 1440 shows that the bonus is a
    // count of its own after the other two.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "1200"), seen.end());
    EXPECT_EQ(seen.back(), "1440");
}

} // namespace
