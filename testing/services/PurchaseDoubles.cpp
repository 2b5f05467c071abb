// The test doubles of the purchase layer's interfaces.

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

class CPurchaseGemsDouble : public IPurchaseGems
{
public:
    // The amount is dropped, so a test that checks a gem balance has to install its own
    // implementation.
    void AddRealGems(int) override {}
};

class CPurchaseStatisticsDouble : public IPurchaseStatistics
{
public:
    void SendPremiumBuying(const std::string&, int) override {}
    void SendSalePremiumBuying(const std::string&, int) override {}
    void SendEventPremiumBuying(const std::string&, const std::string&, const std::string&, int) override {}
};

class CPurchaseSaveManagerDouble : public IPurchaseSaveManager
{
public:
    void StoreSessionSaveId() override {}
};

// Keeps no record: after Record("a") and Store(), WasGranted("a") is still false, so the same
// grant looks new each time.
class CPurchaseGrantsDouble : public IPurchaseGrants
{
public:
    bool WasGranted(const std::string&) const override { return false; }
    void Record(const std::string&) override {}
    // Reports success although nothing is written, so a caller that checks the result sees a
    // completed store.
    bool Store() override { return true; }
};

class CPurchaseEventsDouble : public IPurchaseEvents
{
public:
    // Both output strings stay as the caller passed them. Only the false result tells that there
    // is no event, so it has to be read first.
    bool GetCurrentEvent(std::string&, std::string&) override { return false; }
};

class CPurchaseMapBankDouble : public IPurchaseMapBank
{
public:
    // Callers must check for null before they use the bank.
    std::shared_ptr<CBank> CurrentBank() override { return nullptr; }
};

} // namespace

std::shared_ptr<IPurchaseGems> IPurchaseGems::CreateDouble()
{
    return std::make_shared<CPurchaseGemsDouble>();
}

std::shared_ptr<IPurchaseStatistics> IPurchaseStatistics::CreateDouble()
{
    return std::make_shared<CPurchaseStatisticsDouble>();
}

std::shared_ptr<IPurchaseSaveManager> IPurchaseSaveManager::CreateDouble()
{
    return std::make_shared<CPurchaseSaveManagerDouble>();
}

std::shared_ptr<IPurchaseGrants> IPurchaseGrants::CreateDouble()
{
    return std::make_shared<CPurchaseGrantsDouble>();
}

std::shared_ptr<IPurchaseEvents> IPurchaseEvents::CreateDouble()
{
    return std::make_shared<CPurchaseEventsDouble>();
}

std::shared_ptr<IPurchaseMapBank> IPurchaseMapBank::CreateDouble()
{
    return std::make_shared<CPurchaseMapBankDouble>();
}

} // namespace game
