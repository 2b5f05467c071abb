// The event's energy bank over a running event: the "energy" options that have a buy button, one
// price thread for their products, prices, balances and purchases that arrive on other threads and
// show only after the next update, the purchase's bargain window and its "start-event", and a window
// closed while its prices are still being asked for.

#include "Game/Events/Windows/CEventEnergyBankWindow.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Windows/EventDialogsServices.h"
#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseHandler.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/file.h"
#include "os/text.h"
#include "outside/shell/ShellStandIn.h"
#include "testing/EconomyWindowsStandIns.h"
#include "testing/MapAssets.h"
#include "testing/PressWidget.h"
#include "testing/PurchaseRecorders.h"
#include "testing/TempDir.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

using testing_support::Text;

// Library registered along with both layouts of the fixture. The buttons from BankLayout() name
// template "b", and "b" takes its label from "l", so the two ids have to stay in step with the
// layout strings.
const char kTemplates[] = R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/>
    <label_template id="l"/></GUITemplates>)";

// Widget names are a fixed prefix plus the option's key, and the key is group and number joined by
// "_": option 1 of "energy" gets "value_energy_1", "bonus_energy_1" and "buy_button_energy_1".
// Rename one here and the window no longer finds it.
std::string BankLayout()
{
    std::string xml =
        R"(<?xml version="1.0"?><GUI><window id="store_energy_window" width="400" height="300">)";
    xml += R"(<label_widget id="energy_value"/>)";
    // "sale_energy_1" gets the full set of widgets, so when the window leaves it blank the reason
    // is its group and not a gap in the layout.
    for (const char* key : {"energy_1", "sale_energy_1"})
        xml += std::string("<label_widget id=\"value_") + key + "\"/><label_widget id=\"bonus_" + key +
               "\"/><button_widget id=\"buy_button_" + key +
               "\" button_template=\"b\" width=\"60\" height=\"20\"/>";
    // Labels but no buy button: the window must skip this option, and the empty label proves that
    // it did.
    xml += R"(<label_widget id="value_energy_2"/><label_widget id="bonus_energy_2"/>)";
    for (const char* button : {"close_button", "network_pending_cancel_button"})
        xml += std::string("<button_widget id=\"") + button +
               "\" button_template=\"b\" width=\"40\" height=\"20\"/>";
    // Every button a place of its own, so that a press lands on the one it means.
    return testing_support::PlaceButtons(xml + "</window></GUI>");
}

const char kBargainLayout[] =
    R"(<?xml version="1.0"?><GUI><window id="bargain_window" width="200" height="100">
    <label_widget id="value"/><image_widget id="icon"/><image_widget id="frame"/></window></GUI>)";

class EnergyBank : public event_map_test::EventMapTest
{
protected:
    // The member scopes below have already put the scripted bank, store and user in place when
    // this runs, so a window opened after SetUp sees the doubles. A test that wants other
    // conditions, such as an empty user id, changes the doubles before it calls OpenBank().
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        ASSERT_TRUE(m_Assets.AddGui("store_energy_window", BankLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("bargain_window", kBargainLayout, kTemplates));
        // The arguments are group, number, amount, bonus and product id. This line becomes option
        // "energy_1", shown as "50" with "+10" and bought or priced as "pack_1".
        m_Bank->Add("energy", 1, 50, 10, "pack_1");
        m_Bank->Add("energy", 2, 120, 30, "pack_2"); // the layout has no button for it
        m_Bank->Add("sale_energy", 1, 500, 0, "sale_pack");
        m_Bank->Add("crystals", 1, 100, 10, "gems_1");
        // The running event starts with 3 energy, the number "energy_value" shows until the window
        // refreshes. Later totals in the tests build on it.
        m_Event = MakeEvent(R"({"resources": {"energy": 3}})");
        m_Schedule->SetCurrentEventForTests(m_Event);
        m_Parent = ob::misc::MakeRef<game::CWindow>();
        m_Parent->SetSize(1024, 768);
    }
    // The order matters. Dropping the parent lets go of the windows, Release() frees a price
    // thread that a test left held, and only then can the count of running threads fall to zero.
    // The services and the window environment must outlast those threads, so they go last.
    void TearDown() override
    {
        m_Parent = nullptr;
        m_Store->Release();
        // There is no deadline here: the loop ends only because the store was released just
        // before. Without that, a test that stops early between Hold() and Release() would spin
        // for good.
        while (game::RunningBankPriceThreads() > 0)
            std::this_thread::yield();
        game::SetWindowEnvironment({});
        EventMapTest::TearDown();
    }

    // The parent owns the window as its modal child. The reference is borrowed and ends when the
    // parent closes the child.
    game::CEventEnergyBankWindow& OpenBank()
    {
        return *game::OpenCenteredWindow<game::CEventEnergyBankWindow>(*m_Parent);
    }
    // A name that is missing or belongs to no button gives false too, so a caller that expects an
    // enabled button should also check something on the button itself, as the price test does with
    // its text.
    static bool Disabled(const ob::gui::CBaseWidget& root, const char* name)
    {
        auto* button = dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(root, name));
        return button != nullptr && button->GetState() == ob::gui::kButtonDisabled;
    }
    // A player's press on the named button (testing/PressWidget.h).
    static void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // Runs the call on a thread of its own, as the purchase layer may.
    template <class F> static void OnOtherThread(F f) { std::thread(std::move(f)).join(); }

    game_test::CMapAssets m_Assets;
    std::shared_ptr<testing_support::ScriptedBank> m_Bank = std::make_shared<testing_support::ScriptedBank>();
    std::shared_ptr<testing_support::ScriptedStore> m_Store =
        std::make_shared<testing_support::ScriptedStore>();
    std::shared_ptr<testing_support::ScriptedUser> m_User = std::make_shared<testing_support::ScriptedUser>();
    // Each scope is built from the double declared above it. Members are initialised in order of
    // declaration, so the doubles must stay first.
    game::CScopedService<game::IEconomyBank> m_BankScope{m_Bank};
    game::CScopedService<game::IBankPurchases> m_StoreScope{m_Store};
    game::CScopedService<game::IUserIdentity> m_UserScope{m_User};
    ob::misc::CRefPtr<game::CWindow> m_Parent;
};

// Follows one option from the bank's list to its price on the button, with three options beside it
// that must drop out: one without a button and two of other groups.
TEST_F(EnergyBank, ListsTheEnergyOptionsWithButtonsAndAsksTheirPricesOnAThread)
{
    game::CEventEnergyBankWindow& window = OpenBank();
    EXPECT_EQ(m_Bank->openWindow, &window);
    EXPECT_EQ(game::CEventEnergyBankWindow::Open(), &window);
    EXPECT_EQ(Text(window, "energy_value"), "3");
    EXPECT_EQ(Text(window, "value_energy_1"), "50");
    EXPECT_EQ(Text(window, "bonus_energy_1"), "+10");
    EXPECT_EQ(Text(window, "value_energy_2"), "") << "no button, no value";
    EXPECT_EQ(Text(window, "value_sale_energy_1"), "") << "another group";
    // The request is made on the window's price thread, so reading the list without this wait
    // could find it still empty.
    m_Store->WaitForRequests(1);
    const auto requests = m_Store->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // One request carries the whole product list. "pack_2" is left out for want of a button,
    // "sale_pack" and "gems_1" for their groups.
    EXPECT_EQ(requests[0].first, std::vector<std::string>{"pack_1"});
    EXPECT_NE(requests[0].second, std::this_thread::get_id());

    // Prices come from another thread and show only with the next update; another group's is dropped.
    const game::BankOptionView energy = m_Bank->options["energy_1"];
    // Both views are copies taken on the test's thread, so the other thread does not touch the
    // scripted bank.
    const game::BankOptionView sale = m_Bank->options["sale_energy_1"];
    OnOtherThread(
        [&]
        {
            window.OnOptionPriceAvailable(energy, "4.99", "$");
            window.OnOptionPriceAvailable(sale, "1.99", "$");
        });
    EXPECT_EQ(Text(window, "buy_button_energy_1"), "");
    window.Update();
    // Amount and currency are joined with a space, "4.99" and "$" giving "4.99 $". Before the
    // update the text was empty, which shows that the call itself only stored the price.
    EXPECT_EQ(Text(window, "buy_button_energy_1"), "4.99 $");
    EXPECT_FALSE(Disabled(window, "buy_button_energy_1"));
    EXPECT_EQ(Text(window, "buy_button_sale_energy_1"), "");
}

// Three energy values keep the stages apart: 3 when the window opens, 8 put into the event by
// hand, and 63 from the "start-event" answer, which is 3 plus the bought 50 and its bonus of 10.
TEST_F(EnergyBank, APurchaseShowsTheBargainAndReadsTheEventsResourcesAgain)
{
    // Scripted before the purchase, because the window sends "start-event" on its own once the
    // purchase is applied.
    ScriptStatus("start-event", 0, R"("data": {"resources": {"energy": 63}})");
    game::CEventEnergyBankWindow& window = OpenBank();
    Press(window, "buy_button_energy_1");
    // The store is handed the product id, not the option key "energy_1".
    EXPECT_EQ(m_Store->purchases, std::vector<std::string>{"pack_1"});
    // A press in the window off its buttons.
    const testing_support::WidgetPlace middle = testing_support::PlaceOf(window);
    testing_support::ClickAt(*middle.root, middle.centre);
    EXPECT_EQ(m_Store->purchases.size(), 1u) << "not a buy button";

    // The purchase and a refresh of the counters come from another thread while the event holds
    // more energy than the window shows: no widget changes before the window's next update.
    const game::BankOptionView energy = m_Bank->options["energy_1"];
    Json::Value more;
    more["resources"]["energy"] = 8;
    // The event now holds 8 while the label still says 3, so a label written straight from the
    // other thread would show up in the checks before Update().
    m_Event->ReadResources(more);
    OnOtherThread(
        [&]
        {
            window.OnOptionBought(energy);
            window.UpdateCounters();
        });
    EXPECT_EQ(Text(window, "energy_value"), "3");
    EXPECT_EQ(window.GetResult(), 0);
    EXPECT_EQ(window.GetModalChild(), nullptr);
    window.Update();
    EXPECT_EQ(window.GetResult(), 1);
    // Only a change from 3 is asked for at this point; the final 63 depends on the answer and is
    // polled for below.
    EXPECT_NE(Text(window, "energy_value"), "3") << "the refresh shows with the update";
    auto* bargain = dynamic_cast<game::CBargainWindow*>(window.GetModalChild().get());
    ASSERT_NE(bargain, nullptr);
    // The bargain shows amount and bonus together: 50 + 10.
    EXPECT_EQ(Text(*bargain, "value"), "60");
    // The answer arrives only while the event client is being polled, so the label cannot be
    // checked straight after the update.
    ASSERT_TRUE(
        testing_support::PollUntil(*m_EventClient, [&] { return Text(window, "energy_value") == "63"; }));
    EXPECT_EQ(Count("start-event"), 1u);
    EXPECT_EQ(m_Event->GetEnergy(), 63);
}

TEST_F(EnergyBank, TheServicesOpenTheBankAndAClosedBankIsForgotten)
{
    ob::misc::CRefPtr<game::CWindow> guard = m_Parent;
    game::CScopedService<game::IHogEventEnergyBank> hogScope{game::IHogEventEnergyBank::CreateDouble()};
    game::CScopedService<game::IEventSideWindows> sideScope{game::IEventSideWindows::CreateDouble()};
    game::InstallEventDialogsServices();
    // -1 is a value the close does not give, so the 0 checked later proves that the callback ran.
    int result = -1;
    // Held before the window opens, so the prices cannot be answered until the test has closed it.
    m_Store->Hold();
    ASSERT_TRUE(
        game::Service<game::IHogEventEnergyBank>()->Open(*m_Parent, [&result](int r) { result = r; }));
    auto* window = dynamic_cast<game::CEventEnergyBankWindow*>(m_Parent->GetModalChild().get());
    ASSERT_NE(window, nullptr);
    // Makes sure the request is really under way; closing earlier would test a window whose thread
    // had not asked yet.
    m_Store->WaitForRequests(1);
    // Closed while its prices are still asked for: the thread holds nothing of it.
    Press(*window, "close_button");
    // The raw window pointer must not be used from here on. What follows looks only at the
    // callback's result, the static Open() and the bank's link.
    m_Parent->CloseModalChild();
    m_Parent->UpdateTree();
    m_Parent->UpdateTree();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(game::CEventEnergyBankWindow::Open(), nullptr);
    EXPECT_EQ(m_Bank->openWindow, nullptr);
    m_Store->Release();
    m_Store->WaitForAnswers(1);
    // The answer exists by now, but with no open window it is delivered to nobody, hence the count
    // of 0.
    EXPECT_EQ(m_Store->Deliver(*m_Bank), 0u);

    game::Service<game::IEventSideWindows>()->OpenEnergyBank(*m_Parent);
    EXPECT_NE(dynamic_cast<game::CEventEnergyBankWindow*>(m_Parent->GetModalChild().get()), nullptr);
}

// The id is cleared before the window opens. The layout still has the buy button, yet with no
// option listed behind it a press buys nothing and no price thread starts.
TEST_F(EnergyBank, WithoutAUserIdNothingIsListedOrAsked)
{
    m_User->userId.clear();
    game::CEventEnergyBankWindow& window = OpenBank();
    EXPECT_EQ(Text(window, "value_energy_1"), "");
    EXPECT_FALSE(window.HasPriceThread());
    Press(window, "buy_button_energy_1");
    EXPECT_TRUE(m_Store->purchases.empty());
}

// ---- one purchase through the shell stand-in's billing

// The game's purchase path without the map: the window's purchases and price requests go to the
// purchase manager, whose billing backend talks to the shell stand-in; the purchase handler's grant
// reaches the window through the bank's link, as the map's bank makes it.
class ManagerStore : public game::IBankPurchases
{
public:
    void Purchase(std::string_view purchaseId) override
    {
        purchase::CPurchaseManager::Instance().Purchase(std::string(purchaseId));
    }
    // Called on the window's price thread, not on the thread that runs the test, which is why the
    // test waits for those threads before it shuts the SDK down.
    void RequestPrices(const std::vector<std::string>& productIds) override
    {
        purchase::CPurchaseManager::Instance().RequestPrices(productIds);
    }
};

// Holds a plain reference, so the window must stay open as long as the bank may call the link.
// Each call goes straight through, on whatever thread the bank uses; the window does the waiting
// for its next update.
class WindowLink : public game::IPurchaseBankWindow
{
public:
    explicit WindowLink(game::IOpenBankWindow& window) : m_Window(window) {}
    void OnOptionPriceAvailable(const CBankOption& option, const std::string& price,
                                const std::string& currency) override
    {
        m_Window.OnOptionPriceAvailable(View(option), price, currency);
    }
    void UpdateCounters() override { m_Window.UpdateCounters(); }
    void OnOptionBought(const CBankOption& option) override { m_Window.OnOptionBought(View(option)); }
    void ShowErrorAndClose() override { m_Window.ShowErrorAndClose(); }

private:
    // The window's interface knows only BankOptionView, so the fields are copied one by one. A
    // field left out here would reach the window with its default value.
    static game::BankOptionView View(const CBankOption& option)
    {
        game::BankOptionView view;
        view.key = option.m_Id;
        view.group = option.m_Group;
        view.amount = option.m_Amount;
        view.bonus = option.m_Bonus;
        view.purchaseId = option.m_PurchaseId;
        view.image = option.m_ImageId;
        return view;
    }
    game::IOpenBankWindow& m_Window;
};

// Start and stop are nested: the shell serves before the SDK is initialised, and at the end the
// purchases stop first, then the price threads, the SDK and last the shell.
TEST_F(EnergyBank, APurchaseThroughTheShellStandInsBillingReachesTheWindow)
{
    using namespace std::chrono_literals;
    // Declared first and so destroyed last: the shell's storage, its log and the saved purchases
    // all live in this folder.
    testing_support::TempDir dir;
    // "pack_1" has to match the scripted bank's option, the purchase item and the CBank option
    // below, or the purchase breaks off on its way. The price is the text the button must show in
    // the end.
    const std::string catalogue = dir.Write("catalogue.txt", "pack_1 | inapp | 4.99 $ | Energy | A pack of energy\n");
    outside::ShellSettings settings;
    settings.gameFolder = dir.MakeFolder("game");
    settings.storageFolder = dir / "storage";
    settings.catalogueFile = catalogue;
    settings.logFile = dir / "shell.log";
    outside::ShellStandIn shell;
    std::string error;
    ASSERT_TRUE(shell.Open(settings, error)) << error;
    std::atomic<bool> stop{false};
    std::thread serving([&] { shell.Serve(stop, {}); });
    vestra::InitClientSDK({settings.gameFolder, 5000ms, true, 5ms});

    ScriptStatus("start-event", 0, R"("data": {"resources": {"energy": 53}})");
    // Takes the place of the fixture's scripted store for this test, so the buy button leads to
    // the purchase manager.
    game::CScopedService<game::IBankPurchases> store(std::make_shared<ManagerStore>());
    const auto maps = std::make_shared<testing_support::PurchaseMapBankStandIn>();
    game::CScopedService<game::IPurchaseMapBank> mapScope(maps);
    game::CGamePurchases purchases;
    ASSERT_TRUE(purchases.Start((dir / "saves/purchases"), "payload", 1h));
    purchase::CPurchaseManager::Instance().CreateItem("pack_1", {{"purchaseId", "pack_1"}});

    game::CEventEnergyBankWindow& window = OpenBank();
    auto bank = std::make_shared<CBank>();
    // The window lists its options from the scripted bank, but the grant comes from this one. Its
    // option is given no bonus, so the bargain shows 50 and not the 60 of the scripted "energy_1".
    bank->AddOption(CBankOption("energy_1", "energy", "pack_1", 50, "energy_pack", 499));
    const auto link = std::make_shared<WindowLink>(window);
    bank->SetOpenWindow(link);
    maps->SetBank(bank);

    Press(window, "buy_button_energy_1");
    game::CBargainWindow* bargain = nullptr;
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Purchases are updated before the window, so a grant handed over in one pass can show in the
    // same pass. The deadline turns a lost purchase into a failed check with the shell's log
    // instead of an endless loop.
    while (bargain == nullptr && std::chrono::steady_clock::now() < until)
    {
        purchases.Update();
        window.Update();
        bargain = dynamic_cast<game::CBargainWindow*>(window.GetModalChild().get());
        std::this_thread::sleep_for(2ms);
    }
    const auto shellLog = [&]
    {
        std::string text;
        os::ReadWholeFile(settings.logFile, text);
        return text;
    };
    ASSERT_NE(bargain, nullptr) << shellLog();
    EXPECT_EQ(Text(*bargain, "value"), "50");
    EXPECT_EQ(window.GetResult(), 1);
    // The stand-in's price reached the button too (its thread, then the next update).
    ASSERT_TRUE(testing_support::PollUntil(*m_EventClient, [&]
                                           {
                                               // The price request runs beside the purchase and may
                                               // finish later, so both sides are pumped again until
                                               // the text is there.
                                               purchases.Update();
                                               window.Update();
                                               return Text(window, "buy_button_energy_1") == "4.99 $";
                                           }));
    purchases.Shutdown();
    const std::string log = shellLog();
    EXPECT_NE(log.find("F2PClientSDKInAppBilling.SellProduct 0"), std::string::npos) << log;
    EXPECT_NE(log.find("F2PClientSDKInAppBilling.ConsumePurchase 0"), std::string::npos) << log;

    // A price thread may still be inside a request to the purchase manager, so the SDK must not go
    // down before the last one has ended.
    while (game::RunningBankPriceThreads() > 0)
        std::this_thread::yield();
    vestra::ShutdownClientSDK();
    // Serve() watches this flag, so it has to be set before the join, or the join would wait for
    // ever.
    stop = true;
    serving.join();
}

} // namespace
