#include "Game/State/Classes/CAllianceState.h"

namespace game
{

CPersonState::CPersonState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Status(this, "status"), m_Guid(this, "guid"), m_Gcid(this, "gcid"),
      m_Id(this, "id"), m_Name(this, "name"), m_ImageId(this, "image_id"), m_Level(this, "level"),
      m_HouseType(this, "house_type"), m_HouseId(this, "house_id"), m_Attempts(this, "attempts"),
      m_HintTime(this, "hint_time")
{
}

CGiftSubjectState::CGiftSubjectState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Type(this, "type"), m_Name(this, "name"), m_Count(this, "count")
{
}

CGiftState::CGiftState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_PersonId(this, "person_id"), m_Guid(this, "guid"),
      m_Title(this, "title"), m_New(this, "new"), m_Subjects(this, "subjects")
{
}

CMessageState::CMessageState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_PersonId(this, "person_id"), m_Type(this, "type"),
      m_Text(this, "text"), m_Value(this, "value"), m_New(this, "new")
{
}

CAssignmentState::CAssignmentState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_PersonId(this, "person_id"), m_ResName(this, "res_name"),
      m_StartTime(this, "start_time"), m_PaidTime(this, "paid_time"), m_Idle(this, "idle")
{
}

CAllianceState::CAllianceState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Fake(this, "fake"), m_People(this, "people"), m_Gifts(this, "gifts"),
      m_Messages(this, "messages"), m_Assignments(this, "assignments"), m_Enabled(this, "enabled"),
      m_FriendsChanges(this, "friends_changes"), m_LastHogFriend(this, "last_hog_friend")
{
}

} // namespace game
