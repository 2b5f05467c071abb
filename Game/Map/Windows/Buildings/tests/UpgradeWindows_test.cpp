// The upgrade windows: the goal house's level markers, hearts and button rule, the first build's
// caption, the upgrade's statistics and the quest list after "goto_button"; the house window's build
// time and its refreshes stopping at the first press.

#include "Game/Map/Windows/Buildings/UpgradeHouseWindows.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"

namespace
{

using namespace building_windows_test;

// Shares the opening steps of the two upgrade windows and a row count for the price strip.
class UpgradeWindowsTest : public BuildingWindowsTest
{
protected:
    // The level is written before the window opens, so the window is built for the step after it.
    game::CUpgradeGoalHouseWindow& OpenGoal(int level)
    {
        m_State.GetGoalHouseState(ob::ShortString("goal_a")).m_Level.Set(level);
        return *game::OpenCenteredWindow<game::CUpgradeGoalHouseWindow>(*m_Parent, Goal());
    }
    game::CUpgradeHouseWindow& OpenHouse()
    {
        return *game::OpenCenteredWindow<game::CUpgradeHouseWindow>(*m_Parent, House());
    }
    // Gives -1 when the strip or its list is missing, so that a failed lookup differs from a strip
    // with 0 rows.
    static int Rows(const ob::gui::CBaseWidget& window)
    {
        const game::CRequirementsWidget* strip = game::FindRequirementsWidget(window);
        return strip != nullptr && strip->GetList() != nullptr
                   ? static_cast<int>(strip->GetList()->GetItems().size())
                   : -1;
    }
};

TEST_F(UpgradeWindowsTest, MarkersShowDoneNextAndLaterLevels)
{
    game::CUpgradeGoalHouseWindow& window = OpenGoal(2);
    EXPECT_EQ(Text(window, "title_label"), "$20");
    auto* list = dynamic_cast<game::CListBoxWidget*>(Part(window, "fenriks_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItems().size(), 5u);
    // Level 2 is held: the first two markers are done (2), the third is next (1) and the last two
    // come later (0).
    const int states[] = {2, 2, 1, 0, 0};
    for (size_t i = 0; i < 5; ++i)
    {
        auto* marker = dynamic_cast<game::CStateWidget*>(list->GetItems()[i].get());
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->GetState(), states[i]) << "level " << i + 1;
        // Only markers not yet done are checked for a number. It counts from 1, so index 2 reads
        // "3".
        if (states[i] != 2)
        {
            EXPECT_EQ(Text(*marker, "num"), std::to_string(i + 1));
        }
    }
}

TEST_F(UpgradeWindowsTest, HeartsShortMakeRowsPlainAndTheButtonDisabled)
{
    // Wood covers the price, but one heart is held where two are needed, so hearts alone keep the
    // button disabled.
    Own("wood", 5);
    Own("heart", 1);
    game::CUpgradeGoalHouseWindow& window = OpenGoal(2);
    EXPECT_FALSE(Hidden(window, "heart"));
    EXPECT_EQ(Text(window, "label_hearts"), "2");
    EXPECT_TRUE(Disabled(window, "upgrade_button")) << "resources are held, hearts are not";
    // Fatal, because row 0 is taken right after it.
    ASSERT_EQ(Rows(window), 1);
    const ob::gui::CBaseWidget& row = *game::FindRequirementsWidget(window)->GetList()->GetItems()[0];
    EXPECT_TRUE(Removed(row, "goto_button"));
    EXPECT_TRUE(Removed(row, "check"));

    // A heart gained while the window is open rebuilds the rows and enables the button.
    Own("heart", 2);
    EXPECT_TRUE(Hidden(window, "heart"));
    EXPECT_FALSE(Disabled(window, "upgrade_button"));

    Press(window, "upgrade_button");
    EXPECT_EQ(window.GetResult(), 1);
    EXPECT_TRUE(Disabled(window, "upgrade_button"));
    // This change would refresh an open window and its button; after the press it must not, or the
    // upgrade could be pressed again.
    Own("wood", 6);
    EXPECT_TRUE(Disabled(window, "upgrade_button")) << "a funds change during the flight cannot re-enable it";
    // rfind with position 0 matches only at the start of a line, so this is a prefix test.
    EXPECT_TRUE(std::none_of(m_Journal.begin(), m_Journal.end(),
                             [](const std::string& line) { return line.rfind("lights", 0) == 0; }))
        << "no fire in the price, no lights statistics";
}

TEST_F(UpgradeWindowsTest, FirstBuildShowsItsCaptionAndReportsTheFirePaid)
{
    // Three fires are held and the journal reports 1: the statistics carry the amount paid, not
    // the balance.
    Own("fire", 3);
    game::CUpgradeGoalHouseWindow& window = OpenGoal(0);
    EXPECT_EQ(Text(window, "upgrade_button"), "$1829");
    EXPECT_FALSE(Disabled(window, "upgrade_button"));
    Press(window, "upgrade_button");
    EXPECT_EQ(window.GetResult(), 1);
    EXPECT_TRUE(Journaled("lights_change 1 cluster_01 goal_a"));
}

TEST_F(UpgradeWindowsTest, GoToClosesWithZeroThenFlashesThePlainQuests)
{
    game::CUpgradeGoalHouseWindow& window = OpenGoal(2);
    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    Press(window, "goto_button");
    // The press alone must not flash the quests. The flash is checked again after Tree(200), when
    // the closed signal has delivered 0.
    EXPECT_FALSE(Journaled("flash_plain_quests")) << "only once the window has closed";
    Tree(200);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Journaled("flash_plain_quests"));
}

TEST_F(UpgradeWindowsTest, HouseWindowShowsAmountsTimeAndStopsRefreshingAtTheFirstPress)
{
    game::CUpgradeHouseWindow& window = OpenHouse();
    EXPECT_EQ(Text(window, "title_label"), "$10");
    EXPECT_EQ(Text(window, "next_upgrade_amount"), "20");
    // 90500 ms is 90 whole seconds, with the remaining 500 ms dropped, which makes 1 minute 30
    // seconds.
    EXPECT_EQ(Text(window, "upgrade_clock_time"), "00:01:30") << "90500 ms";
    EXPECT_EQ(Text(window, "button_text_label"), "$1829");
    EXPECT_TRUE(Disabled(window, "ok_button"));
    // The amount goes up and back down to show that a refresh can disable the button as well as
    // enable it.
    Own("wood", 10);
    EXPECT_FALSE(Disabled(window, "ok_button")) << "funds changes refresh";
    Own("wood", 0);
    EXPECT_TRUE(Disabled(window, "ok_button"));

    // Closing counts as a press too. The same 10 wood that enabled the button above now leaves it
    // disabled, which shows that the refreshes have stopped.
    Press(window, "close_button");
    EXPECT_TRUE(window.IsPressed());
    Own("wood", 10);
    EXPECT_TRUE(Disabled(window, "ok_button")) << "no refresh after a press";
}

} // namespace
