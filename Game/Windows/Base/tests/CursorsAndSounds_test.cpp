// The game's cursor table replacing the engine's, and the event sound table.

#include "Game/Windows/Base/GameCursors.h"
#include "engine/core/app/CCursorManager.h"
#include "engine/fs/CPath.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

std::string ImageOf(const ob::gui::CCursorManager& manager, int32_t code)
{
    for (const ob::gui::CursorEntry& entry : manager.Entries())
        if (entry.m_Code == code)
            return entry.m_ImageName.c_str();
    return "<none>";
}

TEST(GameCursorsTest, ReplaceTheEngineSetAndKeepTheCurrentCode)
{
    ob::gui::CCursorManager manager;
    // Set before the install, so the later check shows that the current code survives the change
    // of table.
    manager.SetCursor(101);
    game::InstallGameCursors(manager);
    ASSERT_EQ(manager.Entries().size(), 5u);
    EXPECT_EQ(ImageOf(manager, 102), ImageOf(manager, 100)) << "the text code shows the normal image";
    EXPECT_EQ(ImageOf(manager, 100), "192_cursor_normal");
    EXPECT_EQ(ImageOf(manager, 200), "194_cursor_hand_pressed");
    EXPECT_EQ(ImageOf(manager, 103), "cursor_loading");
    EXPECT_EQ(manager.CurrentCode(), 101);
    EXPECT_TRUE(manager.IsEngineDrawn());
    EXPECT_TRUE(manager.IsLoaded());
    for (const ob::gui::CursorEntry& entry : manager.Entries())
    {
        EXPECT_TRUE(entry.m_Loaded);
        EXPECT_TRUE(entry.m_SecondImageName.Empty());
        EXPECT_EQ(entry.m_SystemCursor.m_Id, os::kCursorArrow);
    }
}

// The first file holds a repeated event, an entry without an id and an element of another name,
// one for each rule checked below.
TEST(GameSoundsTest, FirstEntryWinsAndMissingPartsGiveEmptyNames)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    dir.Write("sounds.xml", R"(<?xml version="1.0"?><sounds>
        <sound event="drop" id="snd_drop"/>
        <sound event="drop" id="snd_second"/>
        <sound event="silent"/>
        <other event="coin" id="snd_wrong"/>
    </sounds>)");
    game::CGameSounds sounds;
    sounds.Load(ob::fs::CPath::FromUtf8(dir / "sounds.xml"));
    struct Case
    {
        const char* event;
        const char* sound;
    };
    // "coin" stands in an element that is not "sound", and "Drop" differs from "drop" only in
    // case, so both must give an empty name.
    for (const Case& c : {Case{"drop", "snd_drop"}, Case{"silent", ""}, Case{"coin", ""}, Case{"Drop", ""}})
        EXPECT_EQ(sounds.GetSoundForEvent(ob::ShortString(c.event)).View(), c.sound) << c.event;

    // The same object still holds "drop" from the first file, so an empty answer shows that a
    // failed load also clears the old entries.
    sounds.Load(ob::fs::CPath::FromUtf8(dir / "missing.xml"));
    EXPECT_TRUE(sounds.GetSoundForEvent(ob::ShortString("drop")).Empty())
        << "a missing file empties the table";

    dir.Write("nested.xml",
              R"(<?xml version="1.0"?><root><sounds><sound event="drop" id="x"/></sounds></root>)");
    // The table is already empty here, so a sound could only come from this file, where "sounds"
    // is a child of the root instead of the root itself.
    sounds.Load(ob::fs::CPath::FromUtf8(dir / "nested.xml"));
    EXPECT_TRUE(sounds.GetSoundForEvent(ob::ShortString("drop")).Empty())
        << "\"sounds\" is not searched deeper";
}

} // namespace
