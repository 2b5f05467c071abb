// The blocker dialog (drops landed first, hearts, the OK rule on funds changes, the caption), the
// blocker window's slots and access-denied panel, the after-blocker window, and the community
// follow: one reward, web addresses only.

#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Rewards/CDropManager.h"

namespace
{

using namespace building_windows_test;

class BlockerWindowsTest : public BuildingWindowsTest
{
protected:
    // Opens the dialog for blocker_a, whose price in the fixture is 5 wood and 3 hearts. The
    // reference does not own the dialog, so it must not be used after the parent closes its modal
    // child.
    game::CBlockerDialog& OpenDialog(bool defaultCaption = true)
    {
        const game::CBlocker& blocker = Blocker();
        return *game::ShowBlockerDialog(*m_Parent, u"$30", u"descr", *blocker.GetRequirements(),
                                        defaultCaption, &Blocker());
    }
};

TEST_F(BlockerWindowsTest, DialogLandsFlyingRewardsFirstAndFollowsTheFunds)
{
    Own("wood", 3);
    Own("heart", 3);
    game::CDropManager& drops = m_Map->GetDropManager();
    // With 3 wood held and 1 in flight the total is 4, one short of the price, so the button has
    // to stay disabled even after the drop lands.
    drops.Drop({10.0f, 10.0f}, game::CDropEntry(game::CGameResource("wood", 1), &drops));
    game::CBlockerDialog& dialog = OpenDialog();
    EXPECT_EQ(Owned("wood"), 4) << "the dropped wood is credited before the dialog judges";
    EXPECT_TRUE(Hidden(dialog, "heart")) << "3 hearts needed, 3 held";
    EXPECT_TRUE(Disabled(dialog, "ok_button"));
    Own("wood", 5);
    EXPECT_FALSE(Disabled(dialog, "ok_button")) << "a resource gained while open";

    // Own sets the amount, so hearts fall from 3 to 2. The hearts part comes back with the
    // required 3, and the button is disabled again although the 5 wood still suffice.
    Own("heart", 2);
    EXPECT_FALSE(Hidden(dialog, "heart"));
    EXPECT_EQ(Text(dialog, "label_hearts"), "3");
    EXPECT_TRUE(Disabled(dialog, "ok_button"));
}

TEST_F(BlockerWindowsTest, DialogButtonsAndCaption)
{
    Own("wood", 5);
    Own("heart", 3);
    // Passing false asks for the other caption; funds cover the price, so the press is accepted.
    game::CBlockerDialog& covered = OpenDialog(false);
    EXPECT_EQ(Text(covered, "ok_button"), "$1069");
    Press(covered, "ok_button");
    EXPECT_EQ(covered.GetResult(), 1);
    EXPECT_TRUE(Disabled(covered, "ok_button"));
    m_Parent->CloseModalChild();

    game::CBlockerDialog& other = OpenDialog();
    // Starts at -1, so a 0 below proves that the closed signal really fired.
    int result = -1;
    other.closed.Connect([&result](int r) { result = r; });
    Press(other, "goto_button");
    // The signal comes only after the close effect, and 200 frames give it time to end.
    Tree(200);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Journaled("flash_plain_quests"));
}

TEST_F(BlockerWindowsTest, BlockerWindowFillsSlotsWithBuildingsOnly)
{
    Frame(); // the minigame binds the blocker
    auto& window = *game::OpenCenteredWindow<game::CBlockerWindow>(*m_Parent, Blocker());
    // blocker_a, ghost and blocker_z take no slot; house_a, goal_a, house_a fill the three.
    EXPECT_EQ(window.GetFilledSlots(), 3);
    EXPECT_EQ(window.GetAccessDenied(), nullptr);
    EXPECT_EQ(Text(window, "ok_button"), "$101") << "no active quest";
    Press(window, "ok_button");
    EXPECT_TRUE(Journaled("refresh_quest_lines"));
}

TEST_F(BlockerWindowsTest, BlockerWithoutIdsShowsAccessDeniedAndTheLinksGrantOnce)
{
    m_Links->urls = {{"facebook_url", "https://example.com/fb"},
                     {"vk_url", "http://example.com/vk"},
                     {"odnoklassniki_url", "javascript:alert(1)"}};
    Gems(0);
    // No Frame() has run, so no minigame has bound blocker_z and there are no ids to fill the
    // slots from.
    auto& window = *game::OpenCenteredWindow<game::CBlockerWindow>(*m_Parent, Blocker("blocker_z"));
    // Has to be an ASSERT: the lines below dereference the panel.
    ASSERT_NE(window.GetAccessDenied(), nullptr);
    EXPECT_TRUE(Removed(window, "access"));
    EXPECT_TRUE(Removed(window, "to_remove_blocker"));
    EXPECT_EQ(Text(*window.GetAccessDenied(), "number"), "0") << "the test game grants no gems";
    EXPECT_TRUE(Removed(window, "building_0")) << "unfilled slots go";

    Press(window, "follow_facebook_button");
    Press(window, "follow_vkontakte_button");
    Press(window, "follow_odnoklassniki_button");
    EXPECT_TRUE(m_Links->taken);
    EXPECT_TRUE(Removed(*window.GetAccessDenied(), "reward_string"));
    // The third link is not a web address, so its press must leave no trace in the opener.
    EXPECT_EQ(m_Opener.m_Urls, (std::vector<std::string>{"https://example.com/fb", "http://example.com/vk"}));
}

// The block that binds a blocker lists the blocker itself: one that names no other building but
// blockers and unknown ids has nothing to see to, and shows the community panel.
TEST_F(BlockerWindowsTest, BlockerWhoseBlockNamesNoBuildingToSeeToShowsAccessDenied)
{
    Frame();
    ASSERT_NE(Blocker("blocker_n").GetMinigame(), nullptr);
    // The three ids are blocker_n, blocker_a and ghost. The list is therefore not empty, and the
    // panel below appears because none of its entries can take a slot.
    ASSERT_EQ(Blocker("blocker_n").GetMinigame()->PropertyValues("id").size(), 3u);
    auto& window = *game::OpenCenteredWindow<game::CBlockerWindow>(*m_Parent, Blocker("blocker_n"));
    EXPECT_EQ(window.GetFilledSlots(), 0);
    ASSERT_NE(window.GetAccessDenied(), nullptr);
    EXPECT_TRUE(Removed(window, "access"));
    EXPECT_TRUE(Removed(window, "building_0"));
}

TEST_F(BlockerWindowsTest, CommunityWindowGrantsOnceAndGooglePlusOnlyCloses)
{
    // One web address and one file address; only the first may reach the opener.
    m_Links->urls = {{"facebook_url", "https://example.com/fb"}, {"vk_url", "file:///etc/passwd"}};
    // Starting from zero, the total after the presses is exactly what was granted.
    Gems(0);
    auto& window = *game::OpenCenteredWindow<game::CCommunityWindow>(*m_Parent);
    EXPECT_FALSE(Removed(window, "reward_string"));
    Press(window, "goto_button_fb");
    // The second press must open the page again but add no further gems.
    Press(window, "goto_button_fb");
    Press(window, "goto_button_vk");
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(),
              game::CFundsHolder::Instance()->GetCommunityVisitCrystals())
        << "granted once";
    EXPECT_EQ(m_Opener.m_Urls,
              (std::vector<std::string>{"https://example.com/fb", "https://example.com/fb"}));

    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    Press(window, "goto_button_gplus");
    Tree(200);
    EXPECT_EQ(result, 1);
    // Still the two earlier addresses: this button closes the window with result 1 and opens
    // nothing.
    EXPECT_EQ(m_Opener.m_Urls.size(), 2u);

    // The taken flag lives in the links service and not in the window, so a newly opened window
    // must see it and drop the reward line.
    m_Parent->CloseModalChild();
    auto& again = *game::OpenCenteredWindow<game::CCommunityWindow>(*m_Parent);
    EXPECT_TRUE(Removed(again, "reward_string")) << "the reward is taken";
}

TEST_F(BlockerWindowsTest, AfterBlockerWindowWithoutTargetStillCloses)
{
    // Again no frame has bound blocker_z, so the window finds no target; the press must close it
    // without moving the focus anywhere.
    auto& lone = *game::OpenCenteredWindow<game::CAfterBlockerWindow>(*m_Parent, Blocker("blocker_z"));
    EXPECT_EQ(lone.GetTarget(), nullptr);
    Press(lone, "show_blocker");
    Tree(200);
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr);
    EXPECT_TRUE(m_World.m_Screen->m_Focused.empty());
}

} // namespace
