#pragma once
// game::CTriggersState: the game state's "triggers_state", every trigger by id.

#include "Game/State/Classes/CTriggerState.h"

namespace game
{

class CTriggersState : public gamestate::CSavableGameState
{
public:
    CTriggersState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create by "id".
    CTriggerState& GetTriggerState(const ob::ShortString& name);

    gamestate::CSavableContainer<CTriggerState> m_Triggers; // "triggers"
};

} // namespace game
