// The quest engine's savable states: members in declaration order, which is their save order and
// the order in which keys are matched.

#include "qe/CBlockState.h"
#include "qe/CGroupObjectState.h"
#include "qe/CLevelScriptState.h"
#include "qe/CLevelState.h"
#include "qe/CSceneObjectState.h"
#include "qe/CSceneScriptState.h"
#include "qe/CSceneState.h"

#include "Game/State/StateKey.h"

namespace qe
{
namespace
{

// Add operations never look first: the caller has.
template <typename T> T& AddWithId(gamestate::CSavableContainer<T>& list, int64_t guid)
{
    // Append creates the element inside the list, so the returned reference points at the stored
    // element and not at a copy. Nothing here compares ids: adding guid 7 twice leaves two
    // elements with id 7.
    T& added = list.Append();
    added.m_Id.Set(guid);
    return added;
}

} // namespace

// The key strings are the names the values are saved under, so changing one changes the save
// format. C++ builds members in the order the class declares them, whatever order this list has.
CBlockState::CBlockState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Flags(this, "flags")
{
}

CSceneScriptState::CSceneScriptState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_BlockStates(this, "block_states")
{
}

CBlockState& CSceneScriptState::AddBlockState(int64_t guid)
{
    return AddWithId(m_BlockStates, guid);
}

CLevelScriptState::CLevelScriptState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_SceneScripts(this, "scene_scripts")
{
}

CSceneObjectState::CSceneObjectState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Flags(this, "flags"), m_Z(this, "z")
{
}

// The base constructor runs first, so "id", "flags" and "z" are built before "objects".
CGroupObjectState::CGroupObjectState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSceneObjectState(parent, name), m_Objects(this, "objects")
{
}

// The new state belongs to this group alone; CSceneState::FindObjectState searches the scene's own
// two lists and does not look inside a group.
CSceneObjectState& CGroupObjectState::AddObjectState(int64_t guid)
{
    return AddWithId(m_Objects, guid);
}

CSceneState::CSceneState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Visited(this, "visited"), m_ZOrder(this, "zorder"),
      m_Objects(this, "objects"), m_Groups(this, "groups")
{
}

// Plain objects are searched before groups, so a guid present in both lists gives the plain
// object. A group comes back as its base type, and the caller cannot tell from the pointer which
// list it came from.
CSceneObjectState* CSceneState::FindObjectState(int64_t guid) const
{
    if (CSceneObjectState* found = gamestate::FindElement(m_Objects, &CSceneObjectState::m_Id, guid))
        return found;
    return gamestate::FindElement(m_Groups, &CGroupObjectState::m_Id, guid);
}

CSceneObjectState& CSceneState::AddObjectState(int64_t guid)
{
    return AddWithId(m_Objects, guid);
}

CGroupObjectState& CSceneState::AddGroupState(int64_t guid)
{
    return AddWithId(m_Groups, guid);
}

CLevelState::CLevelState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_LevelScriptState(this, "level_script_state"),
      m_LevelId(this, "level_id"), m_SceneStates(this, "scene_states")
{
}

CSceneState& CLevelState::AddSceneState(int64_t guid)
{
    return AddWithId(m_SceneStates, guid);
}

} // namespace qe
