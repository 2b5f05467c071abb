/*
 * Checks the artefact info window and the collection panel by pressing their buttons and comparing
 * the widgets, the holdings and the reported statistics. The panel tests build a panel inside an
 * owner window, which receives the notices, confirmations and bank that the panel opens. The sums
 * rest on the sample descriptions: the relics are the idol at 15 gems and the mask at 4, the
 * lamp's wick and oil cost 11 together, and the tools have five members for the panel's four
 * slots. Gems and artefacts change at the press itself, while clips and closing windows need
 * frames.
 */
#include "Game/Windows/Collections/tests/CollectionsFixture.h"

#include "Game/Services/HogHintReports.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"

namespace
{

using namespace collections_test;
using game::CArtefactInfoWindow;
using game::CCollectionWidget;

// ---- the artefact info window

class ArtefactInfoTest : public CollectionsTest
{
protected:
    // Opens the window as the parent's modal child, which is why a test that opens several closes
    // each one before the next.
    CArtefactInfoWindow* Open(const char* artefact, bool findDisabled = false)
    {
        return game::OpenCenteredWindow<CArtefactInfoWindow>(*m_Parent, artefact, findDisabled, false);
    }
};

TEST_F(ArtefactInfoTest, FindNeedsASourceAndAHeadItemOnlyInforms)
{
    Player(0);
    // The sources are set before the window opens; the mask gets a working find button from them,
    // and the idol, which is not listed, a disabled one.
    m_Screen->sources = {"mask"};
    CArtefactInfoWindow* mask = Open("mask");
    EXPECT_FALSE(Disabled(*mask, "find_button"));
    EXPECT_EQ(Text(*mask, "price"), "4");
    m_Parent->CloseModalChild();
    CArtefactInfoWindow* idol = Open("idol");
    EXPECT_TRUE(Disabled(*idol, "find_button"));
    m_Parent->CloseModalChild();
    CArtefactInfoWindow* head = Open("relic_set");
    for (const char* name : {"find_button", "buy_button"})
    {
        EXPECT_TRUE(Hidden(*head, name)) << name;
        EXPECT_TRUE(Disabled(*head, name)) << name;
    }
    EXPECT_FALSE(Hidden(*head, "ok_button"));
}

// One mask is held and 5 gems pay for another at 4. The result starts at -1, so the 1 at the end
// can only come from the closed signal.
TEST_F(ArtefactInfoTest, BuyCountsThenClosesWithOne)
{
    Player(5);
    Give("mask");
    CArtefactInfoWindow* window = Open("mask");
    int bought = 0;
    int result = -1;
    window->bought.Connect(nullptr, [&] { ++bought; });
    window->closed.Connect(nullptr, [&](int r) { result = r; });
    Press(*window, "buy_button");
    // Read right after the press, while the window still stands: its closing plays out in the
    // frames below.
    EXPECT_EQ(Text(*window, "count_text"), "2");
    EXPECT_EQ(bought, 1);
    Frames(*m_Parent, 40);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Count("mask"), 2);
    EXPECT_EQ(m_Services->windows->calls.size(), 1u) << "the purchase notice";
}

TEST_F(ArtefactInfoTest, TooFewCrystalsOpenTheBankAndTheWindowStays)
{
    // One gem short of the mask's 4.
    Player(3);
    CArtefactInfoWindow* window = Open("mask");
    int bought = 0;
    window->bought.Connect(nullptr, [&] { ++bought; });
    Press(*window, "buy_button");
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*window), nullptr);
    EXPECT_EQ(bought, 0);
    // The bank opens over the info window, which stays the parent's child so that the player can
    // come back to it.
    EXPECT_EQ(m_Parent->GetModalChild().get(), window);
    EXPECT_EQ(Count("mask"), 0);
}

TEST_F(ArtefactInfoTest, FindFromTheEventScreenStartsFromTheMapWindow)
{
    Player(0);
    m_Screen->sources = {"mask"};
    m_Screen->mapWindow = m_Parent.get();
    m_Screen->eventScreen = true;
    Press(*Open("mask"), "find_button");
    // The whole list is compared, so asking for the trip before the event screen is closed would
    // fail too.
    EXPECT_EQ(m_Journal, (std::vector<std::string>{"close_event_screen", "go_to_after_close mask map"}));
}

// ---- the collection panel

class PanelTest : public CollectionsTest
{
protected:
    // Puts a new panel into a new owner window; a test may call it again for the next case, and
    // m_Owner and m_Panel then stand for the latest pair. Player has to come first, because the
    // collection is taken from the holder.
    CCollectionWidget& Make(const char* collection, const char* templateName = "artefact_collection_widget",
                            bool inRound = false, bool purchaseFlag = false)
    {
        m_Owner = ob::misc::MakeRef<window_test::TestWindow>("owner");
        m_Parent->ShowModal(m_Owner);
        // The owner serves twice: as the window on which the panel opens others and disables
        // input, and, through AddChild, as its parent in the widget tree.
        m_Panel = ob::misc::MakeRef<CCollectionWidget>(templateName, Collection(collection), m_Owner.get(),
                                                       inRound, purchaseFlag);
        m_Owner->AddChild(m_Panel);
        return *m_Panel;
    }

    window_test::TestWindowPtr m_Owner;
    ob::misc::CRefPtr<CCollectionWidget> m_Panel;
};

TEST_F(PanelTest, CompleteCollectionShowsOnlyGreenAndAssembles)
{
    Player(0);
    Give("idol");
    // Two masks where one is needed show as "2/1". Assembly takes one of each member, so one mask
    // is left and no idol.
    Give("mask", 2);
    CCollectionWidget& panel = Make("relics");
    EXPECT_TRUE(Hidden(panel, "buy_button_red"));
    EXPECT_FALSE(Hidden(panel, "buy_button_green"));
    EXPECT_FALSE(Hidden(panel, "check_image_1"));
    EXPECT_EQ(Text(panel, "count_text_2"), "2/1");
    Press(panel, "buy_button_green");
    // The members are spent and the head granted at the press, before the clip has played; the
    // frames below bring just the notice and the owner's input back.
    EXPECT_EQ(Count("idol"), 0);
    EXPECT_EQ(Count("mask"), 1);
    EXPECT_EQ(Count("relic_set"), 1);
    // The owner takes no input until the clip (here one without keys) has played.
    EXPECT_TRUE(panel.IsAssembling());
    EXPECT_TRUE(m_Owner->HasFlags(ob::gui::kWidgetDisabled));
    Frames(*m_Parent, 3);
    EXPECT_FALSE(panel.IsAssembling());
    EXPECT_FALSE(m_Owner->HasFlags(ob::gui::kWidgetDisabled));
    EXPECT_NE(ModalChild<game::CInfoWindow>(*m_Owner), nullptr);
    EXPECT_EQ(Text(panel, "super_count_text"), "1");
}

TEST_F(PanelTest, MissingMembersShowTheirPricesAndTheSumOnRed)
{
    Player(0);
    Give("idol");
    CCollectionWidget& panel = Make("relics");
    EXPECT_FALSE(Hidden(panel, "buy_button_red"));
    EXPECT_TRUE(Hidden(panel, "buy_button_green"));
    // The member's price and the red button's sum share the id "price_label", so each is looked up
    // inside its own button. With the idol held, both come to the mask's 4.
    EXPECT_EQ(Text(*Part(panel, "button_artefact_buy_2"), "price_label"), "4");
    EXPECT_EQ(Text(*Part(panel, "buy_button_red"), "price_label"), "4");
    // On PC a missing member without a source has a disabled magnifier.
    EXPECT_FALSE(Hidden(panel, "button_magnifer_2"));
    EXPECT_TRUE(Disabled(panel, "button_magnifer_2"));
}

TEST_F(PanelTest, SendersPickTheirMember)
{
    Player(0);
    CCollectionWidget& panel = Make("tools");
    // The slot's number less one is the member's index: "artefact_3" gives 2. A number with no
    // slot, such as 0 or 9, and a name without a number fall back to the first member.
    const struct
    {
        const char* sender;
        size_t member;
    } cases[] = {{"artefact_3", 2}, {"artefact_1", 0}, {"artefact_0", 0},
                 {"artefact_4", 3}, {"artefact_9", 0}, {"x", 0}};
    for (const auto& c : cases)
    {
        // A bare widget outside any tree will do, since the sender is told by its name.
        const auto sender = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(c.sender), 0, 0);
        EXPECT_EQ(panel.MemberIndex(*sender), c.member) << c.sender;
    }
    // No layout gives a member a button of its own (its place holds the buy and look-up buttons),
    // so the member's box is the sender here, as the panel takes any other sender for a member.
    panel.OnEvent("pressed", Part(panel, "artefact_3"));
    auto* info = ModalChild<CArtefactInfoWindow>(*m_Owner);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Text(*info, "price"), "4") << "the nails";
}

TEST_F(PanelTest, BuyingMissingMembersPaysOnceAndAssembles)
{
    // With 4 earned and 20 bought gems, the idol's 15 takes all 4 earned and 11 bought, leaving 9.
    // The journal's "4 11" is that split. The idol is used up in the same press, so its count
    // stays 0.
    game::CFundsHolder& holder = Player(4, 20);
    Give("mask");
    Make("relics");
    Press(*m_Panel, "buy_button_red");
    EXPECT_EQ(Count("relic_set"), 1);
    EXPECT_EQ(Count("idol"), 0);
    EXPECT_EQ(holder.GetGems(), 9);
    EXPECT_EQ(m_Journal, std::vector<std::string>{"collection relic_set 4 11"});
}

// The open round as the hidden-object windows tell it, and the round's hint reports.
class OpenRound final : public game::IHogWindowsStartup
{
public:
    ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() override { return nullptr; }
    std::optional<game::HogRoundFacts> GetOpenRound() override { return round; }
    // Empty means that no round is open, which is how the test below starts.
    std::optional<game::HogRoundFacts> round;
};

// Keeps just the bought lights hints, as "difficulty mode scene kind"; the other reports are empty
// because the interface demands them.
class RoundReports final : public game::IHogHintReports
{
public:
    void OnUseHint(std::string_view, int32_t) override {}
    void OnFriendHint() override {}
    void OnStartHog(std::string_view, int32_t) override {}
    void StampFriendHint(int64_t) override {}
    void SendEventHintUse(bool, std::string_view) override {}
    void SendPlaceHintUse(std::string_view, int32_t, int32_t) override {}
    void SendLightsHintUse(int32_t, int32_t, std::string_view, int32_t) override {}
    void SendLightsHintBought(int32_t difficulty, int32_t mode, std::string_view hogId, int32_t kind) override
    {
        bought.push_back(std::to_string(difficulty) + " " + std::to_string(mode) + " " + std::string(hogId) +
                         " " + std::to_string(kind));
    }
    void FetchPushNow() override {}
    std::vector<std::string> bought;
};

// Three purchases, each under its own circumstances. The 200 earned gems cover them all (19, 11
// and 11), so no bought gems enter the amounts.
TEST_F(PanelTest, APurchasesStatisticsFollowTheCollectionAndWhereItIsBought)
{
    auto round = std::make_shared<OpenRound>();
    auto reports = std::make_shared<RoundReports>();
    game::CScopedService<game::IHogWindowsStartup> roundScope(round);
    game::CScopedService<game::IHogHintReports> reportsScope(reports);

    // A collection of the map's chest counts as an item purchase.
    Player(200);
    m_Services->map->chest = game::EconomyChestView{6, {"relics"}, {}};
    Make("relics");
    Press(*m_Panel, "buy_button_red");
    EXPECT_EQ(Count("relic_set"), 1);
    // Idol and mask make 15 + 4 = 19 earned gems and 0 bought. The report goes to the economy's
    // journal, and the collection statistics stay empty.
    EXPECT_EQ(m_Services->journal.With("stat item"), std::vector<std::string>{"stat item relic_set 19 0"});
    EXPECT_TRUE(m_Journal.empty()) << m_Journal.front();
    m_Services->map->chest.reset();

    // A hint collection bought with the event screen open counts for the running event.
    m_Screen->eventScreen = true;
    Make("lamp_set", "hint_buying_widget");
    Press(*m_Panel, "buy_button_red");
    EXPECT_EQ(Count("hint_lamp"), 1);
    ASSERT_EQ(m_Journal.size(), 1u);
    // Finding the text at position 0 means that the line starts with it; the amounts that follow
    // are left open.
    EXPECT_EQ(m_Journal[0].rfind("event hint hint_lamp ", 0), 0u) << m_Journal[0];
    EXPECT_TRUE(m_Services->journal.With("stat hint").empty());
    m_Screen->eventScreen = false;

    // Inside a round it counts under the round's difficulty, search mode and scene as well.
    m_Journal.clear();
    // The three facts come back as the start of the report, "2 1 hog_a ".
    round->round = game::HogRoundFacts{2, 1, "hog_a"};
    Make("lamp_set", "hint_buying_widget", true);
    Press(*m_Panel, "buy_button_red");
    EXPECT_EQ(Count("hint_lamp"), 2);
    ASSERT_EQ(reports->bought.size(), 1u);
    EXPECT_EQ(reports->bought[0].rfind("2 1 hog_a ", 0), 0u) << reports->bought[0];
    EXPECT_EQ(m_Journal, std::vector<std::string>{"hint hint_lamp 11 0"});
}

TEST_F(PanelTest, AHintCollectionBoughtOnTheMapCountsAsAHintPurchaseNotAsTheEconomysArtefacts)
{
    // The panel's own categories, "hint" (or "hint_upgr"), whatever the purchase flag; with the flag
    // the decoration quest's "artefacts" are told first.
    for (const bool purchaseFlag : {false, true})
    {
        SCOPED_TRACE(purchaseFlag);
        // Both journals are emptied on each pass, since whole lists and counts are compared.
        // Player gives a fresh holder as well, so the lamp count is 1 both times.
        m_Journal.clear();
        m_Services->journal.lines.clear();
        Player(200);
        Make("lamp_set", "hint_collection_widget", false, purchaseFlag);
        Press(*m_Panel, "buy_button_red");
        EXPECT_EQ(Count("hint_lamp"), 1);
        EXPECT_EQ(m_Journal, std::vector<std::string>{"hint hint_lamp 11 0"});
        EXPECT_TRUE(m_Services->journal.With("stat hint_artifacts").empty())
            << m_Services->journal.With("stat hint_artifacts").front();
        EXPECT_EQ(m_Services->journal.With("stat decor").size(), purchaseFlag ? 1u : 0u);
    }
}

TEST_F(PanelTest, ShortGemsAtTheConfirmationBuyNothing)
{
    // The relics cost 19, so 20 gems are enough for the confirmation to open. Spending 5 behind it
    // leaves 15, and its buy button has to check again: the bank opens and the 15 stay.
    game::CFundsHolder& holder = Player(20);
    // Turns on the confirmation window; without it the press buys straight away.
    m_Session->proofPurchase = true;
    Make("relics");
    Press(*m_Panel, "buy_button_red");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*m_Owner);
    ASSERT_NE(confirm, nullptr);
    holder.SpendGems(5);
    Press(*confirm, "buy_button");
    Frames(*m_Parent, 40);
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*m_Owner), nullptr);
    EXPECT_EQ(Count("relic_set"), 0);
    EXPECT_EQ(holder.GetGems(), 15);
}

TEST_F(PanelTest, HintAssemblyNamesTheHintLevel)
{
    Player(0);
    Give("wick");
    Give("oil");
    Make("lamp_set", "hint_buying_widget");
    Press(*m_Panel, "buy_button_green");
    // Without "assemble_clip" the notice follows at once.
    auto* notice = ModalChild<game::CInfoWindow>(*m_Owner);
    ASSERT_NE(notice, nullptr);
    // String 2757 with nothing for its first %s, hence the leading space, and "bronze" for the
    // first lamp held.
    EXPECT_EQ(Text(*notice, "desc"), " upgraded to bronze");
    EXPECT_EQ(Count("hint_lamp"), 1);
}

TEST_F(PanelTest, MoreThanFourMembersShowTheFirstFour)
{
    // Hammer, saw, nails and glue come to 14. The tape would add its 6 if it were missing too, as
    // the next test shows, so it is left out for being owned and not for having no slot.
    Player(0);
    Give("tape");
    CCollectionWidget& panel = Make("tools");
    // The fifth member (tape, owned) is not shown; the four shown are missing.
    EXPECT_EQ(Text(*Part(panel, "buy_button_red"), "price_label"), "14");
}

// The fifth member is not shown, but it is part of the collection: without it the panel offers only
// the paid assembly, and its price is the fifth's.
TEST_F(PanelTest, AFifthMemberMissingIsPaidForAndNeverGivenFree)
{
    // The four shown members are held, so the whole price is the tape's 6, and 10 gems leave 4.
    game::CFundsHolder& holder = Player(10);
    for (const char* member : {"hammer", "saw", "nails", "glue"})
        Give(member);
    CCollectionWidget& panel = Make("tools");
    EXPECT_FALSE(Hidden(panel, "buy_button_red"));
    EXPECT_TRUE(Hidden(panel, "buy_button_green"));
    EXPECT_EQ(Text(*Part(panel, "buy_button_red"), "price_label"), "6");
    // A press that reaches the hidden green button assembles nothing.
    Press(panel, "buy_button_green");
    EXPECT_EQ(Count("toolbox"), 0);
    // Still held, so the press on green took no members either.
    EXPECT_EQ(Count("hammer"), 1);
    EXPECT_FALSE(panel.IsAssembling());
    Press(panel, "buy_button_red");
    EXPECT_EQ(Count("toolbox"), 1);
    // The tape is bought and used up in one press.
    EXPECT_EQ(Count("tape"), 0);
    EXPECT_EQ(holder.GetGems(), 4);
}

} // namespace
