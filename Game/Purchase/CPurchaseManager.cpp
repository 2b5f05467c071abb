/*
 * Selects one billing backend at a time and keeps purchase items by product id. Init looks up a
 * creator, retires the previous backend, then builds, starts and publishes the new one. Requests
 * copy the current backend pointer under m_Lock, release the lock, and pass the backend a snapshot
 * of the item's properties. The base backend class keeps the callback behind its own lock, so
 * retiring a backend silences it even while another thread still holds it.
 */
#include "Game/Purchase/CPurchaseManager.h"

#include "Game/Purchase/CAdPurchase.h"

namespace purchase
{

void CPurchaseBase::Init(PurchaseCallbackPtr callback, int, const std::string&)
{
    std::lock_guard lock(m_Lock);
    m_Callback = std::move(callback);
}

void CPurchaseBase::RequestDetails(const std::vector<PropertyMap>&) {}

void CPurchaseBase::Update() {}

// A thread that already took the pointer from Callback() can still finish its report; later calls
// get null.
void CPurchaseBase::Retire()
{
    std::lock_guard lock(m_Lock);
    m_Callback.reset();
}

PurchaseItemPtr CPurchaseBase::CreateItem(const std::string& productId, const PropertyMap& properties)
{
    return std::make_shared<CPurchaseItem>(productId, properties);
}

PurchaseCallbackPtr CPurchaseBase::Callback() const
{
    std::lock_guard lock(m_Lock);
    // Returned by copy, so the caller reports with no lock held and the callback object stays
    // alive meanwhile.
    return m_Callback;
}

CPurchaseManager& CPurchaseManager::Instance()
{
    // Never destroyed: the shell's threads may still ask for items while the process ends.
    static CPurchaseManager* manager = new CPurchaseManager();
    return *manager;
}

void CPurchaseManager::RegisterBillingType(const std::string& name, Creator creator)
{
    std::lock_guard lock(m_Lock);
    m_Registry[name] = std::move(creator);
}

// Called from Init with m_Lock already held. The mutex is not recursive, so going through
// RegisterBillingType here would deadlock.
void CPurchaseManager::RegisterBillingTypes()
{
    m_Registry["f2p_ad_billing"] = [] { return std::make_shared<CAdPurchase>(); };
    m_TypesRegistered = true;
}

bool CPurchaseManager::Init(PurchaseCallbackPtr callback, const std::string& billingType,
                            const std::string& text, int number, const std::string& developerPayload)
{
    // Declared outside the locked block so that the creator runs, and the old backend is retired
    // and freed, after m_Lock is released.
    Creator creator;
    PurchaseBasePtr old;
    {
        std::lock_guard lock(m_Lock);
        if (!m_TypesRegistered)
            RegisterBillingTypes();
        const auto it = m_Registry.find(billingType);
        if (it == m_Registry.end())
            return false;
        creator = it->second;
        m_BillingType = billingType;
        // The move leaves m_Backend null. Until the new backend is stored below, requests from
        // other threads find none and do nothing.
        old = std::move(m_Backend);
        m_Text = text;
    }
    if (old)
        old->Retire();
    // Dropped before the creator runs, so unless another thread still holds the old backend, the
    // two never exist together.
    old.reset();
    PurchaseBasePtr backend = creator();
    if (!backend)
        return true;
    // Started before it is published, so no other thread can reach a backend that has no callback
    // yet.
    backend->Init(std::move(callback), number, developerPayload);
    std::lock_guard lock(m_Lock);
    m_Backend = std::move(backend);
    return true;
}

PurchaseItemPtr CPurchaseManager::CreateItem(const std::string& productId, const PropertyMap& properties)
{
    const PurchaseBasePtr backend = Backend();
    PurchaseItemPtr item = backend ? backend->CreateItem(productId, properties)
                                   : std::make_shared<CPurchaseItem>(productId, properties);
    // Declared before the lock guard, so it is destroyed after it: if this was the last reference,
    // the old item is freed outside m_Lock.
    PurchaseItemPtr replaced;
    std::lock_guard lock(m_Lock);
    replaced = std::exchange(m_Items[productId], item);
    return item;
}

PurchaseItemPtr CPurchaseManager::FindKeptItem(const std::string& productId) const
{
    std::lock_guard lock(m_Lock);
    const auto it = m_Items.find(productId);
    return it == m_Items.end() ? nullptr : it->second;
}

PurchaseItemPtr CPurchaseManager::GetItem(const std::string& productId) const
{
    PurchaseItemPtr item = FindKeptItem(productId);
    // Values set on this fresh item are lost once the caller lets go of it.
    return item ? item : std::make_shared<CPurchaseItem>();
}

PurchaseItemPtr CPurchaseManager::FindKeptItemByPurchaseId(const std::string& purchaseId) const
{
    std::vector<PurchaseItemPtr> items;
    {
        std::lock_guard lock(m_Lock);
        items.reserve(m_Items.size());
        for (const auto& [id, item] : m_Items)
            items.push_back(item);
    }
    // Each bag has its own lock: read them outside the map's.
    for (const PurchaseItemPtr& item : items)
        if (item->Get("purchaseId") == purchaseId)
            return item;
    return nullptr;
}

PurchaseItemPtr CPurchaseManager::FindItemByPurchaseId(const std::string& purchaseId) const
{
    PurchaseItemPtr item = FindKeptItemByPurchaseId(purchaseId);
    return item ? item : std::make_shared<CPurchaseItem>();
}

void CPurchaseManager::Purchase(const std::string& productId)
{
    if (const PurchaseBasePtr backend = Backend())
        backend->Sell(GetItem(productId)->Properties());
}

void CPurchaseManager::Consume(const std::string& productId)
{
    if (const PurchaseBasePtr backend = Backend())
        backend->ConsumeItem(GetItem(productId)->Properties());
}

void CPurchaseManager::ConsumeToken(const std::string& productId, const std::string& token)
{
    if (const PurchaseBasePtr backend = Backend())
    {
        // The token goes into a local copy, so the kept item's own "billingData" does not change.
        PropertyMap properties = GetItem(productId)->Properties();
        properties["billingData"] = token;
        backend->ConsumeItem(properties);
    }
}

void CPurchaseManager::RequestPrice(const std::string& productId)
{
    if (const PurchaseBasePtr backend = Backend())
        backend->RequestDetails(GetItem(productId)->Properties());
}

void CPurchaseManager::RequestPrices(const std::vector<std::string>& productIds)
{
    const PurchaseBasePtr backend = Backend();
    if (!backend)
        return;
    std::vector<PropertyMap> list;
    list.reserve(productIds.size());
    // Order and duplicates are kept. An unknown id adds an empty item's properties, so the list is
    // as long as productIds.
    for (const std::string& id : productIds)
        list.push_back(GetItem(id)->Properties());
    backend->RequestDetails(list);
}

PurchaseBasePtr CPurchaseManager::Backend() const
{
    std::lock_guard lock(m_Lock);
    return m_Backend;
}

std::string CPurchaseManager::BillingType() const
{
    std::lock_guard lock(m_Lock);
    return m_BillingType;
}

void CPurchaseManager::Shutdown()
{
    // Both locals outlive the locked block, so the backend and the items are released without
    // m_Lock.
    PurchaseBasePtr backend;
    std::map<std::string, PurchaseItemPtr> items;
    {
        std::lock_guard lock(m_Lock);
        backend = std::move(m_Backend);
        items.swap(m_Items);
        m_BillingType.clear();
        m_Text.clear();
    }
    if (backend)
        backend->Retire();
}

} // namespace purchase
