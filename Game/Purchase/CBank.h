#pragma once
// The bank: the packs of premium currency (crystals) and energy the player buys for real money, one
// option each, kept by key (group, "_", the option's "id") in ascending byte order. The current map
// owns one; events and sales add their own groups. It also knows the bank window open on it, if
// any, weakly: a window that closes while a price or a purchase is on its way is simply gone.
//
// The options and the window are locked, so the price threads and the main thread may share a bank;
// nothing is called under that lock.

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ob::core
{
class CSettingsGroup;
}

namespace purchase
{
class CPurchaseItem;
}

class CBankOption
{
public:
    CBankOption() = default;
    // A sale's single offer; the bonus is 0.
    CBankOption(std::string id, std::string group, std::string purchaseId, int amount, std::string imageId,
                int centPrice);

    // Fills this option from a "BankOption" element and answers its key, or "" (logged) when an
    // amount, bonus or price is not a whole decimal number, which rejects the option.
    std::string Read(const ob::core::CSettingsGroup& element, const std::string& group,
                     const std::string& amountAttribute);
    // Adds amount + bonus to the player's bought gems for the crystals groups; others grant nothing.
    void GrantGems() const;

    std::string m_Id;
    std::string m_Group;
    int m_Amount = 0;
    int m_Bonus = 0;
    std::string m_PurchaseId;
    std::string m_ImageId;
    int m_CentPrice = 0;
};

namespace game
{

// The bank window open on a bank; the economy windows implement it. Called on the main thread.
class IPurchaseBankWindow
{
public:
    virtual ~IPurchaseBankWindow() = default;
    virtual void OnOptionPriceAvailable(const CBankOption& option, const std::string& price,
                                        const std::string& currency) = 0;
    virtual void UpdateCounters() = 0;
    virtual void OnOptionBought(const CBankOption& option) = 0;
    // The message "$108" over the window, which closes when the message does.
    virtual void ShowErrorAndClose() = 0;
};

} // namespace game

class CBank
{
public:
    using Options = std::map<std::string, CBankOption>;

    // Every "BankOption" child of element, in document order; a later key replaces an earlier one.
    void Load(const ob::core::CSettingsGroup& element, const std::string& group,
              const std::string& amountAttribute);
    void AddOption(const CBankOption& option);
    // Copies of the options whose key begins with prefix.
    Options GetOptions(const std::string& prefix) const;
    void RemoveGroup(const std::string& group);
    // Hands the item's store price to the open window's option whose purchase_id is the item's
    // product id.
    void ShowPrice(const purchase::CPurchaseItem& item) const;

    void SetOpenWindow(std::weak_ptr<game::IPurchaseBankWindow> window);
    // Clears the window only when it is still the one open.
    void ClearOpenWindow(const game::IPurchaseBankWindow* window);
    std::shared_ptr<game::IPurchaseBankWindow> OpenWindow() const;

private:
    mutable std::mutex m_Lock;
    Options m_Options;
    std::weak_ptr<game::IPurchaseBankWindow> m_Window;
};

namespace game
{
// What the map does with "BankOptions" of "properties/common/BankOptions.xml": loads the group
// "crystals" and makes a purchase item for each of its options, its "purchaseId" set.
void LoadMapBank(CBank& bank, const ob::core::CSettingsGroup& element);
} // namespace game
