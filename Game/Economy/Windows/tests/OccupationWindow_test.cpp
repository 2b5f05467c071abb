// The occupation window over a scripted occupier: the progress and buttons of Refresh, the map's
// windows it opens, and the purchase of what is missing.

#include "EconomyWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/COccupationWindow.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/gui/KeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using game::COccupationWindow;

// Its title and description are fixed; the requirement is what varies between tests.
class ScriptedOccupier final : public game::IOccupier
{
public:
    // The requirement is loaded from the document's first child, the root element, so the text
    // must hold one element. Without a child, front() would have nothing to return.
    explicit ScriptedOccupier(const std::string& requirementXml)
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?>" + requirementXml;
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        requirement.Load(*document->GetChildren().front());
    }
    ob::WString GetTitle() const override { return u"Troll"; }
    ob::WString GetDescription() const override { return u"Under the bridge"; }
    game::CFundRates GetCurrentLevelRequirement() const override { return requirement; }
    game::CFundRates requirement;
};

// 3 fire and 5 idols; an idol's unit price is 15 gems.
constexpr char kRequirement[] =
    "<r><Resource type=\"fire\" value=\"3\"/><Artefact type=\"idol\" value=\"5\"/></r>";

// Player must come before Open, since the window reads the holder when it opens, and before
// SetIdols or Idols, which go through the holder's instance.
class OccupationWindowTest : public econwin_test::EconomyWindowsTest
{
protected:
    // The player holds the fire and the idols; gems as given (earned, bought).
    void Player(int fire, int idols, int gems, int realGems = 0)
    {
        // A fresh holder each time means that a loop over cases starts from the given amounts and
        // not from what the last case bought.
        game::CFundsHolder& holder = Holder(gems, realGems);
        if (fire > 0)
            holder.AddResource(game::CGameResource("fire", fire));
        SetIdols(idols);
    }
    void SetIdols(int count)
    {
        // The count is set outright, not added to. FindArtefact gives a const pointer, hence the
        // cast. An open window keeps its old text until something makes it refresh.
        const game::CGameArtefact* own =
            game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("idol"));
        ASSERT_NE(own, nullptr);
        const_cast<game::CGameArtefact*>(own)->SetCount(count);
    }
    int Idols() { return game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("idol"))->GetCount(); }

    // Returns a plain pointer to a window that the parent holds, good until the window closes. The
    // closed handler writes to the fixture, so m_Closed and m_Result speak for whichever window
    // closed last.
    COccupationWindow* Open(const std::string& requirement = kRequirement)
    {
        COccupationWindow* window = game::OpenCenteredWindow<COccupationWindow>(
            *m_Parent, std::make_shared<ScriptedOccupier>(requirement));
        // m_Result is not cleared here, so it means something only once m_Closed is true again.
        m_Closed = false;
        window->closed.Connect(
            [this](int result)
            {
                m_Closed = true;
                m_Result = result;
            });
        return window;
    }
    bool FramesUntilClosed()
    {
        // A press doesn't finish the closing at once; frames have to pass. The result is false if
        // the window hasn't closed within the 60, so callers assert on it.
        return FramesUntil(
            *m_Parent, [this] { return m_Closed; }, 60);
    }
    // What the buttons show: hidden and disabled flags of ok, get and buy, and the check mark.
    void ExpectCovered(COccupationWindow& window, bool okHidden)
    {
        // The ok button is enabled in both uses, but its visibility depends on the past: a refresh
        // with something missing hides it, and a later one that finds all met doesn't show it
        // again. okHidden says which of the two is expected.
        EXPECT_FALSE(Disabled(window, "ok_button"));
        EXPECT_EQ(Hidden(window, "ok_button"), okHidden);
        EXPECT_FALSE(Hidden(window, "check_mark"));
        for (const char* name : {"get_button", "buy_button"})
        {
            EXPECT_TRUE(Hidden(window, name)) << name;
            EXPECT_TRUE(Disabled(window, name)) << name;
        }
    }

    // A result of -1 marks that no window has closed yet; the tests expect 1 when the requirement
    // was met or bought.
    bool m_Closed = false;
    int m_Result = -1;
};

TEST_F(OccupationWindowTest, ProgressNeverShowsMoreThanRequired)
{
    struct Case
    {
        int held;
        const char* shown;
    };
    // The fire is met in all four cases, so the text depends on the idols alone. Holding 7 of 5 is
    // capped to "5/5", while 2 is shown as it is.
    for (const Case& c : {Case{7, "5/5"}, Case{5, "5/5"}, Case{2, "2/5"}, Case{0, "0/5"}})
    {
        Player(3, c.held, 0);
        COccupationWindow* window = Open();
        EXPECT_EQ(Text(*window, "artefact_desc"), c.shown) << c.held;
    }
    COccupationWindow* window = Open();
    EXPECT_EQ(Text(*window, "title_label"), "Troll");
    EXPECT_EQ(Text(*window, "desc"), "Under the bridge");
    // None of the 5 idols are held here and the price is still 15, one unit price. It doesn't grow
    // with the number missing.
    EXPECT_EQ(window->GetPrice(), 15);
}

TEST_F(OccupationWindowTest, MetAtOpeningShowsOkAndTheCheckMark)
{
    // There are no gems at all, so reaching result 1 shows that a met requirement closes the
    // window without a payment.
    Player(3, 5, 0);
    COccupationWindow* window = Open();
    ExpectCovered(*window, false);
    Press(*window, "ok_button");
    ASSERT_TRUE(FramesUntilClosed());
    EXPECT_EQ(m_Result, 1);
}

TEST_F(OccupationWindowTest, UnmetShowsThePriceAndHidesOk)
{
    // The fire is short, the idols are there: resources count too.
    Player(2, 5, 0);
    COccupationWindow* window = Open();
    EXPECT_TRUE(Disabled(*window, "ok_button"));
    EXPECT_TRUE(Hidden(*window, "ok_button"));
    EXPECT_TRUE(Hidden(*window, "check_mark"));
    EXPECT_FALSE(Hidden(*window, "buy_button"));
    EXPECT_FALSE(Hidden(*window, "get_button"));
    // One fire is missing and no idol, yet the price is the idol's 15: it is the same whatever the
    // shortfall consists of.
    EXPECT_EQ(Text(*window, "price_label"), "15");
}

TEST_F(OccupationWindowTest, CollectionsWindowHidesTheMapAndItsCloseRefreshes)
{
    Player(3, 1, 0);
    COccupationWindow* window = Open();
    Press(*window, "get_button");
    ASSERT_EQ(m_MapWindows->opened.size(), 1u);
    EXPECT_EQ(m_MapWindows->opened[0].kind, "collections");
    EXPECT_EQ(m_MapWindows->opened[0].artefact, "idol");
    EXPECT_TRUE(m_MapWindows->mapWindowHidden);

    // The idols change before the callback runs, so the new text can come only from the refresh
    // that the callback makes.
    SetIdols(5);
    // The test calls the stored callback itself, in place of a collections window closing. Even
    // result 0 refreshes here, unlike with the info window in the next test.
    m_MapWindows->opened[0].closed(0);
    EXPECT_FALSE(m_MapWindows->mapWindowHidden);
    EXPECT_EQ(Text(*window, "artefact_desc"), "5/5");
    // Hidden by the first Refresh, so it stays hidden.
    ExpectCovered(*window, true);
}

TEST_F(OccupationWindowTest, InfoWindowRefreshesOnlyOnANonZeroResult)
{
    Player(3, 1, 0);
    COccupationWindow* window = Open();
    Press(*window, "patch_button");
    ASSERT_EQ(m_MapWindows->opened.size(), 1u);
    EXPECT_EQ(m_MapWindows->opened[0].kind, "info");
    // With 4 idols held, the text stays at "1/5" after result 0 and becomes "4/5" after result 1.
    // Checking the stale text first is what tells the two results apart.
    SetIdols(4);
    m_MapWindows->opened[0].closed(0);
    EXPECT_EQ(Text(*window, "artefact_desc"), "1/5");
    m_MapWindows->opened[0].closed(1);
    EXPECT_EQ(Text(*window, "artefact_desc"), "4/5");
}

TEST_F(OccupationWindowTest, BuyingPaysOnceAndGrantsWhatIsMissing)
{
    // Missing are 2 fire and 3 idols, for one payment of 15. The 10 earned gems go first and 5 of
    // the bought ones follow, which leaves 5 and gives the "10 5" at the end of the stat line.
    Player(1, 2, 10, 10);
    COccupationWindow* window = Open();
    Press(*window, "buy_button");
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    EXPECT_EQ(Idols(), 5);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetResource(ob::ShortString("fire")).GetCount(), 3);
    EXPECT_EQ(m_Services->journal.With("stat "),
              (std::vector<std::string>{"stat occupiers no_quest idol 10 5"}));
    // No further press is made: a purchase closes the window by itself, with the same result as
    // ok.
    ASSERT_TRUE(FramesUntilClosed());
    EXPECT_EQ(m_Result, 1);
}

TEST_F(OccupationWindowTest, TooFewGemsOpenTheBankAndChargeNothing)
{
    // 14 gems are one short of the price, the nearest amount that must be refused.
    Player(0, 0, 14);
    COccupationWindow* window = Open();
    Press(*window, "buy_button");
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*window), nullptr);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 14);
    EXPECT_EQ(Idols(), 0);
    EXPECT_FALSE(m_Closed);
}

TEST_F(OccupationWindowTest, ConfirmationDecidesThePurchase)
{
    struct Case
    {
        const char* name;
        const char* press; // null: Escape
        int gemsWhileOpen;
        bool paid;
        bool bank;
    };
    // The last case answers yes, but the gems have fallen from 20 to 10 while the question was
    // open. The funds must therefore be checked again after the answer, and the bank opens instead
    // of a payment.
    const Case cases[] = {
        {"refused", "no_button", 20, false, false},
        {"escape", nullptr, 20, false, false},
        {"bought", "buy_button", 20, true, false},
        {"gems dropped meanwhile", "buy_button", 10, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Player(0, 0, 20);
        m_Session->proofPurchase = true;
        COccupationWindow* window = Open();
        Press(*window, "buy_button");
        auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*window);
        ASSERT_NE(confirm, nullptr);
        // The gems change beneath the open confirmation through the shared state; the windows are
        // not told.
        m_State.m_Gems.Set(c.gemsWhileOpen);
        if (c.press != nullptr)
            Press(*confirm, c.press);
        else
            confirm->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
        // A paid purchase also closes the occupation window, so m_Closed is tested first. Once it
        // is true, the window pointer may be dead, and the short circuit keeps it from being used.
        ASSERT_TRUE(FramesUntil(
            *m_Parent,
            [&] { return m_Closed || ModalChild<game::CPurchaseConfirmWindow>(*window) == nullptr; }, 60));
        EXPECT_EQ(Idols(), c.paid ? 5 : 0);
        // Buying with 20 gems leaves 20 - 15 = 5. In the other cases the amount set during the
        // confirmation is unchanged, for example 10 after the drop.
        EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), c.paid ? c.gemsWhileOpen - 15 : c.gemsWhileOpen);
        if (c.paid)
            EXPECT_TRUE(FramesUntilClosed());
        else
        {
            EXPECT_FALSE(m_Closed);
            EXPECT_EQ(ModalChild<game::CCrystalsBankWindow>(*window) != nullptr, c.bank);
        }
        // Closing what is left and running two frames gives the next case a parent without a modal
        // child.
        m_Parent->CloseModalChild();
        Frames(*m_Parent, 2);
    }
}

TEST_F(OccupationWindowTest, WithoutAKnownArtefactOnlyTheResourcesCount)
{
    struct Case
    {
        const char* name;
        const char* requirement;
        const char* logged;
    };
    // The two cases reach the same state by different ways: one requirement names no artefact, the
    // other names one that the descriptions don't have. The log text tells them apart.
    const Case cases[] = {
        {"no artefact", "<r><Resource type=\"fire\" value=\"3\"/></r>", "requires no artefact"},
        {"unknown artefact",
         "<r><Resource type=\"fire\" value=\"3\"/><Artefact type=\"yeti\" value=\"1\"/></r>",
         "is in no collection"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fire is met and 100 gems would cover a price, so neither shortage can be the reason
        // why nothing is bought below.
        Player(3, 0, 100);
        COccupationWindow* window = Open(c.requirement);
        EXPECT_EQ(window->GetRequiredArtefact(), nullptr);
        EXPECT_EQ(window->GetPrice(), 0);
        EXPECT_EQ(m_Log.Count(c.logged), 1u);
        for (const char* name : {"icon", "artefact_desc", "buy_button", "get_button", "patch_button"})
            EXPECT_TRUE(Hidden(*window, name)) << name;
        // Pressing where the hidden buttons lie must do nothing: no gems are spent and no map
        // window is opened.
        Press(*window, "buy_button");
        Press(*window, "get_button");
        EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 100);
        EXPECT_TRUE(m_MapWindows->opened.empty());
    }
}

} // namespace
