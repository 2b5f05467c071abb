// The cursor manager: the table, the busy cursor across moves, system and engine-drawn modes over
// the fake shell, and where the engine-drawn cursor lands.
#include "testing/AppTestSupport.h"

#include "engine/core/app/CCursorManager.h"

#include <gtest/gtest.h>

namespace
{

using ob::gui::CCursorManager;

class CursorsTest : public ::testing::Test
{
protected:
    CursorsTest()
    {
        cursors.SetShell(&shell);
        cursors.SetFocusQuery([this] { return active; });
    }
    testing_support::TestShell shell;
    CCursorManager cursors;
    bool active = true;
};

TEST_F(CursorsTest, BuiltInTableAndTheBusyCursorStickingAcrossMoves)
{
    ASSERT_EQ(cursors.Entries().size(), 4u);
    EXPECT_TRUE(cursors.IsLoaded());
    EXPECT_EQ(cursors.LastIndex(), 3);
    EXPECT_EQ(std::string(cursors.Entries()[3].m_ImageName.c_str()), "gui_cursors_hourglass");
    EXPECT_EQ(cursors.Entries()[1].m_SystemCursor.m_Id, os::kCursorHand);
    EXPECT_EQ(cursors.CurrentCode(), 100);
    cursors.SetCursor(103);
    cursors.SetPosition({5, 6});
    cursors.SetPosition({7, 8});
    EXPECT_EQ(cursors.CurrentCode(), 103);
    EXPECT_EQ(cursors.Position().x, 7);
    for (int code : {101, 102, 200})
    {
        cursors.SetCursor(code);
        cursors.SetPosition({1, 1});
        EXPECT_EQ(cursors.CurrentCode(), 100) << code;
    }
}

TEST_F(CursorsTest, SystemModeShowsTheEntrysCursorAndAnUnknownCodeChangesNothing)
{
    cursors.SetCursor(102);
    cursors.Apply();
    EXPECT_EQ(shell.fake.shownCursor, os::kCursorIBeam);
    EXPECT_EQ(shell.GetSystemCursor().m_Id, os::kCursorIBeam);
    cursors.SetCursor(555);
    cursors.Apply();
    EXPECT_EQ(shell.fake.cursorCalls.size(), 1u);
    EXPECT_EQ(cursors.DrawnImage(), nullptr);
}

TEST_F(CursorsTest, EngineDrawnHidesTheSystemCursorOnlyWhileActive)
{
    cursors.SetEngineDrawn(true);
    active = false;
    cursors.Apply();
    EXPECT_TRUE(shell.fake.cursorCalls.empty());
    EXPECT_EQ(cursors.DrawnImage(), nullptr);
    active = true;
    cursors.Apply();
    EXPECT_EQ(shell.fake.shownCursor, 0);
    EXPECT_FALSE(shell.IsSystemCursorShown());
    EXPECT_EQ(cursors.DrawnImage(), cursors.Entries()[0].m_Image.get());
    // Deactivation shows it again (the application's focus handling); the next Apply while active
    // hides it once more.
    shell.ShowSystemCursor(true);
    EXPECT_EQ(shell.fake.shownCursor, os::kCursorArrow);
    cursors.Apply();
    EXPECT_EQ(shell.fake.shownCursor, 0);
}

TEST_F(CursorsTest, SetTableReplacesEverythingUpToThirtyTwoEntries)
{
    std::vector<ob::gui::CursorEntry> table(40);
    for (size_t i = 0; i < table.size(); ++i)
    {
        table[i].m_Code = 200 + static_cast<int32_t>(i);
        table[i].m_ImageName = ob::String<char, 88>("cursor_loading");
        table[i].m_SystemCursor.m_Id = os::kCursorWait;
    }
    cursors.SetTable(table);
    ASSERT_EQ(cursors.Entries().size(), CCursorManager::kMaxEntries);
    EXPECT_TRUE(cursors.Entries()[31].m_Loaded);
    cursors.SetCursor(100); // no longer in the table
    cursors.Apply();
    EXPECT_TRUE(shell.fake.cursorCalls.empty());
    cursors.SetCursor(231);
    cursors.Apply();
    EXPECT_EQ(shell.fake.shownCursor, os::kCursorWait);
}

TEST(CursorDrawPoint, WindowedOutsideTheViewDrawsNothingFullScreenClamps)
{
    // A 1366 x 768 window letterboxed to a view at (0, 42), 1366 x 684, 0.5 pixels per unit.
    const float view[4] = {0.0f, 42.5f, 1366.0f, 684.0f};
    const struct
    {
        int x, y;
        bool fullscreen;
        bool drawn;
        int ux, uy;
    } cases[] = {
        {683, 20, false, false, 0, 0},        // over the top bar
        {683, 42, false, false, 0, 0},        // just outside (the edge is 42.5)
        {683, 43, false, true, 1366, 2},      // inside: (683 - 0) / 0.5, (43 - 42) / 0.5
        {1366, 726, false, true, 2732, 1368}, // the far edges are inside
        {683, 20, true, true, 1366, 0},       // full screen: clamped onto the view
        {-5, 900, true, true, 0, 1368},
    };
    for (const auto& c : cases)
    {
        ob::misc::IntVector at;
        const bool drawn = CCursorManager::DrawPoint({c.x, c.y}, view, c.fullscreen, 0.5f, 0.5f, at);
        EXPECT_EQ(drawn, c.drawn) << c.x << "," << c.y;
        if (drawn)
        {
            EXPECT_EQ(at.x, c.ux) << c.x << "," << c.y;
            EXPECT_EQ(at.y, c.uy) << c.x << "," << c.y;
        }
    }
}

} // namespace
