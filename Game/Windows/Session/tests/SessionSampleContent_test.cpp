// Every session window opens on the sample content's templates with every widget its code names,
// and the sample content's data files pass their checksum.

#include "SessionFixture.h"

#include "Game/Data/ResourcesChecksum.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Session/CIntroWindow.h"
#include "Game/Windows/Session/CNetworkPendingWidget.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Adds nothing to the session fixture and only gives these tests a suite name of their own.
class SessionSampleContentTest : public session_test::SessionFixture
{
};

TEST_F(SessionSampleContentTest, EverySessionWindowFindsItsWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // A fatal assertion inside the helper ends only the helper, so the test has to stop itself
    // when the packages did not register.
    if (HasFatalFailure())
        return;
    auto parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    const game::LoadGameWindowPtr loading = game::ShowLoadGameWindow();
    const auto intro = ob::misc::MakeRef<game::CIntroWindow>();
    EXPECT_NE(game::FindChildWidget(*intro, "skip_button_intro"), nullptr);
    game::CSettingsPCWindow* settings = game::OpenCenteredWindow<game::CSettingsPCWindow>(*parent);
    // OpenCenteredWindow returns a plain pointer; this reference keeps the window alive for the
    // steps below.
    const game::GameWindowPtr held(settings);
    game::OpenCenteredWindow<game::CExitWindowPC>(*settings);
    // The overlay is registered before it is shown, because ShowNetworkPending is expected to
    // produce it from then on.
    game::RegisterNetworkPendingOverlay();
    settings->ShowNetworkPending();
    ASSERT_NE(settings->FindNetworkPendingWidget(), nullptr);
    EXPECT_NE(game::FindChildWidget(*settings->FindNetworkPendingWidget(), "network_pending_cancel_button"),
              nullptr);
    // Most windows above are opened without a check of their own. A widget or an asset that is
    // missing shows up as a log line, so these two counts cover them all, and the log text is
    // printed when one is not 0.
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
}

// A first start's intro shows the sample's title scene rather than ending at once for want of it.
TEST_F(SessionSampleContentTest, TheIntroOpensTheSampleTitleScene)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The intro's level is found relative to the working folder, so the test moves into the
    // content folder for a while.
    std::filesystem::current_path(OB_BUILT_CONTENT_DIR);
    {
        // The inner block ends the window's life before the loader is cleared and the working
        // folder is put back.
        const auto intro = ob::misc::MakeRef<game::CIntroWindow>();
        // The scene opens at the fourth frame, so fewer frames would find none.
        Frames(*intro, 4);
        qe::CScene* scene = intro->GetScene();
        ASSERT_NE(scene, nullptr) << m_Log.Text();
        EXPECT_NE(scene->FindObject(ob::ShortString("title")), nullptr);
        EXPECT_FALSE(intro->HasFlags(8)) << "the title shows before the intro ends";
    }
    game::IntroLevelLoader().Clear();
    std::filesystem::current_path(previous);
    EXPECT_EQ(m_Log.Count("has no scene"), 0u) << m_Log.Text();
}

TEST_F(SessionSampleContentTest, TheSampleDataPassTheirChecksum)
{
    std::string text;
    // The last path lies in the temporary folder and is not created by this test, so the result
    // rests on the content folder. The text filled by the check is printed if it fails.
    EXPECT_TRUE(game::CheckResourcesChecksum(text, OB_BUILT_CONTENT_DIR, m_Dir / "no_shared")) << text;
}

} // namespace
