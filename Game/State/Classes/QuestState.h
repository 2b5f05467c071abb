#pragma once
// game::QuestState: a quest's saved state, a trigger state with the quest's flags added;
// game::QuestLineState: a quest's state with the states of the line's own quests.

#include "Game/State/Classes/CTriggerState.h"

#include "Game/State/CSavableMap.h"

namespace game
{

struct QuestState : CTriggerState
{
    QuestState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<bool> m_Read;      // "read": the player has read the quest
    gamestate::CSavable<bool> m_Activated; // "activated": set with "enabled" on activation
    gamestate::CSavable<bool> m_Enabled;   // "enabled": the quest may become available
    gamestate::CSavable<int> m_Confirmed;  // "confirmed": 1 once the completed quest is confirmed
    gamestate::CSavableMap<ob::ShortString, int> m_LootSessionsMap;      // "loot_sessions_map"
    gamestate::CSavableMap<ob::ShortString, bool> m_BalanceModeActivity; // "balance_mode_activity"
};

struct QuestLineState : QuestState
{
    QuestLineState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create in "child_quests".
    QuestState& GetChildQuestState(const ob::ShortString& name);

    gamestate::CSavableContainer<QuestState> m_ChildQuests; // "child_quests"
};

} // namespace game
