#pragma once
// The game's one entry to in-app purchases: a registry of billing types ("f2p_ad_billing" is the
// built-in one), the backend of the selected type, and the purchase items of every product sold for
// real money, by product id. The game's requests (buy, consume, ask for prices) go to the backend;
// results come back later, on the backend's threads, through the purchase callback given to Init.
//
// The item map is locked, since the shell's polling thread, the purchase thread and the price
// threads read it while the main thread adds items. No lock is held while a backend is called, and
// the backend is shared, so a call in progress keeps the one it started on alive across a new Init.

#include "Game/Purchase/CPurchaseItem.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace purchase
{

// What a backend reports to the callback with a failure.
enum PurchaseError : int
{
    kErrorNone = 0,
    kErrorFailed = 1,    // the call failed or the shell has no client
    kErrorNoDetails = 3, // the shell gave no details for the product
    kErrorUnavailable = 4,
    kErrorCancelled = 5, // the player cancelled, or the purchase record says so
    kErrorAlreadyOwned = 6,
};

class IPurchaseCallback
{
public:
    virtual void OnPurchased(const PurchaseItemPtr& item) = 0;
    virtual void OnPurchaseFailed(const PurchaseItemPtr& item, PurchaseError error) = 0;
    virtual void OnRestored(const PurchaseItemPtr& item) = 0;
    // The item's "price" and "currency" were filled.
    virtual void OnPriceAvailable(const PurchaseItemPtr& item) = 0;
    virtual ~IPurchaseCallback() = default;
};

using PurchaseCallbackPtr = std::shared_ptr<IPurchaseCallback>;

// A billing backend. Operations take copies of an item's properties, not the item.
class CPurchaseBase
{
public:
    virtual ~CPurchaseBase() = default;
    virtual void Init(PurchaseCallbackPtr callback, int number, const std::string& developerPayload);
    virtual void Sell(const PropertyMap& properties) = 0;
    virtual void ConsumeItem(const PropertyMap& properties) = 0;
    virtual void RequestDetails(const std::vector<PropertyMap>& items);
    virtual void RequestDetails(const PropertyMap& properties) = 0;
    // One restore pass; the purchase thread calls it.
    virtual void Update();
    virtual PurchaseItemPtr CreateItem(const std::string& productId, const PropertyMap& properties);
    // Called when the manager replaces or drops the backend: from then on it reports nothing, even
    // while a call that started earlier still holds it.
    virtual void Retire();

protected:
    PurchaseCallbackPtr Callback() const;

private:
    mutable std::mutex m_Lock;
    PurchaseCallbackPtr m_Callback;
};

using PurchaseBasePtr = std::shared_ptr<CPurchaseBase>;

class CPurchaseManager
{
public:
    using Creator = std::function<PurchaseBasePtr()>;

    static CPurchaseManager& Instance();

    // Registers the built-in types on the first call, then selects and starts the backend of
    // billingType; false, changing nothing, for an unknown type.
    bool Init(PurchaseCallbackPtr callback, const std::string& billingType, const std::string& text,
              int number, const std::string& developerPayload);
    // A name registered again replaces its creator.
    void RegisterBillingType(const std::string& name, Creator creator);

    // Made by the backend (a plain item without one) and kept under productId, replacing the item
    // kept there; holders of the replaced item keep it.
    PurchaseItemPtr CreateItem(const std::string& productId, const PropertyMap& properties);
    // The kept item, or a new empty one that is not kept.
    PurchaseItemPtr GetItem(const std::string& productId) const;
    // The kept item, or null.
    PurchaseItemPtr FindKeptItem(const std::string& productId) const;
    // The first kept item, by product id, whose "purchaseId" is purchaseId; a new empty one (not
    // kept) when none matches.
    PurchaseItemPtr FindItemByPurchaseId(const std::string& purchaseId) const;
    // The same, null when none matches.
    PurchaseItemPtr FindKeptItemByPurchaseId(const std::string& purchaseId) const;

    void Purchase(const std::string& productId);
    void Consume(const std::string& productId);
    // Consumes the product's purchase with token, whatever "billingData" the item holds now.
    void ConsumeToken(const std::string& productId, const std::string& token);
    void RequestPrice(const std::string& productId);
    void RequestPrices(const std::vector<std::string>& productIds);

    // The selected backend, or null.
    PurchaseBasePtr Backend() const;
    std::string BillingType() const;

    // Drops the backend and the items (program shutdown, tests); the registry stays.
    void Shutdown();

private:
    CPurchaseManager() = default;
    void RegisterBillingTypes();

    mutable std::mutex m_Lock;
    std::map<std::string, Creator> m_Registry;
    bool m_TypesRegistered = false;
    PurchaseBasePtr m_Backend;
    std::string m_BillingType;
    std::string m_Text;
    std::map<std::string, PurchaseItemPtr> m_Items;
};

} // namespace purchase
