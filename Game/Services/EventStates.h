#pragma once
// Where the events keep their runs: the game state's event record of a schedule id (made when
// absent), and the save that follows each change of one (the session save id stored, the game
// state saved through the tutorial gate). The inert default has no game state: no record, no save.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class CEventState;

class IEventStates
{
public:
    virtual ~IEventStates() = default;
    static std::shared_ptr<IEventStates> CreateDouble();
    inline static const CServiceDeclaration<IEventStates> kServiceDeclaration{};

    // Null without a game state.
    virtual CEventState* GetEventState(const std::string& scheduleId) = 0;
    virtual void Save() = 0;
};

} // namespace game
