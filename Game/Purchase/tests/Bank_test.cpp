// The bank: options read from "BankOption" elements with their log lines, prefixes and groups, the
// gems an option grants, prices routed to the open bank window, and the map's one bank behind the
// map model, the purchase layer and the bank windows.

#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseItem.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Purchase/MapBankServices.h"
#include "Game/Services/EconomyBank.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseMapBank.h"
#include "engine/core/CSettingsGroup.h"
#include "testing/LogCapture.h"
#include "testing/PurchaseRecorders.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using Lines = std::vector<std::string>;

// The "BankOptions" element of a document.
struct BankXml
{
    // Parses the options wrapped in a root element. A failed parse prints the whole text, which
    // shows which literal was malformed.
    explicit BankXml(const std::string& options)
    {
        const std::string text =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><BankOptions>" + options + "</BankOptions>";
        EXPECT_TRUE(root->ReadXml(text.data(), text.size())) << text;
        element = root->FindGroup(ob::ShortString("BankOptions"));
        EXPECT_NE(element, nullptr);
    }
    ob::core::SettingsGroupPtr root = ob::core::CSettingsGroup::MakeEmpty();
    // Points into the tree that root owns, so it is valid only while this BankXml lives.
    ob::core::CSettingsGroup* element = nullptr;
};

TEST(Bank, OptionsAreReadAndLogged)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.txt");
    // Covers an element of another name, which is skipped, an empty amount, which reads as 0, and
    // an id used twice.
    BankXml xml(R"(<BankOption id="1" crystals="100" bonus="10" purchase_id="p1" image="pack1" price="199"/>
                   <Other id="9"/>
                   <BankOption id="2" crystals="" purchase_id="p2"/>
                   <BankOption id="1" crystals="150" purchase_id="p1b"/>)");
    CBank bank;
    bank.Load(*xml.element, "crystals", "crystals");

    const CBank::Options options = bank.GetOptions("crystals_");
    // Three options are read but two keys remain, since both elements with id "1" become
    // "crystals_1".
    ASSERT_EQ(options.size(), 2u);
    const CBankOption& second = options.at("crystals_2");
    EXPECT_EQ(second.m_Amount, 0);
    EXPECT_EQ(second.m_Bonus, 0);
    // The later option of a key replaces the earlier.
    EXPECT_EQ(options.at("crystals_1").m_Amount, 150);
    EXPECT_EQ(options.at("crystals_1").m_PurchaseId, "p1b");

    const std::string text = log.Text();
    for (const char* line :
         {"[CBank][1]: BankOption\n", "[CBank][1]: Load: crystals_1\n",
          "[CBankOption][1]: #####################################\n", "[CBankOption][1]: m_Id: crystals_1\n",
          "[CBankOption][1]: Bonus: 10\n", "[CBankOption][1]: purchase_id: p1\n",
          "[CBankOption][1]: m_ImageId: pack1\n", "[CBankOption][1]: m_CentPrice: 199\n",
          "[CBankOption][1]: _____________________________________\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Logged once per element, so the replaced option shows up as well.
    EXPECT_EQ(log.Count("Load: crystals_1"), 2u);
    // Only the first option's amount contains "100", so finding it nowhere in the log proves the
    // point.
    EXPECT_EQ(text.find("100"), std::string::npos) << "the amount is not logged";

    // The bank above holds the later "crystals_1", so the first element is loaded alone to check
    // each of its fields.
    BankXml first(
        R"(<BankOption id="1" crystals="100" bonus="10" purchase_id="p1" image="pack1" price="199"/>)");
    CBank fresh;
    fresh.Load(*first.element, "crystals", "crystals");
    const CBankOption option = fresh.GetOptions("crystals").at("crystals_1");
    EXPECT_EQ(option.m_Id, "crystals_1");
    EXPECT_EQ(option.m_Group, "crystals");
    EXPECT_EQ(option.m_Amount, 100);
    EXPECT_EQ(option.m_Bonus, 10);
    EXPECT_EQ(option.m_PurchaseId, "p1");
    EXPECT_EQ(option.m_ImageId, "pack1");
    EXPECT_EQ(option.m_CentPrice, 199);
}

// One bad attribute drops the whole option, even if its amount is valid: option 3 fails on its
// bonus and option 4 on the blank before its price. 99999999999 is a whole number but exceeds
// 2147483647, the largest 32-bit int.
TEST(Bank, AnAttributeThatIsNotAWholeNumberRejectsItsOption)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.txt");
    BankXml xml(R"(<BankOption id="1" quantity="5"/>
                   <BankOption id="2" quantity="1.5"/>
                   <BankOption id="3" quantity="4" bonus="x"/>
                   <BankOption id="4" quantity="4" price=" 7"/>
                   <BankOption id="5" quantity="99999999999"/>)");
    CBank bank;
    // The amount's attribute need not share the group's name: keys start with "energy" while the
    // amount is read from "quantity".
    bank.Load(*xml.element, "energy", "quantity");
    // An empty prefix matches every key, so this counts all the options that were accepted.
    EXPECT_EQ(bank.GetOptions("").size(), 1u);
    EXPECT_EQ(bank.GetOptions("").begin()->second.m_Amount, 5);
    // The space after the id ends the key, so "energy_2 " could not match a longer key such as
    // "energy_20".
    for (const char* id : {"energy_2 ", "energy_3 ", "energy_4 ", "energy_5 "})
        EXPECT_EQ(log.Count(std::string("Option ") + id), 1u) << id;

    CBank empty;
    BankXml none("");
    empty.Load(*none.element, "crystals", "crystals");
    EXPECT_TRUE(empty.GetOptions("").empty());
}

TEST(Bank, PrefixesGroupsAndGrants)
{
    testing_support::PurchaseRecordingServices seams;
    CBank& bank = *seams.bank;
    // The arguments are key, group, purchase id, amount, image and price in cents.
    bank.AddOption(CBankOption("crystals_1", "crystals", "c1", 100, "i", 199));
    bank.AddOption(CBankOption("sale_crystals_1", "sale_crystals", "s1", 300, "i", 299));
    bank.AddOption(CBankOption("energy_1", "energy", "e1", 10, "i", 99));
    bank.AddOption(CBankOption("sale_energy_1", "sale_energy", "se1", 20, "i", 99));

    // A prefix has to match from the start of the key, so "sale_crystals_1" is left out although
    // it contains "crystals_".
    const CBank::Options crystals = bank.GetOptions("crystals_");
    ASSERT_EQ(crystals.size(), 1u);
    EXPECT_EQ(crystals.begin()->first, "crystals_1");
    // A full key is a prefix of itself, which makes this a lookup of one option.
    EXPECT_EQ(bank.GetOptions("crystals_1").size(), 1u);

    // Groups are compared whole: removing "energy" leaves "sale_energy" in place.
    bank.RemoveGroup("energy");
    EXPECT_TRUE(bank.GetOptions("energy").empty());
    EXPECT_EQ(bank.GetOptions("sale_energy").size(), 1u);

    bank.GetOptions("sale_crystals").at("sale_crystals_1").GrantGems();
    EXPECT_EQ(seams.gems->Total(), 300);
    bank.GetOptions("sale_energy").at("sale_energy_1").GrantGems();
    // Still 300: the energy option's 20 is not added, since it grants no gems.
    EXPECT_EQ(seams.gems->Total(), 300);
}

TEST(Bank, PricesGoToTheOpenWindowWhileItIsOpen)
{
    CBank bank;
    bank.AddOption(CBankOption("crystals_1", "crystals", "p1", 100, "i", 199));
    bank.AddOption(CBankOption("crystals_2", "crystals", "p2", 200, "i", 399));
    const purchase::CPurchaseItem item("p2", {{"price", "4.99"}, {"currency", "$"}});
    // No window is open yet, so this price goes nowhere; the log checked below holds only the
    // later call's line.
    bank.ShowPrice(item);

    auto window = std::make_shared<testing_support::BankWindowRecorder>();
    bank.SetOpenWindow(window);
    bank.ShowPrice(item);
    // No option has the purchase id "nothing", so the window is not called.
    bank.ShowPrice(purchase::CPurchaseItem("nothing", {}));
    // The item's product id "p2" is matched to the option's purchase id, and the window is given
    // the option "crystals_2".
    EXPECT_EQ(window->log.Lines(), Lines{"price crystals_2 4.99 $"});

    // Another window closing leaves this one open; a window that is gone is no longer called.
    testing_support::BankWindowRecorder other;
    bank.ClearOpenWindow(&other);
    EXPECT_EQ(bank.OpenWindow(), window);
    // The bank holds the window weakly, so dropping the last owner is enough to close it for the
    // bank.
    window.reset();
    EXPECT_EQ(bank.OpenWindow(), nullptr);
}

TEST(Bank, TheMapsBankMakesAnItemPerCrystalsOption)
{
    BankXml xml(R"(<BankOption id="1" crystals="100" purchase_id="store.c1"/>
                   <BankOption id="2" crystals="200" purchase_id="store.c2"/>)");
    CBank bank;
    // Added before the load to show that an option outside the crystals group gets no purchase
    // item.
    bank.AddOption(CBankOption("energy_1", "energy", "store.e1", 10, "i", 99));
    game::LoadMapBank(bank, *xml.element);
    purchase::CPurchaseManager& manager = purchase::CPurchaseManager::Instance();
    EXPECT_EQ(manager.GetItem("store.c2")->Get("purchaseId"), "store.c2");
    // FindKeptItem is needed here, since GetItem would return a new empty item instead of null.
    EXPECT_EQ(manager.FindKeptItem("store.e1"), nullptr);
    // The manager is shared by the whole process, so the items are dropped for the tests that
    // follow.
    manager.Shutdown();
}

// Records the view's key, which shows that the bank's option was translated on its way to the
// window. The currency is not recorded.
class RecordingOpenWindow final : public game::IOpenBankWindow
{
public:
    void OnOptionPriceAvailable(const game::BankOptionView& option, const std::string& price,
                                const std::string&) override
    {
        log.push_back("price " + option.key + " " + price);
    }
    void UpdateCounters() override { log.push_back("counters"); }
    void OnOptionBought(const game::BankOptionView& option) override
    {
        log.push_back("bought " + option.key);
    }
    void ShowErrorAndClose() override { log.push_back("error"); }
    Lines log;
};

TEST(Bank, TheMapsOneBankServesTheMapThePurchasesAndTheWindows)
{
    const game::MapBankServices bank = game::MakeMapBankServices();
    EXPECT_EQ(bank.purchase->CurrentBank(), nullptr) << "no map loaded";
    // Without a loaded map the result is an empty list, not a failure.
    EXPECT_TRUE(bank.economy->GetOptions("crystals").empty());
    RecordingOpenWindow window;
    // Registered before any bank exists, so the load below has to pass it on.
    bank.economy->SetOpenWindow(&window);

    BankXml xml(
        R"(<BankOption id="2" crystals="200" bonus="20" purchase_id="store.c2" image="p2" price="199"/>
                   <BankOption id="1" crystals="100" purchase_id="store.c1"/>)");
    // The document lists id 2 first, yet the ids come back in key order: "crystals_1", then
    // "crystals_2".
    EXPECT_EQ(bank.map->LoadBankOptions(*xml.element), (Lines{"store.c1", "store.c2"}));
    const std::shared_ptr<CBank> current = bank.purchase->CurrentBank();
    ASSERT_NE(current, nullptr);
    // Kept in a local because the reference taken below points into it.
    const game::BankOptions views = bank.economy->GetOptions("crystals");
    ASSERT_EQ(views.size(), 2u);
    const game::BankOptionView& second = views.at("crystals_2");
    EXPECT_EQ(second.group, "crystals");
    EXPECT_EQ(second.amount, 200);
    EXPECT_EQ(second.bonus, 20);
    EXPECT_EQ(second.purchaseId, "store.c2");
    EXPECT_EQ(second.image, "p2");
    EXPECT_EQ(second.centPrice, 199);

    // The window registered before the map's load is the new bank's open window.
    const std::shared_ptr<game::IPurchaseBankWindow> open = current->OpenWindow();
    ASSERT_NE(open, nullptr);
    // Called through the bank's side of the link, so the line in the window's log proves the whole
    // path from bank to window.
    open->OnOptionPriceAvailable(current->GetOptions("crystals_2").at("crystals_2"), "1.99", "EUR");
    open->OnOptionBought(current->GetOptions("crystals_1").at("crystals_1"));
    EXPECT_EQ(window.log, (Lines{"price crystals_2 1.99", "bought crystals_1"}));

    RecordingOpenWindow other;
    bank.economy->ClearOpenWindow(&other);
    // The window "other" was not registered, so its request is ignored.
    EXPECT_NE(current->OpenWindow(), nullptr) << "only the open window takes itself back";
    // The window is held as a plain pointer, so it has to be taken back before this local object
    // is destroyed.
    bank.economy->ClearOpenWindow(&window);
    EXPECT_EQ(current->OpenWindow(), nullptr);

    bank.map->CreatePurchaseItem("store.c2");
    purchase::CPurchaseManager& manager = purchase::CPurchaseManager::Instance();
    // No billing type was selected in this test; without a backend the manager makes a plain item
    // and keeps it just the same.
    EXPECT_EQ(manager.GetItem("store.c2")->Get("purchaseId"), "store.c2");
    manager.Shutdown();
}

} // namespace
