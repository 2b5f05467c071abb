#pragma once
// The bank windows: the packs of the current map's bank sold for real money.
//
// game::CBankWindow is the common base: the check that the game server knows the player, buying an
// option, and a buy button labelled with its price. It is the bank's open window (IOpenBankWindow)
// from construction to destruction; the purchase handler reaches it through the bank, on the main
// thread, and the destructor unregisters it, so a call after the window is gone finds no window.
//
// game::CCrystalsBankWindow is the crystals bank ("bank_window"). Its prices are asked for on a
// thread of their own (RequestBankPricesThread), which holds a copy of the product ids and nothing of
// the window; prices are queued under a lock and shown by the next Update.

#include "Game/Services/EconomyBank.h"
#include "Game/Windows/Base/CWindow.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace game
{

class CBankWindow : public CWindow, public IOpenBankWindow
{
public:
    CBankWindow() = default;
    // Unregisters the window from the bank.
    ~CBankWindow() override;

    // True when the game server knows the player's user id; otherwise ShowErrorAndClose, false.
    bool CheckUserId();
    // "$108" in a message box over the window (empty title, template 0, green); the window closes
    // with its effect when the box closes. A second failure while that box is open adds no box.
    void ShowErrorAndClose() override;
    // Buys the option of that key of the current map's bank; an unknown key buys nothing.
    void BuyOption(const std::string& key);
    // The named button shows "price currency" and is enabled; the button's and the window's layouts
    // are re-run. A name the template lacks is logged and dropped.
    void SetButtonPrice(const std::string& price, const std::string& currency, const std::string& buttonName);

    bool IsErrorShown() const { return m_ErrorShown; }

protected:
    // Makes this the bank's open window (construction).
    void RegisterWithBank();

    // Expires when the window's own destructor starts: a child window's closed signal may come from
    // the engine window's destructor, after this part is gone.
    std::weak_ptr<int> Liveness() const { return m_Alive; }

private:
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    bool m_ErrorShown = false;
};

class CCrystalsBankWindow : public CBankWindow
{
public:
    CCrystalsBankWindow();
    ~CCrystalsBankWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // The window base's update, then the prices queued since the last frame.
    void Update() override;

    // Any thread: a "crystals" price is queued for the next Update; other groups are ignored.
    void OnOptionPriceAvailable(const BankOptionView& option, const std::string& price,
                                const std::string& currency) override;
    // "crystals_value": the player's gems, earned and bought.
    void UpdateCounters() override;
    // The bargain window with the option's image and its amount and bonus.
    void OnOptionBought(const BankOptionView& option) override;

    const std::vector<std::string>& GetProductIds() const { return m_ProductIds; }
    bool HasPriceThread() const { return m_PriceThreadStarted; }

private:
    struct PendingPrice
    {
        std::string key;
        std::string price;
        std::string currency;
    };

    std::mutex m_QueueLock;
    std::vector<PendingPrice> m_PendingPrices; // guarded by m_QueueLock
    std::vector<std::string> m_ProductIds;
    bool m_PriceThreadStarted = false;
};

// The price thread's procedure: the argument is a std::vector<std::string> of product ids, allocated
// with new and owned by the thread; asks the purchase manager for their prices once, frees the list
// and ends.
void RequestBankPricesThread(void* productIds);
// Starts RequestBankPricesThread on a detached thread with a copy of the ids; false when no thread
// could be started, or while a shutdown waits for the running ones.
bool StartBankPricesThread(const std::vector<std::string>& productIds);
// Price threads started and not yet ended; a shutdown (or a test) waits for 0 before it takes the
// services away.
int RunningBankPriceThreads();
// The shutdown's wait: no price thread starts, and none that has not asked yet asks, until every
// running one ended or the bound passed (logged at error level); whether they all ended. New threads
// may start again afterwards.
bool StopBankPriceThreads(std::chrono::milliseconds bound);

} // namespace game
