/*
 * Shows the crystal packs, fills in their prices as they arrive and sends purchases to the
 * purchase service. The crystals window is built with its buy buttons disabled, then hands the
 * product ids to a detached thread that asks for the prices. Answers are queued under the window's
 * lock, and Update moves them onto the buttons, so widgets are changed only from there. A separate
 * shared count of running threads, with its own lock, lets a shutdown wait for them with a time
 * limit.
 */
#include "Game/Economy/Windows/CBankWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/BankPurchases.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/mt/ThreadStart.h"
#include "os/text.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>

namespace game
{
namespace
{

// Used in two places that must agree: the group whose options the window lists and the filter on
// incoming prices.
constexpr char kCrystalsGroup[] = "crystals";

// The price threads are detached; this lets a shutdown wait for them and refuse new ones meanwhile.
// Never destroyed: a thread that outlived the shutdown's bound still finds it at the program's exit.
struct PriceThreads
{
    std::mutex lock;
    std::condition_variable ended;
    int running = 0;       // guarded by lock
    bool stopping = false; // guarded by lock
};

PriceThreads& Threads()
{
    // A function-local static is initialised once even when several threads make the first call
    // together.
    static PriceThreads* threads = new PriceThreads;
    return *threads;
}
constexpr char kBuyButtonPrefix[] = "buy_button_";

ob::WString Wide(std::string_view text)
{
    return os::Utf8ToUtf16(text);
}

// "crystals_1" to "crystals_6" from "buy_button_crystals_<digit>"; empty for any other name.
std::string OptionOfBuyButton(std::string_view sender)
{
    constexpr std::string_view prefix = "buy_button_crystals_";
    // The length is tested first, so exactly one character may follow the 20-character prefix.
    // "buy_button_crystals_3" gives "crystals_3", while "buy_button_crystals_12" has 22 characters
    // and gives an empty string.
    if (sender.size() != prefix.size() + 1 || sender.substr(0, prefix.size()) != prefix)
        return {};
    const char digit = sender.back();
    if (digit < '1' || digit > '6')
        return {};
    return std::string("crystals_") + digit;
}

} // namespace

// ---- CBankWindow ----

CBankWindow::~CBankWindow()
{
    // Expires the pointers held by callbacks before anything else is torn down, so a box that
    // closes from here on finds the window gone.
    m_Alive.reset();
    Service<IEconomyBank>()->ClearOpenWindow(this);
}

void CBankWindow::RegisterWithBank()
{
    Service<IEconomyBank>()->SetOpenWindow(this);
}

bool CBankWindow::CheckUserId()
{
    if (!Service<IUserIdentity>()->GetUserId().empty())
        return true;
    ShowErrorAndClose();
    return false;
}

void CBankWindow::ShowErrorAndClose()
{
    // A second box would replace the first, whose close would then close this window early.
    if (m_ErrorShown)
    {
        ob::diag::ShowMessage(1, "BankWindow", "Purchase error while the error message is shown");
        return;
    }
    CMessageBox* box = ShowMessageBox(*this, ob::WString(), u"$108", 0, true);
    if (box == nullptr)
        return;
    // Set only once a box exists: if none could be made, the flag stays false and the next failure
    // tries again.
    m_ErrorShown = true;
    box->closed.Connect(this,
                        [this, alive = Liveness()](int)
                        {
                            // Tested before any member is touched, because the captured this may
                            // already be destroyed when the box reports its close.
                            if (alive.expired())
                                return;
                            m_ErrorShown = false;
                            PlayCloseEffect();
                        });
}

void CBankWindow::BuyOption(const std::string& key)
{
    const BankOptions options = Service<IEconomyBank>()->GetOptions(key);
    // The same call takes a group name in the crystals window's constructor and a full key here,
    // so the exact key is looked up in whatever comes back.
    const auto it = options.find(key);
    if (it == options.end())
    {
        ob::diag::ShowMessage(1, "BankWindow", "No bank option '%s'", key.c_str());
        return;
    }
    Service<IBankPurchases>()->Purchase(it->second.purchaseId);
}

void CBankWindow::SetButtonPrice(const std::string& price, const std::string& currency,
                                 const std::string& buttonName)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(*this, buttonName.c_str());
    if (widget == nullptr)
    {
        ob::diag::ShowMessage(1, "BankWindow", "No button '%s' for the price %s %s", buttonName.c_str(),
                              price.c_str(), currency.c_str());
        return;
    }
    const ob::WString text = Wide(price + " " + currency);
    // The name may belong to an engine button or to another widget. A button carries its text on
    // an inner label and is enabled through SetDisabled; anything else is its own label and is
    // enabled through the flag. This mirrors how the constructor disabled it. Without a label the
    // text is dropped, but the widget is still enabled.
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
    {
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(button->GetLabel().get()))
            label->SetText(text);
        button->SetDisabled(false);
    }
    else
    {
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget))
            label->SetText(text);
        widget->ClearFlags(ob::gui::kWidgetDisabled);
    }
    // The widget is laid out first, so the window's layout works with the size the new text gave
    // it.
    LayOut(*widget);
    LayOut(*this);
}

// ---- CCrystalsBankWindow ----

CCrystalsBankWindow::CCrystalsBankWindow()
{
    // The template comes first because the counters and texts below are written into its parts.
    LoadWindowTemplate("bank_window", "bank_window");
    RegisterWithBank();
    UpdateCounters();
    // Without a user id the constructor ends here with the error box requested: no packs are
    // filled in, no product ids are kept and no price thread starts.
    if (!CheckUserId())
        return;

    for (const auto& [key, option] : Service<IEconomyBank>()->GetOptions(kCrystalsGroup))
    {
        // Widget names are built from the option key: "crystals_1" fills "value_crystals_1" and
        // "bonus_crystals_1", and its button is "buy_button_crystals_1".
        const std::string value = "value_" + key;
        const std::string bonus = "bonus_" + key;
        ob::diag::ShowMessage(1, "BankWindow", "Crystals : cname = %s bname = %s", value.c_str(),
                              bonus.c_str());
        SetPartText(*this, value.c_str(), ToWStringInt(option.amount));
        SetPartText(*this, bonus.c_str(), u"+" + ToWStringInt(option.bonus));
        // A log line only: a message box here would stop the player at every pack.
        ob::diag::CLog::Instance().Write("MyMessage", 3, "%s", value.c_str());
        const std::string buttonName = kBuyButtonPrefix + key;
        if (ob::gui::CBaseWidget* button = FindChildWidget(*this, buttonName.c_str()))
        {
            // A pack cannot be bought before its price is known; SetButtonPrice enables the button
            // again when the price is shown.
            if (auto* engineButton = dynamic_cast<ob::gui::CButtonWidget*>(button))
                engineButton->SetDisabled(true);
            else
                button->SetFlags(ob::gui::kWidgetDisabled);
        }
        else
            ob::diag::ShowMessage(1, "BankWindow", "No button '%s'", buttonName.c_str());
        // The id is collected even when the template has no button for the pack, so its price is
        // still asked for.
        m_ProductIds.push_back(option.purchaseId);
    }

    // Started after the loop, since the thread gets a copy of the list as it stands now.
    m_PriceThreadStarted = StartBankPricesThread(m_ProductIds);
    if (!m_PriceThreadStarted)
        ob::diag::ShowMessage(1, "BankWindow", "The price thread could not be started");
    LayOut(*this);
}

// The thread needs nothing of the window, so there is nothing to wait for.
CCrystalsBankWindow::~CCrystalsBankWindow() = default;

void CCrystalsBankWindow::OnOptionPriceAvailable(const BankOptionView& option, const std::string& price,
                                                 const std::string& currency)
{
    if (option.group != kCrystalsGroup)
        return;
    std::lock_guard lock(m_QueueLock);
    m_PendingPrices.push_back({option.key, price, currency});
}

void CCrystalsBankWindow::Update()
{
    CBankWindow::Update();
    std::vector<PendingPrice> prices;
    {
        std::lock_guard lock(m_QueueLock);
        // Swapping empties the queue in one short step. The labels and layouts are then done
        // without the lock, so a thread delivering a price does not wait for them.
        prices.swap(m_PendingPrices);
    }
    for (const PendingPrice& pending : prices)
        SetButtonPrice(pending.price, pending.currency, kBuyButtonPrefix + pending.key);
}

void CCrystalsBankWindow::UpdateCounters()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetPartText(*this, "crystals_value", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
}

void CCrystalsBankWindow::OnOptionBought(const BankOptionView& option)
{
    // The bargain window gets one total: an amount of 100 with a bonus of 20 is passed as 120.
    OpenCenteredWindow<CBargainWindow>(*this, ob::ShortString(option.image.c_str()),
                                       option.amount + option.bonus);
}

void CCrystalsBankWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CBankWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    // Handled ahead of the user id check, so the window can still be closed when the id is empty.
    if (senderName == "close_button")
    {
        SetResult(1);
        PlayCloseEffect();
        return;
    }
    if (!CheckUserId())
        return;
    // An empty key means the pressed button is not a buy button; the counters and the session save
    // id below are still brought up to date.
    if (const std::string key = OptionOfBuyButton(senderName); !key.empty())
    {
        BuyOption(key);
        if (key == "crystals_1")
            ob::diag::ShowMessage(1, "BankWindow", "buy_button_1");
    }
    UpdateCounters();
    Service<ISaveManager>()->StoreSessionSaveId();
}

// ---- The price thread ----

void RequestBankPricesThread(void* productIds)
{
    PriceThreads& threads = Threads();
    {
        // Takes ownership at once. The inner scope frees the list before the count drops, so a
        // waiter that sees 0 knows the lists are gone too.
        const std::unique_ptr<std::vector<std::string>> ids(
            static_cast<std::vector<std::string>*>(productIds));
        bool stopping = false;
        {
            // The lock covers only the reading of the flag. The price request runs without it, so
            // a shutdown can take the lock and start its timed wait meanwhile.
            std::lock_guard lock(threads.lock);
            stopping = threads.stopping;
        }
        // A thread that had not asked yet when the shutdown began does not ask at all.
        if (ids && !stopping)
            Service<IBankPurchases>()->RequestPrices(*ids);
    }
    // Told under the lock, so the waiter cannot see the count fall before the notice is out.
    std::lock_guard lock(threads.lock);
    --threads.running;
    threads.ended.notify_all();
}

bool StartBankPricesThread(const std::vector<std::string>& productIds)
{
    PriceThreads& threads = Threads();
    {
        std::lock_guard lock(threads.lock);
        if (threads.stopping)
            return false;
        // Counted before the thread exists, so a shutdown that begins between here and the start
        // already waits for it.
        ++threads.running;
    }
    auto* ids = new std::vector<std::string>(productIds);
    if (ob::core::StartThread(&RequestBankPricesThread, ids))
        return true;
    // The procedure never ran, so the list still belongs to this function. The count is taken back
    // and waiters are woken, as a finished thread would do.
    delete ids;
    std::lock_guard lock(threads.lock);
    --threads.running;
    threads.ended.notify_all();
    return false;
}

int RunningBankPriceThreads()
{
    PriceThreads& threads = Threads();
    std::lock_guard lock(threads.lock);
    return threads.running;
}

bool StopBankPriceThreads(std::chrono::milliseconds bound)
{
    PriceThreads& threads = Threads();
    std::unique_lock lock(threads.lock);
    threads.stopping = true;
    // The wait releases the lock while it sleeps, which lets threads finish and lower the count.
    // The predicate returns at once when nothing is running and ignores spurious wake-ups. With
    // two threads running and one finished within the bound, the result is false and one is left.
    const bool ended = threads.ended.wait_for(lock, bound, [&] { return threads.running == 0; });
    // Read while the lock is still held, so the logged number belongs to the same moment as the
    // result.
    const int left = threads.running;
    threads.stopping = false;
    lock.unlock();
    if (!ended)
        ob::diag::CLog::Instance().Write("BankWindow", 3,
                                         "%d price thread(s) still asking the store after %lld ms of shutdown",
                                         left, static_cast<long long>(bound.count()));
    return ended;
}

} // namespace game
