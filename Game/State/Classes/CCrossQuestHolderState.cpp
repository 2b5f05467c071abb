/*
 * Binds each cross-quest field, and the lists of passed and running quests, to the name it is
 * stored under; a changed name no longer matches the one in data already saved.
 */
#include "Game/State/Classes/CCrossQuestHolderState.h"

namespace game
{

CCrossQuestState::CCrossQuestState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Link(this, "link"), m_Package(this, "package"),
      m_Gems(this, "gems"), m_TimeEnd(this, "time_end"), m_Started(this, "started"), m_Banner(this, "banner"),
      m_Icon(this, "icon"), m_Title(this, "title"), m_Descr(this, "descr"), m_Final(this, "final"),
      m_Period(this, "period")
{
}

CCrossQuestHolderState::CCrossQuestHolderState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Passed(this, "passed"), m_Active(this, "active")
{
}

} // namespace game
