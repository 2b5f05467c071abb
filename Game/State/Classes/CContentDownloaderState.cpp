#include "Game/State/Classes/CContentDownloaderState.h"

#include "Game/State/StateKey.h"

namespace game
{

namespace
{
ob::ShortString KeyText(const char* name)
{
    return name != nullptr ? ob::ShortString(name) : ob::ShortString();
}
} // namespace

CDownloadingProfileSharedState::CDownloadingProfileSharedState(gamestate::ISavable* parent,
                                                               const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "Id"), m_Enabled(this, "enabled")
{
}

CContentDownloaderSharedState::CContentDownloaderSharedState(gamestate::ISavable* parent,
                                                             const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Profiles(this, "profiles")
{
}

CDownloadingProfileSharedState& CContentDownloaderSharedState::GetProfileState(const char* name)
{
    return gamestate::FindOrCreateElement(m_Profiles, &CDownloadingProfileSharedState::m_Id, KeyText(name));
}

CDownloadingItemState::CDownloadingItemState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "Id"), m_Enabled(this, "enabled"), m_State(this, "state")
{
}

CDownloadingProfileState::CDownloadingProfileState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_Id(this, "Id"), m_Trigger(this, "trigger"), m_Items(this, "items")
{
}

CDownloadingItemState& CDownloadingProfileState::GetItemState(const char* name)
{
    return gamestate::FindOrCreateElement(m_Items, &CDownloadingItemState::m_Id, KeyText(name));
}

CContentDownloaderState::CContentDownloaderState(gamestate::ISavable* parent, const ob::ShortString& name)
    : CSavableGameState(parent, name), m_CurrentProfile(this, "current_profile"),
      m_AppVersion(this, "app_version"), m_Profiles(this, "profiles")
{
}

CDownloadingProfileState& CContentDownloaderState::GetProfileState(const char* name)
{
    return gamestate::FindOrCreateElement(m_Profiles, &CDownloadingProfileState::m_Id, KeyText(name));
}

} // namespace game
