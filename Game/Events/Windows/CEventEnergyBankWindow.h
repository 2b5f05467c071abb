#pragma once
// game::CEventEnergyBankWindow ("store_energy_window"): the energy packs of the bank's "energy" group
// sold for real money during an event. Prices are asked for on a thread of their own that holds a
// copy of the product ids and nothing of the window. The purchase layer may report prices, a new
// balance and a bought pack from its own thread: each only queues a record under the window's lock,
// and the next Update applies them on the main thread. After a purchase "start-event" re-reads the
// event's resources.

#include "Game/Economy/Windows/CBankWindow.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace game
{

class CGameEvent;

class CEventEnergyBankWindow : public CBankWindow
{
public:
    static constexpr const char* kLayout = "store_energy_window";

    CEventEnergyBankWindow();
    ~CEventEnergyBankWindow() override;

    // The open energy bank window; null while none is open. Main thread.
    static CEventEnergyBankWindow* Open();

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // The window base's update, then the records queued since the last one.
    void Update() override;

    // Any thread: queued for the next Update.
    void OnOptionPriceAvailable(const BankOptionView& option, const std::string& price,
                                const std::string& currency) override;
    void UpdateCounters() override;
    void OnOptionBought(const BankOptionView& option) override;

    bool HasPriceThread() const { return m_PriceThreadStarted; }
    // The option key of a mapped buy button; empty for any other widget.
    std::string KeyOfButton(const ob::gui::CBaseWidget* button) const;

private:
    struct PendingPrice
    {
        BankOptionView option;
        std::string price;
        std::string currency;
    };

    // "energy_value": the running event's energy, 0 when no event runs.
    void ShowBalance();
    void ApplyPurchase(const BankOptionView& option);
    void ReloadResources();

    std::unordered_map<const ob::gui::CBaseWidget*, std::string> m_Buttons;
    std::mutex m_Lock;
    // Guarded by m_Lock.
    std::vector<PendingPrice> m_PendingPrices;
    std::vector<BankOptionView> m_PendingPurchases;
    bool m_BalanceDue = false;
    std::vector<std::string> m_PurchaseIds;
    bool m_PriceThreadStarted = false;
    // The event whose client's busy signal the window listens to.
    std::shared_ptr<CGameEvent> m_Event;
    // Expires with the window, so a late reply finds no window.
    std::shared_ptr<char> m_Life = std::make_shared<char>(0);
};

} // namespace game
