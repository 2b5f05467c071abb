/*
 * Defines the stored records of the map: its buildings, occupiers, clusters, buttons, decors,
 * chest and decoration quest. CMapState owns them all, and its lookups reach list elements by key.
 * Most of these create a missing element, so a lookup alone can change the state; buttons instead
 * have a separate find and add. Houses, goal houses, blockers and hidden-object entries share the
 * fields of CBuildingState and add their own. The chest's balance rules also travel as plain
 * BalanceModeRule values, which are copied out of the state and back into it as a whole.
 */
#include "Game/State/Classes/CMapState.h"

#include "Game/State/StateKey.h"

namespace game
{

namespace
{
// Lets the button methods accept a null id as the empty key, and gives finding and adding the same
// conversion, so an id that was added is looked up under the same text.
ob::ShortString KeyText(const char* id)
{
    return id != nullptr ? ob::ShortString(id) : ob::ShortString();
}
} // namespace

CButtonState::CButtonState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Val(this, "val")
{
}

// The flags start at -1 rather than 0, which keeps a building whose flags were never set apart
// from one whose flags were set to 0.
CBuildingState::CBuildingState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Active(this, "active"), m_BuildingId(this, "building_id"),
      m_OccupierId(this, "occupier_id"), m_Enabled(this, "enabled"), m_StartProgress(this, "start_progress"),
      m_IsBuilding(this, "is_building"), m_InitialObjectFlags(this, "initial_object_flags", -1),
      m_Trigger(this, "trigger")
{
}

// The common building fields are set up by the base class, so they are stored under the same names
// for every kind of building.
CBlockerState::CBlockerState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CBuildingState(parent, name), m_Unblocked(this, "unblocked"), m_BlockerState(this, "blocker_state"),
      m_WaitConfirm(this, "wait_confirm")
{
}

CHouseLevelState::CHouseLevelState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_TriggerState(this, "trigger_state")
{
}

CGoalHouseState::CGoalHouseState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CBuildingState(parent, name), m_Level(this, "level"), m_State(this, "state"),
      m_ConfirmUpgrade(this, "confirm_upgrade"), m_LevelStates(this, "level_states")
{
}

// Level records belong to one building: the same level id in another house has a record of its
// own.
CHouseLevelState& CGoalHouseState::GetLevelState(const ob::ShortString& id)
{
    return gamestate::FindOrCreateElement(m_LevelStates, &CHouseLevelState::m_Id, id);
}

CHouseManagerState::CHouseManagerState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Time(this, "time")
{
}

// The manager record is a direct member and so exists for each house; whether there is a manager
// is stored separately as a flag.
CHouseState::CHouseState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CBuildingState(parent, name), m_Level(this, "level"), m_State(this, "state"), m_IsFull(this, "is_full"),
      m_ProductValue(this, "product_value"), m_LevelStates(this, "level_states"),
      m_HasManager(this, "has_manager"), m_Manager(this, "manager")
{
}

CHouseLevelState& CHouseState::GetLevelState(const ob::ShortString& id)
{
    return gamestate::FindOrCreateElement(m_LevelStates, &CHouseLevelState::m_Id, id);
}

// Each entry embeds its own scene progress, apart from that of the chest and the decoration quest,
// even if they play the same scene. It starts as CHogState sets it up, with level -1 and no mode
// chosen.
CHogEntryState::CHogEntryState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CBuildingState(parent, name), m_HogState(this, "hog_state")
{
}

COccupierState::COccupierState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_OccupierId(this, "occupier_id"), m_StartedTime(this, "started_time"),
      m_IsActive(this, "is_active")
{
}

CClusterState::CClusterState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Enabled(this, "enabled"), m_Id(this, "id")
{
}

CDecorState::CDecorState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Acquired(this, "acquired"), m_Id(this, "id"), m_Place(this, "place")
{
}

CDecorsCollectionState::CDecorsCollectionState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableContainer(parent, name)
{
}

// The collection is its own list, so the search runs over this object itself.
CDecorState& CDecorsCollectionState::GetDecorState(const ob::ShortString& id)
{
    return gamestate::FindOrCreateElement(*this, &CDecorState::m_Id, id);
}

// Counterpart of CBalanceModeState::Assign. The two must cover the same fields: one that is
// missing from either is lost when rules are read out and written back.
BalanceModeRule::BalanceModeRule(const CBalanceModeState& state)
    : m_HogId(state.m_HogId.Get()), m_ArtId(state.m_ArtId.Get()),
      m_ConditionNumber(state.m_ConditionNumber.Get()), m_MinPassings(state.m_MinPassings.Get()),
      m_MaxInventory(state.m_MaxInventory.Get())
{
}

CBalanceModeState::CBalanceModeState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_HogId(this, "hog_id"), m_ArtId(this, "art_id"),
      m_ConditionNumber(this, "condition_number"), m_MinPassings(this, "min_passings"),
      m_MaxInventory(this, "max_inventory")
{
}

void CBalanceModeState::Assign(const BalanceModeRule& rule)
{
    m_HogId.Set(rule.m_HogId);
    m_ArtId.Set(rule.m_ArtId);
    m_ConditionNumber.Set(rule.m_ConditionNumber);
    m_MinPassings.Set(rule.m_MinPassings);
    m_MaxInventory.Set(rule.m_MaxInventory);
}

CChestState::CChestState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Mode(this, "mode"), m_FileCrc(this, "filecrc"),
      m_LastShownTime(this, "last_shown_time"), m_Timer(this, "timer"), m_Booster(this, "booster"),
      m_Collection(this, "collection"), m_Trigger(this, "trigger"), m_HogState(this, "hog_state"),
      m_BalanceModeStates(this, "balance_mode_states"), m_BalanceModeActivity(this, "balance_mode_activity")
{
}

void CChestState::GetBalanceModes(std::vector<BalanceModeRule>& rules) const
{
    // The caller's vector is replaced, not extended, so a reused vector keeps no old rules. The
    // order of the stored list is kept, and an empty list gives an empty vector.
    rules.clear();
    for (const auto& state : m_BalanceModeStates)
        rules.emplace_back(*state);
}

void CChestState::SetBalanceModes(const std::vector<BalanceModeRule>& rules)
{
    // Clearing first makes this a replacement: with three rules stored and two passed, two remain,
    // and an empty vector removes them all. There is no matching by scene or artefact, so equal
    // rules are stored as separate elements.
    m_BalanceModeStates.Clear();
    for (const BalanceModeRule& rule : rules)
        m_BalanceModeStates.Append().Assign(rule);
}

CDecorQuestState::CDecorQuestState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_ScheduleId(this, "schedule_id"), m_ScheduleCrc(this, "schedule_crc"),
      m_LastShowTime(this, "last_show_time"), m_Timer(this, "timer"),
      m_LastScheduleTime(this, "last_schedule_time"), m_Mode(this, "mode"), m_QuestId(this, "quest_id"),
      m_HogClip(this, "hog_clip"), m_DecorId(this, "decor_id"), m_Trigger(this, "trigger"),
      m_HogState(this, "hog_state")
{
}

// The flag starts as true, so it holds for a new state until something sets it to false.
CWindowsState::CWindowsState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_IsAddManagerFbRequest(this, "is_add_manager_fb_request", true)
{
}

// Scale 0.5 and vertical position 1000 are the starting view of a state in which nothing has been
// set or loaded yet.
CMapState::CMapState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_ButtonStates(this, "button_states"),
      m_ScriptState(this, "script_state"), m_HousesStates(this, "houses_states"),
      m_GoalHouseStates(this, "goal_house_states"), m_BlockerStates(this, "blocker_states"),
      m_HogEntryStates(this, "hog_entry_states"), m_OccupierState(this, "occupier_state"),
      m_ClusterStates(this, "cluster_states"), m_Saved(this, "saved"),
      m_CheatStopMusic(this, "cheat_stop_music"), m_MapScale(this, "map_scale", 0.5f),
      m_MapPosX(this, "map_pos_x"), m_MapPosY(this, "map_pos_y", 1000), m_Chest(this, "chest"),
      m_Decors(this, "decors"), m_DecorQuest(this, "decor_quest")
{
}

CHouseState& CMapState::GetHouseState(const ob::ShortString& name)
{
    // The key is the building id inherited from CBuildingState. Each kind of building has its own
    // list, so the same name used for a house and for a blocker gives two unrelated records.
    return gamestate::FindOrCreateElement(m_HousesStates, &CHouseState::m_BuildingId, name);
}

CGoalHouseState& CMapState::GetGoalHouseState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_GoalHouseStates, &CGoalHouseState::m_BuildingId, name);
}

CBlockerState& CMapState::GetBlockerState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_BlockerStates, &CBlockerState::m_BuildingId, name);
}

CHogEntryState& CMapState::GetHogEntryState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_HogEntryStates, &CHogEntryState::m_BuildingId, name);
}

COccupierState& CMapState::GetOccupierState(const ob::ShortString& name)
{
    // Despite its singular name, this member is the list of all occupier records, keyed by the
    // occupier's id and not by a building's.
    return gamestate::FindOrCreateElement(m_OccupierState, &COccupierState::m_OccupierId, name);
}

CClusterState& CMapState::GetClusterState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_ClusterStates, &CClusterState::m_Id, name);
}

CButtonState* CMapState::FindButtonState(const char* id) const
{
    // Adds nothing, so a button without a record can be told from one that has been stored.
    return gamestate::FindElement(m_ButtonStates, &CButtonState::m_Id, KeyText(id));
}

CButtonState& CMapState::AddButtonState(const char* id)
{
    // Appends without searching: calling this twice with one id gives two elements with that id.
    // Call FindButtonState first where one record per button is wanted.
    CButtonState& added = m_ButtonStates.Append();
    // The id must be set here, since a new element carries no key and could not be found by its id
    // later.
    added.m_Id.Set(KeyText(id));
    return added;
}

} // namespace game
