// The inert defaults of the purchase layer's seams.

#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/PurchaseGrants.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/PurchaseStatistics.h"

namespace game
{

namespace
{

class CInertPurchaseGems : public IPurchaseGems
{
public:
    void AddRealGems(int) override {}
};

class CInertPurchaseStatistics : public IPurchaseStatistics
{
public:
    void SendPremiumBuying(const std::string&, int) override {}
    void SendSalePremiumBuying(const std::string&, int) override {}
    void SendEventPremiumBuying(const std::string&, const std::string&, const std::string&, int) override {}
};

class CInertPurchaseSaveManager : public IPurchaseSaveManager
{
public:
    void StoreSessionSaveId() override {}
};

class CInertPurchaseGrants : public IPurchaseGrants
{
public:
    bool WasGranted(const std::string&) const override { return false; }
    void Record(const std::string&) override {}
    bool Store() override { return true; }
};

class CInertPurchaseEvents : public IPurchaseEvents
{
public:
    bool GetCurrentEvent(std::string&, std::string&) override { return false; }
};

class CInertPurchaseMapBank : public IPurchaseMapBank
{
public:
    std::shared_ptr<CBank> CurrentBank() override { return nullptr; }
};

} // namespace

std::shared_ptr<IPurchaseGems> IPurchaseGems::CreateInert()
{
    return std::make_shared<CInertPurchaseGems>();
}

std::shared_ptr<IPurchaseStatistics> IPurchaseStatistics::CreateInert()
{
    return std::make_shared<CInertPurchaseStatistics>();
}

std::shared_ptr<IPurchaseSaveManager> IPurchaseSaveManager::CreateInert()
{
    return std::make_shared<CInertPurchaseSaveManager>();
}

std::shared_ptr<IPurchaseGrants> IPurchaseGrants::CreateInert()
{
    return std::make_shared<CInertPurchaseGrants>();
}

std::shared_ptr<IPurchaseEvents> IPurchaseEvents::CreateInert()
{
    return std::make_shared<CInertPurchaseEvents>();
}

std::shared_ptr<IPurchaseMapBank> IPurchaseMapBank::CreateInert()
{
    return std::make_shared<CInertPurchaseMapBank>();
}

} // namespace game
