// The shop: the catalogue read from its XML, the rows of offers, the offer widgets, and the purchase
// with its bank, confirmation and bargain windows.

#include "EconomyWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/CShopWindow.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/gui/KeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using game::CShopItem;
using game::CShopWindow;

// Adds the XML declaration, so callers pass the root element alone. Malformed XML marks the test
// as failed but a document is still returned, and the test goes on with it.
ob::core::SettingsGroupPtr Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
    return document;
}

// Reading a catalogue needs no window or service, so this is a plain test without the fixture.
TEST(ShopCatalogueTest, CategoriesAndOffersAsTheFileHasThem)
{
    const game::ShopCatalogue catalogue = game::ReadShopCatalogue(*Document(
        "<shop><food id=\"food\"><item id=\"f1\" amount=\"1\" price=\"2\"/></food>"
        "<gold id=\"gold\"><item id=\"g1\" amount=\"100\" price=\"15\" discont=\"20\" image=\"img_g\" "
        "discont_image=\"img_d\"/><item id=\"g2\"/></gold>"
        "<stone id=\"stone\"><item id=\"s1\" amount=\"3\"/></stone>"
        "<food id=\"food\"><item id=\"f2\" amount=\"5\" price=\"6\"/><item id=\"f3\"/></food></shop>"));
    ASSERT_EQ(catalogue.size(), 3u);
    const auto& food = catalogue.at("food");
    // The file has two food categories under one key. The second replaces the first whole, so f1
    // is gone and not merged with f2 and f3; that is also why four categories give a size of 3.
    ASSERT_EQ(food.size(), 2u) << "the later category wins";
    EXPECT_EQ(food[0].id.View(), "f2");
    EXPECT_EQ(food[1].id.View(), "f3");
    const CShopItem& gold = catalogue.at("gold").at(0);
    EXPECT_EQ(gold.resourceName, "gold");
    EXPECT_EQ(gold.amount, 100);
    EXPECT_EQ(gold.price, 15);
    // The file's discont attribute arrives as bonus, and discont_image as bonusImage. It is an
    // extra amount, not a lower price.
    EXPECT_EQ(gold.bonus, 20);
    EXPECT_EQ(gold.image.View(), "img_g");
    EXPECT_EQ(gold.bonusImage.View(), "img_d");
    const CShopItem& bare = catalogue.at("gold").at(1);
    // Attributes left out of the XML are read as 0, and the offer is kept.
    EXPECT_EQ(bare.amount + bare.price + bare.bonus, 0);
    // Reading keeps categories that the shop has no row for; leaving stone out is the shop
    // window's choice, tested below.
    EXPECT_EQ(catalogue.count("stone"), 1u);

    // A document with another root gives an empty catalogue and no failure.
    EXPECT_TRUE(game::ReadShopCatalogue(*Document("<other/>")).empty());
}

class ShopTest : public econwin_test::EconomyWindowsTest
{
protected:
    // The catalogue is set outside the fixture's objects and would last into the next test, so
    // TearDown has to reset it.
    void SetUp() override
    {
        EconomyWindowsTest::SetUp();
        // food_s has a bonus and food_m has none, which gives both looks of an offer. Stone is
        // there to show that it gets no widget.
        game::SetShopCatalogue(game::ReadShopCatalogue(*Document(
            "<shop><food id=\"food\"><item id=\"food_s\" amount=\"100\" discont=\"20\" price=\"15\" "
            "image=\"img_food_pack\"/><item id=\"food_m\" amount=\"50\" price=\"5\"/></food>"
            "<gold id=\"gold\"><item id=\"gold_s\" amount=\"10\" price=\"3\"/></gold>"
            "<stone id=\"stone\"><item id=\"stone_s\" amount=\"1\" price=\"1\"/></stone></shop>")));
    }
    void TearDown() override
    {
        game::ResetShopCatalogue();
        EconomyWindowsTest::TearDown();
    }

    // Looks through the direct children and keeps their order. The pointers stay owned by the shop
    // and are good while it is open.
    std::vector<game::CShopItemWidget*> Items(CShopWindow& shop)
    {
        std::vector<game::CShopItemWidget*> items;
        for (const ob::gui::WidgetPtr& child : shop.GetChildren())
            if (auto* item = dynamic_cast<game::CShopItemWidget*>(child.get()))
                items.push_back(item);
        return items;
    }
    game::CShopItemWidget* Item(CShopWindow& shop, const char* id)
    {
        for (game::CShopItemWidget* item : Items(shop))
            if (item->GetOffer().id.View() == id)
                return item;
        // An unknown id is reported here and gives null, so callers have to check the pointer
        // before using it.
        ADD_FAILURE() << id;
        return nullptr;
    }
    // Presses the offer's buy button, which raises "pressed" on the offer widget.
    void PressOffer(CShopWindow& shop, const char* id)
    {
        game::CShopItemWidget* item = Item(shop, id);
        ASSERT_NE(item, nullptr);
        // The search starts at the offer and not at the shop, because all offers come from one
        // template and their buttons share the id "buy_button".
        Press(*item, "buy_button");
    }
    int32_t Food() { return game::CFundsHolder::Instance()->GetResource(ob::ShortString("food")).GetCount(); }
};

TEST_F(ShopTest, RowsOfFoodGoldAndWoodFromTheTemplateOffsets)
{
    Holder(0, 0);
    CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    ASSERT_EQ(Items(*shop).size(), 3u) << "stone is never shown";
    // The template declares the container disabled, so the shop itself must have enabled it.
    EXPECT_FALSE(Disabled(*shop, "main_container"));
    game::CShopItemWidget* food1 = Item(*shop, "food_s");
    game::CShopItemWidget* food2 = Item(*shop, "food_m");
    game::CShopItemWidget* gold = Item(*shop, "gold_s");
    ASSERT_TRUE(food1 != nullptr && food2 != nullptr && gold != nullptr);
    // The name is the template's and so the same for all offers; they can be told apart only by
    // the offer's id.
    EXPECT_EQ(food1->GetName().View(), "shop_item_widget");
    // left_offset 10, top_offset 20, dx 5, dy 7, offers of 50 x 40, moved right by main_container's 30.
    struct Case
    {
        game::CShopItemWidget* item;
        float x, y;
    };
    // The first offer stands at x = 10 + 30 = 40 and y = 20. The next in its row moves by a width
    // and a gap, 40 + 50 + 5 = 95. Gold starts a new row a height and a gap lower, 20 + 40 + 7 =
    // 67.
    for (const Case& c : {Case{food1, 40.0f, 20.0f}, Case{food2, 95.0f, 20.0f}, Case{gold, 40.0f, 67.0f}})
    {
        EXPECT_FLOAT_EQ(c.item->GetPosition().x, c.x) << c.item->GetOffer().id.View();
        EXPECT_FLOAT_EQ(c.item->GetPosition().y, c.y) << c.item->GetOffer().id.View();
    }
}

TEST_F(ShopTest, OfferWidgetShowsAmountPriceAndBonus)
{
    Holder(0, 0);
    CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    game::CShopItemWidget* bonus = Item(*shop, "food_s");
    game::CShopItemWidget* plain = Item(*shop, "food_m");
    ASSERT_TRUE(bonus != nullptr && plain != nullptr);
    // The amount label shows the 100 without the bonus, which has its own label; the sum appears
    // only in the bargain window.
    EXPECT_EQ(Text(*bonus, "amount"), "100");
    EXPECT_EQ(Text(*bonus, "price_label"), "15");
    EXPECT_EQ(Text(*bonus, "discont"), "+20");
    EXPECT_FALSE(Hidden(*bonus, "discont"));
    EXPECT_FALSE(Hidden(*bonus, "discont_image"));
    EXPECT_TRUE(Hidden(*plain, "discont"));
    EXPECT_TRUE(Hidden(*plain, "discont_image"));
}

TEST_F(ShopTest, BuyingTakesEarnedGemsFirstAndCountersFollow)
{
    // 15 exactly: 10 earned and 5 bought.
    Holder(10, 5);
    CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    EXPECT_EQ(Text(*shop, "gems_count"), "15");
    PressOffer(*shop, "food_s");
    // The offer's amount and bonus are both granted, 100 + 20 = 120, for one price of 15.
    EXPECT_EQ(Food(), 120);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 0);
    EXPECT_EQ(m_State.m_Gems.Get(), 0);
    // One purchase writes two stat lines, for "no_quest" and for "all". Both end in the split of
    // the payment, 10 earned and 5 bought.
    EXPECT_EQ(
        m_Services->journal.With("stat "),
        (std::vector<std::string>{"stat gems no_quest food food_s 10 5", "stat gems all food food_s 10 5"}));
    // The counters are read without reopening the shop, so an open window has to follow the funds.
    EXPECT_EQ(Text(*shop, "gems_count"), "0");
    EXPECT_EQ(Text(*shop, "resources_food"), "120");
    auto* bargain = ModalChild<game::CBargainWindow>(*shop);
    ASSERT_NE(bargain, nullptr);
    EXPECT_EQ(Text(*bargain, "value"), "120");
}

TEST_F(ShopTest, TooFewGemsOpenTheBankAndTakeNothing)
{
    Holder(14, 0);
    // The confirmation is switched on, and still the bank opens straight after the press: the
    // funds are checked before the player is asked.
    m_Session->proofPurchase = true;
    CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    PressOffer(*shop, "food_s");
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*shop), nullptr);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 14);
    EXPECT_EQ(Food(), 0);
    EXPECT_TRUE(m_Services->journal.With("stat ").empty());
}

TEST_F(ShopTest, ConfirmationDecidesThePurchase)
{
    struct Case
    {
        const char* name;
        const char* press; // the confirmation's button, or null for Escape
        int gemsWhileOpen; // the gems when the confirmation closes
        int food;
        bool bargain;
        bool bank;
    };
    // In the last case the player accepts, but with 10 gems left against a price of 15. The
    // purchase must check again at that point and lead to the bank, with no food granted.
    const Case cases[] = {
        {"refused", "no_button", 20, 0, false, false},
        {"escape", nullptr, 20, 0, false, false},
        {"bought", "buy_button", 20, 120, true, false},
        {"gems dropped meanwhile", "buy_button", 10, 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Holder(20, 0);
        m_Session->proofPurchase = true;
        CShopWindow* shop = game::OpenShopWindow(*m_Parent);
        PressOffer(*shop, "food_s");
        auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(*shop);
        ASSERT_NE(confirm, nullptr);
        // Opening the question must not reserve or take gems.
        EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 20) << "nothing before the answer";
        m_State.m_Gems.Set(c.gemsWhileOpen);
        if (c.press != nullptr)
            Press(*confirm, c.press);
        else
            confirm->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
        // The shop stays open after a purchase, so its pointer remains good here and the
        // confirmation's disappearance is enough to wait for.
        ASSERT_TRUE(FramesUntil(
            *m_Parent, [&] { return ModalChild<game::CPurchaseConfirmWindow>(*shop) == nullptr; }, 60));
        EXPECT_EQ(Food(), c.food);
        // The price is taken only along with the food: 20 - 15 = 5 when bought, otherwise the
        // amount set during the confirmation.
        EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(),
                  c.food > 0 ? c.gemsWhileOpen - 15 : c.gemsWhileOpen);
        EXPECT_EQ(ModalChild<game::CBargainWindow>(*shop) != nullptr, c.bargain);
        EXPECT_EQ(ModalChild<game::CCrystalsBankWindow>(*shop) != nullptr, c.bank);
        // Closes the shop itself, along with any bank or bargain window on it, and lets two frames
        // pass before the next case opens its own.
        m_Parent->CloseModalChild();
        Frames(*m_Parent, 2);
    }
}

TEST_F(ShopTest, WindowButtonsAndAMissingFile)
{
    Holder(0, 0);
    CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    Press(*shop, "add_gems");
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(*shop), nullptr);
    shop->CloseModalChild();
    // The handler holds a reference to this local, which is fine because the test waits for the
    // shop to close before the variable goes out of scope.
    bool closed = false;
    shop->closed.Connect([&](int) { closed = true; });
    Press(*shop, "close_button");
    EXPECT_TRUE(FramesUntil(
        *m_Parent, [&] { return closed; }, 60));

    // No "properties/shop.xml" where the file access points look: empty rows and a log line.
    game::ResetShopCatalogue();
    // With the catalogue from SetUp dropped, opening the shop makes it look for the file itself. A
    // missing file must still give a window.
    CShopWindow* empty = game::OpenShopWindow(*m_Parent);
    EXPECT_TRUE(Items(*empty).empty());
    // A count of one also shows that the first shop, which had a catalogue, didn't try to read the
    // file.
    EXPECT_EQ(m_Log.Count("Couldn't read 'properties/shop.xml'"), 1u);
}

} // namespace
