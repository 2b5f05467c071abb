#pragma once
// qe::CSceneState: what the player changed in one scene: its visits, the depths kept from an older
// form ("zorder", written back as loaded), and the states of its objects and groups.

#include "qe/CGroupObjectState.h"
#include "qe/CSceneObjectState.h"

#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableMap.h"

namespace qe
{

class CSceneState : public gamestate::CSavableGameState
{
public:
    CSceneState(gamestate::ISavable* parent, const ob::ShortString& name);

    // The first state with that guid in "objects", then in "groups"; null when there is none.
    CSceneObjectState* FindObjectState(int64_t guid) const;
    // Append a state with that guid; callers look first.
    CSceneObjectState& AddObjectState(int64_t guid);
    CGroupObjectState& AddGroupState(int64_t guid);

    gamestate::CSavable<int64_t> m_Id;                         // "id": the scene's guid
    gamestate::CSavable<int> m_Visited;                        // "visited": 0, 1 or 2
    gamestate::CSavableMap<int64_t, float> m_ZOrder;           // "zorder": object guid to depth
    gamestate::CSavableContainer<CSceneObjectState> m_Objects; // "objects"
    gamestate::CSavableContainer<CGroupObjectState> m_Groups;  // "groups"
};

} // namespace qe
