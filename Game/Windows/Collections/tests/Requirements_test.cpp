/*
 * Checks the strip that lists a price's requirements row by row, with what is held, what is needed
 * and the buttons to skip, look up or go for the rest. Build turns a piece of fund XML into a
 * price and puts a strip for it into a dialog, and the tests then press a row's buttons. Outcomes
 * are read from the rows, the holder and two journals: the collections' own and the economy
 * services'. Screen settings and holdings come before Build, because the rows are filled in there.
 */
#include "Game/Windows/Collections/tests/CollectionsFixture.h"

#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/CRequirementsWidget.h"
#include "Game/Windows/Widgets/CScrolledList.h"

namespace
{

using namespace collections_test;
using game::CRequirementsWidget;

class RequirementsTest : public CollectionsTest
{
protected:
    // The price from fund XML, a strip in a dialog opened over the parent.
    CRequirementsWidget& Build(const std::string& fund, bool plain = false, int kind = 1)
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The price needs a single root element, because Load is given the document's first child.
        const std::string xml = "<?xml version=\"1.0\"?><price>" + fund + "</price>";
        EXPECT_TRUE(document->ReadXml(xml.data(), xml.size()));
        // Starts from an empty price, so that a second Build in one test does not add to the
        // first.
        m_Price = game::CFundRates();
        m_Price.Load(*document->GetChildren().front());
        m_Dialog = ob::misc::MakeRef<window_test::TestWindow>("dialog");
        m_Parent->ShowModal(m_Dialog);
        m_Strip = ob::misc::MakeRef<CRequirementsWidget>();
        m_Strip->SetName("requirements");
        m_Dialog->AddChild(m_Strip);
        m_Strip->Build(m_Price, m_Price, m_Dialog.get(), plain);
        // Set once the rows are built, yet the reports of a later skip carry it. The object's name
        // is the one under which a test files its cluster and which the blocker report repeats.
        m_Strip->SetOwnerKind(kind);
        m_Strip->SetOwnerObjectName("blocker_1");
        return *m_Strip;
    }
    // Counts shown rows, not entries of the price, as some entries get no row. An index out of
    // range throws and fails the test.
    ob::gui::CBaseWidget& Row(size_t i) { return *m_Strip->GetList()->GetItems().at(i); }

    // Declared first and so destroyed last: the price outlives the strip that was built from it.
    game::CFundRates m_Price;
    window_test::TestWindowPtr m_Dialog;
    ob::misc::CRefPtr<CRequirementsWidget> m_Strip;
};

TEST_F(RequirementsTest, RowsShowHeldAgainstNeededWithTheirButtons)
{
    game::CFundsHolder& holder = Player(0);
    // 5 wood against a need of 3 shows as "3/3": the held amount is capped at the needed one.
    holder.AddResource(game::CGameResource("wood", 5));
    Build("<Resource type=\"wood\" value=\"3\"/><Resource type=\"heart\" value=\"2\"/>"
          "<Resource type=\"food\" value=\"4\"/><Artefact type=\"mask\" value=\"2\"/>");
    EXPECT_EQ(game::FindRequirementsWidget(*m_Dialog), m_Strip.get());
    // Four entries make three rows, so the food and the mask move up to rows 1 and 2.
    ASSERT_EQ(m_Strip->GetList()->GetItems().size(), 3u) << "heart gets no row";

    ob::gui::CBaseWidget& wood = Row(0);
    EXPECT_EQ(Text(wood, "amount"), "3/3");
    EXPECT_FALSE(Closed(wood, "check"));
    EXPECT_TRUE(Closed(wood, "goto_button"));
    EXPECT_TRUE(Closed(wood, "skip_button"));

    // A resource other than fire cannot be skipped: no skip button.
    ob::gui::CBaseWidget& food = Row(1);
    EXPECT_EQ(Text(food, "amount"), "0/4");
    EXPECT_TRUE(Closed(food, "check"));
    EXPECT_TRUE(Closed(food, "skip_button"));
    EXPECT_FALSE(Closed(food, "goto_button"));

    ob::gui::CBaseWidget& mask = Row(2);
    EXPECT_EQ(Text(mask, "amount"), "0/2");
    // Two masks missing at 4 gems each.
    EXPECT_EQ(Text(mask, "skip_price"), "8");
    EXPECT_FALSE(Hidden(mask, "icon_back"));
    EXPECT_FALSE(Hidden(mask, "artefact_button")) << "the player's collections know the mask";
    EXPECT_EQ(m_Strip->SatisfiedCount(), 1u);
    // The template's frame items are cleared from every row that is not plain.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(game::FindChildWidget(Row(i), "frame_item"), nullptr) << i;

    // Makes a new dialog and strip; the row references above belong to the old ones.
    Build("<Resource type=\"wood\" value=\"3\"/>", true);
    EXPECT_NE(game::FindChildWidget(Row(0), "frame_item"), nullptr) << "a plain row keeps its frame";
}

TEST_F(RequirementsTest, PlainRowsHaveNoButtonsAndUnknownArtefactsNoInfo)
{
    Player(0);
    Build("<Resource type=\"wood\" value=\"3\"/><Artefact type=\"mask\" value=\"1\"/>"
          "<Artefact type=\"unknown_thing\" value=\"2\"/>",
          true);
    for (size_t i = 0; i < 3; ++i)
        for (const char* name : {"skip_button", "check", "goto_button"})
            EXPECT_TRUE(Closed(Row(i), name)) << i << " " << name;
    // An artefact the collections do not know still shows its count, but has no info window to
    // open.
    EXPECT_EQ(Text(Row(2), "amount"), "0/2");
    EXPECT_TRUE(Hidden(Row(2), "artefact_button"));
}

TEST_F(RequirementsTest, NothingSatisfiedOnlyClosesTheOwner)
{
    Player(0);
    Build("<Resource type=\"wood\" value=\"3\"/>");
    m_Strip->FlySatisfiedItems();
    // The dialog's closing needs frames, and it was the parent's modal child, so none is left
    // afterwards.
    Frames(*m_Parent, 40);
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr);
}

TEST_F(RequirementsTest, FireSkipTakesEarnedThenBoughtAndReportsBothParts)
{
    game::CFundsHolder& holder = Player(4, 20);
    // Five fire at 2 gems each make the skip price of 10. It takes the 4 earned gems and 6 of the
    // 20 bought, leaving 14, and the blocker report ends in that "4 6".
    m_Screen->fireCost = 2;
    m_Screen->clusters["blocker_1"] = "cluster_03";
    Build("<Resource type=\"fire\" value=\"5\"/>");
    EXPECT_EQ(Text(Row(0), "skip_price"), "10");
    Press(Row(0), "skip_button");
    EXPECT_EQ(holder.GetResource(ob::ShortString("fire")).GetCount(), 5);
    EXPECT_EQ(m_State.m_Gems.Get(), 0);
    EXPECT_EQ(m_State.m_RealGems.Get(), 14);
    EXPECT_EQ(m_Journal,
              (std::vector<std::string>{"lights 5 cluster_03 fire", "blocker no_quest blocker_1 fire 4 6"}));
}

TEST_F(RequirementsTest, GemsSpentWhileTheConfirmationIsOpenOpenTheBank)
{
    // The mask's 4 gems are there when the confirmation opens, but spending 8 leaves 2. The second
    // check opens the bank, and nothing is granted, paid or reported.
    game::CFundsHolder& holder = Player(10);
    m_Session->proofPurchase = true;
    Build("<Artefact type=\"mask\" value=\"1\"/>");
    Press(Row(0), "skip_button");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*m_Dialog);
    ASSERT_NE(confirm, nullptr);
    holder.SpendGems(8);
    Press(*confirm, "buy_button");
    Frames(*m_Parent, 40);
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*m_Dialog), nullptr);
    EXPECT_EQ(Count("mask"), 0);
    EXPECT_EQ(holder.GetGems(), 2);
    EXPECT_TRUE(m_Journal.empty());
}

TEST_F(RequirementsTest, ArtefactSkipsGrantTheMissingPartOrAssembleTheHead)
{
    game::CFundsHolder& holder = Player(100);
    Give("mask");
    // One mask of three is held, so the row asks 2 x 4 = 8 for the missing two. The relics' row
    // asks just for the idol's 15, and both skips together leave 77 gems. Owner kind 4 is what
    // files the gems under "all chests" below.
    Build("<Artefact type=\"mask\" value=\"3\"/><Artefact type=\"relic_set\" value=\"1\"/>", false, 4);
    EXPECT_EQ(Text(Row(0), "skip_price"), "8");
    EXPECT_EQ(Text(Row(1), "skip_price"), "15") << "the idol: the mask is held";
    Press(Row(0), "skip_button");
    EXPECT_EQ(Count("mask"), 3);
    Press(Row(1), "skip_button");
    EXPECT_EQ(Count("relic_set"), 1);
    EXPECT_EQ(holder.GetGems(), 100 - 8 - 15);
    EXPECT_EQ(m_Services->journal.Count("stat item mask 8 0"), 1u);
    EXPECT_EQ(m_Services->journal.Count("stat gems all chests mask 8 0"), 1u);
}

TEST_F(RequirementsTest, GoToAndInfoButtons)
{
    Player(0);
    Build("<Resource type=\"fire\" value=\"2\"/><Artefact type=\"mask\" value=\"1\"/>");
    Press(Row(1), "artefact_button");
    EXPECT_NE(ModalChild<game::CArtefactInfoWindow>(*m_Dialog), nullptr);
    // The info window lies over the dialog and has to go before the next button is pressed.
    m_Dialog->CloseModalChild();
    Press(Row(1), "goto_button");
    // The dialog is gone at once, with no frames run. With no event screen open, the trip is a
    // plain "go_to".
    EXPECT_EQ(m_Parent->GetModalChild(), nullptr);
    EXPECT_EQ(m_Journal, std::vector<std::string>{"go_to mask"});
}

} // namespace
