#pragma once
// game::CCrossQuestHolderState: the game state's "crossquests": the cross-promotion quests already
// passed and the data of the running ones, read by the cross-quest holder when it builds its quests.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

#include <cstdint>
#include <string>

namespace game
{

class CCrossQuestState : public gamestate::CSavableGameState
{
public:
    CCrossQuestState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id;        // "id", the key
    gamestate::CSavable<std::string> m_Link;          // "link": the promoted application
    gamestate::CSavable<std::string> m_Package;       // "package": its package name
    gamestate::CSavable<int> m_Gems;                  // "gems": the quest's reward
    gamestate::CSavable<int64_t> m_TimeEnd;           // "time_end": seconds; shown only before it
    gamestate::CSavable<bool> m_Started;              // "started"
    gamestate::CSavable<std::string> m_Banner;        // "banner"
    gamestate::CSavable<std::string> m_Icon;          // "icon"
    gamestate::CSavable<ob::WideShortString> m_Title; // "title"
    gamestate::CSavable<ob::WideShortString> m_Descr; // "descr"
    gamestate::CSavable<ob::WideShortString> m_Final; // "final": the closing text
    gamestate::CSavable<int> m_Period;                // "period"
};

class CCrossQuestHolderState : public gamestate::CSavableGameState
{
public:
    CCrossQuestHolderState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavableContainer<ob::ShortString> m_Passed;  // "passed": ids
    gamestate::CSavableContainer<CCrossQuestState> m_Active; // "active"
};

} // namespace game
