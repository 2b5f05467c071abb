#pragma once
// game::CQuestsListState: the game state's "quests_state", every quest and quest line by id.

#include "Game/State/Classes/QuestState.h"

namespace game
{

class CQuestsListState : public gamestate::CSavableGameState
{
public:
    CQuestsListState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create by "id".
    QuestState& GetQuestState(const ob::ShortString& name);
    QuestLineState& GetQuestLineState(const ob::ShortString& name);

    gamestate::CSavableContainer<QuestState> m_Quests;         // "quests"
    gamestate::CSavableContainer<QuestLineState> m_QuestLines; // "quest_lines"
};

} // namespace game
