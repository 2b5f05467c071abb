/*
 * Extends the trigger state in two steps, first to a quest and then to a quest line, so both
 * inherit the id and conditions of CTriggerState.
 */
#include "Game/State/Classes/QuestState.h"

#include "Game/State/StateKey.h"

namespace game
{

QuestState::QuestState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CTriggerState(parent, name), m_Read(this, "read"), m_Activated(this, "activated"),
      m_Enabled(this, "enabled"), m_Confirmed(this, "confirmed"),
      m_LootSessionsMap(this, "loot_sessions_map"), m_BalanceModeActivity(this, "balance_mode_activity")
{
}

QuestLineState::QuestLineState(gamestate::ISavable* parent, const ob::ShortString& name)
    : QuestState(parent, name), m_ChildQuests(this, "child_quests")
{
}

// Children are plain QuestState elements, so a line cannot hold another line's children.
QuestState& QuestLineState::GetChildQuestState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_ChildQuests, &QuestState::m_Id, name);
}

} // namespace game
