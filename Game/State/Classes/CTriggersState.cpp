/*
 * Finds a trigger's state by id among the stored ones, or adds it, so merely asking for an unknown
 * id grows the saved list.
 */
#include "Game/State/Classes/CTriggersState.h"

#include "Game/State/StateKey.h"

namespace game
{

CTriggersState::CTriggersState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Triggers(this, "triggers")
{
}

CTriggerState& CTriggersState::GetTriggerState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_Triggers, &CTriggerState::m_Id, name);
}

} // namespace game
