/*
 * Drives the collections window, the tabbed hint window and the hint buying window through the
 * shared fixture. A test creates the player first, then hands out items or opens quests, and opens
 * the window as a modal child of m_Parent. It acts through named buttons, keys or list moves and
 * reads back texts, flags and positions. Badge refreshes are checked through m_Journal. Where a
 * test expects a closed window to be gone or replaced, it first runs Frames on the parent.
 */
#include "Game/Windows/Collections/tests/CollectionsFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/HintWindows.h"
#include "engine/gui/KeyCodes.h"

namespace
{

using namespace collections_test;
using game::CArtefactCollectionsWindow;
using game::CArtefactsScrollWidget;
using game::CHintCollectionsWindow;

// Reduces a list to its head item names in list order, so one comparison checks both which
// collections are present and how they are sorted. The names are copied into strings and do not
// depend on the list afterwards.
std::vector<std::string> HeadNames(const CArtefactsScrollWidget& list)
{
    std::vector<std::string> names;
    for (const game::CArtefactsCollection* collection : list.GetCollections())
        names.emplace_back(collection->GetHeadItem().GetName().View());
    return names;
}

// ---- the collections list, in the collections window

class CollectionsWindowTest : public CollectionsTest
{
protected:
    // The focus names an item the list should scroll to; the empty default asks for none. Tests
    // take a new pointer after each close instead of reusing the old one.
    CArtefactCollectionsWindow* Open(const std::string& focus = {})
    {
        return game::OpenCenteredWindow<CArtefactCollectionsWindow>(*m_Parent, focus);
    }
};

// The two coins complete a set with sum 2, while three hammers give an unfinished set with sum 3.
// The coins must still lead although 3 is greater than 2, so readiness has to be compared before
// the sum.
TEST_F(CollectionsWindowTest, ReadyCollectionsComeFirstThenLargerSumsThenTitles)
{
    Player(0);
    Give("copper");
    Give("silver");
    Give("hammer", 3);
    CArtefactCollectionsWindow* window = Open();
    CArtefactsScrollWidget* list = window->GetScrollWidget();
    ASSERT_NE(list, nullptr);
    // "bound" waits for its quest: no panel. Relics and bound have sum 0; titles are empty, so the
    // sort keeps them in an order that is still one of the equal ones.
    const std::vector<std::string> names = HeadNames(*list);
    // An ASSERT, because the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "coin_set") << "complete, sum 2";
    EXPECT_EQ(names[1], "toolbox") << "incomplete, sum 3";
    EXPECT_EQ(names[2], "relic_set");
    // The widget "panel1" tells the two states apart: hidden on the complete collection, visible
    // on the incomplete one.
    EXPECT_TRUE(Hidden(*list->GetPanels()[0], "panel1"));
    EXPECT_FALSE(Hidden(*list->GetPanels()[1], "panel1"));
}

TEST_F(CollectionsWindowTest, FocusOnTheLastPanelPutsTheEndAtTheBottom)
{
    Player(0);
    // Making the quest available adds the "bound" collection as the fourth panel, and its piece is
    // the focus asked for.
    m_Services->quests->available.insert("q_bound");
    CArtefactCollectionsWindow* window = Open("bound_piece");
    CArtefactsScrollWidget* list = window->GetScrollWidget();
    ASSERT_EQ(list->GetPanels().size(), 4u);
    // Four panels of 100 in a window of 250: the end of the list at the bottom.
    EXPECT_EQ(list->GetPosition().y, static_cast<int>(list->GetOriginY()) + 250 - 400);
    // The flags are read after a frame. With the list at -150 from its origin, the first panel
    // spans -150 to -50 and lies outside the window, while the fourth spans 150 to 250 and fits
    // exactly.
    Frame(*m_Parent, 16);
    // Culling: the first panel is above the window now.
    EXPECT_TRUE(list->GetPanels()[0]->HasFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled));
    EXPECT_FALSE(list->GetPanels()[3]->HasFlags(ob::gui::kWidgetHidden));
}

// MoveTo has to clamp at both ends: 50 below the top gives the top again, and 1000 above it gives
// top - 150, where the 400 of content ends at the bottom of the 250 window.
TEST_F(CollectionsWindowTest, DragsStopAtTheEndsAndShortListsStay)
{
    Player(0);
    m_Services->quests->available.insert("q_bound");
    CArtefactsScrollWidget* list = Open()->GetScrollWidget();
    const int top = static_cast<int>(list->GetOriginY());
    list->MoveTo({0, top + 50});
    EXPECT_EQ(list->GetPosition().y, top);
    list->MoveTo({0, top - 1000});
    EXPECT_EQ(list->GetPosition().y, top + 250 - 400);
    // The first window is closed before another is opened, and list is then pointed at the new
    // window's widget.
    m_Parent->CloseModalChild();

    // An unknown focus keeps the top.
    list = Open("nothing_like_it")->GetScrollWidget();
    EXPECT_EQ(list->GetPosition().y, top);
}

// When the content is shorter than the window, both limits fall together at the starting position,
// so a move of -60 must change nothing.
TEST_F(CollectionsWindowTest, AListShorterThanItsWindowCannotBeDragged)
{
    Player(0);
    CHintCollectionsWindow* window = game::OpenCenteredWindow<CHintCollectionsWindow>(
        *m_Parent, false, CHintCollectionsWindow::kNoTab, "");
    CArtefactsScrollWidget* page = window->GetCurrentPage();
    const int top = page->GetPosition().y;
    page->MoveTo({0, top - 60});
    EXPECT_EQ(page->GetPosition().y, top);
    // A wheel glide over the page moves nothing either.
    EXPECT_TRUE(page->OnMouseWheel({10, 10}, -2, 0, false));
    // Twenty frames give a glide time to show itself before the position is compared again; the
    // wheel call returns true even though the page stays put.
    Frames(*m_Parent, 20);
    EXPECT_EQ(page->GetPosition().y, top);
}

TEST_F(CollectionsWindowTest, GemsFollowTheFundsAndOnlyTheCloseButtonRefreshesTheBadge)
{
    game::CFundsHolder& holder = Player(5);
    CArtefactCollectionsWindow* window = Open();
    EXPECT_EQ(Text(*window, "score_number"), "5");
    holder.AddRealGems(10);
    // No frame runs between adding the gems and reading the label, so the text has to follow the
    // change of funds at once: 5 + 10 = 15.
    EXPECT_EQ(Text(*window, "score_number"), "15");
    // Escape reaches the window from the root as the engine hands it a key: it closes the window
    // and leaves the badge as it was.
    EXPECT_TRUE(m_Parent->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    Frames(*m_Parent, 40);
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr) << "Escape closes the collections window";
    EXPECT_TRUE(m_Journal.empty()) << "only the close button refreshes the badge";
    window = Open();
    Press(*window, "close_button");
    // The journal was empty before this window was opened, so the single entry comes from the
    // button press, and it must be there without running a frame.
    EXPECT_EQ(m_Journal, std::vector<std::string>{"artefacts_badge"});
}

// The window set with SetNextWindow must take the place of the closed one as modal child of the
// map window, whose role the parent plays here.
TEST_F(CollectionsWindowTest, TheAskingWindowIsOpenedAgainOverTheMap)
{
    Player(0);
    m_Screen->mapWindow = m_Parent.get();
    const auto asking = ob::misc::MakeRef<window_test::TestWindow>("quest_window");
    CArtefactCollectionsWindow* window = Open("mask");
    window->SetNextWindow(asking);
    Press(*window, "close_button");
    Frames(*m_Parent, 40);
    EXPECT_EQ(m_Parent->GetModalChild().get(), asking.get());

    m_Parent->CloseModalChild();
    window = Open("mask");
    window->SetNextWindow(asking);
    // A null withdraws the window set just before, so closing leaves the parent with no modal
    // child.
    window->SetNextWindow(nullptr);
    Press(*window, "close_button");
    Frames(*m_Parent, 40);
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr);
}

// ---- the hint windows

class HintWindowsTest : public CollectionsTest
{
protected:
    // Passing kNoTab leaves the choice of page to the window: the tests expect the page of the
    // focused piece, a marked page, or page 0 when nothing is ready.
    CHintCollectionsWindow* Open(const std::string& focus = {})
    {
        return game::OpenCenteredWindow<CHintCollectionsWindow>(*m_Parent, false,
                                                                CHintCollectionsWindow::kNoTab, focus);
    }
};

TEST_F(HintWindowsTest, PagesByKindOpenOnTheFirstMarkedOne)
{
    Player(0);
    CHintCollectionsWindow* plain = Open();
    EXPECT_EQ(plain->GetSelectedTab(), 0) << "nothing ready: the first page";
    m_Parent->CloseModalChild();

    Give("lens");
    CHintCollectionsWindow* window = Open();
    // Tab indices count from 0 and widget names from 1, so tab 2 goes with "exclamation_3", and
    // "tab_button_1" below selects page 0.
    EXPECT_EQ(window->GetSelectedTab(), 2);
    EXPECT_FALSE(Hidden(*window, "exclamation_3"));
    EXPECT_TRUE(Hidden(*window, "exclamation_1"));
    EXPECT_EQ(HeadNames(*window->GetCurrentPage()), std::vector<std::string>{"hint_glass"});
    EXPECT_TRUE(window->GetPages()[0]->HasFlags(ob::gui::kWidgetHidden));
    Press(*window, "tab_button_1");
    EXPECT_EQ(window->GetCurrentPage(), window->GetPages()[0]);
    EXPECT_FALSE(Hidden(*window, "tab_select_1"));
    EXPECT_TRUE(Hidden(*window, "tab_select_3"));
}

TEST_F(HintWindowsTest, ATotemPieceOpensThePageOfTheTotem)
{
    Player(0);
    CHintCollectionsWindow* window = Open("totem_base");
    EXPECT_EQ(window->GetSelectedTab(), 1);
    EXPECT_EQ(HeadNames(*window->GetCurrentPage()), std::vector<std::string>{"hint_totem"});
    window->ShowUpgradeHint("hint_lamp"); // not on this page: nothing
}

TEST_F(HintWindowsTest, GemsFollowAndTokensAreExplained)
{
    game::CFundsHolder& holder = Player(3);
    holder.AddResource(game::CGameResource("event_token", 7));
    CHintCollectionsWindow* window = Open();
    EXPECT_EQ(Text(*window, "tokens_count"), "7");
    holder.AddGems(4);
    // The gems label shows 3 + 4 = 7. It matches the token count by coincidence; the two labels
    // are separate.
    EXPECT_EQ(Text(*window, "gems_count"), "7");
    Press(*window, "what_are_tokens");
    EXPECT_NE(ModalChild<game::CMessageBox>(*window), nullptr);
    // The message box hangs on the hint window and not on the parent, whose modal child is still
    // the hint window.
    EXPECT_EQ(m_Parent->GetModalChild().get(), window);
    window->CloseModalChild();
    Press(*window, "close_button");
    EXPECT_EQ(m_Journal, std::vector<std::string>{"hints_badge"});
}

// With the wick already owned the price is 6, so buying must leave 20 - 6 = 14 gems, both in the
// label and in the holder, and add one finished hint.
TEST_F(HintWindowsTest, TheHintBuyingWindowFramesThePanelOfTheHint)
{
    game::CFundsHolder& holder = Player(20);
    Give("wick");
    game::CHintBuyingHogWindow* window =
        game::OpenCenteredWindow<game::CHintBuyingHogWindow>(*m_Parent, true, "hint_lamp", false);
    EXPECT_EQ(window->GetPrice(), 6);
    ASSERT_NE(window->GetPanel(), nullptr);
    EXPECT_EQ(Text(*window, "gems_count"), "20");
    Press(*window->GetPanel(), "buy_button_red");
    EXPECT_EQ(Count("hint_lamp"), 1);
    EXPECT_EQ(Text(*window, "gems_count"), "14");
    EXPECT_EQ(holder.GetGems(), 14);
    // The purchase's notices stand over the window: the player closes them first.
    int notices = 0;
    // The bound of four keeps the test from looping forever if notices kept coming. Each one is
    // closed and given its frames before the next is looked up; at least one must have appeared.
    for (; notices < 4; ++notices)
    {
        auto* notice = ModalChild<game::CInfoWindow>(*window);
        if (notice == nullptr)
            break;
        Press(*notice, "ok_button");
        Frames(*m_Parent, 40);
    }
    EXPECT_GE(notices, 1);
    Press(*window, "close_button");
    Frames(*m_Parent, 40);
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr);
}

} // namespace
