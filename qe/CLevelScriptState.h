#pragma once
// qe::CLevelScriptState: the saved block flags of a level's scripts, one entry per scene script.

#include "qe/CSceneScriptState.h"

namespace qe
{

class CLevelScriptState : public gamestate::CSavableGameState
{
public:
    CLevelScriptState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavableContainer<CSceneScriptState> m_SceneScripts; // "scene_scripts"
};

} // namespace qe
