// Every window of this library opens on the sample content's templates with every widget its code
// names.

#include "WindowFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"

#include <gtest/gtest.h>

namespace
{

class WindowSampleContentTest : public window_test::WindowFixture
{
};

TEST_F(WindowSampleContentTest, EveryWindowFindsItsWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    // Held: each opening replaces the parent's modal child before.
    std::vector<game::GameWindowPtr> opened;
    for (int index = 0; index < 3; ++index)
        opened.emplace_back(game::ShowMessageBox(*parent, u"TITLE", u"TEXT", index, false));
    struct Dialog : game::CDialogBox
    {
        Dialog() { LoadTemplate(); }
    };
    opened.emplace_back(game::OpenCenteredWindow<Dialog>(*parent));
    opened.emplace_back(game::ShowInfoWindow(*parent, u"TITLE", ob::ShortString("063_emerald"), u"TEXT"));
    opened.emplace_back(
        game::OpenCenteredWindow<game::CBargainWindow>(*parent, ob::ShortString("063_emerald"), 40));
    opened.emplace_back(game::OpenCenteredWindow<game::CPurchaseConfirmWindow>(*parent, 25));
    for (const game::GameWindowPtr& window : opened)
    {
        EXPECT_NE(window->GetDarkLayer(), nullptr) << window->GetName().View();
        EXPECT_TRUE(window->HasHideParent()) << window->GetName().View();
    }
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
}

} // namespace
