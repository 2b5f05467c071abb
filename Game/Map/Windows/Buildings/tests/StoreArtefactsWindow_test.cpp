// The artefact store: the needed fire's rounding and its guard, the carousel of available artefacts
// and its arrows, the fire figures and the three refreshes, buying the missing fire (all or
// nothing), paying the fire, and an empty store.

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Map/Windows/Buildings/CStoreArtefactsWindow.h"
#include "Game/Map/Windows/Buildings/tests/BuildingWindowsFixture.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Rewards/CDropManager.h"

namespace
{

using namespace building_windows_test;

// Opens the store for a chosen building and reads the fire count back through the fixture.
class StoreTest : public BuildingWindowsTest
{
protected:
    // The Tree() pass comes before the window is handed out, so tests read the carousel, labels
    // and buttons after it has run.
    game::CStoreArtefactsWindow& Open(game::Building& building)
    {
        game::CStoreArtefactsWindow* window =
            game::OpenCenteredWindow<game::CStoreArtefactsWindow>(*m_Parent, building);
        Tree();
        return *window;
    }
    int Fire() const { return Owned("fire"); }
};

TEST_F(StoreTest, NeededFireRoundsHalfUpInSinglePrecisionAndIsAtLeastOne)
{
    struct Case
    {
        int price, cost, needed;
    };
    // 250 / 100 is 2.5 and rounds up to 3, while 2.4 goes down to 2. A price of 0 is raised to the
    // minimum of 1, and a cost of zero or below also yields 1.
    const Case kCases[] = {{250, 100, 3}, {240, 100, 2}, {0, 100, 1}, {4, 1, 4}, {7, 0, 1}, {7, -5, 1}};
    for (const Case& c : kCases)
        EXPECT_EQ(game::CStoreArtefactsWindow::NeededFire(c.price, c.cost), c.needed)
            << c.price << "/" << c.cost;
}

TEST_F(StoreTest, CarouselHoldsTheAvailableArtefactsWithTheFirstInFront)
{
    game::CStoreArtefactsWindow& window = Open(Goal());
    EXPECT_EQ(Text(window, "title"), "$20");
    // Fatal, because items 0 and 1 are indexed below.
    ASSERT_EQ(window.GetCarousel()->GetItems().size(), 3u) << "the ruby's collection is not available";
    ASSERT_NE(window.GetSelectedArtefact(), nullptr);
    EXPECT_EQ(window.GetSelectedArtefact()->GetName().View(), "hammer");
    EXPECT_FALSE(Disabled(window, "left_button")) << "the next item is there";
    EXPECT_TRUE(Disabled(window, "right_button")) << "the first item is in front";
    // Only the item in front shows its name; the one behind it keeps the label hidden.
    EXPECT_FALSE(Hidden(*window.GetCarousel()->GetItems()[0], "artefact_name"));
    EXPECT_TRUE(Hidden(*window.GetCarousel()->GetItems()[1], "artefact_name"));
}

// Five fires are held and two are needed. The score reads "2/2" and not "5/2", so the held amount
// is capped at the need.
TEST_F(StoreTest, EnoughFireEnablesPayingAndHidesTheBuyInfo)
{
    Own("fire", 5);
    game::CStoreArtefactsWindow& window = Open(Goal());
    EXPECT_EQ(window.GetNeededFire(), 2);
    EXPECT_EQ(Text(window, "score"), "2/2");
    EXPECT_EQ(Text(window, "price_label"), "2");
    EXPECT_FALSE(Disabled(window, "ok_button"));
    EXPECT_TRUE(Hidden(window, "buy_info"));
    EXPECT_TRUE(Disabled(window, "search_button"));
    EXPECT_EQ(window.GetSkipPrice(), 0);
}

// With no fire held, the two needed are both missing and cost two crystals, which is exactly what
// is held, so the purchase must go through and leave zero.
TEST_F(StoreTest, MissingFireIsBoughtWithExactlyEnoughCrystals)
{
    Own("fire", 0);
    Gems(2);
    game::CStoreArtefactsWindow& window = Open(Goal());
    EXPECT_EQ(window.GetMissingFire(), 2);
    EXPECT_EQ(Text(window, "buy_fires_label"), "2");
    EXPECT_EQ(Text(window, "skip_price"), "2");
    EXPECT_TRUE(Disabled(window, "ok_button"));
    EXPECT_FALSE(Hidden(window, "buy_info"));

    Press(window, "skip_button");
    EXPECT_EQ(Fire(), 2);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 0);
    EXPECT_EQ(Text(window, "score"), "2/2");
    EXPECT_FALSE(Disabled(window, "ok_button"));
    // The missing fire is now 0, yet the label keeps the old price, because the refresh after a
    // purchase does not rewrite it.
    EXPECT_EQ(Text(window, "skip_price"), "2") << "kept until another artefact comes to the front";
    EXPECT_TRUE(Journaled("lights_buy 2 cluster_01 goal_a"));
    EXPECT_TRUE(Journaled("lights_gems no_quest hammer 2 0"));
}

// One crystal against a price of two: no single fire is sold for it, and both balances stay as
// they were.
TEST_F(StoreTest, TooFewCrystalsOpenTheBankAndBuyNothing)
{
    Own("fire", 0);
    Gems(1);
    game::CStoreArtefactsWindow& window = Open(Goal());
    Press(window, "skip_button");
    EXPECT_NE(dynamic_cast<game::CCrystalsBankWindow*>(window.GetModalChild().get()), nullptr);
    EXPECT_EQ(Fire(), 0);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 1);
}

TEST_F(StoreTest, PayingTakesTheFireAndDropsTheArtefactAtTheBuilding)
{
    Own("fire", 5);
    game::CStoreArtefactsWindow& window = Open(Goal());
    // Starts at -1, a value neither outcome uses, so a window that never closes cannot pass as one
    // that closed with 0 or 1.
    int result = -1;
    window.closed.Connect([&result](int r) { result = r; });
    Press(window, "ok_button");
    // The result is set by the press itself, while the closed signal only comes once the artefact
    // has landed.
    EXPECT_EQ(window.GetResult(), 1);
    EXPECT_TRUE(Disabled(window, "ok_button"));
    // 5 held minus the 2 needed.
    EXPECT_EQ(Fire(), 3);
    EXPECT_TRUE(Journaled("lights_change 2 cluster_01 goal_a"));
    const game::CDropManager& drops = m_Map->GetDropManager();
    ASSERT_EQ(drops.DroppedItems().size(), 1u);
    EXPECT_EQ(drops.GetAmountInFlight("hammer"), 1);
    Tree(300);
    EXPECT_EQ(result, 1) << "the flight's arrival closes the window";
}

// Searching ends the window with 0, so it can be told apart from paying, which gives 1.
TEST_F(StoreTest, SearchGoesToTheSuggestedEntryAndClosesWithZero)
{
    Own("fire", 0);
    game::CStoreArtefactsWindow& window = Open(Goal());
    Press(window, "search_button");
    EXPECT_EQ(window.GetResult(), 0);
    EXPECT_TRUE(Journaled("go_to_hog_entry"));
}

TEST_F(StoreTest, StoresWithOneOrNoItemsDisableBothArrows)
{
    // The blocker has no list of its own: empty; the house names the one-artefact list.
    game::CStoreArtefactsWindow& empty = Open(Blocker("blocker_z"));
    EXPECT_TRUE(Disabled(empty, "left_button"));
    EXPECT_TRUE(Disabled(empty, "right_button"));
    EXPECT_EQ(empty.GetSelectedArtefact(), nullptr);
    // With no artefact selected there is no price to work out, so the labels are left unwritten.
    EXPECT_EQ(Text(empty, "score"), "score") << "the template's text stays";
    EXPECT_EQ(Text(empty, "skip_price"), "skip");
}

} // namespace
