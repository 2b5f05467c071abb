/*
 * Builds the saved tree of push messages and player identities. Each constructor passes its
 * members the object itself as parent and the key they are stored under, so the nesting of the
 * classes is the nesting of the saved data. A changed key no longer matches games already stored.
 */
#include "Game/State/Classes/CNetworkState.h"

namespace game
{

CPushStreamOutgoingMessageState::CPushStreamOutgoingMessageState(gamestate::ISavable* parent,
                                                                 const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "id"), m_Text(this, "text"),
      m_Additional(this, "additional"), m_Status(this, "status")
{
}

CPushStreamState::CPushStreamState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_DelMsgId(this, "del_msg_id"), m_LastMsgId(this, "last_msg_id"),
      m_OutgoingMsgs(this, "outgoing_msgs")
{
}

CUserInfoState::CUserInfoState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_GameId(this, "game_id"), m_GamecenterId(this, "gamecenter_id"),
      m_PlaygamesId(this, "playgames_id"), m_FacebookId(this, "facebook_id"),
      m_GamecenterName(this, "gamecenter_name"), m_FacebookName(this, "facebook_name"),
      m_FacebookAvatar(this, "facebook_avatar")
{
}

// Both parts are direct members, so a pointer kept to either is valid only while this object
// lives.
CNetworkState::CNetworkState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_PushStream(this, "pushstream"), m_UserInfo(this, "user_info")
{
}

} // namespace game
