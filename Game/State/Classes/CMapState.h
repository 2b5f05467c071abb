#pragma once
// game::CMapState: the game state's "map_state", the saved part of the player's island map: houses,
// goal houses, blockers, hidden-object entries, occupiers, clusters, HUD buttons, the camera, the
// chest, the decorations and the decoration quest. The map model binds each map object to its
// state by name through the find-or-create operations; the map window, the chest, the decoration
// quest and the hidden-object window change the members directly.
//
// game::CWindowsState is kept in the local state file instead ("windows_state").

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/CSavableMap.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/State/Classes/CTriggerState.h"

#include "qe/CLevelScriptState.h"

#include <cstdint>
#include <vector>

namespace game
{

// The stored state values of the map's buildings, numbered by the map model; any int loads.
enum class BlockerStateValue : int
{
};
enum class GoalHouseStateValue : int
{
};
enum class HouseStateValue : int
{
};

class CButtonState : public gamestate::CSavableGameState
{
public:
    CButtonState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id": the HUD button widget's name
    gamestate::CSavable<bool> m_Val;           // "val": true, the button is disabled
};

// The members every building kind starts with; never stored on its own.
class CBuildingState : public gamestate::CSavableGameState
{
public:
    CBuildingState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_Active;                // "active": shows its working state
    gamestate::CSavable<ob::ShortString> m_BuildingId; // "building_id", the key: the scene object
    gamestate::CSavable<ob::ShortString> m_OccupierId; // "occupier_id"
    gamestate::CSavable<bool> m_Enabled;               // "enabled": shown enabled
    gamestate::CSavable<int64_t> m_StartProgress;      // "start_progress": ms since 1970, 0 not started
    gamestate::CSavable<bool> m_IsBuilding;            // "is_building"
    gamestate::CSavable<int> m_InitialObjectFlags;     // "initial_object_flags": -1 none recorded
    CTriggerState m_Trigger;                           // "trigger": the unlock trigger
};

class CBlockerState : public CBuildingState
{
public:
    CBlockerState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_Unblocked;                 // "unblocked"
    gamestate::CSavable<BlockerStateValue> m_BlockerState; // "blocker_state"
    gamestate::CSavable<bool> m_WaitConfirm;               // "wait_confirm"
};

class CHouseLevelState : public gamestate::CSavableGameState
{
public:
    CHouseLevelState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key: the level's id
    CTriggerState m_TriggerState;              // "trigger_state": the level's unlock trigger
};

class CGoalHouseState : public CBuildingState
{
public:
    CGoalHouseState(gamestate::ISavable* parent, const ob::ShortString& name);

    CHouseLevelState& GetLevelState(const ob::ShortString& id);

    gamestate::CSavable<int> m_Level;                             // "level"
    gamestate::CSavable<GoalHouseStateValue> m_State;             // "state"
    gamestate::CSavable<bool> m_ConfirmUpgrade;                   // "confirm_upgrade"
    gamestate::CSavableContainer<CHouseLevelState> m_LevelStates; // "level_states"
};

class CHouseManagerState : public gamestate::CSavableGameState
{
public:
    CHouseManagerState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id"
    gamestate::CSavable<int64_t> m_Time;       // "time"
};

class CHouseState : public CBuildingState
{
public:
    CHouseState(gamestate::ISavable* parent, const ob::ShortString& name);

    CHouseLevelState& GetLevelState(const ob::ShortString& id);

    gamestate::CSavable<int> m_Level;                             // "level"
    gamestate::CSavable<HouseStateValue> m_State;                 // "state"
    gamestate::CSavable<bool> m_IsFull;                           // "is_full"
    gamestate::CSavable<int> m_ProductValue;                      // "product_value"
    gamestate::CSavableContainer<CHouseLevelState> m_LevelStates; // "level_states"
    gamestate::CSavable<bool> m_HasManager;                       // "has_manager"
    CHouseManagerState m_Manager;                                 // "manager"
};

class CHogEntryState : public CBuildingState
{
public:
    CHogEntryState(gamestate::ISavable* parent, const ob::ShortString& name);

    CHogState m_HogState; // "hog_state": the round played from this entry
};

class COccupierState : public gamestate::CSavableGameState
{
public:
    COccupierState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_OccupierId; // "occupier_id", the key
    // "started_time": seconds since 1970 when it became active. 64-bit so that it goes past 2038;
    // stored games hold a JSON integer either way.
    gamestate::CSavable<int64_t> m_StartedTime;
    gamestate::CSavable<bool> m_IsActive; // "is_active"
};

class CClusterState : public gamestate::CSavableGameState
{
public:
    CClusterState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_Enabled;       // "enabled": the cluster has opened
    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key: the cluster's name
};

class CDecorState : public gamestate::CSavableGameState
{
public:
    CDecorState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_Acquired;         // "acquired"
    gamestate::CSavable<ob::ShortString> m_Id;    // "id", the key
    gamestate::CSavable<ob::ShortString> m_Place; // "place"
};

class CDecorsCollectionState : public gamestate::CSavableContainer<CDecorState>
{
public:
    CDecorsCollectionState(gamestate::ISavable* parent, const ob::ShortString& name);

    CDecorState& GetDecorState(const ob::ShortString& id);
};

class CBalanceModeState;

// One balance-mode rule as the quests keep it and the chest hands it to and from its state.
struct BalanceModeRule
{
    BalanceModeRule() = default;
    explicit BalanceModeRule(const CBalanceModeState& state);

    ob::ShortString m_HogId;
    ob::ShortString m_ArtId;
    int m_ConditionNumber = 0;
    int m_MinPassings = 0;
    int m_MaxInventory = 0;
};

class CBalanceModeState : public gamestate::CSavableGameState
{
public:
    CBalanceModeState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Copies the rule's five fields.
    void Assign(const BalanceModeRule& rule);

    gamestate::CSavable<ob::ShortString> m_HogId; // "hog_id"
    gamestate::CSavable<ob::ShortString> m_ArtId; // "art_id"
    gamestate::CSavable<int> m_ConditionNumber;   // "condition_number"
    gamestate::CSavable<int> m_MinPassings;       // "min_passings"
    gamestate::CSavable<int> m_MaxInventory;      // "max_inventory"
};

class CChestState : public gamestate::CSavableGameState
{
public:
    CChestState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Replaces rules by one rule per stored balance mode, in order.
    void GetBalanceModes(std::vector<BalanceModeRule>& rules) const;
    // Replaces the stored balance modes by the rules, in order.
    void SetBalanceModes(const std::vector<BalanceModeRule>& rules);

    gamestate::CSavable<ob::ShortString> m_Id;      // "id"
    gamestate::CSavable<int> m_Mode;                // "mode"
    gamestate::CSavable<int> m_FileCrc;             // "filecrc": CRC-32 of the schedule file last processed
    gamestate::CSavable<int64_t> m_LastShownTime;   // "last_shown_time"
    gamestate::CSavable<int64_t> m_Timer;           // "timer"
    gamestate::CSavable<ob::ShortString> m_Booster; // "booster"
    gamestate::CSavable<ob::ShortString> m_Collection;                   // "collection"
    CTriggerState m_Trigger;                                             // "trigger"
    CHogState m_HogState;                                                // "hog_state"
    gamestate::CSavableContainer<CBalanceModeState> m_BalanceModeStates; // "balance_mode_states"
    gamestate::CSavableMap<ob::ShortString, bool> m_BalanceModeActivity; // "balance_mode_activity"
};

class CDecorQuestState : public gamestate::CSavableGameState
{
public:
    CDecorQuestState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_ScheduleId; // "schedule_id"
    gamestate::CSavable<int> m_ScheduleCrc;      // "schedule_crc": CRC-32 of the schedule file last processed
    gamestate::CSavable<int64_t> m_LastShowTime; // "last_show_time"
    gamestate::CSavable<int64_t> m_Timer;        // "timer"
    gamestate::CSavable<int64_t> m_LastScheduleTime; // "last_schedule_time"
    gamestate::CSavable<int> m_Mode;                 // "mode"
    gamestate::CSavable<ob::ShortString> m_QuestId;  // "quest_id"
    gamestate::CSavable<ob::ShortString> m_HogClip;  // "hog_clip"
    gamestate::CSavable<ob::ShortString> m_DecorId;  // "decor_id"
    CTriggerState m_Trigger;                         // "trigger"
    CHogState m_HogState;                            // "hog_state"
};

// The local state's "windows_state".
class CWindowsState : public gamestate::CSavableGameState
{
public:
    CWindowsState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_IsAddManagerFbRequest; // "is_add_manager_fb_request", true at first
};

class CMapState : public gamestate::CSavableGameState
{
public:
    CMapState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create by the key member, exact and case-sensitive.
    CHouseState& GetHouseState(const ob::ShortString& name);
    CGoalHouseState& GetGoalHouseState(const ob::ShortString& name);
    CBlockerState& GetBlockerState(const ob::ShortString& name);
    CHogEntryState& GetHogEntryState(const ob::ShortString& name);
    COccupierState& GetOccupierState(const ob::ShortString& name);
    CClusterState& GetClusterState(const ob::ShortString& name);

    // The button state of that id (cut to 87 characters), or null.
    CButtonState* FindButtonState(const char* id) const;
    // Appends a button state without looking first; the caller asked FindButtonState.
    CButtonState& AddButtonState(const char* id);

    gamestate::CSavableContainer<CButtonState> m_ButtonStates;       // "button_states"
    qe::CLevelScriptState m_ScriptState;                             // "script_state": of "main_level"
    gamestate::CSavableContainer<CHouseState> m_HousesStates;        // "houses_states"
    gamestate::CSavableContainer<CGoalHouseState> m_GoalHouseStates; // "goal_house_states"
    gamestate::CSavableContainer<CBlockerState> m_BlockerStates;     // "blocker_states"
    gamestate::CSavableContainer<CHogEntryState> m_HogEntryStates;   // "hog_entry_states"
    gamestate::CSavableContainer<COccupierState> m_OccupierState;    // "occupier_state"
    gamestate::CSavableContainer<CClusterState> m_ClusterStates;     // "cluster_states"
    gamestate::CSavable<bool> m_Saved;                               // "saved": the map wrote its state
    gamestate::CSavable<bool> m_CheatStopMusic;                      // "cheat_stop_music"
    gamestate::CSavable<float> m_MapScale;                           // "map_scale": camera zoom, 0.5
    gamestate::CSavable<int> m_MapPosX;                              // "map_pos_x"
    gamestate::CSavable<int> m_MapPosY;                              // "map_pos_y", 1000
    CChestState m_Chest;                                             // "chest"
    CDecorsCollectionState m_Decors;                                 // "decors"
    CDecorQuestState m_DecorQuest;                                   // "decor_quest"
};

} // namespace game
