#pragma once
// qe::CSceneScriptState: the block states of one scene script, keyed by the scene's guid.

#include "qe/CBlockState.h"

#include "Game/State/CSavableContainer.h"

namespace qe
{

class CSceneScriptState : public gamestate::CSavableGameState
{
public:
    CSceneScriptState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Appends a block state with that guid; callers look first.
    CBlockState& AddBlockState(int64_t guid);

    gamestate::CSavable<int64_t> m_Id;                       // "id": the scene's guid
    gamestate::CSavableContainer<CBlockState> m_BlockStates; // "block_states"
};

} // namespace qe
