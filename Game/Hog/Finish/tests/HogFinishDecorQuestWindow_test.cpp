// The decor quest finish window: the table's thresholds in ascending order, the two greenfire clips
// played to the earned greenfires and the progress towards the next threshold, and its buttons.

#include "Game/Hog/Finish/CHogFinishDecorQuestWindow.h"
#include "Game/Hog/Finish/tests/HogFinishFixture.h"

namespace
{

using hog_finish_test::HogFinishFixture;

// Builds on the shared fixture, which packs only the hog_finish_window_02 and
// hog_finish_event_window assets. A test that opens the decor quest window therefore depends on
// the layout added in this SetUp.
class HogFinishDecorQuestWindowTest : public HogFinishFixture
{
protected:
    void SetUp() override
    {
        // The base runs first: it sets up the clips this layout names, the strings and m_Map.
        HogFinishFixture::SetUp();
        std::string labels;
        // Five labels are laid out, more than the tables below fill, so a test can see what a
        // label without a threshold shows.
        for (int i = 1; i <= 5; ++i)
            labels += "<label_widget id=\"blue_progress_lables_0" + std::to_string(i) + "\"/>";
        // Both greenfire clips are 800 ms long.
        AddGuiAsset(
            "hog_finish_decor_quest_window",
            Absolute("<GUI><window id=\"hog_finish_decor_quest_window\" width=\"1000\" height=\"700\">"
                     "<box_widget id=\"title_image\"><label_widget id=\"title_label\"/></box_widget>" +
                     labels +
                     "<clip_widget id=\"finish_hidden_full_event\" clip=\"finish_hidden_full_event\"/>"
                     "<clip_widget id=\"only_fire_clip\" clip=\"fires_8\"/>"
                     "<clip_widget id=\"fire_progress_clip\" clip=\"fires_8\"/>"
                     "<button_widget id=\"ok_button\" button_template=\"b\" x=\"500\" y=\"600\" "
                     "width=\"100\" height=\"40\"/></window></GUI>"),
            kButtonStyles);
    }

    // The window adds score and timeBonus up itself, so 500 and 100 give a total of 600. The
    // returned pointer does not own the window: after a close or a removal frame it must not be
    // used.
    game::CHogFinishDecorQuestWindow* Open(const std::map<int, int>& table, int32_t score,
                                           int32_t timeBonus = 0)
    {
        return game::OpenHogFinishDecorQuestWindow(*m_Map, table, score, timeBonus, 0);
    }
};

TEST_F(HogFinishDecorQuestWindowTest, ThresholdsAreLabelledInAscendingOrder)
{
    // A map keeps its keys ordered whatever order the quest read them in.
    game::CHogFinishDecorQuestWindow* window = Open({{5000, 5}, {0, 1}, {1000, 3}}, 10);
    std::vector<std::string> shown;
    for (int i = 1; i <= 4; ++i)
        shown.push_back(Label(*window, ("blue_progress_lables_0" + std::to_string(i)).c_str()));
    // The fourth label has no threshold and stays empty. The event window differs here: its spare
    // labels show 0.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1000", "5000", ""}));
    EXPECT_EQ(Label(*window, "title_label"), "Well done");
}

TEST_F(HogFinishDecorQuestWindowTest, TheGreenfireClipsStandAtTheEarnedGreenfiresAndTheProgress)
{
    // With a maximum of 3 greenfires the 800 ms clips have 4 segments of 200 ms.
    struct Case
    {
        const char* what;
        std::map<int, int> table;
        // Passed as the score with a time bonus of 0, so it is also the window's total.
        int32_t total;
        int earned;
        // The score that counts as a full step. Past the last threshold the last gap is added
        // again: 200 + (200 - 100) = 300.
        int next;
        int32_t firesAt;
        int32_t progressAt;
    };
    // The fire clip stands half a segment past the earned greenfires: 1 earned gives 1 x 200 + 100
    // = 300. The progress clip adds the share of the current step instead: a total of 150 between
    // 100 and 200 gives 200 + 0.5 x 200 = 300. The rows with clip times lie halfway through their
    // step, so both clips expect the same number.
    const Case kCases[] = {
        {"below the first threshold: half a segment in, progress of the first",
         {{100, 1}, {200, 3}},
         50,
         0,
         100,
         100,
         100},
        {"between thresholds", {{100, 1}, {200, 3}}, 150, 1, 200, 300, 300},
        {"past the last: the next step repeats the table's last",
         {{100, 1}, {200, 3}},
         250,
         3,
         300,
         700,
         700},
        {"a single reached entry: twice its threshold", {{100, 2}}, 150, 2, 200, 0, 0},
        {"an empty table: both clips at their start", {}, 500, 0, 0, 0, 0},
    };
    for (const Case& c : kCases)
    {
        game::CHogFinishDecorQuestWindow* window = Open(c.table, c.total);
        EXPECT_EQ(window->GetProgress().m_Earned, c.earned) << c.what;
        EXPECT_EQ(window->GetProgress().m_Next, c.next) << c.what;
        // Zeros in both columns mean that the row states no clip times. The frames below still
        // compare the clips with the times the window itself reports.
        if (c.firesAt > 0 || c.progressAt > 0)
        {
            EXPECT_EQ(window->GetProgress().m_FireClipMs, c.firesAt) << c.what;
            EXPECT_EQ(window->GetProgress().m_ProgressClipMs, c.progressAt) << c.what;
        }
        // 1200 ms of frames, longer than the whole 800 ms clip, so the clips have come to rest
        // before they are read.
        Ticks(60, 20);
        EXPECT_NEAR(ClipAt(*window, "only_fire_clip"), static_cast<float>(window->GetProgress().m_FireClipMs),
                    1.0f)
            << c.what;
        EXPECT_NEAR(ClipAt(*window, "fire_progress_clip"),
                    static_cast<float>(window->GetProgress().m_ProgressClipMs), 1.0f)
            << c.what;
        // The flag takes effect in the next frame, so the following row opens its window on an
        // empty map.
        window->SetFlags(ob::gui::kWidgetPendingRemoval);
        Tick();
    }
}

TEST_F(HogFinishDecorQuestWindowTest, TheBreakdownCountsTheTotalAndAnyButtonCloses)
{
    game::CHogFinishDecorQuestWindow* window = Open({{0, 1}}, 500, 100);
    EXPECT_EQ(window->GetTotal(), 600);
    int closedWith = -1;
    window->closed.Connect([&](int result) { closedWith = result; });
    // 4000 ms of frames let the count finish before its text is read.
    Ticks(200, 20);
    const auto* breakdown =
        dynamic_cast<const ob::gui::CClipWidget*>(game::FindChildWidget(*window, "finish_hidden_full_event"));
    ASSERT_NE(breakdown, nullptr);
    EXPECT_EQ(Text(breakdown->GetClip(), "score_all_event"), "600");
    Press(*window, "ok_button");
    // 20 frames of 16 ms make 320 ms, well over the 100 ms the fixture sets for the window
    // effects.
    Ticks(20);
    EXPECT_EQ(m_Map->GetModalChild(), nullptr);
    EXPECT_EQ(closedWith, game::CHogFinishDecorQuestWindow::kResultClosed);
}

} // namespace
