/*
 * Holds sale schedules and sale progress in separate containers, each filled on demand by lookups
 * that add the element when its key is new. A schedule in turn fills its own list of filters the
 * same way.
 */
#include "Game/State/Classes/CSalesManagerState.h"

#include "Game/State/StateKey.h"

namespace game
{

CSaleScheduleFilterState::CSaleScheduleFilterState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Val(this, "val"), m_Comp(this, "comp")
{
}

CSaleScheduleState::CSaleScheduleState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Sid(this, "sid"), m_Dur(this, "dur"),
      m_Cdn(this, "cdn"), m_Filter(this, "filter")
{
}

// The name becomes a ShortString before the search, so two names that differ only after the 87th
// character share one filter state.
CSaleScheduleFilterState& CSaleScheduleState::GetFilterState(const char* name)
{
    return gamestate::FindOrCreateElement(m_Filter, &CSaleScheduleFilterState::m_Id, ob::ShortString(name));
}

CSaleState::CSaleState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_StartTime(this, "start_time"),
      m_LastShown(this, "last_shown"), m_CTimer(this, "ctimer"), m_Tr(this, "tr"), m_Compl(this, "compl")
{
}

CSalesManagerState::CSalesManagerState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Sched(this, "sched"), m_Sales(this, "sales"), m_Crc(this, "crc")
{
}

// The key is "sid", not "id": entries with equal "id" but different "sid" stay separate schedules.
CSaleScheduleState& CSalesManagerState::GetScheduleState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_Sched, &CSaleScheduleState::m_Sid, name);
}

CSaleState& CSalesManagerState::GetSaleState(const ob::ShortString& name)
{
    return gamestate::FindOrCreateElement(m_Sales, &CSaleState::m_Id, name);
}

} // namespace game
