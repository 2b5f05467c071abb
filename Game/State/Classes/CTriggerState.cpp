/*
 * Stores a trigger's conditions as a list searched by id. Finding and adding are separate steps,
 * so a caller can tell a new condition from a stored one.
 */
#include "Game/State/Classes/CTriggerState.h"

#include "Game/State/StateKey.h"

namespace game
{

ConditionState::ConditionState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Compl(this, "compl"), m_Val(this, "val")
{
}

CTriggerState::CTriggerState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Conditions(this, "conditions")
{
}

ConditionState* CTriggerState::FindConditionState(const ob::ShortString& name) const
{
    return gamestate::FindElement(m_Conditions, &ConditionState::m_Id, name);
}

// Adding an id twice leaves the second element unreachable through FindConditionState, which
// returns the first match.
ConditionState& CTriggerState::AddConditionState(const ob::ShortString& name)
{
    ConditionState& added = m_Conditions.Append();
    added.m_Id.Set(name);
    return added;
}

} // namespace game
