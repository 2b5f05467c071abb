#pragma once
// game::CAllianceState: the game state's "alliance_state": the built-in fake friend, the real
// friends, received gifts, messages and assignments. The online services' alliance, persons and
// gifts code reads and writes the members directly.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

#include <cstdint>
#include <string>

namespace game
{

class CPersonState : public gamestate::CSavableGameState
{
public:
    CPersonState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<int> m_Status;               // "status": 1 lists the person as a friend
    gamestate::CSavable<std::string> m_Guid;         // "guid": the persons registry's key
    gamestate::CSavable<std::string> m_Gcid;         // "gcid"
    gamestate::CSavable<std::string> m_Id;           // "id"
    gamestate::CSavable<ob::WideShortString> m_Name; // "name": display name
    gamestate::CSavable<std::string> m_ImageId;      // "image_id": avatar picture
    gamestate::CSavable<int> m_Level;                // "level"
    gamestate::CSavable<std::string> m_HouseType;    // "house_type"
    gamestate::CSavable<std::string> m_HouseId;      // "house_id"
    gamestate::CSavable<int> m_Attempts;             // "attempts"
    gamestate::CSavable<int64_t> m_HintTime;         // "hint_time": seconds, the friend's last hint
};

class CGiftSubjectState : public gamestate::CSavableGameState
{
public:
    CGiftSubjectState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<int> m_Type;         // "type": item kind as the gifts code numbers it
    gamestate::CSavable<std::string> m_Name; // "name"
    gamestate::CSavable<int> m_Count;        // "count"
};

class CGiftState : public gamestate::CSavableGameState
{
public:
    CGiftState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_PersonId;                // "person_id": the sender
    gamestate::CSavable<std::string> m_Guid;                    // "guid": the gift's id
    gamestate::CSavable<std::string> m_Title;                   // "title"
    gamestate::CSavable<bool> m_New;                            // "new": not yet seen
    gamestate::CSavableContainer<CGiftSubjectState> m_Subjects; // "subjects"
};

class CMessageState : public gamestate::CSavableGameState
{
public:
    CMessageState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_PersonId; // "person_id"
    gamestate::CSavable<int> m_Type;             // "type"
    gamestate::CSavable<std::string> m_Text;     // "text"
    gamestate::CSavable<int> m_Value;            // "value"
    gamestate::CSavable<bool> m_New;             // "new"
};

class CAssignmentState : public gamestate::CSavableGameState
{
public:
    CAssignmentState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<std::string> m_PersonId; // "person_id"
    gamestate::CSavable<std::string> m_ResName;  // "res_name"
    gamestate::CSavable<int64_t> m_StartTime;    // "start_time": seconds
    gamestate::CSavable<int64_t> m_PaidTime;     // "paid_time": seconds
    gamestate::CSavable<bool> m_Idle;            // "idle"
};

class CAllianceState : public gamestate::CSavableGameState
{
public:
    CAllianceState(gamestate::ISavable* parent, const ob::ShortString& name);

    CPersonState m_Fake;                                 // "fake": the built-in fake friend
    gamestate::CSavableContainer<CPersonState> m_People; // "people"
    gamestate::CSavableContainer<CGiftState> m_Gifts;    // "gifts"
    // "messages", "assignments", "enabled" and "friends_changes" are kept from load to save only.
    gamestate::CSavableContainer<CMessageState> m_Messages;       // "messages"
    gamestate::CSavableContainer<CAssignmentState> m_Assignments; // "assignments"
    gamestate::CSavable<bool> m_Enabled;                          // "enabled"
    gamestate::CSavable<bool> m_FriendsChanges;                   // "friends_changes"
    gamestate::CSavable<std::string> m_LastHogFriend;             // "last_hog_friend": a guid
};

} // namespace game
