#pragma once
// game::CTutorialState: the game state's "tutorial_state": the tutorial level's quest-engine state,
// its input switches and steps, and the stage of the event tutorial.

#include "qe/CLevelState.h"

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

namespace game
{

class CTutorialState : public gamestate::CSavableGameState
{
public:
    CTutorialState(gamestate::ISavable* parent, const ob::ShortString& name);

    qe::CLevelState m_LevelState;                                  // "level_state"
    gamestate::CSavable<bool> m_EnableTap;                         // "enable_tap"
    gamestate::CSavable<bool> m_EnableKey;                         // "enable_key"
    gamestate::CSavable<bool> m_EnableClick;                       // "enable_click"
    gamestate::CSavable<ob::ShortString> m_Step;                   // "step": the current step
    gamestate::CSavable<bool> m_Cancelled;                         // "cancelled"
    gamestate::CSavableContainer<ob::ShortString> m_CompleteSteps; // "complete_steps"
    gamestate::CSavable<bool> m_ComboPassed;                       // "combo_passed"
    gamestate::CSavable<int> m_Version;            // "version": the tutorial restores its level only at 3
    gamestate::CSavable<int> m_EventTutorialStage; // "event_tutorial_stage": -1 for none
};

} // namespace game
