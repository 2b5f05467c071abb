#pragma once
// game::CTriggerState: the saved progress of one trigger (or quest): its conditions, keyed by id.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

namespace game
{

struct ConditionState : gamestate::CSavableGameState
{
    ConditionState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key
    gamestate::CSavable<bool> m_Compl;         // "compl": complete; no more progress is added
    gamestate::CSavable<int> m_Val;            // "val": the progress
};

class CTriggerState : public gamestate::CSavableGameState
{
public:
    CTriggerState(gamestate::ISavable* parent, const ob::ShortString& name);

    // The first condition state with that id, or null.
    ConditionState* FindConditionState(const ob::ShortString& name) const;
    // Appends a condition state with that id without looking first: the condition factory does.
    ConditionState& AddConditionState(const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id;                 // "id", the key
    gamestate::CSavableContainer<ConditionState> m_Conditions; // "conditions"
};

} // namespace game
