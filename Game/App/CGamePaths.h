#pragma once
// game::CGamePaths: the game's folders under the configuration's user data folder (saves,
// properties, properties/events, log) and the files named after them. One function-static
// instance, filled once during the start.

#include "engine/fs/CPath.h"

namespace game
{

class CGamePaths
{
public:
    static CGamePaths& Instance();

    // Sets the root, derives the saves folder and creates the four folders with their parents.
    // A folder that cannot be created is not reported: writes into it fail where they happen.
    void Init(const ob::fs::CPath& root);

    ob::fs::CPath GetRootPath() const { return m_Root; }
    ob::fs::CPath GetSavesPath() const { return m_Saves; }
    ob::fs::CPath GetLocalStateFile() const;
    // Where data files downloaded at run time go.
    ob::fs::CPath GetPropertiesPath() const;
    // The folder of the game's web clients' logs.
    ob::fs::CPath GetLogPath() const;

private:
    ob::fs::CPath m_Root;
    ob::fs::CPath m_Saves;
};

} // namespace game
