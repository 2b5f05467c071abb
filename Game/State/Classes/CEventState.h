#pragma once
// game::CEventState: one timed event's record, an element of the game state's "eventstate" list.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

#include <cstdint>

namespace game
{

class CEventState : public gamestate::CSavableGameState
{
public:
    CEventState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id;                        // "id", the key: the event's name
    gamestate::CSavable<bool> m_Has;                                  // "has"
    gamestate::CSavable<bool> m_Finished;                             // "finished": over for the player
    gamestate::CSavable<bool> m_FirstRun;                             // "first_run": its window was opened
    gamestate::CSavable<bool> m_PostToIntermediateReward;             // "post_to_intermediate_reward"
    gamestate::CSavable<int64_t> m_LastRemindTime;                    // "last_remind_time": seconds
    gamestate::CSavableContainer<ob::ShortString> m_EntitiesWillShow; // "entities_will_show"
};

// Find-or-create by "id" in the game state's event list; the name is cut to 87 characters and a
// null text is the empty name.
CEventState& GetEventState(gamestate::CSavableContainer<CEventState>& events, const char* name);

} // namespace game
