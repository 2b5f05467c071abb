// The hidden-object window on a small scene, opened full screen over a map window and driven by
// frames and taps: when the clock runs by play kind, the clip windows of timed rounds, the pause
// window, finishing, and what the round's observer hears and when.

#include "HogWindowFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace hog_window_test;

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
        m_Map->CloseModalChild();
        Tick(16);
    }
}

TEST_F(HogWindowTest, AdventureClockRunsFromTheFourthFrameAndCompletionIsReportedOnceTheWindowIsGone)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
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
    EXPECT_FALSE(ClockRuns(*window));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*window, "complete");
    Ticks(5);
    EXPECT_FALSE(window->IsRoundFinished());
    Press(*pause, "continue_hog_button");
    for (int i = 0; i < 30 && !window->IsRoundFinished(); ++i)
        Tick(16);
    ASSERT_TRUE(window->IsRoundFinished());
    EXPECT_TRUE(window->IsTapsNotJudged());
    EXPECT_TRUE(m_Observer.calls.empty()) << "told from the destructor";
    ASSERT_TRUE(TicksUntilClosed());
    ASSERT_EQ(m_Observer.calls.size(), 2u);
    EXPECT_EQ(m_Observer.calls[0].rfind("completed ", 0), 0u) << m_Observer.calls[0];
    EXPECT_EQ(m_Observer.calls[1], "closed true");
    EXPECT_EQ(game::CHogWindow::Current(), nullptr);
}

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
    auto alive = std::make_shared<int>(0);
    game::CHogWindow* window = Open(game::kHogPlayAdventure, 0, alive);
    UntilPlayStarts(*window);
    Ticks(8);
    EXPECT_TRUE(window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*pause, "end_hog_button");
    alive.reset(); // the map object went, say with its map, while the window fades out
    ASSERT_TRUE(TicksUntilClosed());
    EXPECT_TRUE(m_Observer.calls.empty());
}

TEST_F(HogWindowTest, EventRoundWaitsForTheServerThenRunsAndAnAbortEndsAfterTheLoadClip)
{
    m_Observer.playsEventClips = true;
    game::CHogWindow* window = Open(game::kHogPlayEvent);
    UntilPlayStarts(*window);
    game::CHogClipWindow* start = ClipWindow(*window);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetClipName(), ShortString("hidden_show_start"));
    Ticks(80); // the clip has played; the server has not answered
    EXPECT_EQ(ClipWindow(*window), start);
    EXPECT_FALSE(ClockRuns(*window));
    start->SetCloseWhenDone(true);
    Ticks(30);
    EXPECT_EQ(window->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*window));

    // Leaving: the event hears it at once and plays "hidden_load"; its close ends the window.
    Press(*window, "close");
    Press(*dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get()), "end_hog_button");
    Ticks(30);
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
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(
        game::FindChildWidget(*ClipWindow(*quest), "hog_start_clip_widget"));
    ASSERT_NE(clip, nullptr);
    const auto* text =
        dynamic_cast<const ob::misc::anim::CTextObject*>(clip->GetClip().FindObject("text  1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(ob::WString(text->GetDisplayText())), "You have 40 seconds");
    EXPECT_FALSE(ClockRuns(*quest));
    Ticks(90);
    EXPECT_EQ(quest->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*quest));
    m_Map->CloseModalChild();
    Tick(16);
    m_Observer.calls.clear();

    m_Observer.playsEventClips = true;
    game::CHogWindow* event = Open(game::kHogPlayEvent);
    UntilPlayStarts(*event);
    ClipWindow(*event)->SetCloseWhenDone(true);
    Ticks(90);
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
    window->Close();
    EXPECT_EQ(window->GetModalChild(), nullptr);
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
    for (const Case c : {Case{{20, 20}, false}, Case{{5, 700}, true}}) // "close" at (10, 10) 40 x 40
    {
        game::CHogWindow* window = Open(game::kHogPlayAdventure);
        UntilPlayStarts(*window);
        Ticks(8); // past the tap guard of the opening gesture
        for (int i = 0; i < 5; ++i)
        {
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
