#pragma once
// The game's cursors and its table of event sounds.
//
// InstallGameCursors replaces the engine's cursor set with the game's images (100 normal, 101 hand,
// 102 the text code with the normal image, 103 busy, 200 the pressed hand) and has the engine draw
// them; the current cursor code stays. It runs once, at the end of the game application's start.
//
// CGameSounds maps game event names to sound asset names from "properties/sounds.xml"
// (<sounds><sound event="..." id="..."/>...</sounds>); the first entry of an event wins.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"

#include <string_view>

namespace ob::gui
{
class CCursorManager;
}
namespace ob::fs
{
class CPath;
}

namespace game
{

void InstallGameCursors();
void InstallGameCursors(ob::gui::CCursorManager& manager);

class CGameSounds
{
public:
    // The process-wide table, loaded from "properties/sounds.xml" on first use.
    static CGameSounds& Instance();

    // Empties the table and reads the file (a missing or unreadable file leaves it empty).
    void Load();
    void Load(const ob::fs::CPath& path);

    // The sound of the event; empty when the table has none (or the entry has no "id").
    ob::ShortString GetSoundForEvent(const ob::ShortString& event) const;

private:
    ob::core::CSettingsGroup m_Tree;
    const ob::core::CSettingsGroup* m_Sounds = nullptr;
};

} // namespace game
