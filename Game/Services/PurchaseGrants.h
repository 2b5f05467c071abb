#pragma once
// Where a purchase's grant is recorded beside what it granted: the saved game, so that one store holds both
// the bought gems and the digest of the token that paid for them. Its test double (testing/services) (no
// saved game): nothing recorded, and every store counts as done, so the purchase file alone records the
// grant.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class IPurchaseGrants
{
public:
    virtual ~IPurchaseGrants() = default;
    static std::shared_ptr<IPurchaseGrants> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseGrants> kServiceDeclaration{};

    // Whether the game state records the token digest as granted.
    virtual bool WasGranted(const std::string& digest) const = 0;
    // Records the digest in the game state (the newest ones are kept), before the grant is saved.
    virtual void Record(const std::string& digest) = 0;
    // Stores the game state now and waits until the store was tried; false when the game may not be
    // stored now or the shell refused the store (the token is then consumed at a later pass, once a
    // store holds its grant).
    virtual bool Store() = 0;
};

} // namespace game
