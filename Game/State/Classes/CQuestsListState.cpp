/*
 * Keeps quests and quest lines in two separate containers, so the same id can stand in both
 * without clashing; asking for an unknown id adds an element.
 */
#include "Game/State/Classes/CQuestsListState.h"

#include "Game/State/StateKey.h"

namespace game
{

CQuestsListState::CQuestsListState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Quests(this, "quests"), m_QuestLines(this, "quest_lines")
{
}

QuestState& CQuestsListState::GetQuestState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_Quests, &QuestState::m_Id, name);
}

// Searches the lines only; a line's own quests are reached through its GetChildQuestState.
QuestLineState& CQuestsListState::GetQuestLineState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_QuestLines, &QuestLineState::m_Id, name);
}

} // namespace game
