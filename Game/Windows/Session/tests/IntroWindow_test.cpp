// The intro window over a level built in the test ("intro_level" in the working folder's "levels",
// here a temporary folder), and the start-up path from the intro to the loading window.

#include "SessionFixture.h"

#include "Game/Windows/Session/CIntroWindow.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "Game/Windows/Session/WindowsCoreStartup.h"
#include "engine/gui/KeyCodes.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/tests/LevelBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace qe_test;

// Runs each test with the fixture's temporary folder as the working folder, because the intro's
// level is looked up relative to it.
class IntroWindowTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The old folder is remembered before the change, so that TearDown can put it back for the
        // tests that follow in the same process.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        // The skip button has a position and a size because a test presses it; the loading window
        // further down needs no widgets here.
        AddGuiAsset("intro_window",
                    "<GUI><window id=\"intro_window\" width=\"300\" height=\"200\"><button_widget "
                    "id=\"skip_button_intro\" button_template=\"b\" x=\"10\" y=\"150\" width=\"40\" "
                    "height=\"20\"/></window></GUI>",
                    "<GUITemplates><button_template id=\"b\" label_template=\"l\"/><label_template "
                    "id=\"l\"/></GUITemplates>");
        AddGuiAsset("load_game_window", "<GUI><window id=\"load_game_window\"/></GUI>", "<GUITemplates/>");
    }
    void TearDown() override
    {
        // The intro's level loader is reached through a free function and outlives the window, so
        // it is emptied here; otherwise a level with another scene could carry over into the next
        // test. The working folder is restored before the base fixture is torn down, so the
        // process does not stay in its temporary folder.
        game::IntroLevelLoader().Clear();
        std::filesystem::current_path(m_Previous);
        SessionFixture::TearDown();
    }

    // "intro_level" with one scene of 800 x 600 holding a 320 x 180 video, or with the scene named
    // otherwise.
    void WriteLevel(const char* sceneName)
    {
        ByteBuilder b;
        // Container, LevelHeader and SceneHeader return places that EndScene and EndLevel use to
        // close what was opened. The scene must be closed before its level, and the last arguments
        // are the counts written: one object in the scene, one scene in the level.
        const size_t script = Container(b);
        const Counted level = LevelHeader(b, "intro_level", "");
        const Counted scene = SceneHeader(b, sceneName, "", 1, 1, 800, 600);
        Video(b, "video_intro", 2, "intro_movie", 10, 10, 320, 180, false, false);
        EndScene(b, scene, 1);
        const auto bytes = EndLevel(b, script, level, 1);
        // Despite the .xml ending, the file holds the bytes made by the builder and not markup.
        m_Dir.Write("levels/level_intro_level.xml", std::string(bytes.begin(), bytes.end()));
    }

    std::filesystem::path m_Previous;
};

TEST_F(IntroWindowTest, TheFourthFrameOpensTheSceneAndFitsTheVideoToTheScreenWidth)
{
    WriteLevel("scene_intro");
    auto window = ob::misc::MakeRef<game::CIntroWindow>();
    ASSERT_NE(window->GetLevel(), nullptr);
    // Three frames pass with no scene yet; the fourth one opens it.
    Frames(*window, 3);
    EXPECT_EQ(window->GetScene(), nullptr);
    Frame(*window, 16);
    qe::CScene* scene = window->GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->IsOpen());
    const ob::misc::FloatVector size = window->GetSize();
    EXPECT_FLOAT_EQ(window->GetSceneOffset().x, (size.x - 800.0f) / 2.0f);
    EXPECT_FLOAT_EQ(window->GetSceneOffset().y, (size.y - 600.0f) / 2.0f);
    qe::CSceneObject* video = scene->FindObject(ob::ShortString("video_intro"));
    ASSERT_NE(video, nullptr);
    // The video grows to the screen's width and keeps its shape: 1024 / 320 = 3.2, and 180 * 3.2 =
    // 576. Its position becomes 400, 300, the middle of the 800 x 600 scene.
    EXPECT_FLOAT_EQ(video->GetSize().x, 1024.0f);
    EXPECT_FLOAT_EQ(video->GetSize().y, 576.0f);
    EXPECT_FLOAT_EQ(video->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(video->GetPosition().y, 300.0f);
    EXPECT_FALSE(window->HasFlags(8));
}

// The tutorial is set active to show that it does not hold the key back. Finishing leaves result
// 1, sets flag 8 and stops all sound once with the value 200.
TEST_F(IntroWindowTest, EscapeFinishesTheIntroEvenDuringATutorialStep)
{
    WriteLevel("scene_intro");
    m_Tutorial->active = true;
    auto window = ob::misc::MakeRef<game::CIntroWindow>();
    Frames(*window, 4);
    window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
    EXPECT_EQ(window->GetResult(), 1);
    EXPECT_TRUE(window->HasFlags(8));
    EXPECT_EQ(m_Audio.stops, std::vector<float>({200.0f}));
}

// A missing scene must not leave the player on an empty intro, so it ends with the same result 1
// as a skip.
TEST_F(IntroWindowTest, ALevelWithoutTheSceneFinishesAtTheFourthFrame)
{
    WriteLevel("another_scene");
    auto window = ob::misc::MakeRef<game::CIntroWindow>();
    Frames(*window, 4);
    EXPECT_EQ(window->GetScene(), nullptr);
    EXPECT_EQ(window->GetResult(), 1);
    EXPECT_TRUE(window->HasFlags(8));
}

// The start-up's path: skip ends the intro; the closed listener shows the loading window, whose
// countdown of 500 ms starts the data load once.
TEST_F(IntroWindowTest, SkipLeadsToTheLoadingWindowWhoseTimeoutLoadsTheDataOnce)
{
    WriteLevel("scene_intro");
    game::InstallWindowsCoreStartup();
    auto startup = game::Service<game::IWindowsCoreStartup>();
    std::shared_ptr<game::ILoadingWindow> loading;
    int loads = 0;
    startup->ShowIntroWindow(
        [&](int result)
        {
            // A fatal assertion inside this lambda leaves only the lambda, so the root window
            // count is checked again further down.
            ASSERT_EQ(result, 1);
            loading = startup->ShowLoadGameWindow();
            loading->SetCountdown(500);
            loading->ConnectCountdownElapsed([&] { ++loads; });
        });
    ASSERT_EQ(m_Roots.size(), 1u);
    ob::gui::WindowPtr intro = m_Roots[0];
    Frames(*intro, 4);
    Press(*intro, "skip_button_intro");
    EXPECT_TRUE(intro->HasFlags(8));

    // The application drops a closed root window.
    m_Roots.clear();
    // The last reference goes here, and with it the listener runs and adds the loading window to
    // m_Roots. The list has to be cleared before this; in the other order the listener would add a
    // root while the list is still being cleared.
    intro.reset();
    ASSERT_EQ(m_Roots.size(), 1u);
    auto* window = dynamic_cast<game::CLoadGameWindow*>(m_Roots[0].get());
    ASSERT_NE(window, nullptr);
    window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false); // does nothing on the loading window
    // 31 frames of 16 ms make 496 ms, just short of 500. The 40 frames after that pass the limit
    // and go on long enough to show a second load if there were one.
    Frames(*window, 31);
    EXPECT_EQ(loads, 0);
    Frames(*window, 40);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(window->HasFlags(8));
}

} // namespace
