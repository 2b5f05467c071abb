/*
 * Derives the game's folders from one root path: Init must run before the getters are of use,
 * since saves is stored there while properties and log are joined from the root on each call.
 */
#include "Game/App/CGamePaths.h"

#include "engine/fs/CFileManager.h"

namespace game
{

CGamePaths& CGamePaths::Instance()
{
    static CGamePaths paths;
    return paths;
}

void CGamePaths::Init(const ob::fs::CPath& root)
{
    // Set before the rest, because GetPropertiesPath and GetLogPath below build on it.
    m_Root = root;
    m_Saves = ob::fs::JoinPath(m_Root, u"saves");
    ob::fs::CFileManager& files = ob::fs::CFileManager::Instance();
    files.CreateDirectories(m_Saves);
    files.CreateDirectories(GetPropertiesPath());
    files.CreateDirectories(ob::fs::JoinPath(GetPropertiesPath(), u"events"));
    files.CreateDirectories(GetLogPath());
}

ob::fs::CPath CGamePaths::GetLocalStateFile() const
{
    return ob::fs::JoinPath(m_Saves, u"local_state.save");
}

ob::fs::CPath CGamePaths::GetPropertiesPath() const
{
    return ob::fs::JoinPath(m_Root, u"properties");
}

ob::fs::CPath CGamePaths::GetLogPath() const
{
    return ob::fs::JoinPath(m_Root, u"log");
}

} // namespace game
