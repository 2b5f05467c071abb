#pragma once
// game::CSalesManagerState: the game state's "sales": the sale schedules of the game server, the
// state of each sale and the CRC of the "sales.xml" last read.

#include "Game/State/Classes/CTriggerState.h"

#include <cstdint>

namespace game
{

class CSaleScheduleFilterState : public gamestate::CSavableGameState
{
public:
    CSaleScheduleFilterState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key
    gamestate::CSavable<int> m_Val;            // "val": the filter's value
    gamestate::CSavable<int> m_Comp; // "comp": first letter of the comparison word (108 less, 101 equal)
};

class CSaleScheduleState : public gamestate::CSavableGameState
{
public:
    CSaleScheduleState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create in "filter" by "id"; the name is cut to 87 characters.
    CSaleScheduleFilterState& GetFilterState(const char* name);

    gamestate::CSavable<ob::ShortString> m_Id;  // "id": the entry's "id"
    gamestate::CSavable<ob::ShortString> m_Sid; // "sid": the entry's "scheduleId", the key
    gamestate::CSavable<int64_t> m_Dur;         // "dur": "duration" times 1000
    gamestate::CSavable<int64_t> m_Cdn;         // "cdn": "cooldown" times 1000
    gamestate::CSavableContainer<CSaleScheduleFilterState> m_Filter; // "filter"
};

class CSaleState : public gamestate::CSavableGameState
{
public:
    CSaleState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "id", the key
    gamestate::CSavable<int64_t> m_StartTime;  // "start_time"
    gamestate::CSavable<int64_t> m_LastShown;  // "last_shown"
    gamestate::CSavable<int64_t> m_CTimer;     // "ctimer"
    CTriggerState m_Tr;                        // "tr": the sale's trigger
    gamestate::CSavable<bool> m_Compl;         // "compl": the sale is finished
};

class CSalesManagerState : public gamestate::CSavableGameState
{
public:
    CSalesManagerState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create by "sid" and by "id".
    CSaleScheduleState& GetScheduleState(const ob::ShortString& name);
    CSaleState& GetSaleState(const ob::ShortString& name);

    gamestate::CSavableContainer<CSaleScheduleState> m_Sched; // "sched"
    gamestate::CSavableContainer<CSaleState> m_Sales;         // "sales"
    gamestate::CSavable<int> m_Crc;                           // "crc": CRC-32 of the "sales.xml" last read
};

} // namespace game
