#pragma once
// Downloadable content: the game state's "downloading_state" (whether each content profile is
// complete) and the local state's "downloader_state" (the current profile, the application version
// and the progress of each profile's items).

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"
#include "Game/State/Classes/CTriggerState.h"

namespace game
{

class CDownloadingProfileSharedState : public gamestate::CSavableGameState
{
public:
    CDownloadingProfileSharedState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "Id", the key: the profile's name
    gamestate::CSavable<bool> m_Enabled;       // "enabled": the profile's download is complete
};

class CContentDownloaderSharedState : public gamestate::CSavableGameState
{
public:
    CContentDownloaderSharedState(gamestate::ISavable* parent, const ob::ShortString& name);

    // Find-or-create by "Id"; the name is cut to 87 characters.
    CDownloadingProfileSharedState& GetProfileState(const char* name);

    gamestate::CSavableContainer<CDownloadingProfileSharedState> m_Profiles; // "profiles"
};

class CDownloadingItemState : public gamestate::CSavableGameState
{
public:
    CDownloadingItemState(gamestate::ISavable* parent, const ob::ShortString& name);

    gamestate::CSavable<ob::ShortString> m_Id; // "Id", the key: the item's name
    gamestate::CSavable<bool> m_Enabled;       // "enabled"
    gamestate::CSavable<int> m_State;          // "state": as the downloading code numbers it
};

class CDownloadingProfileState : public gamestate::CSavableGameState
{
public:
    CDownloadingProfileState(gamestate::ISavable* parent, const ob::ShortString& name);

    CDownloadingItemState& GetItemState(const char* name);

    gamestate::CSavable<ob::ShortString> m_Id;                   // "Id", the key
    CTriggerState m_Trigger;                                     // "trigger": the enabling trigger
    gamestate::CSavableContainer<CDownloadingItemState> m_Items; // "items"
};

class CContentDownloaderState : public gamestate::CSavableGameState
{
public:
    CContentDownloaderState(gamestate::ISavable* parent, const ob::ShortString& name);

    CDownloadingProfileState& GetProfileState(const char* name);

    gamestate::CSavable<ob::ShortString> m_CurrentProfile;             // "current_profile"
    gamestate::CSavable<ob::ShortString> m_AppVersion;                 // "app_version"
    gamestate::CSavableContainer<CDownloadingProfileState> m_Profiles; // "profiles"
};

} // namespace game
