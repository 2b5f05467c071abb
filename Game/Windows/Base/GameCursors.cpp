/*
 * Turns a fixed table of codes and image names into the engine's cursor set, and answers event
 * names with sound ids from an XML tree. The cursor half keeps no state of its own and hands
 * everything to the manager. The sound half keeps the loaded tree and a pointer into it, so a
 * lookup finds something only after a Load, which Instance runs once.
 */
#include "Game/Windows/Base/GameCursors.h"

#include "engine/core/app/CCursorManager.h"
#include "engine/fs/CPath.h"

#include <vector>

namespace game
{

namespace
{

struct GameCursor
{
    int32_t code;
    const char* image;
};

constexpr GameCursor kGameCursors[] = {
    {100, "192_cursor_normal"}, {101, "193_cursor_hand"},         {102, "192_cursor_normal"},
    {103, "cursor_loading"},    {200, "194_cursor_hand_pressed"},
};

} // namespace

void InstallGameCursors()
{
    InstallGameCursors(ob::gui::CCursorManager::Instance());
}

void InstallGameCursors(ob::gui::CCursorManager& manager)
{
    std::vector<ob::gui::CursorEntry> table;
    for (const GameCursor& cursor : kGameCursors)
    {
        // Only code and image: no second image, the standard arrow as the system cursor.
        ob::gui::CursorEntry entry;
        entry.m_Code = cursor.code;
        entry.m_ImageName = ob::String<char, 88>(cursor.image);
        entry.m_SystemCursor.m_Id = os::kCursorArrow;
        table.push_back(entry);
    }
    // Taken before the table is replaced and set again last, once the images are loaded, so the
    // code in use carries over.
    const int32_t current = manager.CurrentCode();
    manager.SetTable(table);
    manager.SetEngineDrawn(true);
    if (!manager.IsLoaded())
        manager.LoadCursors();
    manager.SetCursor(current);
}

CGameSounds& CGameSounds::Instance()
{
    // Allocated and never deleted, so the table stays usable while other statics are destroyed at
    // exit.
    static CGameSounds* const sounds = []
    {
        auto* table = new CGameSounds();
        table->Load();
        return table;
    }();
    return *sounds;
}

void CGameSounds::Load()
{
    Load(ob::fs::CPath::FromUtf8("properties/sounds.xml"));
}

void CGameSounds::Load(const ob::fs::CPath& path)
{
    // The pointer leads into m_Tree, so it is cleared before the tree is emptied; after a failed
    // load it stays null and lookups answer with an empty string.
    m_Sounds = nullptr;
    m_Tree.Destroy();
    if (m_Tree.LoadXml(path))
        m_Sounds = m_Tree.FindGroup(ob::ShortString("sounds"));
}

ob::ShortString CGameSounds::GetSoundForEvent(const ob::ShortString& event) const
{
    if (m_Sounds == nullptr)
        return ob::ShortString();
    const ob::core::CSettingsGroup* sound =
        m_Sounds->FindGroupWithAttribute(ob::ShortString("sound"), ob::ShortString("event"), event.View());
    if (sound == nullptr)
        return ob::ShortString();
    return sound->GetFixedString(ob::ShortString("id"));
}

} // namespace game
