/*
 * Sells event energy: it binds the bank's "energy" options to the layout's buy buttons, shows
 * prices and balance, and applies completed purchases. The bank's callbacks only store their news
 * under m_Lock; Update collects it and does the widget work, so a callback may come from another
 * thread. After a purchase the event's resources are requested again, and the balance is redrawn
 * from the reply. g_Open names the current window and, with the life token, decides whether a late
 * reply may still act.
 */
#include "Game/Events/Windows/CEventEnergyBankWindow.h"

#include "Game/Events/CEventClient.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"

#include <climits>
#include <string_view>

namespace game
{

namespace
{

constexpr char kGroup[] = "energy";
// Followed by the option key this is the button's widget name, both when binding the buttons and
// when setting a price.
constexpr char kBuyButtonPrefix[] = "buy_button_";

CEventEnergyBankWindow* g_Open = nullptr;

} // namespace

CEventEnergyBankWindow* CEventEnergyBankWindow::Open()
{
    return g_Open;
}

CEventEnergyBankWindow::CEventEnergyBankWindow()
{
    g_Open = this;
    LoadWindowTemplate(kLayout, kLayout);
    ShowBalance();
    RegisterWithBank();
    // Without a user id the window ends up with no bound buttons, no price thread and no event.
    // The destructor copes with that by testing m_Event.
    if (!CheckUserId())
        return;

    for (const auto& [key, option] : Service<IEconomyBank>()->GetOptions(kGroup))
    {
        const std::string buttonName = kBuyButtonPrefix + key;
        ob::gui::CBaseWidget* button = FindChildWidget(*this, buttonName.c_str());
        // An option the layout has no button for is skipped entirely, so its price is not asked
        // for either.
        if (button == nullptr)
            continue;
        SetPartText(*this, ("value_" + key).c_str(), ToWStringInt(option.amount));
        SetPartText(*this, ("bonus_" + key).c_str(), u"+" + ToWStringInt(option.bonus));
        // KeyOfButton uses this map to turn a pressed widget back into its option key.
        m_Buttons[button] = key;
        m_PurchaseIds.push_back(option.purchaseId);
    }
    if (!m_PriceThreadStarted && !m_PurchaseIds.empty())
    {
        m_PriceThreadStarted = StartBankPricesThread(m_PurchaseIds);
        if (!m_PriceThreadStarted)
            ob::diag::ShowMessage(1, "EnergyBank", "The price thread could not be started");
    }
    // The ids serve only to start the price thread.
    m_PurchaseIds.clear();
    LayOut(*this);

    // Kept for the window's lifetime, so the destructor disconnects from the same client even if
    // another event is running by then.
    m_Event = RunningEvent();
    if (m_Event != nullptr)
        m_Event->GetClient().BusyChanged.Connect(this,
                                                 [this](bool busy)
                                                 {
                                                     // Only the current window shows or hides the pending
                                                     // notice.
                                                     if (g_Open != this)
                                                         return;
                                                     if (busy)
                                                         ShowNetworkPending();
                                                     else
                                                         HideNetworkPending();
                                                 });
}

CEventEnergyBankWindow::~CEventEnergyBankWindow()
{
    m_Life.reset();
    if (m_Event != nullptr)
        m_Event->GetClient().BusyChanged.Disconnect(this);
    // A window opened later may have taken the slot, and its entry must stay.
    if (g_Open == this)
        g_Open = nullptr;
    // The bank forgets the window in the base's destructor, under the bank's own lock.
}

std::string CEventEnergyBankWindow::KeyOfButton(const ob::gui::CBaseWidget* button) const
{
    // An empty key means that the widget is not a bound buy button, and OnEvent then buys nothing.
    const auto found = m_Buttons.find(button);
    return found != m_Buttons.end() ? found->second : std::string();
}

void CEventEnergyBankWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CBankWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
    {
        SetResult(0);
        Close();
        return;
    }
    if (pressed == "network_pending_cancel_button")
    {
        // Cancelling the wait leaves the event through the schedule; this branch does not close
        // the window itself.
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Leave(true);
        return;
    }
    const std::string key = KeyOfButton(sender);
    // The user id is checked again for each purchase, not just when the window opens.
    if (!key.empty() && CheckUserId())
        BuyOption(key);
}

void CEventEnergyBankWindow::OnOptionPriceAvailable(const BankOptionView& option, const std::string& price,
                                                    const std::string& currency)
{
    std::lock_guard lock(m_Lock);
    m_PendingPrices.push_back({option, price, currency});
}

void CEventEnergyBankWindow::UpdateCounters()
{
    std::lock_guard lock(m_Lock);
    // A flag is enough: several calls between two frames lead to one redraw.
    m_BalanceDue = true;
}

void CEventEnergyBankWindow::OnOptionBought(const BankOptionView& option)
{
    std::lock_guard lock(m_Lock);
    // Purchases are queued one by one, since each gets its own bargain window.
    m_PendingPurchases.push_back(option);
}

void CEventEnergyBankWindow::Update()
{
    CBankWindow::Update();
    std::vector<PendingPrice> prices;
    std::vector<BankOptionView> purchases;
    bool balanceDue = false;
    {
        // The lock covers only the swaps. Widget work and new windows run after it is released,
        // and whatever a callback adds meanwhile waits for the next Update.
        std::lock_guard lock(m_Lock);
        prices.swap(m_PendingPrices);
        purchases.swap(m_PendingPurchases);
        balanceDue = m_BalanceDue;
        m_BalanceDue = false;
    }
    for (const PendingPrice& pending : prices)
        if (pending.option.group == kGroup)
            SetButtonPrice(pending.price, pending.currency, kBuyButtonPrefix + pending.option.key);
    if (balanceDue)
        ShowBalance();
    for (const BankOptionView& option : purchases)
        ApplyPurchase(option);
}

void CEventEnergyBankWindow::ShowBalance()
{
    const std::shared_ptr<CGameEvent> event = RunningEvent();
    // Shows 0 when no event is running.
    SetPartText(*this, "energy_value", ToWStringInt(event != nullptr ? event->GetEnergy() : 0));
}

void CEventEnergyBankWindow::ApplyPurchase(const BankOptionView& option)
{
    SetResult(1);
    ReloadResources();
    // The window shows the whole gain: an amount of 100 with a bonus of 20 gives 120.
    OpenCenteredWindow<CBargainWindow>(*this, ob::ShortString(option.image.c_str()),
                                       option.amount + option.bonus);
}

void CEventEnergyBankWindow::ReloadResources()
{
    const std::shared_ptr<CGameEvent> event = RunningEvent();
    if (event == nullptr)
        return;
    // Sends the start request again for the event by name, because the "data" of its reply carries
    // the resources.
    const EventRequestPtr request = event->GetClient().StartEvent(event->GetName());
    request->SetMaxAttempts(INT32_MAX);
    // Both captures are weak, so a pending request keeps neither the window nor the event alive.
    const std::weak_ptr<char> life = m_Life;
    const std::weak_ptr<CGameEvent> asked = event;
    request->Succeeded.Connect(
        [this, life, asked](int, const netlib::converters::JsonObject& reply)
        {
            const std::shared_ptr<CGameEvent> running = RunningEvent();
            // The reply counts only if the window lives, is still the current one, and the running
            // event is the one that was asked about.
            if (life.expired() || g_Open != this || running == nullptr || running != asked.lock())
                return;
            const Json::Value& value = reply.GetJsonValue();
            if (!value.isObject() || !value.isMember("data"))
                return;
            // Must precede ShowBalance, which reads the energy from the event and not from the
            // reply.
            running->ReadResources(value["data"]);
            // What the servers credited for the purchase, as the player now sees it.
            ob::diag::CLog::Instance().Write("game", 1, "Energy bank: the event's energy is %d",
                                             static_cast<int>(running->GetEnergy()));
            ShowBalance();
        });
    request->DeliverCannedReply();
}

} // namespace game
