#pragma once
// qe::CSceneObjectState: the saved flags and depth of one scene object, keyed by its guid.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"

#include <cstdint>

namespace qe
{

class CSceneObjectState : public gamestate::CSavableGameState
{
public:
    CSceneObjectState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<int64_t> m_Id; // "id": the object's guid
    gamestate::CSavable<int> m_Flags;  // "flags": the object's 16-bit flags
    gamestate::CSavable<float> m_Z;    // "z": its depth
};

} // namespace qe
