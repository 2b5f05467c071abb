#pragma once
// What the purchase handler needs of the save manager: the session's save id stored into the game
// state, which saves it. Its test double (testing/services): nothing saved.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class IPurchaseSaveManager
{
public:
    virtual ~IPurchaseSaveManager() = default;
    static std::shared_ptr<IPurchaseSaveManager> CreateDouble();
    inline static const CServiceDeclaration<IPurchaseSaveManager> kServiceDeclaration{};

    virtual void StoreSessionSaveId() = 0;
};

} // namespace game
