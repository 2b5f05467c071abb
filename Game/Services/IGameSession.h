#pragma once
// What the game windows need of the game application and its local state: whether the game data
// are loaded (the application's started flag), and the local setting "proof_purchase" (purchases
// for crystals are confirmed first), which the confirmation window changes and saves.
//
// Until the application installs itself: the game has not started, "proof_purchase" is on (as in a
// new local state), and changes and saves are dropped.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IGameSession
{
public:
    virtual ~IGameSession() = default;
    static std::shared_ptr<IGameSession> CreateDouble();
    inline static const CServiceDeclaration<IGameSession> kServiceDeclaration{};

    // True once the game data load has finished.
    virtual bool HasGameStarted() = 0;
    virtual bool GetProofPurchase() = 0;
    virtual void SetProofPurchase(bool on) = 0;
    // Writes the local state file at once.
    virtual void SaveLocalState() = 0;
};

} // namespace game
