// The event finish window: the event's fire thresholds, the two fire clips played to the fires
// reached and the percent towards the next one, and its buttons.

#include "Game/Hog/Finish/CHogFinishEventWindow.h"
#include "Game/Hog/Finish/tests/HogFinishFixture.h"
#include "Game/Services/IEventsSchedule.h"

namespace
{

using hog_finish_test::HogFinishFixture;
using ob::ShortString;

// One object plays both the schedule and the event it returns, so a test changes what the window
// sees by setting two plain fields.
class CRunningEvent final : public game::IEventsSchedule, public game::IGameEvent
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override
    {
        // The aliasing constructor with an empty owner gives a non-null pointer that owns nothing.
        // A normal shared_ptr made from this would be a second owner and delete the object twice.
        // The result does not keep the event alive; m_Event does.
        return running ? std::shared_ptr<game::IGameEvent>(std::shared_ptr<void>(), this) : nullptr;
    }
    std::string GetName() const override { return "spring"; }
    std::vector<int32_t> GetHogFireThresholds() const override { return thresholds; }

    bool running = true;
    // Handed out as a copy on each call, so a test fills it before it opens the window.
    std::vector<int32_t> thresholds;
};

class HogFinishEventWindowTest : public HogFinishFixture
{
protected:
    void SetUp() override
    {
        HogFinishFixture::SetUp();
        // The registry gets the same object that m_Event holds, so later changes to the thresholds
        // reach the window without a new install.
        game::CServiceRegistry::Instance().Install<game::IEventsSchedule>(m_Event);
    }

    // Score 500 and time bonus 100 are fixed, which gives the 600 expected of the breakdown. The
    // single artefact, with a count of 2, is the one item the award list gets when no fires are
    // earned.
    game::CHogFinishEventWindow* Open(int32_t percent, const game::ResourceList& earned)
    {
        return game::OpenHogFinishEventWindow(
            *m_Map, 500, 100, 0, percent, earned,
            {game::CEventArtefact(ShortString("shell"), ShortString("shell_icon"), 2)});
    }

    std::shared_ptr<CRunningEvent> m_Event = std::make_shared<CRunningEvent>();
};

TEST_F(HogFinishEventWindowTest, ThresholdsComeFromTheRunningEventAndMissingOnesShowZero)
{
    m_Event->thresholds = {10, 20, 30, 40, 50};
    game::CHogFinishEventWindow* window = Open(0, {});
    std::vector<std::string> shown;
    for (int i = 1; i <= 7; ++i)
        shown.push_back(Label(*window, ("blue_progress_lables_0" + std::to_string(i)).c_str()));
    // Seven labels meet five thresholds; the last two read 0 rather than staying empty.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "20", "30", "40", "50", "0", "0"}));
    EXPECT_EQ(Label(*window, "title_label"), "Well done");
}

TEST_F(HogFinishEventWindowTest, TheFireClipsStandAtTheFiresReachedAndThePercentOfTheNext)
{
    // Both clips are 800 ms long: a segment is 100 ms.
    struct Case
    {
        const char* what;
        int32_t fires; // -1: no "eventfire" at all
        // Given to the window as it is; limiting it to 0..99 is the window's work.
        int32_t percent;
        int32_t firesAt;
        int32_t progressAt;
    };
    // Fires reached stand half a segment in: 3 x 100 + 50 = 350, but 0 when there are none.
    // Progress adds the percent as ms: 3 x 100 + 40 = 340. With 150 % the limit of 99 gives 299,
    // just short of the next segment at 300. Seven fires expect the full 800, not 750.
    const Case kCases[] = {
        {"no eventfire", -1, 50, 0, 50},
        {"three fires, 40 %", 3, 40, 350, 340},
        {"seven fires, 50 %: capped at the clip's end", 7, 50, 750, 800},
        {"a percent above 99 shows 99", 2, 150, 250, 299},
        {"a negative percent shows 0", 1, -5, 150, 100},
    };
    for (const Case& c : kCases)
    {
        // An "eventscore" entry comes first in each row, so the window has to find "eventfire" by
        // its name and not by its place.
        game::ResourceList earned = {game::CGameResource("eventscore", 40)};
        if (c.fires >= 0)
            earned.push_back(game::CGameResource("eventfire", c.fires));
        game::CHogFinishEventWindow* window = Open(c.percent, earned);
        EXPECT_EQ(window->GetFiresTime(), c.firesAt) << c.what;
        EXPECT_EQ(window->GetProgressTime(), c.progressAt) << c.what;
        // 1200 ms of frames exceed the 800 ms clip length, so both clips have stopped.
        Ticks(60, 20);
        EXPECT_NEAR(ClipAt(*window, "only_fire_clip"), static_cast<float>(c.firesAt), 1.0f) << c.what;
        EXPECT_NEAR(ClipAt(*window, "fire_progress_clip"), static_cast<float>(c.progressAt), 1.0f) << c.what;
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
}

TEST_F(HogFinishEventWindowTest, TheBreakdownCountsAndOnlyOtherButtonsClose)
{
    game::CHogFinishEventWindow* window = Open(0, {});
    int closedWith = -1;
    window->closed.Connect([&](int result) { closedWith = result; });
    // 500 ms to the score, 2000 ms, 500 ms to the time bonus; nothing follows.
    Ticks(200, 20);
    const auto* breakdown =
        dynamic_cast<const ob::gui::CClipWidget*>(game::FindChildWidget(*window, "finish_hidden_full_event"));
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(Text(breakdown->GetClip(), "score_all_event"), "600");
    const auto* list = dynamic_cast<const game::CScrolledList*>(game::FindChildWidget(*window, "award_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildren().size(), 1u);
    EXPECT_EQ(Label(*list->GetChildren()[0], "count"), "2");

    Press(*window, "list_button_left");
    Press(*window, "list_button_right");
    Ticks(20);
    // After 320 ms the window is still the modal child: the list buttons did not start a close.
    EXPECT_EQ(m_Map->GetModalChild().get(), window);
    Press(*window, "ok_button");
    Ticks(20);
    EXPECT_EQ(m_Map->GetModalChild(), nullptr);
    EXPECT_EQ(closedWith, game::CHogFinishEventWindow::kResultClosed);
}

} // namespace
