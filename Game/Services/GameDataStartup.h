#pragma once
// What the start-up chain and the saved game need of the game data and economy: the data-file
// check, the static descriptions, the funds holder. Its test double (testing/services): no
// check (the files pass), no descriptions, no funds holder.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class CFundsState;

class IGameDataStartup
{
public:
    virtual ~IGameDataStartup() = default;
    static std::shared_ptr<IGameDataStartup> CreateDouble();
    inline static const CServiceDeclaration<IGameDataStartup> kServiceDeclaration{};

    // True when the data files match "properties/resources.crc"; textHolder is the caller's holder,
    // created empty when absent.
    virtual bool CheckResourcesChecksum(std::string& textHolder) = 0;
    // Creates the static-data registry when absent and checks the descriptions bindump, which
    // creates the loaded descriptions block. False when the bindump is missing or damaged: the game
    // cannot run without its descriptions.
    virtual bool BuildStaticData() = 0;
    // Creates the funds holder when absent.
    virtual void CreateFundsHolder() = 0;
    // The funds holder reads the game state's funds state.
    virtual void ApplySavedFunds() = 0;
    // Before a live save: the funds holder, when one exists, writes its part.
    virtual void WriteFundsState(CFundsState& state) = 0;
    // Shutdown, once the game has started, in this order.
    virtual void DestroyFundsHolder() = 0;
    virtual void FreeDescriptions() = 0;
    virtual void DestroyStaticData() = 0;
};

} // namespace game
