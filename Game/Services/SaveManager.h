#pragma once
// The save manager's everyday save. The inert default saves nothing: without the save manager there
// is no session to store the game under.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace game
{

class ISaveManager
{
public:
    virtual ~ISaveManager() = default;
    // Copies the session save id into the game state's "session_save_id", saves the game state
    // through the tutorial gate and clears the pending flag.
    virtual void StoreSessionSaveId() = 0;

    static std::shared_ptr<ISaveManager> CreateDouble();
    inline static const CServiceDeclaration<ISaveManager> kServiceDeclaration{};
};

} // namespace game
