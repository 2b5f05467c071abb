#pragma once
// The purchase statistics the purchase handler sends for a bought pack. Its test double (testing/services):
// reports dropped.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IPurchaseStatistics
{
public:
    virtual ~IPurchaseStatistics() = default;
    static std::shared_ptr<IPurchaseStatistics> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseStatistics> kServiceDeclaration{};

    // "premium_buying" for a bank pack.
    virtual void SendPremiumBuying(const std::string& purchaseId, int centPrice) = 0;
    // "premium_buying" under "sales".
    virtual void SendSalePremiumBuying(const std::string& purchaseId, int centPrice) = 0;
    // "premium_buying" during an event: its "event_" name and its stage number as text.
    virtual void SendEventPremiumBuying(const std::string& eventName, const std::string& stageText,
                                        const std::string& purchaseId, int centPrice) = 0;
};

} // namespace game
