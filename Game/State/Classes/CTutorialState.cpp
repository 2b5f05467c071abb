/*
 * Ties the tutorial's members to their saved keys under one parent.
 */
#include "Game/State/Classes/CTutorialState.h"

namespace game
{

// The stage starts at -1, which means none, so that 0 remains usable as a real stage.
CTutorialState::CTutorialState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_LevelState(this, "level_state"), m_EnableTap(this, "enable_tap"),
      m_EnableKey(this, "enable_key"), m_EnableClick(this, "enable_click"), m_Step(this, "step"),
      m_Cancelled(this, "cancelled"), m_CompleteSteps(this, "complete_steps"),
      m_ComboPassed(this, "combo_passed"), m_Version(this, "version"),
      m_EventTutorialStage(this, "event_tutorial_stage", -1)
{
}

} // namespace game
