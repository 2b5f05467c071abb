/*
 * Drives the windows shown before a hidden object round through button presses, frames and a
 * movable clock, and checks what the player sees, pays and gets back. Most tests follow one path:
 * fill the player's funds, open a start window over the fixture's map window, press a widget by
 * its name, then run frames until the window closes or another one opens on top. Sales, the bank,
 * drops, friends and the journal are recorders from the fixture, and a test plays the outside
 * world by calling their stored callbacks. Closing is not instant, so a result is often set on the
 * press while the window goes away only some frames later. State such as funds, quests and friends
 * has to be set before a window opens unless the test is about a later refresh.
 */
#include "Game/Hog/Start/tests/StartWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/CShopWindow.h"
#include "Game/Hog/Start/CHogFriendsHintWindow.h"
#include "Game/Hog/Start/CHogStartChestWindow.h"
#include "Game/Hog/Start/CHogStartDecorQuestWindow.h"
#include "Game/Hog/Start/CHogStartEventWindow.h"
#include "Game/Hog/Start/CHogStartResourcesDeficitWindow.h"
#include "Game/Hog/Start/HogStartServices.h"
#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogFriendsHintWindow.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CustomWidgets.h"
#include "engine/gui/CProgressBarWidget.h"
#include "testing/HogFinishServiceRecorders.h"

#include <set>

namespace
{

using namespace startwin_test;
using game::CHogStartAdventureWindow;
using game::CHogStartResourcesDeficitWindow;

// A widget counts as closed once it is marked for removal, even though it may still be found in
// the tree; a hidden widget carries another flag and stays.
constexpr uint32_t kClosed = ob::gui::kWidgetPendingRemoval;

// ---- the price area

TEST_F(StartWindowsTest, ThePriceMarksFollowThePlayersStock)
{
    struct Case
    {
        int own;
        bool enough;
    };
    // The two stocks stand on either side of the limit: 300 covers a price of 300 exactly, while
    // 299 is short by one. Every mark on the row has to flip between them.
    for (const Case& c : {Case{300, true}, Case{299, false}})
    {
        SCOPED_TRACE(c.own);
        Holder(0, {{"wood", c.own}});
        CHogStartAdventureWindow* window = OpenAdventure(Price({{"wood", 300}}));
        ob::gui::CBaseWidget& wood = Row(*window, "wood");
        EXPECT_FALSE(wood.HasFlags(kClosed)) << "a priced row is shown";
        EXPECT_TRUE(Closed(*window, "gold_resource")) << "a row the price lacks is closed";
        EXPECT_TRUE(Closed(*window, "energy_resource"));
        EXPECT_EQ(Text(wood, "resource_value_label"), "300");
        EXPECT_EQ(Hidden(wood, "check_resource_icon"), !c.enough);
        EXPECT_EQ(Hidden(wood, "add_resource_button"), c.enough);
        EXPECT_EQ(ButtonDisabled(wood, "add_resource_button"), c.enough);
        EXPECT_TRUE(Closed(wood, "new_price")) << "no discount";
        EXPECT_TRUE(Closed(wood, "line_red"));
        EXPECT_TRUE(Closed(*window, "discount_title"));
        EXPECT_TRUE(Closed(*window, "list_boosters")) << "no unlocked booster";

        Press(*window, "search_button");
        if (c.enough)
        {
            EXPECT_EQ(window->GetResult(), 1);
            EXPECT_EQ(Own("wood"), 0) << "paid on the start";
        }
        else
        {
            EXPECT_EQ(window->GetResult(), 0);
            auto* deficit = ModalChild<CHogStartResourcesDeficitWindow>(*window);
            ASSERT_NE(deficit, nullptr) << "no sale runs: the deficit window";
            // Only what is lacking goes to the deficit window: 300 - 299 = 1 wood, not the whole
            // price.
            ASSERT_EQ(deficit->GetMissing().size(), 1u);
            EXPECT_EQ(deficit->GetMissing()[0].GetCount(), 1);
            EXPECT_EQ(Own("wood"), 299);
        }
        if (c.enough)
        {
            EXPECT_TRUE(FramesUntilClosed(*m_Map));
        }
        // The short case leaves its start window and the deficit window open, so each pass ends
        // with a fresh map window. The rewards map and the drops hold plain pointers to the old
        // one and have to be pointed at the new one before anything else uses them.
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
        m_RewardsMap->mapWindow = m_Map.get();
        m_Drops->SetWindow(m_Map.get());
    }
}

// The first price is what is paid and the second what is shown. Paying 150 against a shown 300
// gives the "-50%" title, the new price and the red line through the old one.
TEST_F(StartWindowsTest, DiscountMarksAndTheNullPriceBoosterByKindOfWindow)
{
    Holder(0, {{"wood", 500}});
    ActivateMapBooster(game::kMapBoosterHogCost, 50);
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"wood", 150}}), Price({{"wood", 300}}));
    EXPECT_EQ(Text(*window, "procent_to_sale"), "-50%");
    ob::gui::CBaseWidget& wood = Row(*window, "wood");
    EXPECT_EQ(Text(wood, "new_price"), "150");
    EXPECT_EQ(Text(wood, "resource_value_label"), "300") << "the shown price";
    EXPECT_FALSE(Closed(wood, "line_red")) << "the shown price is struck through";

    // With one price given, paid and shown are equal, so nothing is struck through. The new price
    // still appears because the cost booster is still active.
    CHogStartAdventureWindow* equal = OpenAdventure(Price({{"wood", 150}}));
    EXPECT_TRUE(Closed(Row(*equal, "wood"), "line_red"));
    EXPECT_FALSE(Closed(Row(*equal, "wood"), "new_price"));

    // The null price marks every kind but the event's.
    m_Services->map->boosters->records.clear();
    // The discount record was cleared first, so the marks checked below can come only from the
    // null price booster.
    ActivateMapBooster(game::kMapBoosterAdvNullPrice, 0);
    const game::CFundRates price = Price({{"wood", 0}});
    const game::CFundRates shown = Price({{"wood", 300}});
    auto adventure = ob::misc::MakeRef<CHogStartAdventureWindow>(Hog(), m_State, price, shown, m_Rewards);
    adventure->Init();
    auto chest =
        ob::misc::MakeRef<game::CHogStartChestWindow>(nullptr, Hog(), m_State, price, shown, m_Rewards, 100);
    chest->Init();
    struct NoDecor : game::IHogStartDecorQuest
    {
        // No decor and no fires: this window is needed here only for its price row.
        std::optional<Decor> GetDecor() const override { return std::nullopt; }
        int32_t GetFiresForDecor() const override { return 0; }
    } decorQuest;
    auto decor = ob::misc::MakeRef<game::CHogStartDecorQuestWindow>(decorQuest, Hog(), m_State, price, shown,
                                                                    m_Rewards);
    decor->Init();
    // Given no event at all, the window still has to build its price rows; they are read without
    // Init or Open.
    auto event = ob::misc::MakeRef<game::CHogStartEventWindow>(Hog(), m_State, price, shown,
                                                               std::vector<game::CEventArtefact>{}, nullptr);
    // The list type is spelled out because the three pointers have different types, and a plain
    // braced list in a range for could not deduce a common one.
    for (game::CHogStartWindow* kind :
         std::initializer_list<game::CHogStartWindow*>{adventure.get(), chest.get(), decor.get()})
        EXPECT_EQ(Text(Row(*kind, "wood"), "new_price"), "0");
    EXPECT_TRUE(Closed(Row(*event, "wood"), "new_price"));
    EXPECT_TRUE(Closed(Row(*event, "wood"), "line_red"));
}

// ---- level, progress, rewards

TEST_F(StartWindowsTest, LevelAndProgressOfTheScene)
{
    // The label shows a number one above the stored one. Level 4 reads 5, and a level of -1 falls
    // back to the difficulty, so difficulty 2 reads 3. The bar is the score over the goal, 200 /
    // 400 = 0.5, and stops at 0.99: 50000 of 1000 would be 50, yet the bar never looks full. The
    // text beside it keeps the true score.
    Holder(0, {});
    struct Case
    {
        int level, difficulty, score;
        const char* shown;
        float progress;
        const char* label;
    };
    for (const Case& c :
         {Case{-1, 2, 200, "3", 0.5f, "200 of 400"}, Case{4, 2, 100, "5", 0.25f, "100 of 400"},
          Case{12, 9, 50000, "13", 0.99f, "50000 of 1000"}})
    {
        SCOPED_TRACE(c.shown);
        // The window reads the scene's state when it opens, so each case sets all three values
        // first and opens a window of its own.
        m_State.m_Level.Set(c.level);
        m_State.m_Difficulty.Set(c.difficulty);
        m_State.m_Score.Set(c.score);
        CHogStartAdventureWindow* window = OpenAdventure(Price({}));
        EXPECT_EQ(Text(*window, "score_label_1"), c.shown);
        auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(Part(*window, "one_fire_score_progress"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->GetProgress(), c.progress);
        EXPECT_EQ(Text(*window, "one_fire_score_label"), c.label);
        EXPECT_EQ(Text(*window, "title_label"), "Old library");
    }
}

TEST_F(StartWindowsTest, TheRewardsListTheDropsAndAnArtefactOpensItsInfo)
{
    Holder(0, {});
    m_Services->quests->balanceDrops["hog_a"] = {"idol", "mask"};
    CHogStartAdventureWindow* window = OpenAdventure(Price({}));
    auto* list = dynamic_cast<game::CScrolledList*>(Part(*window, "reward_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildren().size(), 2u);
    // The names are gathered in a set, so the test doesn't depend on the order in which the list
    // shows the drops.
    std::set<std::string> shown;
    for (const ob::gui::WidgetPtr& item : list->GetChildren())
        shown.insert(Text(*item, "fake_artefact_name"));
    EXPECT_EQ(shown, (std::set<std::string>{"idol", "mask"}));
    ob::gui::CBaseWidget& second = *list->GetChildren()[1];

    // "unknown" opens nothing.
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(Part(second, "fake_artefact_name"));
    // The press goes by the label's text at that moment, not by a name remembered when the list
    // was filled. Rewriting the label is therefore enough to try both the unknown and the known
    // artefact on one item.
    label->SetText(u"unknown");
    Press(second, "artefact_button");
    EXPECT_EQ(window->GetModalChild(), nullptr);
    label->SetText(u"idol");
    Press(second, "artefact_button");
    EXPECT_NE(ModalChild<game::CInfoWindow>(*window), nullptr);
}

// ---- missing resources

TEST_F(StartWindowsTest, MissingResourcesAreCountedOnlyFromOneToThree)
{
    // The journal line is written only when few kinds are missing. Wood and food make two and give
    // one line; with fire added to wood, food and gold there are four and nothing is written.
    Holder(0, {});
    struct Case
    {
        std::vector<std::pair<const char*, int>> price;
        std::vector<std::string> sent;
    };
    for (const Case& c : {Case{{{"wood", 1}, {"food", 1}, {"gold", 1}, {"fire", 1}}, {}},
                          Case{{{"wood", 1}, {"food", 1}}, {"stat lack_resource_adv res02"}}})
    {
        // Lines are compared as a whole list, so what the previous case wrote has to go first.
        m_Services->journal.lines.clear();
        CHogStartAdventureWindow* window = OpenAdventure(Price(c.price));
        size_t missing = 0;
        // Without a sale to cover anything the split reports false, the first callback stays
        // unused and the second receives every missing kind, also when no journal line is written.
        EXPECT_FALSE(window->SplitMissingIntoSales([](const auto&) {}, [&missing](const game::ResourceList& m)
                                                   { missing = m.size(); }));
        EXPECT_EQ(missing, c.price.size());
        EXPECT_EQ(m_Services->journal.lines, c.sent);
    }
}

// The sale's callback tells the outcome: 1 is a purchase, after which the window stays, and 0 is a
// sale closed unbought, which also lets the start window go.
TEST_F(StartWindowsTest, TheCloseButtonOffersTheSaleAndClosingItUnboughtClosesTheWindow)
{
    Holder(0, {});
    m_Sales->Add("gold");
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"gold", 100}}));
    Press(*window, "close_button");
    ASSERT_EQ(m_Sales->opened, std::vector<size_t>{1});
    EXPECT_EQ(m_Map->GetModalChild().get(), window) << "the window waits for the sale";
    m_Sales->pending[0](1);
    // False means the window was still open after 20 frames. The recorder grants no gold for the
    // purchase, so the player is still short and the next close press offers the sale again.
    EXPECT_FALSE(FramesUntilClosed(*m_Map, 20)) << "a purchase refreshes; the window stays";
    Press(*window, "close_button");
    m_Sales->pending[1](0);
    EXPECT_TRUE(FramesUntilClosed(*m_Map));

    // Nothing on sale: the shop from the add button, and the close button closes at once.
    m_Sales->sales.clear();
    CHogStartAdventureWindow* second = OpenAdventure(Price({{"gold", 100}}));
    Press(Row(*second, "gold"), "add_resource_button");
    EXPECT_NE(ModalChild<game::CShopWindow>(*second), nullptr);
    // The shop lies on top of the start window, so it is taken away before the close button is
    // pressed.
    second->CloseModalChild();
    Press(*second, "close_button");
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
}

// ---- the friend hint

TEST_F(StartWindowsTest, TheFriendWithTheSmallestCooldownWaitsAndBecomesUsableAtZero)
{
    // The cooldown is 3600 seconds from the last use. A use at now - 3600 + 40 therefore leaves 40
    // seconds, and 100 seconds are left for "far". Two friends share the smallest rest, which
    // shows that the first in the list wins a tie.
    Holder(0, {});
    m_Services->quests->available.insert("q_hint_fenrik_use");
    const int64_t now = kNowMs / 1000;
    m_Friends->friends = {
        {"far", 1, now - 3600 + 100, {}}, {"near", 1, now - 3600 + 40, {}}, {"tie", 1, now - 3600 + 40, {}}};
    CHogStartAdventureWindow* window = OpenAdventure(Price({}));
    EXPECT_EQ(window->GetChosenFriend(), nullptr) << "still cooling down";
    EXPECT_EQ(window->GetChosenHint(), nullptr);
    EXPECT_TRUE(window->IsFriendCoolingDown());
    EXPECT_FALSE(Hidden(*window, "no_friends_hint"));
    EXPECT_TRUE(Hidden(*window, "friends_hint"));
    // The timer's text is written on a frame, so one has to run before it is read.
    Frame(*m_Map, 16);
    EXPECT_EQ(Text(*window, "cooldown_timer"), "00:00:40");
    // Exactly the 40 seconds that were left, in milliseconds. At a rest of zero the friend already
    // counts as ready, and the next frame picks it up without reopening the window.
    m_Clock->Advance(40'000);
    Frame(*m_Map, 16);
    ASSERT_NE(window->GetChosenFriend(), nullptr);
    EXPECT_EQ(window->GetChosenFriend()->guid, "near") << "the earlier of two equal cooldowns";
    const std::shared_ptr<game::CHogHint> hint = window->GetChosenHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(Hidden(*window, "friends_hint"));
    EXPECT_TRUE(Hidden(*window, "no_friends_hint"));

    // The round starts: the friend becomes the last hog friend and its hint gets one charge.
    hint->SetCount(5);
    Press(*window, "search_button");
    EXPECT_EQ(m_Friends->lastSet, std::vector<std::string>{"near"});
    EXPECT_EQ(hint->GetCount(), 1);
    // Counted after the first window, so the check holds whatever number of rebuilds that window
    // caused.
    const int rebuilds = m_Friends->rebuilds;
    OpenAdventure(Price({}));
    EXPECT_EQ(m_Friends->rebuilds, rebuilds) << "the registry is rebuilt once per process";
}

// With the quest neither available nor complete the friend area is closed and no hint is chosen,
// even though two friends are ready. A completed quest opens the area just as an available one
// does. The last hog friend then goes before the list, but only while it isn't cooling down.
TEST_F(StartWindowsTest, TheLastHogFriendWinsWhenReadyAndTheAreaWaitsForTheQuest)
{
    Holder(0, {});
    const int64_t now = kNowMs / 1000;
    m_Friends->friends = {{"ready", 1, 0, {}}};
    m_Friends->last = game::HogFriend{"last", 1, 0, {}};
    CHogStartAdventureWindow* before = OpenAdventure(Price({}));
    EXPECT_TRUE(Closed(*before, "friend_hint_widget"));
    EXPECT_EQ(before->GetChosenHint(), nullptr);

    m_Services->quests->complete.insert("q_hint_fenrik_use");
    CHogStartAdventureWindow* window = OpenAdventure(Price({}));
    ASSERT_NE(window->GetChosenFriend(), nullptr);
    EXPECT_EQ(window->GetChosenFriend()->guid, "last");

    m_Friends->last = game::HogFriend{"last", 1, now, {}}; // just used: the first ready friend instead
    CHogStartAdventureWindow* other = OpenAdventure(Price({}));
    ASSERT_NE(other->GetChosenFriend(), nullptr);
    EXPECT_EQ(other->GetChosenFriend()->guid, "ready");
    EXPECT_EQ(other->GetChosenHintName(), "hint_fenrik");
}

// ---- starting

TEST_F(StartWindowsTest, StartingPaysFirstThenFliesThePriceAndClosesOnTheFirstArrival)
{
    // The order on a successful press is payment, start signal, result, flights. The handler sees
    // 10 - 4 = 6 wood with the result still 0, so an owner that reads the funds in its handler
    // sees them already reduced, but must not expect the result to be set.
    Holder(0, {{"wood", 10}, {"food", 10}});
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"wood", 4}, {"food", 3}}));
    std::vector<std::string> journal;
    window->startSignal.Connect(
        [&journal, window]
        {
            journal.push_back("owner wood " + std::to_string(Own("wood")) + " result " +
                              std::to_string(window->GetResult()));
        });
    window->closed.Connect([&journal](int result) { journal.push_back("closed " + std::to_string(result)); });
    Press(*window, "search_button");
    EXPECT_EQ(journal, std::vector<std::string>{"owner wood 6 result 0"})
        << "paid before the owner's handler";
    EXPECT_EQ(Own("food"), 7);
    EXPECT_EQ(window->GetResult(), 1);
    EXPECT_TRUE(ButtonDisabled(*window, "search_button"));
    // One item flies for each of the two priced kinds, and the items belong to the start window,
    // which therefore has to stay open until the first of them arrives.
    ASSERT_EQ(m_Drops->FlyingItems().size(), 2u);
    EXPECT_EQ(m_Drops->FlyingItems().front()->GetParent(), window);
    Press(*window, "close_button"); // presses are ignored from now on
    Press(*window, "search_button");
    window->Close(); // and so is Escape: the first arrival closes the window
    // Ten frames are too few for an arrival, so a window that had obeyed one of the closing calls
    // above would be caught here.
    Frames(*m_Map, 10);
    EXPECT_EQ(m_Map->GetModalChild().get(), window);
    EXPECT_EQ(m_Drops->FlyingItems().size(), 2u);
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
    EXPECT_EQ(journal.back(), "closed 1");
    // One start and one closing: the second press on the search button has neither paid nor
    // signalled again.
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(Own("wood"), 6) << "the flights credit nothing";
}

// An entry's request through the seam: the window opens over the map window, and the round's start
// reaches the entry only once the search started and the window closed.
TEST_F(StartWindowsTest, AnEntrysRequestOpensOverTheMapWindowAndStartsOnlyAfterTheSearch)
{
    // Stands in for the map screen, so that the entry point can find the window to open over. The
    // scoped service below installs it for the length of this test.
    class MapWindow final : public game::IHogMapWindow
    {
    public:
        explicit MapWindow(ob::gui::CWindow* window) : m_Window(window) {}
        ob::gui::WindowPtr GetMapWindow() override { return ob::gui::WindowPtr(m_Window); }
        ob::gui::CWindow* m_Window;
    };
    const game::CScopedService<game::IHogMapWindow> mapScope(std::make_shared<MapWindow>(m_Map.get()));
    Holder(0, {{"wood", 5}});
    const game::HogDescription description = Hog();
    // A price of zero is always covered and gives nothing to fly, so the window closes soon after
    // the press.
    const game::CFundRates price = Price({{"wood", 0}});
    game::HogAdventureStart request;
    // The request holds pointers, not copies. The description, the price and the rewards have to
    // outlive both openings below, which is why they are named locals and not temporaries.
    request.description = &description;
    request.state = &m_State;
    request.price = &price;
    request.shownPrice = &price;
    request.rewards = &m_Rewards;
    int started = 0;
    const std::shared_ptr<game::IHogStartWindows> windows = game::MakeHogStartWindows();
    ASSERT_TRUE(windows->OpenAdventureStartWindow(request, [&started](game::CHogHint*) { ++started; }));
    auto* window = dynamic_cast<game::CHogStartAdventureWindow*>(m_Map->GetModalChild().get());
    ASSERT_NE(window, nullptr);
    Press(*window, "search_button");
    // The round's callback is tied to the closing, not to the press. Starting on the press would
    // run the round while the start window is still open.
    EXPECT_EQ(started, 0) << "not before the window closed";
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
    EXPECT_EQ(started, 1);

    // Closed without a search: no round.
    ASSERT_TRUE(windows->OpenAdventureStartWindow(request, [&started](game::CHogHint*) { ++started; }));
    // Closed from the map window with no search pressed, the result stays 0; after two frames the
    // counter still shows only the first round.
    m_Map->CloseModalChild();
    Frames(*m_Map, 2);
    EXPECT_EQ(started, 1);
}

// The window normally waits for the first flying item to arrive. A zero price sends none, so it
// has to close by itself, or it would stay open for good with its buttons ignored.
TEST_F(StartWindowsTest, WithNothingToFlyTheWindowClosesAtOnce)
{
    Holder(0, {{"wood", 5}});
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"wood", 0}}));
    int result = -1;
    window->closed.Connect([&result](int r) { result = r; });
    Press(*window, "search_button");
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
    EXPECT_EQ(result, 1);
}

// ---- the deficit window

TEST(DeficitPriceTest, TheProductIsRoundedUpInSinglePrecision)
{
    // A part of a gem is charged as a whole one: 10 at 2.35 is 23.5 and costs 24, and 3 at 0.5 is
    // 1.5 and costs 2. The first line guards the opposite slip, as 10 at 2.3 has to stay 23 and
    // not become 24 through a rounding error.
    EXPECT_EQ(game::DeficitPrice(10, 2.3f), 23);
    EXPECT_EQ(game::DeficitPrice(10, 2.35f), 24);
    EXPECT_EQ(game::DeficitPrice(3, 0.5f), 2);
    EXPECT_EQ(game::DeficitPrice(0, 7.0f), 0);
}

// The rows are gold, food and wood. A row is closed both when its kind is absent from the list and
// when its count is 0. Gold costs 2 gems each, so 3 of it give the price of 6, and the 5 fire add
// nothing.
TEST_F(StartWindowsTest, TheDeficitWindowShowsAndPricesOnlyItsThreeRows)
{
    Holder(0, {});
    const game::ResourceList missing = {game::CGameResource("wood", 0), game::CGameResource("fire", 5),
                                        game::CGameResource("gold", 3)};
    CHogStartResourcesDeficitWindow* deficit = game::OpenResourcesDeficitWindow(missing, *m_Map);
    EXPECT_TRUE(Closed(*deficit, "food")) << "not in the list";
    EXPECT_TRUE(Closed(*deficit, "wood")) << "none missing";
    EXPECT_FALSE(Closed(*deficit, "gold"));
    EXPECT_EQ(Text(*Part(*deficit, "gold"), "count"), "3");
    EXPECT_EQ(deficit->GetPrice(), 6) << "fire is carried, not priced";
    EXPECT_EQ(Text(*deficit, "price"), "6");
    // The list is kept as it was passed in, with the empty wood entry and the fire still in it.
    EXPECT_EQ(deficit->GetMissing().size(), 3u);
    // Centred over the map window: (1024 - 300) / 2 puts the left edge at 362.
    EXPECT_EQ(deficit->GetPosition().x, (1024.0f - 300.0f) / 2.0f);
}

// The deficit window's result tells its owner how it ended: 2 after a purchase, 1 for the find
// button and 0 when it was merely closed. After a 2 the start window checks the price again
// instead of trusting that everything was bought.
TEST_F(StartWindowsTest, BuyingTheDeficitGrantsThePricedRowsOnceAndThenStartsTheRound)
{
    // 2 gold (4 gems), 4 food (2), 1 wood (1): 7 gems; 2 fire missing too, which is not sold.
    Holder(7, {{"gold", 1}, {"food", 1}, {"wood", 1}});
    CHogStartAdventureWindow* window =
        OpenAdventure(Price({{"gold", 3}, {"food", 5}, {"wood", 2}, {"fire", 2}}));
    int started = 0;
    window->startSignal.Connect([&started] { ++started; });
    Press(*window, "search_button");
    auto* deficit = ModalChild<CHogStartResourcesDeficitWindow>(*window);
    ASSERT_NE(deficit, nullptr);
    EXPECT_EQ(deficit->GetPrice(), 7);
    // Emptied so that the count of "save" below covers this purchase alone; granting three kinds
    // has to save once, not three times.
    m_Services->journal.lines.clear();
    Press(*deficit, "buy_button");
    EXPECT_EQ(deficit->GetResult(), 2);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 0);
    EXPECT_EQ(Own("gold"), 3);
    EXPECT_EQ(Own("food"), 5);
    EXPECT_EQ(Own("wood"), 2);
    EXPECT_EQ(Own("fire"), 0) << "not shown, not priced, not granted";
    EXPECT_EQ(std::count(m_Services->journal.lines.begin(), m_Services->journal.lines.end(), "save"), 1);
    // The renewed check runs when the deficit window has gone, so frames have to pass before the
    // start counter means anything.
    ASSERT_TRUE(FramesUntil(*m_Map, [window] { return !window->GetModalChild(); }));
    EXPECT_EQ(started, 0) << "fire is still short: the round does not start";
    EXPECT_EQ(window->GetResult(), 0);

    // Without the fire the same purchase starts the round once the deficit window has gone.
    Holder(7, {{"gold", 1}, {"food", 1}, {"wood", 1}});
    // The funds were filled anew, so the same 7 gems buy the same three kinds, and this time
    // nothing else is short.
    CHogStartAdventureWindow* second = OpenAdventure(Price({{"gold", 3}, {"food", 5}, {"wood", 2}}));
    second->startSignal.Connect([&started] { ++started; });
    Press(*second, "search_button");
    Press(*ModalChild<CHogStartResourcesDeficitWindow>(*second), "buy_button");
    EXPECT_EQ(started, 0) << "only after the check, when the window has closed";
    ASSERT_TRUE(FramesUntil(*m_Map, [second] { return second->GetResult() == 1; }));
    EXPECT_EQ(started, 1);
    // The purchase raised gold from 1 to 3, and the round's price of 3 took it back to 0.
    EXPECT_EQ(Own("gold"), 0) << "and the round's price is paid";
}

// Three gold and one wood cost 6 + 1 = 7 gems against the 2 in hand. Each refused press leaves the
// window open, and the bank comes only after the player closes it. Pressing three times checks
// that the refusals do not add up to three banks.
TEST_F(StartWindowsTest, TooFewGemsKeepTheDeficitWindowAndClosingItOpensOneBank)
{
    Holder(2, {});
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"gold", 3}, {"wood", 1}}));
    Press(*window, "search_button");
    auto* deficit = ModalChild<CHogStartResourcesDeficitWindow>(*window);
    ASSERT_NE(deficit, nullptr);
    ASSERT_EQ(deficit->GetPrice(), 7);
    for (int i = 0; i < 3; ++i)
        Press(*deficit, "buy_button");
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 2) << "nothing spent";
    EXPECT_EQ(deficit->GetResult(), 0);
    EXPECT_EQ(window->GetModalChild().get(), deficit) << "the window stays";
    Press(*deficit, "close_button");
    ASSERT_TRUE(
        FramesUntil(*m_Map, [window] { return ModalChild<game::CCrystalsBankWindow>(*window) != nullptr; }));
    auto* bank = window->GetModalChild().get();
    // Further frames give a second bank the chance to appear; the same pointer shows that none has
    // replaced the first.
    Frames(*m_Map, 5);
    EXPECT_EQ(window->GetModalChild().get(), bank) << "one bank";
    EXPECT_EQ(window->GetResult(), 0);
}

// The find button sends the player off to look for the resources, so its result of 1 takes the
// start window away too, without starting a round.
TEST_F(StartWindowsTest, FindButtonClosesBothWindows)
{
    Holder(0, {});
    CHogStartAdventureWindow* window = OpenAdventure(Price({{"food", 3}}));
    Press(*window, "search_button");
    auto* deficit = ModalChild<CHogStartResourcesDeficitWindow>(*window);
    ASSERT_NE(deficit, nullptr);
    Press(*deficit, "find_button");
    EXPECT_EQ(deficit->GetResult(), 1);
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
}

// ---- the event window

class CEventResources final : public game::IHogStartEvent
{
public:
    // Returned by value at each call, so a test can change the stock between two windows that
    // share one event.
    game::ResourceList GetResources() const override { return resources; }
    game::ResourceList resources;
};

// The event has its own energy. The player owns 100, which would cover the price of 5, but the
// event's 2 do not, so the row offers to add more and closing first brings the energy bank.
TEST_F(StartWindowsTest, TheEventWindowOffersEnergyBeforeItClosesAndJudgesByTheEventsStock)
{
    Holder(0, {{"energy", 100}});
    auto event = std::make_shared<CEventResources>();
    event->resources = {game::CGameResource("energy", 2)};
    const std::vector<game::CEventArtefact> artefacts = {
        game::CEventArtefact(ob::ShortString("shell"), ob::ShortString("img_shell"), 1)};
    auto window = ob::misc::MakeRef<game::CHogStartEventWindow>(Hog(), m_State, Price({{"energy", 5}}),
                                                                Price({{"energy", 5}}), artefacts, event);
    window->Open(*m_Map);
    EXPECT_TRUE(Closed(*window, "one_fire_progress"));
    EXPECT_FALSE(Closed(*window, "energy_resource")) << "the event shows its energy";
    EXPECT_FALSE(Hidden(Row(*window, "energy"), "add_resource_button"))
        << "the event's 2, not the player's 100";
    auto* list = dynamic_cast<game::CScrolledList*>(Part(*window, "reward_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildren().size(), 1u);
    EXPECT_EQ(Text(*list->GetChildren()[0], "fake_artefact_name"), "shell");

    Press(*window, "close_button");
    ASSERT_EQ(m_Bank->pending.size(), 1u) << "short and no resource action yet: energy first";
    m_Bank->pending[0](1);
    // The event's stock is still 2 because the recorded bank grants nothing, which is why the next
    // close press makes a second offer.
    EXPECT_EQ(m_Map->GetModalChild().get(), window.get()) << "a purchase only refreshes";
    Press(*window, "close_button");
    ASSERT_EQ(m_Bank->pending.size(), 2u);
    m_Bank->pending[1](0);
    EXPECT_TRUE(FramesUntilClosed(*m_Map)) << "the bank closed with 0 closes the start window too";
}

// The offer on closing is made only to a player who has not met it yet. The search press makes the
// offer and marks the resource action, and from then on the close button closes without another
// bank.
TEST_F(StartWindowsTest, AfterAResourcesActionTheEventWindowClosesAtOnce)
{
    Holder(0, {});
    auto event = std::make_shared<CEventResources>();
    auto window = ob::misc::MakeRef<game::CHogStartEventWindow>(Hog(), m_State, Price({{"energy", 5}}),
                                                                Price({{"energy", 5}}),
                                                                std::vector<game::CEventArtefact>{}, event);
    window->Open(*m_Map);
    Press(*window, "search_button");
    ASSERT_EQ(m_Bank->pending.size(), 1u);
    EXPECT_TRUE(window->HadResourcesAction());
    // The same answer of 0 that closes the window after a close press has no such effect here,
    // because this offer came from the search button.
    m_Bank->pending[0](0);
    EXPECT_EQ(m_Map->GetModalChild().get(), window.get()) << "the search's offer does not close";
    Press(*window, "close_button");
    // Still the one offer made by the search press.
    EXPECT_EQ(m_Bank->pending.size(), 1u);
    EXPECT_TRUE(FramesUntilClosed(*m_Map));

    // Enough energy: the round starts.
    event->resources = {game::CGameResource("energy", 5)};
    auto second = ob::misc::MakeRef<game::CHogStartEventWindow>(Hog(), m_State, Price({{"energy", 5}}),
                                                                Price({{"energy", 5}}),
                                                                std::vector<game::CEventArtefact>{}, event);
    second->Open(*m_Map);
    Press(*second, "search_button");
    EXPECT_EQ(second->GetResult(), 1);
}

// ---- chest and decor quest

TEST_F(StartWindowsTest, TheChestWindowShowsItsScoreAgainstTheRequiredScore)
{
    // The goal is the last constructor argument, 100, and not one taken from the level. The bar is
    // full at 150 of 100, unlike the adventure window's, which stops at 0.99, and the text again
    // keeps the real score.
    Holder(0, {});
    m_State.m_Score.Set(150);
    auto chest = ob::misc::MakeRef<game::CHogStartChestWindow>(nullptr, Hog(), m_State, Price({}), Price({}),
                                                               m_Rewards, 100);
    chest->Open(*m_Map);
    EXPECT_EQ(Text(*chest, "booster_descr"), "as laid out") << "no prize booster";
    auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(Part(*chest, "one_fire_score_progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    EXPECT_EQ(Text(*chest, "one_fire_score_label"), "150 of 100");
    EXPECT_EQ(Text(*chest, "score_label_1"), "") << "no level";
    EXPECT_TRUE(chest->IsChestWindow());
    // The title is an argument, never a format; "%n" stores nothing.
    EXPECT_EQ(game::ChestBoosterDescription(u"Wins %s!%n", u"Totem 100% %s", u"Doubles."),
              u"Wins Totem 100% %s! Doubles.");
}

// Seven greenfires of the twelve the quest asks for. The "%s" in the expected description is plain
// text that stays on the screen; it must not be handed to a formatting call as if it were an
// argument slot.
TEST_F(StartWindowsTest, TheDecorQuestWindowShowsItsDecorAndTheGreenfires)
{
    Holder(0, {{"greenfire", 7}});
    struct Quest : game::IHogStartDecorQuest
    {
        std::optional<Decor> GetDecor() const override { return Decor{601, ob::ShortString("img_totem")}; }
        int32_t GetFiresForDecor() const override { return 12; }
    } quest;
    auto decor = ob::misc::MakeRef<game::CHogStartDecorQuestWindow>(quest, Hog(), m_State, Price({}),
                                                                    Price({}), m_Rewards);
    decor->Open(*m_Map);
    EXPECT_EQ(Text(*decor, "decor_descr"), "Build Totem, then %s");
    EXPECT_EQ(Text(*decor, "greenfires"), "7/12");
    EXPECT_TRUE(decor->IsDecorQuestWindow());
}

} // namespace

namespace
{

using namespace startwin_test;

// Answers the start window's question whether the tutorial uses up a press. While holds is true
// each press is swallowed, and asked counts the questions, so a test can tell a press that was
// held from one that never arrived.
class HoldingTutorial final : public game::IHogBoosterTutorial
{
public:
    void Reset() override {}
    void Start(ob::gui::CBaseWidget&) override {}
    void OnViewShown(ob::gui::CBaseWidget&, ob::gui::CBaseWidget*) override {}
    bool HideArrow(ob::gui::CBaseWidget&) override
    {
        ++asked;
        return holds;
    }
    bool holds = true;
    int asked = 0;
};

// The player can pay the price exactly, so the tutorial is the only thing that can stop the first
// press. Once it lets go, the same press starts the round.
TEST_F(StartWindowsTest, TheBoosterTutorialTakesPressesFirst)
{
    Holder(0, {{"wood", 5}});
    auto tutorial = std::make_shared<HoldingTutorial>();
    game::CScopedService<game::IHogBoosterTutorial> scope(tutorial);
    game::CHogStartAdventureWindow* window = OpenAdventure(Price({{"wood", 5}}));
    Press(*window, "search_button");
    EXPECT_EQ(tutorial->asked, 1);
    EXPECT_EQ(window->GetResult(), 0) << "the tutorial held the press";
    tutorial->holds = false;
    Press(*window, "search_button");
    EXPECT_EQ(window->GetResult(), 1);
}

// Opens no window and only keeps the two callbacks. That lets a test run them at a moment of its
// choosing, even after the start window that passed them in has gone.
class ScriptedFriendsWindow final : public game::IHogFriendsHintWindow
{
public:
    bool Open(ob::gui::CWindow&, const std::optional<game::HogFriend>& chosen, const std::string& mode,
              ChoiceHandler choice, std::function<void()> closed) override
    {
        // Records who was passed in as chosen, with "none" for nobody, followed by the mode, such
        // as "busy text".
        shown.push_back((chosen ? chosen->guid : std::string("none")) + " " + mode);
        onChoice = std::move(choice);
        onClosed = std::move(closed);
        return true;
    }
    std::vector<std::string> shown;
    ChoiceHandler onChoice;
    std::function<void()> onClosed;
};

// ---- the friends hint window

class FriendsHintWindowTest : public StartWindowsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and the leaderboard service is installed on top of it;
        // TearDown undoes the two in reverse order.
        StartWindowsTest::SetUp();
        m_ScrollScope = std::make_unique<game::CScopedService<game::IHogLeaderboard>>(m_Scroll);
    }
    void TearDown() override
    {
        m_ScrollScope.reset();
        StartWindowsTest::TearDown();
    }
    // Uses an expectation and not an assertion, because a fatal assertion can't return from a
    // function with a result. A failed opening gives null, so callers check the pointer. The
    // callbacks write into this fixture.
    game::CHogFriendsHintWindow* Open(const std::optional<game::HogFriend>& chosen)
    {
        EXPECT_TRUE(m_Windows->Open(
            *m_Map, chosen, "text",
            [this](const game::HogFriend& person, const std::string& hint, int number)
            { choices.push_back(person.guid + " " + hint + " " + std::to_string(number)); },
            [this] { ++closed; }));
        return dynamic_cast<game::CHogFriendsHintWindow*>(m_Map->GetModalChild().get());
    }
    // The list from its start: an item's friend, else the widget's name.
    static std::vector<std::string> Listed(const game::CHogFriendsHintWindow& window)
    {
        std::vector<std::string> names;
        for (const ob::gui::WidgetPtr& child : Part(window, "friends_scroll_widget")->GetChildren())
        {
            // A refill marks the old items for removal but may leave them among the children for a
            // while, so they are skipped; otherwise a friend could be listed twice.
            if (child->HasFlags(ob::gui::kWidgetPendingRemoval))
                continue;
            auto* item = dynamic_cast<game::CHogFriendsHintWidget*>(child.get());
            names.push_back(item != nullptr ? item->GetPerson().guid : std::string(child->GetName().View()));
        }
        return names;
    }
    // Finds the live item of a friend, or null when the friend has none. Item pointers are looked
    // up anew at each use, since a refill replaces the items.
    static game::CHogFriendsHintWidget* Item(const game::CHogFriendsHintWindow& window, const char* guid)
    {
        for (const ob::gui::WidgetPtr& child : Part(window, "friends_scroll_widget")->GetChildren())
            if (auto* item = dynamic_cast<game::CHogFriendsHintWidget*>(child.get()))
                if (item->GetPerson().guid == guid && !item->HasFlags(ob::gui::kWidgetPendingRemoval))
                    return item;
        return nullptr;
    }

    std::shared_ptr<game::IHogFriendsHintWindow> m_Windows = game::MakeHogFriendsHintWindow();
    // Installed as the leaderboard service, this recorder notes the calls that arrange the list
    // and pass drags on to it, so they can be compared as text.
    std::shared_ptr<hog_finish_test::CRecordingLeaderboard> m_Scroll =
        std::make_shared<hog_finish_test::CRecordingLeaderboard>();
    std::unique_ptr<game::CScopedService<game::IHogLeaderboard>> m_ScrollScope;
    // Each choice is recorded as friend, hint and number with a space between, so an empty hint
    // shows up as two spaces.
    std::vector<std::string> choices;
    int closed = 0;
};

// One friend gives one picture request; the refill asks again for both, which makes 1 + 2 = 3.
// Every request carries the face widget of the item it is meant for, so a picture can't land on
// another friend's item.
TEST_F(FriendsHintWindowTest, EachFriendShowsItsPictureTheListIsArrangedThreeToARowAndTakesTheDrags)
{
    Holder(0, {});
    m_Friends->friends = {{"A", 1, 0, u"Ann"}};
    game::CHogFriendsHintWindow* window = Open(m_Friends->friends[0]);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(m_Friends->avatars.size(), 1u);
    EXPECT_EQ(m_Friends->avatars[0].first, "A");
    EXPECT_EQ(m_Friends->avatars[0].second, Part(*Item(*window, "A"), "face_of_friend"));
    EXPECT_EQ(*m_Scroll->journal, std::vector<std::string>{"arrange 3"});

    // A second friend refills the list: both pictures again, arranged once more without the old items.
    m_Friends->friends.push_back({"B", 1, 0, u"Bob"});
    Frames(*m_Map, 1);
    ASSERT_EQ(m_Friends->avatars.size(), 3u);
    EXPECT_EQ(m_Friends->avatars[1].first + m_Friends->avatars[2].first, "AB");
    EXPECT_EQ(m_Friends->avatars[2].second, Part(*Item(*window, "B"), "face_of_friend"));
    EXPECT_EQ(*m_Scroll->journal, (std::vector<std::string>{"arrange 3", "arrange 3"}));
    // Two friends and the extra item that is not a friend. The old item of the first filling is
    // really gone by now, not just marked.
    EXPECT_EQ(Part(*window, "friends_scroll_widget")->GetChildren().size(), 3u);

    // A drag over the window reaches the list in the window's coordinates, each phase in turn.
    m_Scroll->journal->clear();
    const ob::misc::FloatVector at = window->GetPosition();
    // The press point is 50 right of and 60 below the window's corner, in map coordinates. Each
    // phase moves it 10 down, so the list has to receive 70, 80 and 90 with the corner's position
    // already taken off.
    const ob::misc::IntVector start{static_cast<int32_t>(at.x) + 50, static_cast<int32_t>(at.y) + 60};
    for (int32_t phase : {1, 2, 3})
        m_Map->OnDrag({start.x, start.y + 10 * phase}, 0.0f, phase, false);
    EXPECT_EQ(*m_Scroll->journal,
              (std::vector<std::string>{"gesture 50 70 1", "gesture 50 80 2", "gesture 50 90 3"}));

    // A hidden list takes none.
    m_Scroll->journal->clear();
    Part(*window, "friends_scroll_widget")->SetFlags(ob::gui::kWidgetHidden);
    m_Map->OnDrag(start, 0.0f, 1, false);
    EXPECT_TRUE(m_Scroll->journal->empty());
}

// Ready friends stand before cooling ones. Here C comes before A, the reverse of the order given,
// and B and D follow, with D last although it is free sooner.
TEST_F(FriendsHintWindowTest, CoolingFriendsComeLastAndBecomeTappableAtZero)
{
    Holder(0, {});
    const int64_t now = kNowMs / 1000;
    // A cooldown of 3600 s: B is free in 100 s, D in 40 s.
    m_Friends->friends = {
        {"A", 1, 0, u"Ann"}, {"B", 1, now - 3500, u"Bob"}, {"C", 1, 0, u"Cid"}, {"D", 1, now - 3560, u"Dee"}};
    game::CHogFriendsHintWindow* window = Open(m_Friends->friends[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"facebook_widget", "C", "A", "B", "D"}));
    EXPECT_EQ(Text(*Item(*window, "C"), "name"), "Cid");

    Item(*window, "B")->OnTap({0, 0}, false);
    // The choice stays with A, the friend passed in on opening, because the tap on B is ignored
    // while B cools down.
    EXPECT_EQ(window->GetChosen()->guid, "A") << "a cooling friend cannot be chosen";
    Frames(*m_Map, 1);
    EXPECT_EQ(Text(*Item(*window, "D"), "cooldown_timer"), "00:00:40");
    EXPECT_TRUE(Hidden(*Item(*window, "D"), "hint_widget"));
    // Takes D exactly to zero and leaves B with 60 seconds. On the next frame D trades its timer
    // for the hint and becomes tappable without a reopening.
    m_Clock->Advance(40'000);
    Frames(*m_Map, 1);
    EXPECT_FALSE(Item(*window, "D")->IsOnCooldown());
    EXPECT_FALSE(Hidden(*Item(*window, "D"), "hint_widget"));
    EXPECT_TRUE(Hidden(*Item(*window, "D"), "cooldown_timer"));

    Item(*window, "D")->OnTap({0, 0}, false);
    EXPECT_EQ(window->GetChosenHintName(), "hint_fenrik");
    Press(*window, "choose_button");
    // The tapped friend is reported with the hint that the tap selected; A, chosen at the opening,
    // is no longer mentioned.
    EXPECT_EQ(choices, std::vector<std::string>{"D hint_fenrik 0"});
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
    EXPECT_EQ(closed, 1);
}

// A window that shows one friend watches for more and refills itself on the next frame. The choice
// is kept across the refill: A is still reported although its item was built anew.
TEST_F(FriendsHintWindowTest, ChooseWithoutATapReportsTheFriendPassedInAndOneFriendRefillsOnASecond)
{
    Holder(0, {});
    m_Friends->friends = {{"A", 1, 0, u"Ann"}};
    game::CHogFriendsHintWindow* window = Open(m_Friends->friends[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"facebook_widget", "A"}));
    m_Friends->friends.push_back({"B", 1, 0, u"Bob"});
    Frames(*m_Map, 1);
    EXPECT_EQ(Listed(*window), (std::vector<std::string>{"facebook_widget", "B", "A"}));
    Press(*window, "choose_button");
    // No item was tapped, so no hint was selected and the text has two spaces around an empty
    // name.
    EXPECT_EQ(choices, std::vector<std::string>{"A  0"});
    EXPECT_TRUE(FramesUntilClosed(*m_Map));

    // "close_button" reports nothing.
    choices.clear();
    window = Open(std::nullopt);
    Press(*window, "close_button");
    EXPECT_TRUE(FramesUntilClosed(*m_Map));
    EXPECT_TRUE(choices.empty());
    // The counter runs on from the first window: the closed callback is called after a choice as
    // well as after a plain close.
    EXPECT_EQ(closed, 2);
}

// A cooling friend is not usable, so the start window has no chosen friend, yet it still passes
// that friend on when the player asks for another one.
TEST_F(StartWindowsTest, ChangingTheFriendTakesTheChoiceAndOutlivesNothing)
{
    Holder(0, {});
    m_Services->quests->available.insert("q_hint_fenrik_use");
    const int64_t now = kNowMs / 1000;
    m_Friends->friends = {{"busy", 1, now, {}}};
    auto friendsWindow = std::make_shared<ScriptedFriendsWindow>();
    game::CScopedService<game::IHogFriendsHintWindow> scope(friendsWindow);
    game::CHogStartAdventureWindow* window = OpenAdventure(Price({}));
    EXPECT_TRUE(window->IsFriendCoolingDown());
    Press(*window, "change_friend");
    ASSERT_EQ(friendsWindow->shown, std::vector<std::string>{"busy text"});
    friendsWindow->onChoice(game::HogFriend{"other", 1, 0, {}}, "hint_totem", 1);
    ASSERT_NE(window->GetChosenFriend(), nullptr);
    EXPECT_EQ(window->GetChosenFriend()->guid, "other");
    EXPECT_EQ(window->GetChosenHintName(), "hint_totem");
    EXPECT_FALSE(Hidden(*window, "friends_hint"));
    // Closing the friends window settles the hint: the tapped "hint_totem" only lasts until then,
    // and the round uses "hint_fenrik".
    friendsWindow->onClosed();
    EXPECT_EQ(window->GetChosenHintName(), "hint_fenrik") << "the round borrows the friend's fenrik hint";

    // Callbacks that come after the start window went do nothing.
    Press(*window, "change_friend");
    Press(*window, "close_button");
    ASSERT_TRUE(FramesUntilClosed(*m_Map));
    // No expectation follows, because getting through both calls is the check. The callbacks have
    // to notice that their start window no longer exists and must not reach into it.
    friendsWindow->onChoice(game::HogFriend{"late", 1, 0, {}}, "hint_glass", 1);
    friendsWindow->onClosed();
}

} // namespace

namespace
{

using namespace startwin_test;

// Three icons of 50 need 150 in a list 120 wide, so there is a second page. A wheel step of -1
// turns one page on and a step of 1 goes back, which does nothing on the first page. Both are
// reported as taken, so the wheel never reaches what lies beneath.
TEST_F(StartWindowsTest, TheWheelAndTheArrowsPageTheRewards)
{
    Holder(0, {});
    m_Services->quests->balanceDrops["hog_a"] = {"idol", "mask", "relic_set"};
    game::CHogStartAdventureWindow* window = OpenAdventure(Price({}));
    auto* list = dynamic_cast<game::CScrolledList*>(Part(*window, "reward_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->HasNextPage()) << "three 50-wide icons in 120";
    ASSERT_FALSE(list->HasPreviousPage());
    // The arrows are switched on and off during a frame, so their state is read only after one has
    // run.
    Frame(*m_Map, 16);
    EXPECT_FALSE(ButtonDisabled(*window, "list_button_left")) << "the left arrow goes on";
    EXPECT_TRUE(ButtonDisabled(*window, "list_button_right"));
    EXPECT_TRUE(window->OnMouseWheel({0, 0}, 1, 0, false)) << "always taken";
    EXPECT_EQ(list->GetState(), game::CScrolledList::kIdle) << "nothing before the first page";
    EXPECT_TRUE(window->OnMouseWheel({0, 0}, -1, 0, false));
    EXPECT_EQ(list->GetState(), game::CScrolledList::kAnimating) << "one page on";
}

} // namespace

namespace
{

using namespace startwin_test;

// When the session asks for proof, the buy button opens a confirmation and spends nothing itself.
// "No" must leave the 10 gems and the result of 0 untouched, and the deficit window has to stay
// usable for another try.
TEST_F(StartWindowsTest, AskedForConfirmationTheDeficitIsBoughtOnlyOnYes)
{
    m_Session->proofPurchase = true;
    Holder(10, {});
    game::CHogStartResourcesDeficitWindow* deficit =
        game::OpenResourcesDeficitWindow({game::CGameResource("wood", 4)}, *m_Map);
    ASSERT_EQ(deficit->GetPrice(), 4);
    Press(*deficit, "buy_button");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*deficit);
    ASSERT_NE(confirm, nullptr);
    Press(*confirm, "no_button");
    // The confirmation has to be gone before the buy button is pressed again, so that the next one
    // found is a new window.
    ASSERT_TRUE(FramesUntil(*m_Map, [deficit] { return !deficit->GetModalChild(); }));
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 10) << "no: nothing bought";
    EXPECT_EQ(deficit->GetResult(), 0);

    Press(*deficit, "buy_button");
    // The confirmation's own button has the same name as the one that opened it. Four wood cost 4
    // gems, which leaves 10 - 4 = 6.
    Press(*ModalChild<game::CPurchaseConfirmWindow>(*deficit), "buy_button");
    ASSERT_TRUE(FramesUntil(*m_Map, [deficit] { return deficit->GetResult() == 2; }));
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 6);
    EXPECT_EQ(Own("wood"), 4);
}

} // namespace
