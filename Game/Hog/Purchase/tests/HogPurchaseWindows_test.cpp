// The round's purchase windows over the economy windows' world: the booster purchase window (its
// packs, the payment, the confirmation, the statistics by round) and the time purchase window (its
// buttons, the countdown and its pauses, the payment), opened through the round's window seam.

#include "Game/Economy/Windows/tests/EconomyWindowsFixture.h"

#include "Game/Economy/CHogBooster.h"
#include "Game/Hog/Purchase/CHogBoosterPurchaseWindow.h"
#include "Game/Hog/Purchase/CPurchaseFreezingWindow.h"
#include "Game/Hog/Purchase/HogPurchaseServices.h"
#include "Game/Services/EventSpendContext.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "testing/ClipFixture.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

namespace
{

using game::CHogBoosterPurchaseWindow;
using game::CPurchaseFreezingWindow;
using Lines = std::vector<std::string>;

// A concrete booster for the list to create. Apply is empty because buying changes only the count
// and does not use the booster.
class TestBooster final : public game::CHogBooster
{
public:
    using CHogBooster::CHogBooster;
    void Apply(game::IHogWindow&) override {}
};

// Stands in for the event context with one fixed event. It starts switched off, so tests reach the
// chest, decor and story branches unless they set running. When off, it leaves both strings
// untouched.
class ScriptedEvent final : public game::IEventSpendContext
{
public:
    bool GetEventStage(std::string& prefixedName, std::string& stageName) override
    {
        if (!running)
            return false;
        prefixedName = "event_harvest";
        stageName = "stage_2";
        return true;
    }
    bool running = false;
};

// Packs p1 (3 + 1 for 30) and p2 (10 for 50) of the gold mode; the freeze sells one pack for 25.
constexpr char kBoosters[] =
    R"(<?xml version="1.0"?><HogBoosters>)"
    R"(<HogBooster id="hog_booster_x6" title="0" image="x6"><BoosterPacks>)"
    R"(<BoosterPack id="p1" quantity="3" bonus="1" price="30" image="pi"/>)"
    R"(<BoosterPack id="p2" quantity="10" price="50" image="pj"/></BoosterPacks></HogBooster>)"
    R"(<HogBooster id="hint_freezing"><BoosterPacks><BoosterPack id="f1" quantity="5" price="25"/>)"
    R"(</BoosterPacks></HogBooster></HogBoosters>)";

// Builds a clip with one picture and two key points, at 0 and at lengthMs, so the clip's length is
// the requested countdown: 100 gives a window that closes after 100 ms. With 0 both points fall
// together and the length is 0.
std::string ClipXml(int lengthMs)
{
    return "<?xml version=\"1.0\"?><Clip w=\"10\" h=\"10\"><image id=\"pic\" vis=\"true\">"
           "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
           std::to_string(lengthMs) + "\" p=\"1 0\"/></image></Clip>";
}

// Adds to the economy windows' world the two purchase templates, a booster list and a switchable
// event. The windows are opened through IHogRoundWindows and their results gathered in m_Results.
// A test calls Player, or loads a list itself, before it opens a window.
class HogPurchaseTest : public econwin_test::EconomyWindowsTest
{
protected:
    void SetUp() override
    {
        EconomyWindowsTest::SetUp();
        // Set before a test loads the booster list, so that the loaded boosters are TestBooster
        // objects.
        game::CHogBoostersList::SetBoosterCreator(
            [](const ob::core::CSettingsGroup& element, game::CHogBoostersCollectionState* states)
            { return std::make_unique<TestBooster>(element, states); });
        const std::string styles = "<GUITemplates><button_template id=\"b\" label_template=\"l\"/>"
                                   "<label_template id=\"l\"/></GUITemplates>";
        // The loop makes "pack_1" at x 120 with button "0" and "pack_2" at x 240 with button "1",
        // the naming the window expects. The bonus label starts as "kept", which shows whether the
        // window wrote to it.
        std::string packs;
        // Each pack a box of its own below the window's buttons, its buy button ("0", "1") inside.
        for (int n = 1; n <= 2; ++n)
            packs += "<box_widget id=\"pack_" + std::to_string(n) + "\" x=\"" + std::to_string(120 * n) +
                     "\" y=\"100\" width=\"100\" height=\"80\">" + econwin_test::Label("buying_amount") +
                     "<label_widget id=\"bonus\" text=\"kept\"/><button_widget id=\"" +
                     std::to_string(n - 1) +
                     "\" button_template=\"b\" x=\"10\" y=\"40\" width=\"60\" height=\"30\">" +
                     econwin_test::Label("price_label") + "</button_widget><image_widget id=\"pack_icon\"/>" +
                     "</box_widget>";
        // The sample content tests switch this off and use the templates from the packages.
        if (PacksTemplates())
            AddGuiAsset(CHogBoosterPurchaseWindow::kTemplate,
                        testing_support::PlaceButtons(
                            "<GUI><window id=\"event_hint_buy_window\">" +
                            econwin_test::Label("crystals_value") + econwin_test::Label("circle_value") +
                            econwin_test::Label("title_label") + econwin_test::Label("descr") +
                            "<image_widget id=\"hint_icon\"/>" + econwin_test::Button("close_button") +
                            econwin_test::Button("add_resource_button") + packs + "</window></GUI>"),
                        styles);
        // Registers m_Event as the event context for the length of the test.
        m_EventScope = std::make_unique<game::CScopedService<game::IEventSpendContext>>(m_Event);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, before the base fixture is torn down. Resetting
        // the creator keeps it from reaching tests of other fixtures.
        m_EventScope.reset();
        game::CHogBoostersList::SetBoosterCreator(nullptr);
        EconomyWindowsTest::TearDown();
    }

    // Gives the player gems and owned boosters on a freshly loaded list, so calling it again, as
    // the case loops do, starts from known numbers.
    void Player(int gems, int x6 = 0, int freezes = 0)
    {
        game::CFundsHolder& holder = Holder(gems, 0);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The size leaves out the terminating zero, which is part of the array but not of the XML.
        ASSERT_TRUE(document->ReadXml(kBoosters, sizeof kBoosters - 1));
        holder.GetHogBoosters().Load(*document, &m_State.m_Boosters);
        // The starting counts are set silently, to keep the preparation apart from the purchase a
        // test looks at.
        Booster("hog_booster_x6").SetCountSilently(x6);
        Booster(game::kFreezeBoosterId).SetCountSilently(freezes);
    }
    // Dereferences the holder and the found booster without a check, so the name must be in a list
    // that is already loaded.
    game::CHogBooster& Booster(const char* name)
    {
        return *game::CFundsHolder::Instance()->GetHogBoosters().Find(ob::ShortString(name));
    }
    int Gems() const { return game::CFundsHolder::Instance()->GetGems(); }
    int Count(const char* name) { return Booster(name).GetCount(); }
    Lines Stats() const { return m_Services->journal.With("stat"); }

    // Opened through the seam, as a booster view and an interface changer open them.
    CHogBoosterPurchaseWindow* OpenBoosterPurchase(bool chest = false, bool decor = false)
    {
        m_Windows->OpenBoosterPurchase(*m_Parent, Booster("hog_booster_x6"), chest, decor,
                                       [this](int result) { m_Results.push_back(result); });
        return ModalChild<CHogBoosterPurchaseWindow>(*m_Parent);
    }
    // The countdown clip lasts timerMs; the template is packed on the first opening.
    CPurchaseFreezingWindow* OpenTimePurchase(bool isEvent = false, int timerMs = 100)
    {
        // The clip and template are added once per test. A different timerMs on a second opening
        // in the same test would have no effect.
        if (!m_TimePacked && PacksTemplates())
        {
            m_Clips.Add("timer", ClipXml(timerMs));
            AddGuiAsset(
                CPurchaseFreezingWindow::kTemplate,
                testing_support::PlaceButtons(
                    std::string("<GUI><window id=\"purchase_time_window\">") + econwin_test::Box("icon") +
                    econwin_test::Box("icon_green") + econwin_test::Label("boosters_count") +
                    econwin_test::Label("found_label") + econwin_test::Button("ok_button") +
                    "<button_widget id=\"buy_button\" button_template=\"b\" text=\"BUY\" hidden=\"true\">" +
                    econwin_test::Label("price_label") + "</button_widget>" +
                    econwin_test::Button("close_button") +
                    "<clip_widget id=\"timer_clip\" clip=\"timer\"/></window></GUI>"),
                "<GUITemplates><button_template id=\"b\" label_template=\"l\"/><label_template id=\"l\"/>"
                "</GUITemplates>");
            m_TimePacked = true;
        }
        // The level 7 is what the tests later expect in "found_label".
        m_Windows->OpenTimePurchase(*m_Parent, 7, isEvent,
                                    [this](int result) { m_Results.push_back(result); });
        return ModalChild<CPurchaseFreezingWindow>(*m_Parent);
    }
    bool ClosedWith(int result)
    {
        // The result arrives only after the close effect, so frames are run until it is there,
        // with 60 as the limit.
        FramesUntil(
            *m_Parent, [this] { return !m_Results.empty(); }, 60);
        // The whole list is compared, so a second report fails the check just as a missing or
        // different one does.
        return m_Results == std::vector<int>{result};
    }

    std::shared_ptr<game::IHogRoundWindows> m_Windows = game::MakeHogRoundWindows();
    // Shared with the registered service, so a test can switch the event on or off while the
    // service is in place.
    std::shared_ptr<ScriptedEvent> m_Event = std::make_shared<ScriptedEvent>();
    std::unique_ptr<game::CScopedService<game::IEventSpendContext>> m_EventScope;
    testing_support::ClipWorld m_Clips;
    // Every result the opener was told, in order. An empty list means that no window has closed
    // yet.
    std::vector<int> m_Results;
    bool m_TimePacked = false;
};

// ---- booster purchase

TEST_F(HogPurchaseTest, ExactlyThePriceBuysThePackWithItsBonusAndTheWindowStays)
{
    // Exactly the price of the first pack, the lowest sum that still buys it.
    Player(30);
    m_Services->quests->storyQuest = "q_story";
    CHogBoosterPurchaseWindow* window = OpenBoosterPurchase();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(*window, "crystals_value"), "30");
    EXPECT_EQ(Text(*window, "circle_value"), "0");
    ob::gui::CBaseWidget* first = Part(*window, "pack_1");
    ob::gui::CBaseWidget* second = Part(*window, "pack_2");
    EXPECT_EQ(Text(*first, "buying_amount"), "3");
    EXPECT_EQ(Text(*first, "bonus"), "+1");
    EXPECT_EQ(Text(*first, "price_label"), "30");
    EXPECT_EQ(Text(*second, "bonus"), "kept") << "a bonus of 0 leaves the template's text";

    // Pack p1 costs 30 and holds 3 with a bonus of 1, so the count goes from 0 to 4 and the gems
    // from 30 to 0.
    Press(*window, "0");
    EXPECT_EQ(Count("hog_booster_x6"), 4);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(m_Services->journal.Count("save"), 1u);
    // With no event and neither flag set, the report carries the story quest. The last two numbers
    // are the earned and the bought gems.
    EXPECT_EQ(Stats(), (Lines{"stat hog_boosters q_story p1 30 0"}));
    EXPECT_NE(ModalChild<game::CBargainWindow>(*window), nullptr);
    EXPECT_EQ(Text(*window, "crystals_value"), "0") << "refreshed by the funds change";
    EXPECT_EQ(Text(*window, "circle_value"), "4");
    EXPECT_TRUE(m_Results.empty()) << "the window stays open";

    // Too few crystals for the second pack: the bank, nothing bought.
    window->CloseModalChild();
    // The second pack costs 50 and no gems are left, so the check in Buy sends the player to the
    // bank.
    Press(*window, "1");
    EXPECT_EQ(Count("hog_booster_x6"), 4);
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*window), nullptr);
}

TEST_F(HogPurchaseTest, CloseReachesTheOpenerAsOneAndTooFewCrystalsOpenTheBank)
{
    // One gem short of the price of 30.
    Player(29);
    CHogBoosterPurchaseWindow* window = OpenBoosterPurchase();
    Press(*window, "0");
    EXPECT_EQ(Count("hog_booster_x6"), 0);
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*window), nullptr);
    EXPECT_TRUE(Stats().empty());
    // The bank is closed first, so that the press goes to a window with nothing open above it.
    window->CloseModalChild();
    Press(*window, "close_button");
    EXPECT_TRUE(ClosedWith(1));
}

// Runs the confirmed purchase with a yes, a no and a yes that comes after the gems have gone. The
// last case gets past the check in Buy and has to be stopped by the payment itself.
TEST_F(HogPurchaseTest, TheConfirmationDecidesAndARecheckGuardsTheSpend)
{
    struct Case
    {
        const char* name;
        int result;
        int gemsDuring; // the crystals once the confirmation is open
        // The count, gems and bank fields are what is expected after the answer.
        int count;
        int gems;
        bool bank;
    };
    // In the third case the player has 30 gems when pressing and 10 when answering. The price of
    // 30 can no longer be paid, so the 10 stay, no booster is granted and the bank opens.
    const Case kCases[] = {
        {"yes", game::CPurchaseConfirmWindow::kResultBuy, 30, 4, 0, false},
        {"no", game::CPurchaseConfirmWindow::kResultNo, 30, 0, 30, false},
        {"crystals gone meanwhile", game::CPurchaseConfirmWindow::kResultBuy, 10, 0, 10, true},
    };
    for (const Case& c : kCases)
    {
        m_Session->proofPurchase = true;
        Player(30);
        CHogBoosterPurchaseWindow* window = OpenBoosterPurchase();
        Press(*window, "0");
        auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*window);
        ASSERT_NE(confirm, nullptr) << c.name;
        EXPECT_EQ(Count("hog_booster_x6"), 0) << c.name << ": nothing before the answer";
        // Changed between the press and the answer, which is the gap the third case is about.
        m_State.m_Gems.Set(c.gemsDuring);
        // The result has to be in place before the window closes, because closing is what hands it
        // to the purchase window's handler.
        confirm->SetResult(c.result);
        window->CloseModalChild();
        Frames(*m_Parent, 2);
        EXPECT_EQ(Count("hog_booster_x6"), c.count) << c.name;
        EXPECT_EQ(Gems(), c.gems) << c.name;
        EXPECT_EQ(ModalChild<game::CCrystalsBankWindow>(*window) != nullptr, c.bank) << c.name;
        // Closes the purchase window and clears its result, so the next case opens a new one with
        // an empty list.
        m_Parent->CloseModalChild();
        Frames(*m_Parent, 2);
        m_Results.clear();
    }
}

TEST_F(HogPurchaseTest, StatisticsFollowTheRound)
{
    struct Case
    {
        const char* name;
        bool chest;
        bool decor;
        bool event;
        Lines stats;
    };
    // The event case also sets the chest flag, which proves that the event is tested first. Its
    // two lines differ only in the stage, "stage_2" and then "all".
    const Case kCases[] = {
        {"event",
         true,
         false,
         true,
         {"stat detailed event_harvest stage_2 p1 30 0", "stat detailed event_harvest all p1 30 0"}},
        {"chest", true, false, false, {"stat item p1 30 0", "stat gems all chests p1 30 0"}},
        {"decor quest", false, true, false, {"stat booster p1 30 0"}},
    };
    for (const Case& c : kCases)
    {
        // The journal is shared by the cases, so lines of the previous one would be counted again.
        m_Services->journal.lines.clear();
        m_Event->running = c.event;
        Player(30);
        Press(*OpenBoosterPurchase(c.chest, c.decor), "0");
        EXPECT_EQ(Stats(), c.stats) << c.name;
        m_Parent->CloseModalChild();
        Frames(*m_Parent, 2);
    }
}

// ---- time purchase

TEST_F(HogPurchaseTest, WithoutAFreezeTheBuyButtonShowsThePriceAndExactlyItBuysOne)
{
    // The freeze pack costs 25, so this is exactly enough, and the player owns no freeze.
    Player(25);
    CPurchaseFreezingWindow* window = OpenTimePurchase();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Hidden(*window, "icon")) << "not an event round";
    EXPECT_FALSE(Hidden(*window, "icon_green"));
    EXPECT_EQ(Text(*window, "found_label"), "7");
    EXPECT_EQ(Text(*window, "boosters_count"), "0");
    EXPECT_TRUE(Disabled(*window, "ok_button"));
    EXPECT_FALSE(Hidden(*window, "buy_button"));
    EXPECT_EQ(Text(*window, "price_label"), "25");
    // The session does not ask for confirmation here, so the press pays at once.
    Press(*window, "buy_button");
    // The pack f1 lists 5 boosters, yet this window grants 1.
    EXPECT_EQ(Count(game::kFreezeBoosterId), 1) << "one booster, whatever the pack holds";
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Stats(), (Lines{"stat booster hint_freezing01_end 25 0"}));
    EXPECT_TRUE(ClosedWith(1));
}

TEST_F(HogPurchaseTest, AnOwnedFreezeGoesOnAtOnce)
{
    // Two freezes and no gems, so going on cannot depend on paying.
    Player(0, 0, 2);
    CPurchaseFreezingWindow* window = OpenTimePurchase(true);
    EXPECT_TRUE(Hidden(*window, "icon_green"));
    EXPECT_TRUE(Hidden(*window, "buy_button")) << "the template's state";
    Press(*window, "ok_button");
    EXPECT_TRUE(ClosedWith(1));
    EXPECT_EQ(Count(game::kFreezeBoosterId), 2) << "the round uses it, not the window";
}

// A length of 0 is still a countdown, unlike -1. The first update finds 0, turns it into -1 and
// starts the close effect, and the opener gets 0.
TEST_F(HogPurchaseTest, AnEmptyCountdownClipGivesUpOnTheFirstUpdate)
{
    Player(0, 0, 2);
    CPurchaseFreezingWindow* window = OpenTimePurchase(false, 0);
    EXPECT_EQ(window->GetTimerLeft(), 0);
    Frames(*m_Parent, 1);
    EXPECT_EQ(window->GetTimerLeft(), -1);
    EXPECT_TRUE(ClosedWith(0));
}

// Follows the countdown through a bank visit and a refused confirmation, then lets it run out.
TEST_F(HogPurchaseTest, TheCountdownWaitsForTheBankAndTheConfirmation)
{
    // Below the price of 25, so the first press on the buy button leads to the bank.
    Player(10);
    CPurchaseFreezingWindow* window = OpenTimePurchase();
    Frames(*m_Parent, 1, 16);
    const int32_t left = window->GetTimerLeft();
    // One frame of 16 ms off the 100 ms of the clip.
    EXPECT_EQ(left, 84);
    Press(*window, "buy_button");
    ASSERT_NE(ModalChild<game::CCrystalsBankWindow>(*window), nullptr);
    EXPECT_TRUE(window->IsTimerPaused());
    // Ten frames of 16 ms make 160 ms, more than the 84 left, so without the pause the window
    // would have run out here.
    Frames(*m_Parent, 10, 16);
    EXPECT_EQ(window->GetTimerLeft(), left);
    EXPECT_EQ(Count(game::kFreezeBoosterId), 0);
    window->CloseModalChild();
    EXPECT_FALSE(window->IsTimerPaused());

    // With the confirmation: refused, the countdown runs on; nothing bought.
    m_Session->proofPurchase = true;
    // Now exactly the price, so the press gets past the gem check and reaches the confirmation.
    m_State.m_Gems.Set(25);
    Press(*window, "buy_button");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*window);
    ASSERT_NE(confirm, nullptr);
    Frames(*m_Parent, 3, 16);
    EXPECT_EQ(window->GetTimerLeft(), left);
    confirm->SetResult(game::CPurchaseConfirmWindow::kResultNo);
    window->CloseModalChild();
    // The refusal resumes the countdown at once, and the 84 ms left then run down to the close
    // with 0.
    EXPECT_FALSE(window->IsTimerPaused());
    EXPECT_EQ(Gems(), 25);
    EXPECT_TRUE(ClosedWith(0)) << "the countdown ran out";
}

TEST_F(HogPurchaseTest, AFreezeSoldInNoPackOffersNoBuy)
{
    // The player has 100 gems, so a purchase that fails here fails for want of a pack, not of
    // money.
    game::CFundsHolder& holder = Holder(100, 0);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // The booster is in the list but has no packs, so it is found and m_CanBuy is still false.
    const std::string xml =
        R"(<?xml version="1.0"?><HogBoosters><HogBooster id="hint_freezing"/></HogBoosters>)";
    ASSERT_TRUE(document->ReadXml(xml.data(), xml.size()));
    holder.GetHogBoosters().Load(*document, &m_State.m_Boosters);
    CPurchaseFreezingWindow* window = OpenTimePurchase();
    EXPECT_TRUE(Hidden(*window, "buy_button"));
    EXPECT_TRUE(Disabled(*window, "buy_button"));
    // The button is hidden and disabled, and OnEvent also tests m_CanBuy, so the gems stay at 100.
    Press(*window, "buy_button");
    EXPECT_EQ(Gems(), 100);
    Press(*window, "close_button");
    EXPECT_TRUE(ClosedWith(0));
}

// ---- the sample content

class HogPurchaseSampleContentTest : public HogPurchaseTest
{
protected:
    // The fixture's setup runs first, then the packages are registered to supply the templates.
    void SetUp() override
    {
        HogPurchaseTest::SetUp();
        RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    }
    // Keeps the fixture from adding its own small templates, which would stand in for the ones
    // under test.
    bool PacksTemplates() const override { return false; }
    // The packages' pictures load, so buttons take the sizes a player sees.
    ob::res::CGraphicsFactory m_Images;
};

// The windows skip widgets they cannot find without a word, so a renamed one would go unnoticed in
// play. This test looks each name up in the packages' templates.
TEST_F(HogPurchaseSampleContentTest, BothWindowsFindTheirWidgets)
{
    Player(100);
    CHogBoosterPurchaseWindow* booster = OpenBoosterPurchase();
    ASSERT_NE(booster, nullptr);
    for (const char* name : {"crystals_value", "circle_value", "title_label", "descr", "hint_icon",
                             "close_button", "add_resource_button"})
        EXPECT_NE(game::FindChildWidget(*booster, name), nullptr) << name;
    EXPECT_EQ(Text(*Part(*booster, "pack_2"), "buying_amount"), "10");
    // The parent's modal child is about to be the time purchase, so the booster window goes first.
    m_Parent->CloseModalChild();
    // OpenTimePurchase adds its clip together with its template, and both are skipped here, so the
    // clip is added by hand.
    m_Clips.Add("timer", ClipXml(100));
    CPurchaseFreezingWindow* time = OpenTimePurchase();
    ASSERT_NE(time, nullptr);
    // "icon" is not in the list because a round outside an event marks it for removal.
    for (const char* name : {"icon_green", "boosters_count", "found_label", "ok_button", "buy_button",
                             "close_button", "timer_clip"})
        EXPECT_NE(game::FindChildWidget(*time, name), nullptr) << name;
    EXPECT_EQ(Text(*time, "price_label"), "25");
}

// On the sample's templates: the title sits on the box the window fits to it, and
// a player's presses buy the first pack, close its notice and then the window, which the opener
// learns.
TEST_F(HogPurchaseSampleContentTest, APressOnAPackBuysItAndTheWindowClosesForTheRound)
{
    Player(100);
    CHogBoosterPurchaseWindow* booster = OpenBoosterPurchase();
    ASSERT_NE(booster, nullptr);
    // Fitting the title box has logged nothing, so the template has the parts it needs.
    EXPECT_EQ(m_Log.Count("FitLabelBoxToText"), 0u) << m_Log.Text();
    ob::gui::CBaseWidget* pack = Part(*booster, "pack_1");
    ASSERT_NE(pack, nullptr);
    ob::gui::CBaseWidget* buy = Part(*pack, "0");
    ASSERT_NE(buy, nullptr);
    testing_support::PressWidget(*buy);
    EXPECT_EQ(Count("hog_booster_x6"), 4) << "3 and a bonus of 1";
    // 100 less the 30 of the first pack.
    EXPECT_EQ(Gems(), 70);
    auto* bargain = ModalChild<game::CBargainWindow>(*booster);
    ASSERT_NE(bargain, nullptr);
    ob::gui::CBaseWidget* ok = Part(*bargain, "ok_button");
    ASSERT_NE(ok, nullptr);
    testing_support::PressWidget(*ok);
    // The notice closes over several frames. Waiting until it is gone lets the next press reach
    // the purchase window.
    FramesUntil(*m_Parent, [booster] { return booster->GetModalChild() == nullptr; }, 60);
    ob::gui::CBaseWidget* close = Part(*booster, "close_button");
    ASSERT_NE(close, nullptr);
    testing_support::PressWidget(*close);
    EXPECT_TRUE(ClosedWith(1));
    // Closing the notice and the window has taken no further gems.
    EXPECT_EQ(Gems(), 70) << "paid once";
}

} // namespace
