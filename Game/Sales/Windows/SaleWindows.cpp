/*
 * Shows sales to the player, takes payment for them and ends the ones that were bought.
 * CSaleWindowsHost chooses the window: the in-app one for scheduled sales and sale buttons, and a
 * one-resource or several-resource one for sales paid in gems. The in-app window starts a store
 * purchase and waits for the purchase callbacks, while the gem windows pay at once through
 * BuySale. Windows mark their sales as open while on show, and the gem windows' delayed handlers
 * check a weak token first, because the window may be gone by then. InstallSaleWindowServices
 * makes all this reachable through the service registry.
 */
#include "Game/Sales/Windows/SaleWindows.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundElement.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CStatistics.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Sales/Windows/CrossQuests.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/EventPurchases.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/SaleWindowQueue.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/TextConv.h"
#include "engine/WideFormat.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace game
{

namespace
{

constexpr uint32_t kPercentsString = 4994;
constexpr uint32_t kMultipleDescriptionString = 4993;
// The order fixes the slots: food fills result_res1, gold result_res2 and wood result_res3. The
// names also form the widget names in OpenBargainMore, such as "food_widget".
constexpr const char* kSlotTypes[] = {"food", "gold", "wood"};

ob::WString Wide(const std::string& text)
{
    return ob::Utf8ToWide(text);
}

ob::WString Number(int32_t value)
{
    return ToWStringInt(value);
}

// Shows the two amounts side by side without adding them: 100 and 50 give "100 + 50".
ob::WString Pair(int32_t a, int32_t b)
{
    return Number(a) + Wide(" + ") + Number(b);
}

void SendSaleEvent(const char* event, const CSale& sale)
{
    CStatistics::SendEvent(event, "sales", sale.GetSaleId().View(), "", "");
}

// Does nothing when the button is missing, is another kind of widget or has no text label.
void SetButtonText(const ob::gui::CBaseWidget& window, const char* name, const ob::WString& text)
{
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(window, name)))
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(button->GetLabel().get()))
            label->SetText(text);
}

void OpenCrystalsBank(CWindow& over)
{
    OpenCenteredWindow<CCrystalsBankWindow>(over);
}

// Pays one sale's price and grants its pack; the sale ends only when it was paid.
bool BuySale(CSale& sale)
{
    // False means nothing was sold and the sale is still running; callers answer that by opening
    // the crystals bank.
    CFundsHolder* funds = CFundsHolder::Instance();
    if (funds == nullptr)
        return false;
    // Both amounts are granted together as one pack of the sale's type.
    const CGameResource resource(sale.GetPackType(), sale.GetAmount1() + sale.GetAmount2());
    const CGemPayment payment = funds->BuyResource(resource, sale.GetPrice());
    if (!payment.paid)
        return false;
    SendSaleEvent("buy", sale);
    // Each purchase is reported twice, once under the current story quest and once under "all".
    // The payment is split into earned and bought gems.
    const std::string quest = Service<IQuestManager>()->GetCurrentStoryQuestId();
    for (const std::string& category : {quest, std::string("all")})
        Service<IStatistics>()->SendGemsSpent("sales", category, sale.GetPackType().View(), payment.earned,
                                              payment.bought);
    // Last, after the reports have read what they need from the sale.
    sale.End();
    return true;
}

// The window's owner, else the window itself.
ob::gui::CWindow& OwnerOf(ob::gui::CWindow& window)
{
    return window.GetOwner() != nullptr ? *window.GetOwner() : window;
}

// The summary after several sales were bought at once. OpenBargainMore fills in its slots and
// listens for its close; a press on anything closes it.
class CBargainMoreWindow final : public CWindow
{
public:
    CBargainMoreWindow() { LoadWindowTemplate("bargain_more_window", "bargain_more_window"); }
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        CWindow::OnEvent(name, sender);
        if (std::string_view(name) == "pressed")
            PlayCloseEffect();
    }
};

} // namespace

// Loads the localized text and puts the discount into its placeholder, with kSaleTextLimit
// bounding the result.
ob::WString FormatWithDiscount(uint32_t stringId, int32_t discount)
{
    const ob::WString format = LocalizedText(stringId);
    return ob::FormatPlaceholders(kSaleTextLimit, format.c_str(), discount);
}

ob::WString FormatWithDiscount(const ob::WString& textId, int32_t discount)
{
    // The digits after the first character name the string.
    uint32_t id = 0;
    // Skips the first character and reads digits until something else comes: "$4994" goes through
    // 4, 49 and 499 to 4994. A text with no digits there gives 0. The cap of 100000000 keeps the
    // next step, at most 1000000009, inside 32 bits.
    for (size_t i = 1; i < textId.size() && textId[i] >= u'0' && textId[i] <= u'9'; ++i)
        id = std::min<uint32_t>(id * 10 + static_cast<uint32_t>(textId[i] - u'0'), 100000000u);
    return FormatWithDiscount(id, discount);
}

// Asks before a sale window is closed and runs onClose only on the OK result. Any other answer, or
// a box that could not be opened, leaves the sale window as it is.
void AskToCloseSaleWindow(CWindow& window, std::function<void()> onClose)
{
    CMessageBox* box = ShowMessageBox(window, Wide("$5002"), kMessageBoxOk + 1, true);
    if (box == nullptr)
        return;
    SetButtonText(*box, "ok_button", Wide("$5003"));
    SetButtonText(*box, "cancel_button", Wide("$5004"));
    box->closed.Connect(
        [onClose = std::move(onClose)](int result)
        {
            if (result == kMessageBoxOk && onClose)
                onClose();
        });
}

// ---- in-app sale ----

CSaleInappWindow::CSaleInappWindow(bool fromSchedule, std::shared_ptr<CSale> sale) : m_Sale(std::move(sale))
{
    // Only windows opened by the schedule report "show"; one the player opened from a button does
    // not.
    if (fromSchedule)
        SendSaleEvent("show", *m_Sale);
    LoadWindowTemplate(kTemplate, kTemplate);
    SetPartText(*this, "title_label", m_Sale->GetTitle());
    // A description without a '$' names no string, so the template's own text is kept.
    if (m_Sale->GetDescription().find(u'$') != ob::WString::npos)
        SetPartText(*this, "label_descr",
                    FormatWithDiscount(m_Sale->GetDescription(), m_Sale->GetDiscount()));
    SetPartText(*this, "percents_label", FormatWithDiscount(kPercentsString, m_Sale->GetDiscount()));
    SetPartText(*this, "first_count", Pair(m_Sale->GetOldAmount1(), m_Sale->GetOldAmount2()));
    SetPartText(*this, "result_count", Pair(m_Sale->GetAmount1(), m_Sale->GetAmount2()));
    SetPartImage(*this, "first_res_image", m_Sale->GetWindowIcon(1));
    SetPartImage(*this, "result_res_image", m_Sale->GetWindowIcon(3));
    m_Sale->SetWindowOpen(true);
    m_Sale->MarkShown();
    // Disabled until OnProductPriceAvailable brings the price. This has to come before the
    // request, or a price that arrives during the call would have its button disabled again.
    SetWidgetDisabled(FindChildWidget(*this, "buy_button"), true);
    // Registered before the price is requested, so that an immediate answer is heard too.
    Service<IPurchaseObservers>()->AddObserver(this, kObserverPriority);
    if (!ProductId().empty())
        purchase::CPurchaseManager::Instance().RequestPrice(ProductId());
    // The sale can end while the window is open, for instance when its purchase completes. The
    // destructor disconnects this handler, which captures `this` without a token.
    m_Sale->ended.Connect(this, [this](CSale*) { CloseBySale(); });
}

CSaleInappWindow::~CSaleInappWindow()
{
    // Both registrations hold this window's address and must go before it does.
    Service<IPurchaseObservers>()->RemoveObserver(this);
    m_Sale->ended.Disconnect(this);
    // However the window went (Escape too), the sale may pop up again.
    m_Sale->SetWindowOpen(false);
}

const std::string& CSaleInappWindow::ProductId() const
{
    // Static, so that the returned reference stays valid. A sale that is not a CInappSale gives an
    // empty id, and callers then ask the store for nothing.
    static const std::string kNone;
    const auto* inapp = dynamic_cast<const CInappSale*>(m_Sale.get());
    return inapp != nullptr ? inapp->GetProductId() : kNone;
}

void CSaleInappWindow::CloseBySale()
{
    m_Sale->SetWindowOpen(false);
    // The close can be started by the sale's end or by a button; m_Closing lets the effect play
    // only once.
    if (!m_Closing)
    {
        m_Closing = true;
        PlayCloseEffect();
    }
}

void CSaleInappWindow::Update()
{
    CWindow::Update();
    // Milliseconds are cut to whole seconds, so 1500 shows as one second. The clamp shows an
    // overdue sale as zero and keeps the cast in range.
    const int64_t remaining = m_Sale->GetRemainingMs();
    SetPartText(*this, "timer_time",
                FormatHms(static_cast<int32_t>(std::clamp<int64_t>(remaining / 1000, 0, INT32_MAX))));
    if (auto* bar = dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*this, "time_progress")))
    {
        const double duration = static_cast<double>(m_Sale->GetDuration());
        // The bar fills as time runs out: with 15000 left of 60000 it stands at 0.75. A zero
        // duration counts as finished, which also avoids dividing by zero.
        const double done = duration > 0.0 ? 1.0 - static_cast<double>(remaining) / duration : 1.0;
        bar->SetProgress(static_cast<float>(std::clamp(done, 0.0, 1.0)));
    }
}

void CSaleInappWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    if (sender->GetName().View() == "buy_button")
    {
        // This only starts the purchase. The outcome arrives later in OnProductPurchased or
        // OnProductPurchaseFailed, so the window stays open meanwhile.
        if (!CInternetMonitor::Instance().IsAvailable())
            ShowMessageBox(*this, ob::WString(), Wide("$108"), 0, true);
        else if (!ProductId().empty())
            purchase::CPurchaseManager::Instance().Purchase(ProductId());
        return;
    }
    // A press on anything but the buy button closes the window without a question, unlike in the
    // gem windows.
    m_Sale->SetWindowOpen(false);
    if (!m_Closing)
    {
        m_Closing = true;
        PlayCloseEffect();
    }
}

void CSaleInappWindow::OnProductPriceAvailable(const char* productId, const char* price, const char* currency)
{
    ob::diag::CLog::Instance().Write("Billing", 1, "OnProductPriceAvailable: %s", productId);
    // Prices of other products are logged but otherwise ignored.
    if (ProductId() != productId)
        return;
    SetButtonText(*this, "buy_button", Wide(std::string(price) + " " + currency));
    SetWidgetDisabled(FindChildWidget(*this, "buy_button"), false);
    // Laid out again because the new price text may differ in width from the old.
    LayOut(*this);
}

void CSaleInappWindow::OnProductPurchased(const char* productId)
{
    if (ProductId() != productId)
        return;
    SendSaleEvent("buy", *m_Sale);
    SetResult(1);
    // Looked up before the sale ends, because End closes this window through CloseBySale.
    ob::gui::CWindow& owner = OwnerOf(*this);
    // Held: the sale's end closes this window.
    const ob::misc::CRefPtr<CSaleInappWindow> self(this);
    // A separate reference, so the sale's icon and amounts can still be read for the bargain
    // window.
    const std::shared_ptr<CSale> sale = m_Sale;
    sale->SetWindowOpen(false);
    sale->End();
    Service<ISaveManager>()->StoreSessionSaveId();
    // The bargain window opens over the owner, since this window is already closing. With no
    // owner, OwnerOf returned this window and no bargain window is shown.
    if (&owner != this)
        OpenCenteredWindow<CBargainWindow>(owner, sale->GetWindowIcon(3),
                                           sale->GetAmount1() + sale->GetAmount2());
    Service<IEventPurchases>()->OnSaleBought();
}

void CSaleInappWindow::OnProductPurchaseFailed(const char* productId, purchase::PurchaseError error)
{
    // Another product's failure is not this window's news.
    if (ProductId() != productId)
        return;
    // Cancelling and already owning the product bring no message; other errors show the same text
    // as a missing connection.
    if (error == purchase::kErrorCancelled || error == purchase::kErrorAlreadyOwned)
        return;
    ShowMessageBox(*this, ob::WString(), Wide("$108"), 0, true);
}

// ---- one resource sale ----

CSaleResourceWindow::CSaleResourceWindow(std::shared_ptr<CSale> sale) : m_Sale(std::move(sale))
{
    // Sent on every opening; this window makes no distinction between schedule and button.
    SendSaleEvent("show", *m_Sale);
    LoadWindowTemplate(kTemplate, kTemplate);
    SetPartText(*this, "title_label", m_Sale->GetTitle());
    SetPartText(*this, "label_descr", FormatWithDiscount(m_Sale->GetDescription(), m_Sale->GetDiscount()));
    SetPartText(*this, "percents_label", FormatWithDiscount(kPercentsString, m_Sale->GetDiscount()));
    SetPartText(*this, "first_count", Number(m_Sale->GetAmount1()));
    SetPartText(*this, "second_count", Number(m_Sale->GetAmount2()));
    // The result is the sum of the two counts shown before it: 200 and 100 give 300.
    SetPartText(*this, "result_count", Number(m_Sale->GetAmount1() + m_Sale->GetAmount2()));
    SetPartText(*this, "buy_price", Number(m_Sale->GetPrice()));
    SetPartImage(*this, "first_res_image", m_Sale->GetWindowIcon(1));
    SetPartImage(*this, "second_res_image", m_Sale->GetWindowIcon(2));
    SetPartImage(*this, "result_res_image", m_Sale->GetWindowIcon(3));
    m_Sale->SetWindowOpen(true);
    m_Sale->MarkShown();
}

void CSaleResourceWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    if (sender->GetName().View() == "buy_button")
    {
        CFundsHolder* funds = CFundsHolder::Instance();
        // The tests run in order, so BuySale is reached only when the gems cover the price. With a
        // price of 500, 499 gems lead to the bank and 500 go on to pay. In each failing case this
        // window stays open under the bank.
        if (funds == nullptr || funds->GetGems() < m_Sale->GetPrice() || !BuySale(*m_Sale))
        {
            OpenCrystalsBank(*this);
            return;
        }
        SetResult(1);
        ob::gui::CWindow& owner = OwnerOf(*this);
        OpenCenteredWindow<CBargainWindow>(owner, m_Sale->GetWindowIcon(3),
                                           m_Sale->GetAmount1() + m_Sale->GetAmount2());
        return;
    }
    // The question can be answered after this window has gone, so the handler checks the token
    // before using `this`.
    const std::weak_ptr<int> alive = m_Alive;
    AskToCloseSaleWindow(*this,
                         [this, alive]
                         {
                             if (alive.expired())
                                 return;
                             m_Sale->SetWindowOpen(false);
                             PlayCloseEffect();
                         });
}

// ---- several resource sales ----

CSaleMultipleResourceWindow::CSaleMultipleResourceWindow(std::vector<std::shared_ptr<CSale>> sales)
    : m_Sales(std::move(sales))
{
    LoadWindowTemplate(kTemplate, kTemplate);
    // The first sale's discount stands for the whole window, in the description and in each slot.
    // An empty list shows 0.
    const int32_t discount = m_Sales.empty() ? 0 : m_Sales.front()->GetDiscount();
    SetPartText(*this, "label_descr", FormatWithDiscount(kMultipleDescriptionString, discount));
    for (int slot = 1; slot <= 3; ++slot)
    {
        ob::gui::CBaseWidget* widget = FindChildWidget(*this, ("result_res" + std::to_string(slot)).c_str());
        const char* type = kSlotTypes[slot - 1];
        // Takes the first sale of the slot's type. A second sale of the same type is not shown,
        // priced or bought.
        const auto found =
            std::find_if(m_Sales.begin(), m_Sales.end(),
                         [type](const auto& sale) { return sale->GetPackType().View() == type; });
        // Without its widget a sale is left out of the total and of m_Shown, so the player never
        // pays for something not on display.
        if (widget == nullptr)
            continue;
        if (found == m_Sales.end())
        {
            // No sale of this type: the slot is taken out of the window.
            widget->SetFlags(ob::gui::kWidgetPendingRemoval);
            continue;
        }
        const CSale& sale = **found;
        SetPartText(*widget, "percents_label", FormatWithDiscount(kPercentsString, discount));
        SetPartImage(*widget, "result_res_image", sale.GetWindowIcon(3));
        SetPartText(*widget, "result_count_old", Number(sale.GetAmount1()));
        SetPartText(*widget, "result_count_new", Number(sale.GetAmount1() + sale.GetAmount2()));
        // Only sales on display add to the total: two at 100 and 80 make 180. This total is
        // checked against the player's gems later.
        m_TotalPrice += sale.GetPrice();
        (*found)->SetWindowOpen(true);
        (*found)->MarkShown();
        m_Shown.push_back(*found);
    }
    SetPartText(*this, "buy_price", Number(m_TotalPrice));
}

void CSaleMultipleResourceWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::weak_ptr<int> alive = m_Alive;
    if (sender->GetName().View() == "buy_button")
    {
        CFundsHolder* funds = CFundsHolder::Instance();
        // Checked before the confirmation, so a player who is short of gems goes straight to the
        // bank.
        if (funds == nullptr || funds->GetGems() < m_TotalPrice)
        {
            OpenCrystalsBank(*this);
            return;
        }
        // With this setting on, Buy runs only after the confirmation returns its buy result.
        // Otherwise it runs directly.
        if (Service<IMapLocalSettings>()->IsProofPurchase())
        {
            CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(*this, m_TotalPrice);
            if (confirm != nullptr)
                confirm->closed.Connect(
                    [this, alive](int result)
                    {
                        if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                            Buy();
                    });
            return;
        }
        Buy();
        return;
    }
    AskToCloseSaleWindow(*this,
                         [this, alive]
                         {
                             if (alive.expired())
                                 return;
                             // Only a confirmed close clears the open marks, and it does so for
                             // all the sales passed in, not just those in m_Shown.
                             for (const auto& sale : m_Sales)
                                 sale->SetWindowOpen(false);
                             PlayCloseEffect();
                         });
}

void CSaleMultipleResourceWindow::Buy()
{
    // Checked again: gems may have gone while the confirmation was open.
    CFundsHolder* funds = CFundsHolder::Instance();
    if (funds == nullptr || funds->GetGems() < m_TotalPrice)
    {
        OpenCrystalsBank(*this);
        return;
    }
    // Each sale is paid for on its own, so some may succeed and others fail. Those that failed
    // stay running, and only the paid ones are kept.
    std::vector<std::shared_ptr<CSale>> bought;
    for (const std::shared_ptr<CSale>& sale : m_Shown)
        if (BuySale(*sale))
            bought.push_back(sale);
    // Nothing was paid for, so this is treated like a lack of gems.
    if (bought.empty())
    {
        OpenCrystalsBank(*this);
        return;
    }
    SetResult(1);
    // OpenBargainMore reads m_Shown. If two of three sales were paid, the summary lists just those
    // two.
    m_Shown = std::move(bought);
    OpenBargainMore();
}

// Shows what was bought, one slot per resource type, and closes this window together with the
// summary.
void CSaleMultipleResourceWindow::OpenBargainMore()
{
    auto window = ob::misc::MakeRef<CBargainMoreWindow>();
    for (const char* type : kSlotTypes)
    {
        ob::gui::CBaseWidget* slot = FindChildWidget(*window, (std::string(type) + "_widget").c_str());
        if (slot == nullptr)
            continue;
        const auto found =
            std::find_if(m_Shown.begin(), m_Shown.end(),
                         [type](const auto& sale) { return sale->GetPackType().View() == type; });
        // Types that were not bought lose their slot; the others show both amounts added together.
        if (found == m_Shown.end())
            slot->SetFlags(ob::gui::kWidgetPendingRemoval);
        else
            SetPartText(*slot, "value", Number((*found)->GetAmount1() + (*found)->GetAmount2()));
    }
    window->UpdateTree();
    LayOut(*window);
    // Centred after the layout, because the position depends on the window's size.
    CenterOver(*window, *this);
    const std::weak_ptr<int> alive = m_Alive;
    window->closed.Connect(
        [this, alive](int)
        {
            // The sale window stays underneath until the summary closes, then plays its own close
            // effect if it still exists.
            if (!alive.expired())
                PlayCloseEffect();
        });
    ShowModal(window);
}

// ---- host ----

void CSaleWindowsHost::OpenScheduledSale(const std::shared_ptr<CSale>& sale)
{
    if (!sale)
        return;
    const std::shared_ptr<IChestScreen> screen = Service<IChestScreen>();
    CWindow* parent = screen->GetEventWindow();
    if (parent == nullptr)
        parent = screen->GetMapWindow();
    // Leaves before the window is made, because its constructor reports "show" and marks the sale
    // as shown.
    if (parent == nullptr)
        return;
    // True marks it as coming from the schedule, which makes the constructor send the "show"
    // event.
    auto window = ob::misc::MakeRef<CSaleInappWindow>(true, sale);
    LayOut(*window);
    Service<ICenteredWindowQueue>()->QueueCenteredWindow(*parent, window);
}

void CSaleWindowsHost::OpenSaleFromButton(ob::gui::CWindow& over, const std::shared_ptr<CSale>& sale)
{
    // A null sale is ignored. False keeps this opening out of the "show" events.
    if (sale)
        OpenCenteredWindow<CSaleInappWindow>(over, false, sale);
}

HogSalePtr CSaleWindowsHost::FindSaleForResource(std::string_view resource) const
{
    CSalesManager* manager = CSalesManager::Instance();
    // Null means that there is no manager or that it has no sale for the resource.
    return manager != nullptr ? manager->FindResourceSale(resource) : nullptr;
}

bool CSaleWindowsHost::OpenSaleWindow(ob::gui::CWindow& parent, const std::vector<HogSalePtr>& sales,
                                      std::function<void(int result)> onClosed)
{
    std::vector<std::shared_ptr<CSale>> own;
    // The const is cast away because buying and marking change the sale. Entries that are null or
    // not a CSale are dropped.
    for (const HogSalePtr& sale : sales)
        if (auto held = std::dynamic_pointer_cast<CSale>(std::const_pointer_cast<HogSale>(sale)))
            own.push_back(std::move(held));
    // False tells the caller that no window opened, and onClosed will then not be called.
    if (own.empty())
        return false;
    CWindow* window = nullptr;
    // Counted after the filtering: three entries of which one is a CSale open the one-resource
    // window.
    if (own.size() == 1)
        window = OpenCenteredWindow<CSaleResourceWindow>(parent, own.front());
    else
        window = OpenCenteredWindow<CSaleMultipleResourceWindow>(parent, std::move(own));
    if (window != nullptr && onClosed)
        window->closed.Connect(std::move(onClosed));
    return window != nullptr;
}

namespace
{

class CParentWindowQueue final : public ICenteredWindowQueue
{
public:
    void QueueCenteredWindow(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window) override
    {
        // The qualified name picks the free function; without it the call would find this method
        // and recurse.
        game::QueueCenteredWindow(parent, window);
    }
};

// Keeps an implementation that is already installed, so one put in earlier takes precedence over
// the defaults here.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void InstallSaleWindowServices()
{
    // One host object serves both sales interfaces.
    auto host = std::make_shared<CSaleWindowsHost>();
    InstallUnlessPresent<ISaleWindows>(host);
    InstallUnlessPresent<IHogStartSales>(host);
    InstallUnlessPresent<ICenteredWindowQueue>(std::make_shared<CParentWindowQueue>());
    InstallUnlessPresent<IMapCrossPromotion>(MakeMapCrossPromotion());
    // The holder is looked up when the source is asked for, not at installation, so registering
    // does not create it and a replaced holder is still found.
    CServicesList::RegisterButtonSource([]() -> IServiceButtonSource*
                                        { return &CCrossQuestHolder::Instance(); });
}

} // namespace game
