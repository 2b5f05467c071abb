/*
 * Gives the current map's bank to three interfaces through one CMapBank object, which holds the
 * bank and the link to the open window. A load fills a new CBank, publishes it under m_Lock and
 * hands it the registered window; a window that registers is handed to the bank of the moment.
 * Pointers are copied under the lock and the bank is called after it is released, so a bank in use
 * survives being replaced.
 */
#include "Game/Purchase/MapBankServices.h"

#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseItem.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Services/EconomyBank.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/ServiceRegistry.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace game
{

namespace
{

// An option's id is its key in the bank.
BankOptionView ViewOf(const std::string& key, const CBankOption& option)
{
    BankOptionView view;
    view.key = key;
    view.group = option.m_Group;
    view.amount = option.m_Amount;
    view.bonus = option.m_Bonus;
    view.purchaseId = option.m_PurchaseId;
    view.image = option.m_ImageId;
    view.centPrice = option.m_CentPrice;
    return view;
}

// The open bank window as the bank holds it: the bank keeps its window weakly, the window knows
// itself only as a plain pointer that it takes back when it closes.
class COpenWindowLink final : public IPurchaseBankWindow
{
public:
    // The window is not owned: it has to stay alive until ClearOpenWindow has been called for it
    // or another window has taken its place.
    explicit COpenWindowLink(IOpenBankWindow* window) : m_Window(window) {}
    void OnOptionPriceAvailable(const CBankOption& option, const std::string& price,
                                const std::string& currency) override
    {
        m_Window->OnOptionPriceAvailable(ViewOf(option.m_Id, option), price, currency);
    }
    void UpdateCounters() override { m_Window->UpdateCounters(); }
    void OnOptionBought(const CBankOption& option) override
    {
        m_Window->OnOptionBought(ViewOf(option.m_Id, option));
    }
    void ShowErrorAndClose() override { m_Window->ShowErrorAndClose(); }
    // Used only to compare identity when a window asks to be cleared.
    const IOpenBankWindow* Window() const { return m_Window; }

private:
    IOpenBankWindow* m_Window;
};

class CMapBank final : public IMapBank, public IPurchaseMapBank, public IEconomyBank
{
public:
    std::vector<std::string> LoadBankOptions(const ob::core::CSettingsGroup& group) override
    {
        auto bank = std::make_shared<CBank>();
        // The first name is the group, the second the attribute holding the amount: id "1" with
        // crystals="100" becomes "crystals_1" with amount 100.
        bank->Load(group, "crystals", "crystals");
        std::vector<std::string> ids;
        // Ids come in the order of the option keys, not of the document.
        for (const auto& [key, option] : bank->GetOptions("crystals"))
            ids.push_back(option.m_PurchaseId);
        std::shared_ptr<COpenWindowLink> link;
        {
            // The bank is stored and the link read in one locked step. SetOpenWindow does the
            // reverse in one step too, so whichever runs first, the new bank gets the window.
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Bank = bank;
            link = m_Link;
        }
        if (link)
            bank->SetOpenWindow(link);
        return ids;
    }
    void CreatePurchaseItem(const std::string& productId) override
    {
        const purchase::PurchaseItemPtr item =
            purchase::CPurchaseManager::Instance().CreateItem(productId, purchase::PropertyMap());
        // The product id doubles as the purchase id, which lets the manager find the item by
        // either.
        if (item)
            item->Set("purchaseId", productId);
    }

    std::shared_ptr<CBank> CurrentBank() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Bank;
    }

    BankOptions GetOptions(std::string_view prefix) const override
    {
        std::shared_ptr<CBank> bank;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            bank = m_Bank;
        }
        BankOptions views;
        if (bank)
            for (const auto& [key, option] : bank->GetOptions(std::string(prefix)))
                views.emplace(key, ViewOf(key, option));
        return views;
    }
    void SetOpenWindow(IOpenBankWindow* window) override
    {
        // Null does not unregister the window; closing goes through ClearOpenWindow.
        if (window == nullptr)
            return;
        auto link = std::make_shared<COpenWindowLink>(window);
        std::shared_ptr<CBank> bank;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // This is the strong reference that keeps the link alive, as the bank's own is weak. A
            // window registered earlier is replaced.
            m_Link = link;
            bank = m_Bank;
        }
        if (bank)
            bank->SetOpenWindow(link);
    }
    void ClearOpenWindow(IOpenBankWindow* window) override
    {
        std::shared_ptr<COpenWindowLink> link;
        std::shared_ptr<CBank> bank;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // A window that was already replaced closes without disturbing its successor.
            if (!m_Link || m_Link->Window() != window)
                return;
            // The local keeps the link alive until the bank has compared its address.
            link = std::move(m_Link);
            bank = m_Bank;
        }
        if (bank)
            bank->ClearOpenWindow(link.get());
    }

private:
    mutable std::mutex m_Lock;
    // Null until the first load.
    std::shared_ptr<CBank> m_Bank;
    std::shared_ptr<COpenWindowLink> m_Link;
};

template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    // Checked per interface: if a test installed its own IEconomyBank, the other two still share
    // one CMapBank.
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

MapBankServices MakeMapBankServices()
{
    const auto bank = std::make_shared<CMapBank>();
    // The three pointers share ownership, so the object lives as long as any of them.
    return {bank, bank, bank};
}

void InstallMapBankServices()
{
    MapBankServices services = MakeMapBankServices();
    InstallUnlessPresent<IMapBank>(std::move(services.map));
    InstallUnlessPresent<IPurchaseMapBank>(std::move(services.purchase));
    InstallUnlessPresent<IEconomyBank>(std::move(services.economy));
}

} // namespace game
