#pragma once
// game::CNetworkState: the game state's "network_state": the push-message bookkeeping with its queue
// of outgoing messages, and the player's identities. The push-message client and the user manager
// keep pointers to the two parts and change their members directly.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

#include <string>

namespace game
{

class CPushStreamOutgoingMessageState : public gamestate::CSavableGameState
{
public:
    CPushStreamOutgoingMessageState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_Id;         // "id": the receiving user id ("uid")
    gamestate::CSavable<std::string> m_Text;       // "text": the message ("message")
    gamestate::CSavable<std::string> m_Additional; // "additional"
    gamestate::CSavable<int> m_Status;             // "status": 0 not sent yet; the client's own values
};

class CPushStreamState : public gamestate::CSavableGameState
{
public:
    CPushStreamState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Message ids are text and compared as text by the push-message client.
    gamestate::CSavable<std::string> m_DelMsgId;  // "del_msg_id": newest id handled
    gamestate::CSavable<std::string> m_LastMsgId; // "last_msg_id": newest id handed on
    gamestate::CSavableContainer<CPushStreamOutgoingMessageState>
        m_OutgoingMsgs; // "outgoing_msgs", oldest first
};

class CUserInfoState : public gamestate::CSavableGameState
{
public:
    CUserInfoState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_GameId;                 // "game_id": the game server's guid
    gamestate::CSavable<std::string> m_GamecenterId;           // "gamecenter_id"
    gamestate::CSavable<std::string> m_PlaygamesId;            // "playgames_id"
    gamestate::CSavable<std::string> m_FacebookId;             // "facebook_id"
    gamestate::CSavable<ob::WideShortString> m_GamecenterName; // "gamecenter_name"
    gamestate::CSavable<ob::WideShortString> m_FacebookName;   // "facebook_name"
    gamestate::CSavable<std::string> m_FacebookAvatar;         // "facebook_avatar"
};

class CNetworkState : public gamestate::CSavableGameState
{
public:
    CNetworkState(gamestate::ISavable* parent, const ob::ShortString& name);

    CPushStreamState m_PushStream; // "pushstream"
    CUserInfoState m_UserInfo;     // "user_info"
};

} // namespace game
