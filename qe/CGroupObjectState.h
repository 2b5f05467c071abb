#pragma once
// qe::CGroupObjectState: a group object's own state and the states of its children. Children are
// always plain object states: the format keeps no group state below a group.

#include "qe/CSceneObjectState.h"

#include "Game/State/CSavableContainer.h"

namespace qe
{

class CGroupObjectState : public CSceneObjectState
{
public:
    CGroupObjectState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Appends a child state with that guid; callers look first.
    CSceneObjectState& AddObjectState(int64_t guid);

    gamestate::CSavableContainer<CSceneObjectState> m_Objects; // "objects"
};

} // namespace qe
