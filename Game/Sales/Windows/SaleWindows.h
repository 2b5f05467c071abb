#pragma once
// The windows that sell the sales:
// - CSaleInappWindow ("sale_timer_window"): one in-app sale with its timer, bought through the
//   store; it pops up by itself for scheduled sales and opens from the sale's button;
// - CSaleResourceWindow ("sale_window"): one resource sale, bought for gems;
// - CSaleMultipleResourceWindow ("sale_multiple_window"): one sale each of food, gold and wood,
//   bought together for gems, then "bargain_more_window".
// Each holds its sales shared and marks them shown ("last_shown") and open while it shows them.
// A resource sale is paid through the funds holder's one payment: only a sale that was paid ends,
// is reported as bought and shows the bargain window; too few gems open the crystals bank.
//
// Main thread only.

#include "Game/Purchase/CPurchaseHandler.h"
#include "Game/Services/HogStartSales.h"
#include "Game/Services/SaleWindows.h"
#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <vector>

namespace game
{

class CSale;
class CInappSale;

// How long a text formatted with a sale's discount may be.
inline constexpr size_t kSaleTextLimit = 256;
// The string of a text id ("$" and a number; a number 0 or no number gives the empty format)
// formatted with the discount as its only argument.
ob::WString FormatWithDiscount(const ob::WString& textId, int32_t discount);
ob::WString FormatWithDiscount(uint32_t stringId, int32_t discount);

class CSaleInappWindow : public CWindow, public IProductPurchaseObserver
{
public:
    static constexpr const char* kTemplate = "sale_timer_window";
    static constexpr int kObserverPriority = 100;

    CSaleInappWindow(bool fromSchedule, std::shared_ptr<CSale> sale);
    ~CSaleInappWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    void OnProductPriceAvailable(const char* productId, const char* price, const char* currency) override;
    void OnProductPurchased(const char* productId) override;
    void OnProductPurchaseFailed(const char* productId, purchase::PurchaseError error) override;

    const std::shared_ptr<CSale>& GetSale() const { return m_Sale; }

private:
    void CloseBySale();
    const std::string& ProductId() const;

    std::shared_ptr<CSale> m_Sale;
    bool m_Closing = false;
};

class CSaleResourceWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "sale_window";

    explicit CSaleResourceWindow(std::shared_ptr<CSale> sale);
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    std::shared_ptr<CSale> m_Sale;
    // Held weakly by the callbacks of the windows this one opens; gone before its modal child.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

class CSaleMultipleResourceWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "sale_multiple_window";

    explicit CSaleMultipleResourceWindow(std::vector<std::shared_ptr<CSale>> sales);
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    int32_t GetTotalPrice() const { return m_TotalPrice; }
    // The sales shown in a slot, in slot order (food, gold, wood).
    const std::vector<std::shared_ptr<CSale>>& GetShownSales() const { return m_Shown; }

private:
    void Buy();
    void OpenBargainMore();

    std::vector<std::shared_ptr<CSale>> m_Sales;
    std::vector<std::shared_ptr<CSale>> m_Shown;
    int32_t m_TotalPrice = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Asks a question "$5002" (ok "$5003", cancel "$5004") over the window; OK closes it.
void AskToCloseSaleWindow(CWindow& window, std::function<void()> onClose);

// The sale windows as the sales manager, the sale buttons and the hidden-object start window open
// them.
class CSaleWindowsHost final : public ISaleWindows, public IHogStartSales
{
public:
    void OpenScheduledSale(const std::shared_ptr<CSale>& sale) override;
    void OpenSaleFromButton(ob::gui::CWindow& over, const std::shared_ptr<CSale>& sale) override;
    HogSalePtr FindSaleForResource(std::string_view resource) const override;
    bool OpenSaleWindow(ob::gui::CWindow& parent, const std::vector<HogSalePtr>& sales,
                        std::function<void(int result)> onClosed) override;
};

// Installs the host as ISaleWindows and IHogStartSales, and the parent queue, unless present.
void InstallSaleWindowServices();

} // namespace game
