#pragma once
// qe::CLevelState: what the player changed in a level: its script blocks' flags and one state per
// scene. The game embeds it in its own state tree.

#include "qe/CLevelScriptState.h"
#include "qe/CSceneState.h"

namespace qe
{

class CLevelState : public gamestate::CSavableGameState
{
public:
    CLevelState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Appends a scene state with that guid; callers look first.
    CSceneState& AddSceneState(int64_t guid);

    CLevelScriptState m_LevelScriptState;                    // "level_script_state"
    gamestate::CSavable<ob::ShortString> m_LevelId;          // "level_id": the level's name
    gamestate::CSavableContainer<CSceneState> m_SceneStates; // "scene_states"
};

} // namespace qe
