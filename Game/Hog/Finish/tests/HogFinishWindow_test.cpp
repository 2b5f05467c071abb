// The finish window of adventure and chest rounds on hand-driven frames: its construction, the timed
// presentation, the skip, the buttons and the leaderboard exchange through the recording leaderboard.

#include "Game/Hog/Finish/tests/HogFinishFixture.h"

#include "Game/Windows/Session/CInternetMonitor.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

using hog_finish_test::HogFinishFixture;

using HogFinishWindowTest = HogFinishFixture;

TEST_F(HogFinishWindowTest, ConstructionPlacesThePanelsAndShowsWhereTheSceneStands)
{
    // The state is set before Open because construction already shows it.
    StateAfterLevelUp();
    // Above the round's total of 900 + 300 = 1200, so 1500 is the number to be sent.
    m_State.m_ScoreRecord.Set(1500);
    game::CHogFinishWindow* window = Open(EntryRound());

    EXPECT_EQ(m_Log.Count("[HogFinish][1]: hog_a"), 1u);
    // The records panel sits at the top panel's right edge less its width and 26.
    const ob::gui::CBaseWidget* records = game::FindChildWidget(*window, "records");
    EXPECT_FLOAT_EQ(records->GetPosition().x, 100.0f + 600.0f - 226.0f - 26.0f);
    // Both panels move apart by the same amount: (226 - 26) / 2.
    EXPECT_FLOAT_EQ(window->GetTopTarget().x, 0.0f);
    EXPECT_FLOAT_EQ(window->GetRecordsTarget().x, 448.0f + 100.0f);
    EXPECT_FLOAT_EQ(window->GetRecordsTarget().y, 50.0f);

    EXPECT_EQ(Label(*window, "title_label"), "Well done");
    // The label shows the level plus one: old level 0 reads 1, and the later tests see 2 for level
    // 1 and 3 for level 2.
    EXPECT_EQ(Label(*window, "score_label_1"), "1");
    EXPECT_EQ(Label(*window, "score_label_2"), "50 of 200");
    // The text is complete from the start but fully transparent; the presentation or a skip brings
    // it to 255.
    EXPECT_EQ(game::FindChildWidget(*window, "score_label_2")->GetColor().a, 0);
    // The clip starts at the old progress, 0.8 x 1000, although the text already gives the new
    // score.
    EXPECT_NEAR(ClipAt(*window, "one_fire_progress_clip"), 800.0f, 1.0f);

    // The artefacts, then the new fire's award.
    const auto* list = dynamic_cast<const game::CScrolledList*>(game::FindChildWidget(*window, "award_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildren().size(), 3u);
    std::vector<std::string> shown;
    for (const auto& item : list->GetChildren())
    {
        // The fire award is recognised by its pointer, since its template has no artefact_id label
        // to read.
        if (item.get() == window->GetFireAward())
            shown.push_back("fire");
        else
            shown.push_back(Label(*item, "artefact_id") +
                            (Hidden(*item, "count_circle") ? "" : " x" + Label(*item, "count")));
    }
    // Sorting leaves the order in the list out of the comparison.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"fire", "gem", "key x3"}));

    // The larger of the total and the record goes to the leaderboard.
    EXPECT_EQ(
        *m_Leaderboard->journal,
        (std::vector<std::string>{"rows of hog_finish_window_02 score_record glow_lider_board_finish_hog",
                                  "update-user-score hog_a 1500"}));
}

TEST_F(HogFinishWindowTest, TheTrailStartsTwoSecondsAfterTheLastCount)
{
    struct Case
    {
        int32_t boosterBonus;
        int32_t trailAfterMs; // score count, 2000, time-bonus count, [5000, booster count,] 2000
    };
    // Without a booster the waits add up to 4600 ms, with one to 9900. The booster adds its own
    // count of 300 and a longer wait of 5000 before it.
    const Case kCases[] = {{0, 300 + 2000 + 300 + 2000}, {120, 300 + 2000 + 300 + 5000 + 300 + 2000}};
    for (const Case& c : kCases)
    {
        game::HogFinishRound round = EntryRound();
        round.boosterBonus = c.boosterBonus;
        game::CHogFinishWindow* window = Open(std::move(round));
        // The time is measured from the start of the presentation, so the frames before it do not
        // count.
        UntilPresentation(*window);
        const int32_t ms = MsUntil([&] { return window->AreParticlesOn(); });
        // MsUntil returns -1 when the trail never starts, which fails this check as well.
        EXPECT_GE(ms, c.trailAfterMs) << c.boosterBonus;
        EXPECT_LE(ms, c.trailAfterMs + 200) << c.boosterBonus; // each wait ends within a frame or two
        m_Map->GetModalChild()->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
}

TEST_F(HogFinishWindowTest, ALevelGainFillsFlashesOnceAndFliesTheFireOntoItsAward)
{
    StateAfterLevelUp();
    game::HogFinishRound round = EntryRound();
    // The level label has to jump from 1 to 3 in one go.
    round.newLevel = 2; // two levels, one flash
    game::CHogFinishWindow* window = Open(std::move(round));
    UntilPresentation(*window);
    EXPECT_EQ(Text(window->GetBreakdownClip()->GetClip(), "score_all_event"), "0");
    ASSERT_GE(MsUntil([&] { return window->AreParticlesOn(); }), 0);
    // Fill up to the full fire (d1 = trunc(0.2 x 1000 / 0.45) = 444 ms), then the flash.
    ASSERT_GE(MsUntil([&] { return !Hidden(*window, "one_flash_fire_progress_clip"); }, 20, 2000), 400);
    // While the flash is visible the old level still stands; the number changes by the time the
    // flash is hidden again.
    EXPECT_EQ(Label(*window, "score_label_1"), "1");
    ASSERT_GE(MsUntil([&] { return Hidden(*window, "one_flash_fire_progress_clip"); }, 20, 3000), 0);
    EXPECT_EQ(Label(*window, "score_label_1"), "3");
    // The refill stands at the new progress: 50 of 200.
    Ticks(40, 20);
    // 50 of 200 is 0.25 of the 1000 ms clip; the 800 ms of frames before give the refill time to
    // arrive.
    EXPECT_NEAR(ClipAt(*window, "one_fire_progress_clip"), 250.0f, 2.0f);
    EXPECT_EQ(game::FindChildWidget(*window, "score_label_2")->GetColor().a, 255);
    EXPECT_FALSE(window->AreParticlesOn());

    // Results are done; the records slide in once the leaderboard holds a row.
    EXPECT_TRUE(window->AreResultsDone());
    // No answer has come yet, so there is no row and the records wait even though the results are
    // done.
    EXPECT_FALSE(window->AreRecordsSlid());
    // The answers have to come in this order, because the window asks for the leaderboard only
    // after its score was accepted.
    ASSERT_TRUE(m_Leaderboard->AnswerScore(true, 0, 100));
    ASSERT_TRUE(m_Leaderboard->AnswerBoard(true, 4));
    Ticks(40, 20);
    EXPECT_TRUE(window->AreRecordsSlid());
    // Both panels end exactly on the targets fixed at construction.
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "records")->GetPosition().x, window->GetRecordsTarget().x);
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "top_widget")->GetPosition().x, window->GetTopTarget().x);
}

TEST_F(HogFinishWindowTest, ATapSkipsOnceOnItsSecondDeliveryAndSeeksOnlyEarly)
{
    StateAfterLevelUp();
    struct Case
    {
        const char* what;
        // Counted from the start of the presentation in frames of 20 ms, so 1000 means 50 frames.
        int32_t tapAfterMs;
        ob::misc::IntVector point;
        bool tutorial;
        bool skips;
        // Whether the skip moves the breakdown clip to 8500 ms; otherwise the clip stays where the
        // tap found it.
        bool seeks;
    };
    // The early tap at 1000 ms jumps ahead to 8500; the tap at 8500 has nothing left to jump over.
    // The point 610, 500 lies inside ok_button, which covers 600..700 by 490..530, so it does not
    // count as a tap to skip.
    const Case kCases[] = {
        {"early tap", 1000, {5, 5}, false, true, true},
        {"late tap", 8500, {5, 5}, false, true, false},
        {"on ok_button", 1000, {610, 500}, false, false, false},
        {"during a tutorial step", 1000, {5, 5}, true, false, false},
    };
    for (const Case& c : kCases)
    {
        m_Tutorial->active = c.tutorial;
        game::CHogFinishWindow* window = Open(EntryRound());
        UntilPresentation(*window);
        Ticks(c.tapAfterMs / 20, 20);
        // Read before the tap, as the value the clip has to keep when a late tap does not seek.
        const float before = ClipAt(*window, "finish_hidden_full_event");
        window->OnTap(c.point, false);
        EXPECT_FALSE(window->IsSkipped()) << c.what << ": the first delivery never skips";
        window->OnTap(c.point, true);
        EXPECT_EQ(window->IsSkipped(), c.skips) << c.what;
        if (c.skips)
        {
            EXPECT_NEAR(ClipAt(*window, "finish_hidden_full_event"), c.seeks ? 8500.0f : before, 1.0f)
                << c.what;
            // The skip writes the final sum at once: 900 + 300, with no booster bonus.
            EXPECT_EQ(Text(window->GetBreakdownClip()->GetClip(), "score_all_event"), "1200") << c.what;
            EXPECT_EQ(Label(*window, "score_label_1"), "2") << c.what;
            EXPECT_EQ(game::FindChildWidget(*window, "score_label_2")->GetColor().a, 255) << c.what;
            EXPECT_NEAR(ClipAt(*window, "one_fire_progress_clip"), 250.0f, 1.0f) << c.what;
            // No leaderboard answer is given in this test, so a skip places the records without
            // waiting for rows.
            EXPECT_TRUE(window->AreRecordsPlaced()) << c.what;
            EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "records")->GetPosition().x,
                            window->GetRecordsTarget().x);
            // The counting stops where the skip put it; a second tap changes nothing.
            Ticks(20, 20);
            // A count still running would overwrite the 1200 during the 400 ms of frames before.
            EXPECT_EQ(Text(window->GetBreakdownClip()->GetClip(), "score_all_event"), "1200") << c.what;
            TapTwice(*window, c.point);
            EXPECT_TRUE(window->IsSkipped());
        }
        m_Map->GetModalChild()->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
}

TEST_F(HogFinishWindowTest, ButtonsCloseTheWindowAndScrollTheList)
{
    game::CHogFinishWindow* window = Open(EntryRound());
    int closedWith = -1;
    window->closed.Connect([&](int result) { closedWith = result; });
    Press(*window, "list_button_left");
    Press(*window, "list_button_right");
    // The scroll buttons work during the presentation without ending it.
    EXPECT_FALSE(window->IsSkipped());

    Press(*window, "ok_button");
    // ok_button skips as well as closes, and it is disabled at once, so a second press during the
    // closing effect finds it inactive.
    EXPECT_TRUE(window->IsSkipped());
    EXPECT_TRUE(game::FindChildWidget(*window, "ok_button")->HasFlags(ob::gui::kWidgetDisabled));
    Ticks(20);
    EXPECT_EQ(m_Map->GetModalChild(), nullptr);
    // A plain close reports 0; -1 would mean that the signal never came.
    EXPECT_EQ(closedWith, 0);
}

// ---- the leaderboard

TEST_F(HogFinishWindowTest, TheRecordRisesOnlyToAHigherCurrentScore)
{
    struct Case
    {
        int32_t currentScore;
        int32_t record;
    };
    // Both rows start from a record of 1500. An answer of 2000 raises it, one of 700 leaves it
    // alone.
    for (const Case c : {Case{2000, 2000}, Case{700, 1500}})
    {
        // Set again for each row, since the first one leaves 2000 behind; the journal is cleared
        // because it keeps growing.
        m_State.m_ScoreRecord.Set(1500);
        m_Leaderboard->journal->clear();
        Open(EntryRound());
        ASSERT_TRUE(m_Leaderboard->AnswerScore(true, 1500, c.currentScore));
        EXPECT_EQ(m_State.m_ScoreRecord.Get(), c.record);
        ASSERT_TRUE(m_Leaderboard->AnswerBoard(true, 3));
        // The sequence of the exchange: the rows are set up and the score is sent when the window
        // opens, the leaderboard is asked for after the score answer, and its rows are then added
        // and arranged.
        EXPECT_EQ(*m_Leaderboard->journal,
                  (std::vector<std::string>{
                      "rows of hog_finish_window_02 score_record glow_lider_board_finish_hog",
                      "update-user-score hog_a 1500", "get-leaderboard hog_a", "rows 3", "arrange 1"}));
        EXPECT_TRUE(Hidden(*m_Map->GetModalChild(), "leaderboard_wait_clip"));
        m_Map->GetModalChild()->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
}

TEST_F(HogFinishWindowTest, EveryFailureShowsTheOwnRowAndTheWindowStaysUsable)
{
    struct Case
    {
        const char* what;
        bool hasId;
        bool scoreOk;
        bool boardOk;
    };
    const Case kCases[] = {
        {"no player id", false, true, true},
        {"the score refused", true, false, true},
        {"no users array", true, true, false},
    };
    for (const Case& c : kCases)
    {
        m_Leaderboard->hasId = c.hasId;
        m_Leaderboard->journal->clear();
        // Higher than the round's 1200, so the own row has to show the record and not the total.
        m_State.m_ScoreRecord.Set(1300);
        game::CHogFinishWindow* window = Open(EntryRound());
        // Without a player id the window sends no score, so there is nothing to answer and the own
        // row is there right after Open.
        if (c.hasId)
        {
            ASSERT_TRUE(m_Leaderboard->AnswerScore(c.scoreOk, 0, 1300));
            // A refused score ends the exchange: no leaderboard request follows that could be
            // answered.
            if (c.scoreOk)
            {
                ASSERT_TRUE(m_Leaderboard->AnswerBoard(c.boardOk, 0));
            }
        }
        EXPECT_EQ(m_Leaderboard->journal->back(), "own row 1300") << c.what;
        EXPECT_TRUE(Hidden(*window, "leaderboard_wait_clip")) << c.what;
        EXPECT_TRUE(Hidden(*window, "no_internet")) << c.what << ": the internet is there";
        // The own row is a row: after a skip the records are placed, and the window still closes.
        UntilPresentation(*window);
        TapTwice(*window, {5, 5});
        Press(*window, "ok_button");
        Ticks(20);
        EXPECT_EQ(m_Map->GetModalChild(), nullptr) << c.what;
    }
}

TEST_F(HogFinishWindowTest, OfflineOutsideTheTutorialShowsNoInternet)
{
    // The resolver always fails, so the monitor finds no address and goes offline without a
    // network being needed.
    game::CInternetMonitor offline([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                   { return false; },
                                   std::chrono::milliseconds(5));
    offline.StartPolling({"example.invalid", "80"});
    // This waits in real time, not on the fake clock: up to 400 sleeps of 5 ms, about 2 seconds,
    // ending as soon as the monitor reports the loss.
    for (int i = 0; i < 400 && offline.IsAvailable(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        offline.DispatchChanges();
    }
    ASSERT_FALSE(offline.IsAvailable());
    // Without an id the exchange fails while the window opens, so the result can be read without
    // giving an answer.
    m_Leaderboard->hasId = false;
    for (const bool tutorial : {false, true})
    {
        m_Tutorial->active = tutorial;
        game::HogFinishRound round = EntryRound();
        round.internet = &offline;
        game::CHogFinishWindow* window = Open(std::move(round));
        // The notice is hidden exactly when the tutorial is active.
        EXPECT_EQ(Hidden(*window, "no_internet"), tutorial);
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
    // The windows holding a pointer to the monitor are gone by now, so it can stop and leave
    // scope.
    offline.Stop();
}

TEST_F(HogFinishWindowTest, AReplyAfterTheWindowWentIsHarmlessAndOtherCallersAreStillAnswered)
{
    Open(EntryRound());
    // Another caller's request on the same client, after the window's.
    bool otherAnswered = false;
    // Requests are answered in the order they were made, so the window's own answer comes first
    // and this one second.
    m_Leaderboard->UpdateUserScore(5, "other", [&](bool, int32_t, int32_t) { otherAnswered = true; });
    m_Map->GetModalChild()->SetFlags(ob::gui::kWidgetPendingRemoval);
    Tick();
    ASSERT_EQ(m_Map->GetModalChild(), nullptr);

    // This answers the removed window's request. A live window would have raised the record to
    // 99999 and gone on to ask for the leaderboard.
    ASSERT_TRUE(m_Leaderboard->AnswerScore(true, 0, 99999));
    EXPECT_EQ(m_State.m_ScoreRecord.Get(), 0) << "the gone window raised nothing";
    EXPECT_EQ(m_Leaderboard->journal->back(), "update-user-score other 5") << "and asked for no leaderboard";
    // The second answer reaches the other caller, so dropping the window's reply did not disturb
    // the queue.
    ASSERT_TRUE(m_Leaderboard->AnswerScore(true, 0, 5));
    EXPECT_TRUE(otherAnswered);
}

TEST_F(HogFinishWindowTest, ADragThatNoChildTakesGoesToTheRecordsMinusTheirTarget)
{
    game::CHogFinishWindow* window = Open(EntryRound());
    window->OnDrag({600, 300}, 0.0f, 1, false);
    // The records' target is 548, 50, so 600 - 548 = 52 and 300 - 50 = 250. The target counts even
    // while the panel still stands at 448.
    EXPECT_EQ(m_Leaderboard->journal->back(), "gesture 52 250 1");
}

// ---- chests

TEST_F(HogFinishWindowTest, TheChestLayoutClosesOnceItsRequiredScoreIsReached)
{
    struct Case
    {
        const char* what;
        int32_t score;
        bool skip;
        bool closes;
    };
    const Case kCases[] = {
        {"reached, after the fill", 400, false, true},
        {"reached, skipped", 400, true, true},
        {"short of it", 250, false, false},
    };
    for (const Case& c : kCases)
    {
        m_State.m_Score.Set(c.score);
        game::HogFinishRound round = EntryRound();
        // 100 of the required 400 is 0.25, so the clip starts at 250 ms; the oldProgress of 0.8
        // from EntryRound plays no part for a chest.
        round.oldScore = 100;
        round.newLevel = round.oldLevel;
        // The chest layout has no award list.
        round.awards = {};
        round.chestRequiredScore = 400;
        m_Leaderboard->journal->clear();
        game::CHogFinishWindow* window = Open(std::move(round));
        EXPECT_EQ(Label(*window, "score_label_2"), std::to_string(c.score) + " of 400") << c.what;
        EXPECT_NEAR(ClipAt(*window, "one_fire_progress_clip"), 250.0f, 1.0f) << c.what;
        EXPECT_EQ(*m_Leaderboard->journal,
                  (std::vector<std::string>{
                      "rows of hog_finish_window_chest score_record glow_lider_board_finish_hog"}))
            << c.what << ": no leaderboard for chests";
        UntilPresentation(*window);
        if (c.skip)
        {
            Ticks(10, 20);
            TapTwice(*window, {5, 5});
            // 320 ms of frames are enough for the skipped window to close by itself, with no
            // button pressed.
            Ticks(20);
        }
        else
            MsUntil([&] { return m_Map->GetModalChild() == nullptr; }, 20, 9000);
        // A chest short of its required score stays open after the fill and waits for the player.
        EXPECT_EQ(m_Map->GetModalChild() == nullptr, c.closes) << c.what;
        // The window pointer may be used only while the map still holds the window; in the closing
        // rows it is already gone.
        if (m_Map->GetModalChild())
        {
            EXPECT_NEAR(ClipAt(*window, "one_fire_progress_clip"), 625.0f, 2.0f) << c.what << ": 250 of 400";
            m_Map->GetModalChild()->SetFlags(ob::gui::kWidgetPendingRemoval);
            Tick();
        }
    }
}

} // namespace
