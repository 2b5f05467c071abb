// The sale windows: the in-app window's price, purchase and failures; the resource window's payment;
// the multiple window's slots, total and purchase.

#include "Game/Sales/Windows/SaleWindows.h"
#include "Game/Services/EventPurchases.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/SaveManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"
#include "testing/GameWorldClock.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::Text;

// Opens each sale window over a bare root window, acts on it through button presses or store
// notifications, and reads the outcome from the sale's state, the funds, the labels and the modal
// children. The fixture puts in stand-alone services for the clock, settings, saves and purchase
// observers, then minimal layouts, and only then the funds holder, the sales manager and the root.
// Sales are built from inline XML over states that the fixture owns, so a test can look at a sale
// after its window has closed. Time passes for a sale when a test advances the clock and calls its
// Update.
class Settings final : public game::IMapLocalSettings
{
public:
    bool IsProofPurchase() const override { return m_Proof; }
    // No test here turns this on, so a press on a buy button goes straight to the payment.
    bool m_Proof = false;
};

class Saves final : public game::ISaveManager
{
public:
    void StoreSessionSaveId() override { ++m_Stores; }
    // Counted rather than flagged, so that a purchase saved twice would show.
    int m_Stores = 0;
};

class Observers final : public game::IPurchaseObservers
{
public:
    // Forwards to a real observer list, so the windows register as they would in the game while
    // the tests play the store by calling the list's Notify methods.
    void AddObserver(game::IProductPurchaseObserver* observer, int priority) override
    {
        m_List.AddObserver(observer, priority);
    }
    void RemoveObserver(game::IProductPurchaseObserver* observer) override
    {
        m_List.RemoveObserver(observer);
    }
    // Its size also tells whether a window has taken itself off after closing.
    game::CProductObservers m_List;
};

class SaleWindows : public window_test::WindowFixture
{
protected:
    // The layouts' buttons get places and sizes, so that the presses land on them.
    void AddGuiAsset(const std::string& id, const std::string& gui, const std::string& styles)
    {
        // This method hides the base one of the same name, so the layouts added in SetUp all pass
        // through here. The call must be qualified, or the method would call itself.
        WindowFixture::AddGuiAsset(id, testing_support::PlaceButtons(gui), styles);
    }
    // Services and layouts come before anything that may ask for them; the root is made last, and
    // TearDown lets go in the opposite direction.
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IMapLocalSettings>>(m_Settings));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::ISaveManager>>(m_Saves));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IPurchaseObservers>>(m_Observers));
        const std::string styles = R"(<GUITemplates><button_template id="b" label_template="l"/>
            <label_template id="l"/></GUITemplates>)";
        AddGuiAsset(
            "sale_timer_window",
            R"(<GUI><window id="sale_timer_window" width="400" height="300"><label_widget id="title_label"/>
                        <label_widget id="label_descr" text="keep"/><label_widget id="percents_label"/>
                        <label_widget id="first_count"/><label_widget id="result_count"/>
                        <label_widget id="timer_time"/><image_widget id="first_res_image"/>
                        <image_widget id="result_res_image"/>
                        <button_widget id="buy_button" button_template="b" text="..."/>
                        <button_widget id="close_button" button_template="b"/></window></GUI>)",
            styles);
        AddGuiAsset("sale_window",
                    R"(<GUI><window id="sale_window" width="400" height="300"><label_widget id="title_label"/>
                        <label_widget id="label_descr"/><label_widget id="percents_label"/>
                        <label_widget id="first_count"/><label_widget id="second_count"/>
                        <label_widget id="result_count"/><label_widget id="buy_price"/>
                        <button_widget id="buy_button" button_template="b"/>
                        <button_widget id="close_button" button_template="b"/></window></GUI>)",
                    styles);
        std::string slots;
        // Slots 1 to 3 stand for food, gold and wood. The label ids inside repeat in every slot,
        // so a test has to find the slot first and then search within it.
        for (int i = 1; i <= 3; ++i)
            slots +=
                "<box_widget id=\"result_res" + std::to_string(i) +
                "\"><label_widget id=\"percents_label\"/><image_widget id=\"result_res_image\"/>"
                "<label_widget id=\"result_count_old\"/><label_widget id=\"result_count_new\"/></box_widget>";
        AddGuiAsset(
            "sale_multiple_window",
            R"(<GUI><window id="sale_multiple_window" width="400" height="300"><label_widget id="label_descr"/>)" +
                slots +
                R"(<label_widget id="buy_price"/><button_widget id="buy_button" button_template="b"/>
                        </window></GUI>)",
            styles);
        AddGuiAsset("bargain_window",
                    R"(<GUI><window id="bargain_window" width="200" height="100"><image_widget id="icon"/>
                        <label_widget id="value"/><button_widget id="ok_button" button_template="b"/></window></GUI>)",
                    styles);
        AddGuiAsset("bargain_more_window",
                    R"(<GUI><window id="bargain_more_window" width="200" height="100">
                        <box_widget id="food_widget"><label_widget id="value"/></box_widget>
                        <box_widget id="gold_widget"><label_widget id="value"/></box_widget>
                        <box_widget id="wood_widget"><label_widget id="value"/></box_widget>
                        <button_widget id="ok_button" button_template="b"/></window></GUI>)",
                    styles);

        // Two boxes share one asset. The question asked before closing needs the one with both
        // buttons, since the test presses "cancel_button" and then "ok_button".
        AddGuiAsset(
            "message_box_window",
            R"(<GUI><window id="message_box_ok_cancel" width="300" height="150"><label_widget id="title"/>
                        <label_widget id="message"/><image_widget id="green"/>
                        <button_widget id="ok_button" button_template="b"/>
                        <button_widget id="cancel_button" button_template="b"/></window>
                        <window id="message_box_ok" width="300" height="150"><label_widget id="title"/>
                        <label_widget id="message"/><image_widget id="green"/>
                        <button_widget id="ok_button" button_template="b"/></window></GUI>)",
            styles);
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
        // The holder works on m_Funds itself: a test sets the gems there, even with a window
        // already open, and finds the payment in the same place.
        game::CFundsHolder::Create(config).Load(m_Funds);
        game::CSalesManager::Options options;
        // The manager gets a pointer to the state, the same one from which MakeSale takes its
        // schedule and sale states.
        options.state = &m_SalesState;
        options.entryUrl = "http://0.0.0.0";
        options.requestAtOnce = false;
        m_Manager = std::make_unique<game::CSalesManager>(options);
        m_Root = ob::misc::MakeRef<window_test::TestWindow>("root");
        // The windows are centred over the root and the presses go by position, so the root needs
        // a real size.
        m_Root->SetSize(1024.0f, 768.0f);
    }
    // The root goes first and takes along the windows still open over it, which hold sales built
    // with a reference to the manager. The manager, the funds and the services may go only after
    // that.
    void TearDown() override
    {
        m_Root = nullptr;
        m_Manager.reset();
        game::CFundsHolder::Destroy();
        m_Scopes.clear();
        WindowFixture::TearDown();
    }
    // Builds one active sale without the manager's schedule. The attributes land on the sale
    // element and the pack text on the single item of its pack, so price="30" belongs in the first
    // and amount1="100" in the second. With inapp set the sale is a CInappSale, the kind the
    // in-app window tests use.
    game::SalePtr MakeSale(const char* sid, const std::string& attributes, const std::string& pack,
                           bool inapp = false)
    {
        // Both states are looked up by the sale's id inside m_SalesState, so they outlive the sale
        // and its window.
        game::CSaleScheduleState& schedule = m_SalesState.GetScheduleState(ob::ShortString(sid));
        schedule.m_Id.Set(ob::ShortString(sid));
        // One hour in milliseconds; the test of a sale running out passes it in two halves.
        schedule.m_Dur.Set(3600000);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = "<?xml version=\"1.0\"?><sale id=\"" + std::string(sid) + "\" " + attributes +
                                "><sale_pack><p " + pack + "/></sale_pack></sale>";
        EXPECT_TRUE(document->ReadXml(xml.data(), xml.size()));
        game::CSaleState& state = m_SalesState.GetSaleState(ob::ShortString(sid));
        game::SalePtr sale =
            inapp ? game::SalePtr(std::make_shared<game::CInappSale>(*m_Manager, schedule,
                                                                     *document->GetFirstChild(), state))
                  : std::make_shared<game::CSale>(*m_Manager, schedule, *document->GetFirstChild(), state);
        // The hour runs from here, as the clock stands still until a test advances it.
        sale->Activate();
        return sale;
    }
    static void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        // ASSERT_NE leaves only this helper, which is why it returns void: a missing widget fails
        // the test, but the caller carries on with its next line.
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // A widget told to close is first only flagged and can still be found; it leaves the tree
    // later. This reads the flag, so no frames have to run before the check.
    static bool Closing(const ob::gui::CBaseWidget& window)
    {
        return window.HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // A missing button, or a widget of another type, gives false. The checks for true that come
    // first therefore also prove that the button is there.
    bool BuyDisabled(const ob::gui::CBaseWidget& window) const
    {
        const auto* button =
            dynamic_cast<const ob::gui::CButtonWidget*>(game::FindChildWidget(window, "buy_button"));
        return button != nullptr && button->GetState() == ob::gui::kButtonDisabled;
    }

    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    std::shared_ptr<Settings> m_Settings = std::make_shared<Settings>();
    std::shared_ptr<Saves> m_Saves = std::make_shared<Saves>();
    std::shared_ptr<Observers> m_Observers = std::make_shared<Observers>();
    std::vector<std::shared_ptr<void>> m_Scopes;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    // Declared before m_Manager, which points to it, so that it is also destroyed after it.
    game::CSalesManagerState m_SalesState{nullptr, ob::ShortString("sales")};
    std::unique_ptr<game::CSalesManager> m_Manager;
    // Owns the opened windows through its modal child; the raw window pointers in the tests are
    // good only while that window is open.
    ob::misc::CRefPtr<window_test::TestWindow> m_Root;
};

TEST_F(SaleWindows, TheInappWindowWaitsForItsPriceAndEndsTheSaleWhenBought)
{
    const game::SalePtr sale =
        MakeSale("gems", R"(purchase_id="com.fenrik.gems" window_icon3="gems_big" descr="plain")",
                 R"(type="crystal" amount1="100" amount2="50" old_amount1="80" old_amount2="20")", true);
    // False means opened from the sale's button rather than by the schedule.
    auto* window = game::OpenCenteredWindow<game::CSaleInappWindow>(*m_Root, false, sale);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(sale->IsWindowOpen());
    EXPECT_EQ(sale->GetState().m_LastShown.Get(), m_Clock->NowMs());
    // The first label shows the old amounts and the result label the new ones, each as two parts
    // joined by a plus: 80 and 20 against 100 and 50.
    EXPECT_EQ(Text(*window, "first_count"), "80 + 20");
    EXPECT_EQ(Text(*window, "result_count"), "100 + 50");
    EXPECT_EQ(Text(*window, "label_descr"), "keep"); // no text id: the template's text stays
    // Opening the window registered it, so the notifications below reach it.
    EXPECT_EQ(m_Observers->m_List.Size(), 1u);
    // Without a price from the store there is nothing to offer, so buying stays off until the
    // price of this very product arrives.
    EXPECT_TRUE(BuyDisabled(*window));

    m_Observers->m_List.NotifyPriceAvailable("com.fenrik.other", "1.99", "EUR");
    EXPECT_TRUE(BuyDisabled(*window));
    m_Observers->m_List.NotifyPriceAvailable("com.fenrik.gems", "4.99", "EUR");
    EXPECT_FALSE(BuyDisabled(*window));

    // Another product's failure is not shown; its own is.
    m_Observers->m_List.NotifyPurchaseFailed("com.fenrik.other", purchase::kErrorFailed);
    EXPECT_FALSE(window->GetModalChild());
    // The player's own cancel is not reported as an error: no message box opens.
    m_Observers->m_List.NotifyPurchaseFailed("com.fenrik.gems", purchase::kErrorCancelled);
    EXPECT_FALSE(window->GetModalChild());
    m_Observers->m_List.NotifyPurchaseFailed("com.fenrik.gems", purchase::kErrorFailed);
    EXPECT_TRUE(dynamic_cast<game::CMessageBox*>(window->GetModalChild().get()));
    // Clears the message box away, so that the purchase starts from a window without a child.
    window->CloseModalChild();

    // -1 stands for "not closed yet"; a window closed by a purchase reports 1.
    int result = -1;
    window->closed.Connect([&](int code) { result = code; });
    class CountingEventPurchases final : public game::IEventPurchases
    {
    public:
        void OnSaleBought() override { ++m_Bought; }
        int m_Bought = 0;
    };
    const auto events = std::make_shared<CountingEventPurchases>();
    // Installed for the rest of this test only; the scope takes the service away again at its end.
    game::CScopedService<game::IEventPurchases> eventService(events);
    // The store's notice alone completes the sale: it is marked completed, released as open, saved
    // once and passed to the running event, all before the next frame.
    m_Observers->m_List.NotifyPurchased("com.fenrik.gems");
    EXPECT_EQ(events->m_Bought, 1) << "the running event is asked again";
    EXPECT_TRUE(sale->GetState().m_Compl.Get());
    EXPECT_FALSE(sale->IsWindowOpen());
    EXPECT_EQ(m_Saves->m_Stores, 1);
    // The bargain window already stands over the root, while the sale window's "closed" signal is
    // awaited over the following frames.
    EXPECT_TRUE(dynamic_cast<game::CBargainWindow*>(m_Root->GetModalChild().get()));
    EXPECT_TRUE(FramesUntil(*m_Root, [&] { return result != -1; }));
    EXPECT_EQ(result, 1);
    // The closed window has left the list, so a later store notice cannot reach it.
    EXPECT_EQ(m_Observers->m_List.Size(), 0u);
}

TEST_F(SaleWindows, AnInappWindowClosesWhenItsSaleRunsOut)
{
    const game::SalePtr sale =
        MakeSale("energy", R"(purchase_id="com.fenrik.energy")", R"(type="energy" amount1="10")", true);
    // True opens it the way a scheduled sale does, by itself.
    auto* window = game::OpenCenteredWindow<game::CSaleInappWindow>(*m_Root, true, sale);
    ASSERT_NE(window, nullptr);
    int closed = 0;
    window->closed.Connect([&](int) { ++closed; });
    // Half of the 3600000 ms has passed, so 1800000 ms are left and the timer reads "00:30:00".
    m_Clock->Advance(1800000);
    // The sale is brought up to date before the window, which then shows the remaining time.
    sale->Update();
    window->Update();
    EXPECT_EQ(Text(*window, "timer_time"), "00:30:00");
    // The two halves add up to exactly the full hour, and a sale with nothing left already counts
    // as run out.
    m_Clock->Advance(1800000);
    // Only the sale is updated this time: its end is what closes the window and marks it no longer
    // open.
    sale->Update();
    EXPECT_TRUE(sale->GetState().m_Compl.Get());
    EXPECT_FALSE(sale->IsWindowOpen());
    EXPECT_TRUE(FramesUntil(*m_Root, [&] { return closed == 1; }));
}

TEST_F(SaleWindows, TheCloseQuestionKeepsTheWindowOnCancelAndClosesItOnOk)
{
    const game::SalePtr sale = MakeSale("wood", R"(price="30")", R"(type="wood" amount1="100")");
    auto* window = game::OpenCenteredWindow<game::CSaleResourceWindow>(*m_Root, sale);
    ASSERT_NE(window, nullptr);
    int closed = 0;
    window->closed.Connect([&](int) { ++closed; });
    // Cancel has to come first: OK closes the window, and there would be nothing left to press in
    // a second round.
    for (const char* answer : {"cancel_button", "ok_button"})
    {
        Press(*window, "close_button");
        {
            // Held only for the press, so the box can go away during the frames below.
            const ob::gui::WindowPtr box = window->GetModalChild();
            ASSERT_TRUE(dynamic_cast<game::CMessageBox*>(box.get())) << answer;
            Press(*box, answer);
        }
        // A fixed number of frames, since the cancel round must show that something does not
        // happen and so has no event to wait for.
        Frames(*m_Root, 40);
        EXPECT_EQ(closed, std::string_view(answer) == "ok_button" ? 1 : 0) << answer;
    }
    // Closing without buying also gives the sale back, so it can be opened again from elsewhere.
    EXPECT_FALSE(sale->IsWindowOpen());
}

TEST_F(SaleWindows, TheResourceWindowSellsOnlyWhatIsPaid)
{
    // 40 gems cover the price of 30 when the window opens. They are lowered later, so the test
    // shows that the press itself checks the balance.
    m_Funds.m_Gems.Set(40);
    const game::SalePtr sale = MakeSale("wood", R"(price="30" descr="$0" window_icon3="wood_big")",
                                        R"(type="wood" amount1="100" amount2="20" discount="40")");
    auto* window = game::OpenCenteredWindow<game::CSaleResourceWindow>(*m_Root, sale);
    ASSERT_NE(window, nullptr);
    // Both parts of the pack are added into one number here: 100 + 20 = 120.
    EXPECT_EQ(Text(*window, "result_count"), "120");
    EXPECT_EQ(Text(*window, "buy_price"), "30");
    // The gems went before the press: nothing is sold and the bank opens.
    m_Funds.m_Gems.Set(20);
    Press(*window, "buy_button");
    EXPECT_TRUE(dynamic_cast<game::CCrystalsBankWindow*>(window->GetModalChild().get()));
    // A payment that did not go through leaves the sale running and the wood untouched.
    EXPECT_FALSE(sale->GetState().m_Compl.Get());
    EXPECT_EQ(m_Funds.GetResourceState(ob::ShortString("wood")).m_Purchased.Get(), 0);
    // The bank has to go before the same window can take a second press.
    window->CloseModalChild();

    int result = -1;
    window->closed.Connect([&](int code) { result = code; });
    m_Funds.m_Gems.Set(40);
    Press(*window, "buy_button");
    EXPECT_TRUE(sale->GetState().m_Compl.Get());
    // 40 - 30 = 10: the earlier failed press took nothing.
    EXPECT_EQ(m_Funds.m_Gems.Get(), 10);
    EXPECT_EQ(m_Funds.GetResourceState(ob::ShortString("wood")).m_Purchased.Get(), 120);
    // The bargain window takes the sale window's place over the owner, which hears result 1.
    EXPECT_TRUE(dynamic_cast<game::CBargainWindow*>(m_Root->GetModalChild().get()));
    // Checked with no frames in between: the owner hears the result within the press itself.
    EXPECT_EQ(result, 1);
}

TEST_F(SaleWindows, TheMultipleWindowHidesSlotsWithoutASaleAndBuysBoth)
{
    m_Funds.m_Gems.Set(100);
    // Wood is passed before food on purpose: the slot follows from the resource and not from the
    // order, so food takes slot 1 and wood slot 3.
    const game::SalePtr wood = MakeSale("wood", R"(price="30")", R"(type="wood" amount1="100" amount2="20")");
    const game::SalePtr food = MakeSale("food", R"(price="25")", R"(type="food" amount1="50" amount2="5")");
    auto* window = game::OpenCenteredWindow<game::CSaleMultipleResourceWindow>(
        *m_Root, std::vector<game::SalePtr>{wood, food});
    ASSERT_NE(window, nullptr);
    // One price for both sales: 30 + 25 = 55.
    EXPECT_EQ(window->GetTotalPrice(), 55);
    EXPECT_EQ(Text(*window, "buy_price"), "55");
    // No sale of gold was given, so slot 2 is closing. It can still be found, because no frame has
    // run since the window opened.
    EXPECT_TRUE(Closing(*game::FindChildWidget(*window, "result_res2")));
    EXPECT_FALSE(Closing(*game::FindChildWidget(*window, "result_res1")));
    EXPECT_EQ(Text(*game::FindChildWidget(*window, "result_res3"), "result_count_new"), "120");
    EXPECT_TRUE(wood->IsWindowOpen() && food->IsWindowOpen());

    // "proof_purchase" off: the first press buys.
    Press(*window, "buy_button");
    EXPECT_TRUE(wood->GetState().m_Compl.Get());
    EXPECT_TRUE(food->GetState().m_Compl.Get());
    // The total is paid once for both sales: 100 - 55 = 45.
    EXPECT_EQ(m_Funds.m_Gems.Get(), 45);
    // Unlike the single resource sale, whose bargain window replaces it over the root, this one
    // opens its window over itself.
    const ob::gui::WindowPtr more = window->GetModalChild();
    ASSERT_TRUE(more);
    // The gold slot was closed and is gone from the laid-out window.
    EXPECT_EQ(game::FindChildWidget(*more, "gold_widget"), nullptr);
    // The amount of food received, 50 + 5, which only happens to equal the total price.
    EXPECT_EQ(Text(*game::FindChildWidget(*more, "food_widget"), "value"), "55");
}

} // namespace
