// The hidden-object window on a small scene, opened full screen over a map window and driven by
// frames and taps: when the clock runs by play kind, the clip windows of timed rounds, the pause
// window, finishing, and what the round's observer hears and when.

#include "HogWindowFixture.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogBoosters.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/State/Classes/CFundsState.h"
#include "testing/StagedEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace hog_window_test;

// Looks at the round as Open returns it, with no further frame run by the test. The state's mode
// reads 0, there is no time limit, and the label shows the same 2 that the mechanics count.
TEST_F(HogWindowTest, ConstructionBuildsTheRoundAndMovesTheRightHandWidgets)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    EXPECT_EQ(game::CHogWindow::Current(), window);
    // The application finds it to hide while the game is inactive.
    EXPECT_EQ(game::MakeHogWindowsStartup()->OpenHogWindow().get(), window);
    EXPECT_EQ(m_State.m_Mode.Get(), 0) << "no mode becomes text";
    EXPECT_EQ(window->GetTimeLimitMs(), 0);
    ASSERT_NE(window->GetMechanics(), nullptr);
    EXPECT_EQ(window->GetMechanics()->GetRemainingCount(), 2);
    ASSERT_EQ(window->GetRoundObjects().size(), 2u);
    // FindChildWidget gives a base widget, so the label is reached by a cast. The cast yields null
    // both for a missing widget and for one of another type, and the ASSERT stops the test before
    // GetText in either case.
    auto* count =
        dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "hidden_objects_count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(count->GetText()), "2");
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "buttons_glow1")->GetPosition().x, 784.0f);
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "buttons_glow1")->GetPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "avatar_object")->GetPosition().x, 734.0f);
    EXPECT_FALSE(game::FindChildWidget(*window, "close")->HasFlags(ob::gui::kWidgetDisabled));
}

TEST_F(HogWindowTest, TimedKindsGetTheirLimitAndTheStartClipShowsIt)
{
    // Kind and difficulty decide the limit together. Difficulty 2 gives a decor quest 40000 ms but
    // a chest round none, and a decor quest at difficulty 5 has none either; 0 means that the
    // round is untimed.
    struct Case
    {
        int kind, difficulty;
        int32_t limit;
    };
    for (const Case c : {Case{game::kHogPlayDecorQuest, 2, 40000}, Case{game::kHogPlayEvent, 0, 60000},
                         Case{game::kHogPlayDecorQuest, 5, 0}, Case{game::kHogPlayChest, 2, 0}})
    {
        game::CHogWindow* window = Open(c.kind, c.difficulty);
        EXPECT_EQ(window->GetTimeLimitMs(), c.limit) << c.kind;
        // Every pass opens its round over the same m_Map, so the finished case is closed and given
        // a frame before the next Open.
        m_Map->CloseModalChild();
        Tick(16);
    }
}

TEST_F(HogWindowTest, AdventureClockRunsFromTheFourthFrameAndCompletionIsReportedOnceTheWindowIsGone)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    // The bound of 10 lets a frame count that stops growing fail the ASSERT below instead of
    // hanging the test. At every count under 3 the clock must still stand.
    for (int i = 0; i < 10 && window->GetFrameCount() < 3; ++i)
    {
        EXPECT_FALSE(ClockRuns(*window)) << window->GetFrameCount();
        Tick(16);
    }
    ASSERT_EQ(window->GetFrameCount(), 3);
    EXPECT_FALSE(ClockRuns(*window));
    Tick(16);
    EXPECT_TRUE(ClockRuns(*window)) << "4th frame";
    Ticks(8); // past the tap guard of the opening gesture

    // The last one found while the pause window is open finishes nothing until it is gone.
    Press(*window, "close");
    // Pressing "close" does not end the round: it opens the pause window as the modal child, and
    // the clock stands for as long as that window is there.
    EXPECT_FALSE(ClockRuns(*window));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    // The debug button stands for the last find: no player can press it under the pause window.
    window->OnEvent("pressed", game::FindChildWidget(*window, "complete"));
    // These frames run with the pause window still open. A completion handled at once would finish
    // the round here, and the next check would fail.
    Ticks(5);
    EXPECT_FALSE(window->IsRoundFinished());
    Press(*pause, "continue_hog_button");
    for (int i = 0; i < 30 && !window->IsRoundFinished(); ++i)
        Tick(16);
    ASSERT_TRUE(window->IsRoundFinished());
    EXPECT_TRUE(window->IsTapsNotJudged());
    EXPECT_TRUE(m_Observer.calls.empty()) << "told from the destructor";
    // The window is destroyed within this wait, so its raw pointer must not be used afterwards.
    // What follows reads the observer and Current(), which outlive it.
    ASSERT_TRUE(TicksUntilClosed());
    ASSERT_EQ(m_Observer.calls.size(), 2u);
    // rfind with position 0 tests for a prefix: "completed 120" would give 0 and any other text
    // npos. The number after the word is left open, since it depends on how the round was scored.
    EXPECT_EQ(m_Observer.calls[0].rfind("completed ", 0), 0u) << m_Observer.calls[0];
    // The flag tells a round that came to its end from one that was left. A completed round and a
    // timed-out event round both report true, and a round ended from the pause window reports
    // false.
    EXPECT_EQ(m_Observer.calls[1], "closed true");
    EXPECT_EQ(game::CHogWindow::Current(), nullptr);
}

// Escape on an adventure round leads to the same pause window as the "close" button. Comparing the
// whole list shows that neither "completed" nor the "aborted" of event rounds is sent.
TEST_F(HogWindowTest, AbortingAnAdventureRoundTellsOnlyThatTheWindowClosed)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    Ticks(8); // past the tap guard of the opening gesture
    EXPECT_TRUE(window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*pause, "end_hog_button");
    ASSERT_TRUE(TicksUntilClosed());
    EXPECT_EQ(m_Observer.calls, std::vector<std::string>{"closed false"});
}

TEST_F(HogWindowTest, AnObserverThatWentBeforeTheCloseHearsNothing)
{
    // The token stands for the observer's life. Resetting it plays the observer's going, while
    // m_Observer itself lives on and can show that no call reached it.
    auto alive = std::make_shared<int>(0);
    game::CHogWindow* window = Open(game::kHogPlayAdventure, 0, alive);
    UntilPlayStarts(*window);
    Ticks(8);
    EXPECT_TRUE(window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*pause, "end_hog_button");
    // The reset falls between the press that ends the round and the moment the window is gone. The
    // token therefore has to be looked at when the observer is about to be told, not when the
    // round is opened or left.
    alive.reset(); // the map object went, say with its map, while the window fades out
    ASSERT_TRUE(TicksUntilClosed());
    EXPECT_TRUE(m_Observer.calls.empty());
}

TEST_F(HogWindowTest, EventRoundWaitsForTheServerThenRunsAndAnAbortEndsAfterTheLoadClip)
{
    // With this set the observer answers the end of an event round with a clip: "hidden_load"
    // after the abort here, "hidden_show_end" after a time-out in the tests below.
    m_Observer.playsEventClips = true;
    game::CHogWindow* window = Open(game::kHogPlayEvent);
    UntilPlayStarts(*window);
    game::CHogClipWindow* start = ClipWindow(*window);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetClipName(), ShortString("hidden_show_start"));
    Ticks(80); // the clip has played; the server has not answered
    // The same pointer proves that the first clip window is still waiting, not that another has
    // taken its place. An event's clip stays after its last frame until SetCloseWhenDone allows it
    // to go.
    EXPECT_EQ(ClipWindow(*window), start);
    EXPECT_FALSE(ClockRuns(*window));
    // This is the server's answer as the round sees it. The clip has already played, so the 30
    // frames need only cover its closing and the start of the clock.
    start->SetCloseWhenDone(true);
    Ticks(30);
    EXPECT_EQ(window->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*window));

    // Leaving: the event hears it at once and plays "hidden_load"; its close ends the window.
    Press(*window, "close");
    Press(*dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get()), "end_hog_button");
    Ticks(30);
    // The event is told while the round's window still stands. "closed false" joins the list only
    // when the window has gone after its clip.
    EXPECT_EQ(m_Observer.calls, std::vector<std::string>{"aborted"});
    game::CHogClipWindow* load = window->GetClipWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetClipName(), ShortString("hidden_load"));
    load->SetCloseWhenDone(true);
    ASSERT_TRUE(TicksUntilClosed(120));
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string>{"aborted", "closed false"}));
}

TEST_F(HogWindowTest, DecorQuestStartsAfterItsClipAndAFailedEventRoundEndsWon)
{
    game::CHogWindow* quest = Open(game::kHogPlayDecorQuest, 2);
    UntilPlayStarts(*quest);
    ASSERT_NE(ClipWindow(*quest), nullptr);
    // The clip is a widget inside the clip window, so the search starts from that window and not
    // from the round.
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(
        game::FindChildWidget(*ClipWindow(*quest), "hog_start_clip_widget"));
    ASSERT_NE(clip, nullptr);
    // FindObject is given the name exactly as the clip has it, with two spaces before the 1.
    const auto* text =
        dynamic_cast<const ob::misc::anim::CTextObject*>(clip->GetClip().FindObject("text  1"));
    ASSERT_NE(text, nullptr);
    // The text carries the round's limit in seconds: difficulty 2 gives a decor quest 40000 ms,
    // and 40000 / 1000 = 40.
    EXPECT_EQ(os::Utf16ToUtf8(ob::WString(text->GetDisplayText())), "You have 40 seconds");
    EXPECT_FALSE(ClockRuns(*quest));
    // A decor quest's clip closes by itself once played. There is no SetCloseWhenDone here, unlike
    // in the event round that follows.
    Ticks(90);
    EXPECT_EQ(quest->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*quest));
    m_Map->CloseModalChild();
    Tick(16);
    // Whatever the closed quest told the observer is dropped, because the comparison at the end is
    // of the whole list and must see the event round's calls alone.
    m_Observer.calls.clear();

    m_Observer.playsEventClips = true;
    game::CHogWindow* event = Open(game::kHogPlayEvent);
    UntilPlayStarts(*event);
    // Here the permission comes before the clip has played, the reverse of the order in the test
    // above. The 90 frames let the clip run out and then close.
    ClipWindow(*event)->SetCloseWhenDone(true);
    Ticks(90);
    // Calling the time-out directly saves running the whole limit down frame by frame. The round
    // answers within the call, since the end clip is checked with no frame in between.
    event->OnTimeOut();
    ASSERT_NE(event->GetClipWindow(), nullptr);
    EXPECT_EQ(event->GetClipWindow()->GetClipName(), ShortString("hidden_show_end"));
    event->GetClipWindow()->SetCloseWhenDone(true);
    ASSERT_TRUE(TicksUntilClosed(120));
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string>{"failed", "closed true"}));
}

TEST_F(HogWindowTest, BeforeTheIntroQuestCloseIsDisabledAndMissesAreNotCounted)
{
    m_Intro->introDone = false;
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    Ticks(8); // past the tap guard of the opening gesture
    EXPECT_TRUE(game::FindChildWidget(*window, "close")->HasFlags(ob::gui::kWidgetDisabled));
    // Close() is called on the window itself, past the disabled button. Before the intro quest is
    // done even this must not bring up the pause window.
    window->Close();
    EXPECT_EQ(window->GetModalChild(), nullptr);
    // Ten misses are twice the five that open the punishment window in the next test, so a run
    // that was being counted would have shown itself.
    for (int i = 0; i < 10; ++i)
        window->OnTap({5, 700}, false);
    EXPECT_EQ(window->GetModalChild(), nullptr) << "no punishment";
}

TEST_F(HogWindowTest, RunsOfMissesOnTheSceneOpenThePunishmentButTapsOnAHudPanelAreSwallowed)
{
    AddGuiAsset(
        "hog_punishment_window",
        "<GUI><window id=\"hog_punishment_window\" width=\"400\" height=\"300\">"
        "<clip_widget id=\"punishment_clip_widget\" clip=\"hidden_load\" width=\"100\" height=\"50\"/>"
        "</window></GUI>",
        "<GUITemplates/>");
    game::CScopedService<game::IHogPunishmentWindows> windows(game::MakeHogPunishmentWindows());
    struct Case
    {
        ob::misc::IntVector point;
        bool punished;
    };
    // Each point gets a round of its own, so misses from one case cannot add to the other. (20,
    // 20) lies within the button's 10 to 50 on both axes; (5, 700) is left of it, on the scene.
    for (const Case c : {Case{{20, 20}, false}, Case{{5, 700}, true}}) // "close" at (10, 10) 40 x 40
    {
        game::CHogWindow* window = Open(game::kHogPlayAdventure);
        UntilPlayStarts(*window);
        Ticks(8); // past the tap guard of the opening gesture
        for (int i = 0; i < 5; ++i)
        {
            // OnTap returns true for both points, so its result does not tell a swallowed tap from
            // a counted miss. The modal child checked after the fifth tap does.
            EXPECT_TRUE(window->OnTap(c.point, false));
            Tick(16);
        }
        EXPECT_EQ(dynamic_cast<game::CHogPunishmentWindow*>(window->GetModalChild().get()) != nullptr,
                  c.punished)
            << c.point.x << "," << c.point.y;
        m_Map->CloseModalChild();
        Tick(16);
    }
}

} // namespace

namespace
{

using namespace hog_window_test;

// Escape comes in at the map window and reaches the round through the engine's routing.
bool PressEscape(ob::gui::CWindow& root)
{
    return root.OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
}

TEST_F(HogWindowTest, EscapeOnAStartClipEndsTheClipAndTheRoundGoesOnAsAfterAPlayedClip)
{
    // A decor round may close its clip at once: Escape starts the clock.
    game::CHogWindow* quest = Open(game::kHogPlayDecorQuest, 2);
    UntilPlayStarts(*quest);
    ASSERT_NE(quest->GetClipWindow(), nullptr);
    // True means that some window on the way took the key. The checks after the frames show that
    // it was the clip's window and that the round did not open its pause window as well.
    EXPECT_TRUE(PressEscape(*m_Map));
    Ticks(3);
    EXPECT_EQ(quest->GetClipWindow(), nullptr);
    EXPECT_EQ(ClipWindow(*quest), nullptr);
    EXPECT_TRUE(ClockRuns(*quest));
    EXPECT_EQ(quest->GetModalChild(), nullptr) << "no pause window";
    m_Map->CloseModalChild();
    Tick(16);

    // An event round's clip waits for the server after Escape; its answer then reaches a live window.
    game::CHogWindow* event = Open(game::kHogPlayEvent);
    UntilPlayStarts(*event);
    game::CHogClipWindow* start = event->GetClipWindow();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(PressEscape(*m_Map));
    Ticks(3);
    // Escape ends the playing but leaves the clip window in place, so the answer that arrives
    // later still has a window to act on.
    EXPECT_EQ(event->GetClipWindow(), start);
    EXPECT_EQ(ClipWindow(*event), start);
    EXPECT_FALSE(ClockRuns(*event));
    event->GetClipWindow()->SetCloseWhenDone(true); // as the event does when its server answers
    // Three frames are enough because Escape has already ended the clip. Without it the event
    // tests allow 90 frames for the clip to play out.
    Ticks(3);
    EXPECT_EQ(event->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*event));
}

TEST_F(HogWindowTest, EscapeOnAnEndClipClosesTheFinishedRound)
{
    m_Observer.playsEventClips = true;
    game::CHogWindow* event = Open(game::kHogPlayEvent);
    UntilPlayStarts(*event);
    event->GetClipWindow()->SetCloseWhenDone(true);
    Ticks(90);
    ASSERT_TRUE(ClockRuns(*event));
    event->OnTimeOut();
    game::CHogClipWindow* end = event->GetClipWindow();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetClipName(), ShortString("hidden_show_end"));
    // Closing is permitted before the key is pressed. An event's clip without that permission
    // survives Escape, as the start clip does in the test above, and the round would not end.
    end->SetCloseWhenDone(true);
    EXPECT_TRUE(PressEscape(*m_Map));
    // The limit of 40 frames is a third of the 120 allowed where the end clip is left to play, so
    // a clip that ignored Escape would be more likely to show.
    ASSERT_TRUE(TicksUntilClosed(40));
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string>{"failed", "closed true"}));
}

TEST_F(HogWindowTest, AnEscapeTheModalChildLeavesPausesTheRound)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    Ticks(8);

    // A child that takes Escape closes itself; the round stays as it is.
    const window_test::TestWindowPtr child = ob::misc::MakeRef<window_test::TestWindow>("child");
    window->ShowModal(child);
    EXPECT_TRUE(PressEscape(*m_Map));
    EXPECT_EQ(child->closeCalls, 1);
    // The test window counts the close request but stays where it is, so the same child can serve
    // the second half of the test.
    EXPECT_EQ(window->GetModalChild().get(), child.get());
    EXPECT_TRUE(ClockRuns(*window));

    // A child that cannot take it (disabled, or already closed): the round closes as its button does.
    child->SetFlags(ob::gui::kWidgetDisabled);
    EXPECT_TRUE(PressEscape(*m_Map));
    // The count still stands at 1, so the disabled child was not asked again. The key went on to
    // the round, whose pause window has now taken the child's place.
    EXPECT_EQ(child->closeCalls, 1);
    EXPECT_NE(dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get()), nullptr);
    EXPECT_FALSE(ClockRuns(*window));
}

} // namespace

namespace
{

using namespace hog_window_test;

// The round's own mechanics, watched: every pointer move they are handed is kept.
class CWatchedMechanics final : public game::CHogMechanicsController
{
public:
    // Stands between the window and the real mechanics and forwards every call, so the round plays
    // as usual. A virtual with a default body that is added to the base needs a forwarder here
    // too, or wrapped rounds would run the default.
    CWatchedMechanics(std::unique_ptr<game::CHogMechanicsController> inner,
                      std::shared_ptr<std::vector<ob::misc::IntVector>> moves)
        : m_Inner(std::move(inner)), m_Moves(std::move(moves))
    {
    }
    void Update(int32_t elapsedMs) override { m_Inner->Update(elapsedMs); }
    bool OnTap(const ob::misc::IntVector& point) override { return m_Inner->OnTap(point); }
    bool IsTargetAt(const ob::misc::IntVector& point) const override { return m_Inner->IsTargetAt(point); }
    bool OnMouseMove(const ob::misc::IntVector& point) override
    {
        // The point is noted before it is passed on, so a move that the inner mechanics refuse is
        // recorded as well.
        m_Moves->push_back(point);
        return m_Inner->OnMouseMove(point);
    }
    bool IsFinished() const override { return m_Inner->IsFinished(); }
    void ApplyMagnet(game::HogMagnet& magnet) override { m_Inner->ApplyMagnet(magnet); }
    void FindAll() override { m_Inner->FindAll(); }
    int32_t GetRemainingCount() const override { return m_Inner->GetRemainingCount(); }
    int32_t GetInitialCount() const override { return m_Inner->GetInitialCount(); }
    void GetRemainingObjects(std::vector<qe::CSceneObject*>& out) const override
    {
        m_Inner->GetRemainingObjects(out);
    }

private:
    std::unique_ptr<game::CHogMechanicsController> m_Inner;
    // Shared with the test, because the mechanics belong to the window and the test must be able
    // to read the moves whichever of the two goes first.
    std::shared_ptr<std::vector<ob::misc::IntVector>> m_Moves;
};

TEST_F(HogWindowTest, APointerMovedOverTheRoundReachesTheMechanicsAsAScenePointUnlessAChildCoversIt)
{
    auto moves = std::make_shared<std::vector<ob::misc::IntVector>>();
    // The wrapper has to be in place when Open builds the mechanics. It is a setting outside the
    // window, so it is cleared right after and later rounds get their mechanics unwrapped.
    game::SetHogMechanicsWrapper([moves](std::unique_ptr<game::CHogMechanicsController> inner)
                                 { return std::make_unique<CWatchedMechanics>(std::move(inner), moves); });
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    game::SetHogMechanicsWrapper(nullptr);
    UntilPlayStarts(*window);
    ASSERT_NE(window->GetView(), nullptr);

    // In at the map window, as the engine's input delivers it, to the round over it.
    const ob::misc::IntVector point{300, 200};
    EXPECT_TRUE(m_Map->OnMouseMove(point, 0, false));
    ASSERT_EQ(moves->size(), 1u);
    // The mechanics work in scene coordinates. The expected value is the view's own conversion of
    // (300, 200), so the check holds wherever the camera stands.
    const ob::misc::IntVector expected = window->GetView()->ScreenToSceneI(point);
    EXPECT_EQ(moves->front().x, expected.x);
    EXPECT_EQ(moves->front().y, expected.y);

    // Behind the pause window the move is the window's, not the round's.
    Press(*window, "close");
    ASSERT_NE(dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get()), nullptr);
    m_Map->OnMouseMove(point, 0, false);
    // The count is still the 1 from the first move, although the same point was sent again.
    EXPECT_EQ(moves->size(), 1u);
}

// Adds funds that know a single booster, "hint_freezing", to the window fixture. SetUp builds the
// holder and TearDown takes it down before the base fixture goes.
class HogWindowFreezingTest : public HogWindowTest
{
protected:
    void SetUp() override
    {
        HogWindowTest::SetUp();
        // The creator is set before the list is loaded below, so that an entry of the XML can
        // become a booster object.
        game::CHogBoostersList::SetBoosterCreator(&game::CreateHogBooster);
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string configText = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(configText.data(), configText.size()));
        game::CFundsHolder& holder = game::CFundsHolder::Create(config);
        // Not offered in any round: only the time-out path queues it.
        const std::string boosters =
            "<?xml version=\"1.0\"?><HogBoosters><HogBooster id=\"hint_freezing\"/></HogBoosters>";
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        ASSERT_TRUE(document->ReadXml(boosters.data(), boosters.size()));
        holder.GetHogBoosters().Load(*document, &m_Funds.m_Boosters);
        // The state is marked as saved before the holder loads it. The sample-world tests load
        // theirs unmarked and get a new game's starting resources.
        m_Funds.m_Saved.Set(true);
        holder.Load(m_Funds);
        m_Freeze = holder.GetHogBoosters().Find(ShortString("hint_freezing"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use m_Freeze
        // without checking it again.
        ASSERT_NE(m_Freeze, nullptr);
    }
    void TearDown() override
    {
        // The holder goes while m_Funds, whose boosters its list was given, is still alive.
        // m_Freeze came from that list and must not be used after this.
        game::CFundsHolder::Destroy();
        game::CHogBoostersList::SetBoosterCreator(nullptr);
        HogWindowTest::TearDown();
    }

    game::CFundsState m_Funds{nullptr, ShortString("funds_state")};
    game::CHogBooster* m_Freeze = nullptr;
};

TEST_F(HogWindowFreezingTest, ABoughtFreezingIsQueuedRunAndTakenFromTheFunds)
{
    struct Case
    {
        int owned;
        int after;
    };
    // With none owned (one bought in the time-out window was used at once) the count stays at 0.
    for (const Case c : {Case{2, 1}, Case{0, 0}})
    {
        // The count is set anew for each case, so the second does not depend on what the first one
        // spent.
        m_Freeze->SetCountSilently(c.owned);
        game::CHogWindow* window = Open(game::kHogPlayDecorQuest, 2);
        UntilPlayStarts(*window);
        Ticks(90); // the start clip played; the clock runs
        ASSERT_TRUE(ClockRuns(*window));
        EXPECT_TRUE(window->GetBoosterQueue().empty());

        window->UseBoughtFreezing();
        EXPECT_TRUE(window->IsFreezingBought());
        ASSERT_EQ(window->GetBoosterQueue().size(), 1u) << c.owned;
        EXPECT_EQ(window->GetBoosterQueue().front(), m_Freeze);
        // One is taken if there is one: 2 becomes 1, while 0 stays 0 and does not turn negative.
        // The booster is queued in both cases.
        EXPECT_EQ(m_Freeze->GetCount(), c.after) << c.owned;
        const std::vector<game::CHogBooster*> used = window->GetUsedBoosters();
        EXPECT_NE(std::find(used.begin(), used.end(), m_Freeze), used.end());
        // The booster runs as the front of the queue and leaves it once its start clip is over.
        Ticks(10);
        EXPECT_TRUE(window->GetBoosterQueue().empty()) << c.owned;
        m_Map->CloseModalChild();
        Tick(16);
    }
}

using testing_support::CStagedEvent;

// Keeps the freezing reports as text for the test to compare; the other three kinds of report are
// accepted and dropped.
class CFreezeStatistics final : public game::IEventStatistics
{
public:
    void SendShowEvent(const std::string&, const std::string&, const std::string&) override {}
    void SendStepEvent(const std::string&, const std::string&, bool) override {}
    void SendEventArtAndRes(const std::string&, const std::string&,
                            const std::vector<std::pair<std::string, int>>&) override
    {
    }
    void SendFreezeUse(const std::string& eventName, const std::string& stage, bool atStart) override
    {
        // For "event_spring", "stage_200" and false this gives "event_spring stage_200 on_end",
        // the line that the test below expects.
        calls.push_back(eventName + " " + stage + (atStart ? " on_start" : " on_end"));
    }
    std::vector<std::string> calls;
};

TEST_F(HogWindowFreezingTest, AFreezingGoneOnWithInAnEventRoundIsCountedForTheEventsStage)
{
    auto statistics = std::make_shared<CFreezeStatistics>();
    game::CScopedService<game::IEventsSchedule> events(std::make_shared<CStagedEvent>());
    // The service and the test share one object, so the test reads in calls what the round has
    // sent.
    game::CScopedService<game::IEventStatistics> statisticsScope(statistics);
    m_Freeze->SetCountSilently(1);

    m_Observer.playsEventClips = true;
    game::CHogWindow* event = Open(game::kHogPlayEvent, 2);
    UntilPlayStarts(*event);
    ClipWindow(*event)->SetCloseWhenDone(true);
    Ticks(90);
    ASSERT_TRUE(ClockRuns(*event));
    EXPECT_TRUE(statistics->calls.empty()) << "no freezing taken into the round";
    event->UseBoughtFreezing();
    EXPECT_EQ(statistics->calls, std::vector<std::string>{"event_spring stage_200 on_end"});
    m_Map->CloseModalChild();
    Tick(16);

    // Another timed round's freezing is no event's.
    statistics->calls.clear();
    // The event round has spent the one freezing, so the count is put back to 1 before the quest
    // uses it.
    m_Freeze->SetCountSilently(1);
    game::CHogWindow* quest = Open(game::kHogPlayDecorQuest, 2);
    UntilPlayStarts(*quest);
    Ticks(90);
    quest->UseBoughtFreezing();
    // Shows that the freezing was really used. Without this the empty report list could just mean
    // that nothing had happened.
    EXPECT_EQ(quest->GetBoosterQueue().size(), 1u);
    // gtest evaluates the streamed message only when the check fails, and then the list has a
    // first entry, so front() is never called on an empty list.
    EXPECT_TRUE(statistics->calls.empty()) << statistics->calls.front();
    m_Map->CloseModalChild();
    Tick(16);
}

} // namespace
