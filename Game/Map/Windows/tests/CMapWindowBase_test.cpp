/*
 * Drives the base map window against a small level written to a temporary directory, first by
 * calling its input handlers directly and in the last test through the engine's input manager. The
 * scene script, the HUD button, the zoom events and the window's own HUD update write to one
 * shared log, so a test reads from it who took an input. The window becomes ready only by counting
 * frames, so tests that send input run five of them first. The fixture swaps its own script into
 * the scene and must put the old one back before the scene closes.
 */
#include "Game/Map/Windows/CMapWindowBase.h"

#include "Game/Map/Windows/CMapCamera.h"
#include "Game/Services/ITutorial.h"
#include "Game/Services/MapZoomEvents.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/CDragHandler.h"

#include "engine/core/app/CInputManager.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetEventMask.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CProgressBarWidget.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "testing/MapSceneBuilder.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Points at the running fixture's m_Log between SetUp and TearDown and is null otherwise. The
// script, the widget and the service below hold no reference to the fixture, so this is their way
// to it.
std::vector<std::string>* g_Log = nullptr;

void Log(const std::string& line)
{
    if (g_Log != nullptr)
        g_Log->push_back(line);
}

// Takes clicks on the scene's "house".
class HouseScript : public qe::ISceneScript
{
public:
    void OnSceneEvent(bool) override {}
    bool OnClick(qe::CSceneObject* object, const ob::ShortString&) override
    {
        // Logged before the name is checked, so a click offered to another object would also leave
        // a line, though it is not taken.
        Log("map " + std::string(object->GetName().View()));
        return object->GetName() == ob::ShortString("house");
    }
    bool OnPress(qe::CSceneObject*, const ob::ShortString&) override { return false; }
    void DrawCheats(ob::graphics::CRenderer&) override {}
};

// A HUD button that takes every tap on it.
class HudButton : public ob::gui::CWidget
{
public:
    HudButton() : CWidget(ob::ShortString("hud_button"), 0, 0u) {}
    bool OnTap(const ob::misc::IntVector&, bool) override
    {
        Log("hud");
        return true;
    }
};

class ZoomEvents : public game::IMapZoomEvents
{
public:
    void OnZoomDoubleClick() override { Log("zoom_double_click"); }
    void OnZoomScroll() override { Log("zoom_scroll"); }
};

// Inactive until a test sets the flag, so merely registering it changes nothing.
class RunningTutorial : public game::ITutorial
{
public:
    bool IsActive() override { return active; }
    ob::misc::CRefPtr<game::ITutorialWidget> CreateTutorialWidget(const ob::ShortString&,
                                                                  ob::gui::CWindow&) override
    {
        return {};
    }
    bool active = false;
};

// The HUD is the top-left 100 x 100 corner.
class TestMapWindow : public game::CMapWindowBase
{
public:
    // Members are built in declaration order, and m_View is declared before the animator, the
    // mover and the drag handler that take its address. Moving it below them would hand out a
    // pointer to a view not yet built.
    explicit TestMapWindow(qe::CScene* scene)
        : m_View(scene), m_AnimatorOwned(&m_View), m_MoverOwned(&m_View), m_DragOwned(&m_View, 0.004f)
    {
        // The base class works through these pointers, while the objects belong to this class.
        m_SceneView = &m_View;
        m_Animator = &m_AnimatorOwned;
        m_Mover = &m_MoverOwned;
        m_DragHandler = &m_DragOwned;
        m_ZoomGesture = &m_Gesture;
        m_Gesture.view = &m_View;
    }
    void UpdateHud() override { Log("update_hud"); }
    // The bounds are exclusive: (99, 99) is over the HUD, (100, 99) is not. The test that drags
    // off the HUD starts at (150, 150) for this reason.
    bool IsOverHud(const ob::misc::IntVector& p) override { return p.x < 100 && p.y < 100; }
    bool OnSceneDrag(const ob::misc::IntVector&, float, int32_t) override { return false; }
    void OnTapAnywhere() override {}
    int GetResourceCapacity(const std::string&) override { return capacity; }

    game::CSceneView m_View;
    game::CCameraAnimator m_AnimatorOwned;
    game::CCameraMover m_MoverOwned;
    game::CDragHandler m_DragOwned;
    game::CZoomGesture m_Gesture;
    int capacity = 500;
};

class MapWindowBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Log = &m_Log;
        // Frames of 30 ms: the window's 100 ms tap guard is over by the fourth.
        game::SetWindowEnvironment({[] { return 30; },
                                    [] {
                                        return ob::misc::IntVector{2000, 1000};
                                    },
                                    nullptr});
        game_test::CMapSceneBuilder builder;
        // The tests tap (1000, 500), a point inside this area.
        builder.Scene("map", 1).Add(game_test::MapObject::Area("house", 900, 400, 200, 200));
        builder.Write(m_Dir.Path() + "/levels", "main_level");
        m_Loader = std::make_unique<qe::CLevelLoader>(ob::fs::CPath::FromUtf8(m_Dir.Path() + "/levels"));
        ASSERT_TRUE(m_Loader->LoadLevel(ob::ShortString("main_level")));
        m_Level = m_Loader->CreateLevel(nullptr, nullptr);
        ASSERT_NE(m_Level, nullptr);
        m_Scene = m_Level->FindScene(ob::ShortString("map"));
        ASSERT_NE(m_Scene, nullptr);
        m_Scene->Open();
        // Kept for TearDown. The scene was opened with its own script, and m_Script belongs to the
        // fixture, so the swap lasts only while the window is in use.
        m_Original = m_Scene->m_SceneScript;
        m_Scene->m_SceneScript = &m_Script;
        m_Window = ob::misc::CRefPtr<TestMapWindow>(new TestMapWindow(m_Scene));
        m_Window->SetSize(2000, 1000);
        ob::misc::CRefPtr<HudButton> hud(new HudButton());
        // Has to match the 100 x 100 corner in IsOverHud, or the button and the window's HUD check
        // would disagree about the same point.
        hud->SetSize(100, 100);
        m_Window->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(hud.get()));
    }
    // The window goes first because its view points at the scene, then the scene gets its script
    // back and closes while the level still exists. m_Scene can be null here, since TearDown also
    // runs after a failed assertion in SetUp. The log pointer is cleared last, so anything logged
    // during destruction still lands in a live vector.
    void TearDown() override
    {
        m_Window.reset();
        if (m_Scene != nullptr)
        {
            m_Scene->m_SceneScript = m_Original;
            m_Scene->Close(false);
        }
        m_Level.reset();
        m_Loader.reset();
        game::SetWindowEnvironment({});
        g_Log = nullptr;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Window->Update();
    }

    testing_support::TempDir m_Dir;
    std::vector<std::string> m_Log;
    HouseScript m_Script;
    qe::ISceneScript* m_Original = nullptr;
    std::unique_ptr<qe::CLevelLoader> m_Loader;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr;
    ob::misc::CRefPtr<TestMapWindow> m_Window;
    game::CScopedService<game::IMapZoomEvents> m_Zoom{std::make_shared<ZoomEvents>()};
};

TEST_F(MapWindowBaseTest, TheMapTakesTapsFromTheFifthFrame)
{
    // Four frames are 120 ms, past the 100 ms guard, yet the map still refuses the tap that the
    // HUD button already takes.
    Frames(4);
    EXPECT_TRUE(m_Window->OnTap({50, 50}, false));
    EXPECT_FALSE(m_Window->OnTap({1000, 500}, false));
    // The log has not been cleared since SetUp, so this also requires that the first four frames
    // write no line of their own.
    EXPECT_EQ(m_Log, std::vector<std::string>{"hud"});
    Frames(1);
    m_Log.clear();
    EXPECT_TRUE(m_Window->OnTap({1000, 500}, false));
    EXPECT_TRUE(m_Window->OnTap({50, 50}, false));
    EXPECT_EQ(m_Log, (std::vector<std::string>{"map house", "hud"}));
    // Input off: refused.
    m_Window->SetInputOff(true);
    EXPECT_FALSE(m_Window->OnTap({1000, 500}, false));
}

TEST_F(MapWindowBaseTest, DoubleTapTogglesAboutTheMidpoint)
{
    Frames(5);
    game::CSceneView& view = m_Window->m_View;
    ASSERT_FLOAT_EQ(view.GetMinZoom(), 0.5f);
    // The midpoint between the smallest zoom 0.5 and 1.0 is 0.75. Exactly 0.75 counts as the upper
    // half and zooms out to 0.5, while 0.74 zooms in to 1.0.
    for (const auto& [start, end] : {std::pair{0.75f, 0.5f}, std::pair{0.74f, 1.0f}})
    {
        view.SetZoom(start);
        m_Log.clear();
        EXPECT_TRUE(m_Window->OnDoubleTap({1000, 500}, false));
        // While the zoom plays every other input is swallowed.
        EXPECT_TRUE(m_Window->OnTap({1000, 500}, false));
        // One update of 500 ms is enough to finish the zoom, so the next pass starts idle.
        m_Window->m_AnimatorOwned.Update(500);
        EXPECT_FLOAT_EQ(view.GetZoom(), end) << start;
        // A single entry also shows that the tap made during the zoom never reached the house.
        EXPECT_EQ(m_Log, std::vector<std::string>{"zoom_double_click"});
    }
    // Over the HUD: swallowed, no zoom.
    EXPECT_TRUE(m_Window->OnDoubleTap({50, 50}, false));
    EXPECT_EQ(m_Window->m_AnimatorOwned.GetState(), game::CCameraAnimator::kIdle);
}

TEST_F(MapWindowBaseTest, WheelReportsScrollPastAFifth)
{
    Frames(5);
    struct Case
    {
        std::vector<int> steps;
        std::vector<std::string> log;
    };
    // A step is worth 0.1. Two steps up add to 0.2, which is not yet past a fifth, so the third
    // one reports. In the second case the steps cancel out. That case must also begin with a fresh
    // count, or its first step would report.
    for (const Case& c : {Case{{1, 1, 1}, {"", "", "zoom_scroll"}}, Case{{1, -1}, {"", ""}}})
    {
        m_Window->m_View.SetZoom(1.0f); // +1 steps are refused, yet counted
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            m_Log.clear();
            EXPECT_TRUE(m_Window->OnMouseWheel({1000, 500}, c.steps[i], 0, false));
            EXPECT_EQ(m_Log.empty() ? std::string() : m_Log[0], c.log[i]);
        }
        // In the second case the step up is refused at 1.0 and the step down then gives 0.9.
        EXPECT_FLOAT_EQ(m_Window->m_View.GetZoom(), c.steps.back() < 0 ? 0.9f : 1.0f);
    }
    // While the tutorial runs the wheel does not zoom.
    auto tutorial = std::make_shared<RunningTutorial>();
    tutorial->active = true;
    game::CScopedService<game::ITutorial> scoped(tutorial);
    m_Window->m_View.SetZoom(0.8f);
    // A step down from 0.8 would be within range, so the unchanged zoom is due to the tutorial.
    // The window still returns true and keeps the step.
    EXPECT_TRUE(m_Window->OnMouseWheel({1000, 500}, -1, 0, false));
    EXPECT_FLOAT_EQ(m_Window->m_View.GetZoom(), 0.8f);
}

TEST_F(MapWindowBaseTest, DragOverTheHudIsSwallowedWithoutPanning)
{
    Frames(5);
    game::CSceneView& view = m_Window->m_View;
    view.MoveTo({-500, -500});
    // The drag begins over the HUD and then moves to (400, 300), which is off it. Where the drag
    // began decides, so the later phases do not pan either.
    for (const auto& [phase, point] :
         {std::pair{1, ob::misc::IntVector{50, 50}}, std::pair{2, ob::misc::IntVector{400, 300}},
          std::pair{3, ob::misc::IntVector{400, 300}}})
        EXPECT_TRUE(m_Window->OnDrag(point, 0.0f, phase, false));
    EXPECT_EQ(view.GetPosition().x, -500);
    EXPECT_EQ(view.GetPosition().y, -500);
    // Off the HUD the same drag pans.
    m_Window->OnDrag({150, 150}, 0.0f, 1, false);
    m_Window->OnDrag({400, 300}, 0.0f, 2, false);
    // The view follows the pointer: -500 + (400 - 150) = -250 and -500 + (300 - 150) = -350.
    EXPECT_EQ(view.GetPosition().x, -250);
    EXPECT_EQ(view.GetPosition().y, -350);
}

TEST_F(MapWindowBaseTest, ResourcePanelShowsAmountOverCapacity)
{
    ob::misc::CRefPtr<ob::gui::CWidget> wood(new ob::gui::CWidget(ob::ShortString("wood"), 0, 0u));
    ob::misc::CRefPtr<ob::gui::CLabelWidget> label(
        new ob::gui::CLabelWidget(ob::ShortString("resource_value")));
    ob::misc::CRefPtr<ob::gui::CProgressBarWidget> bar(
        new ob::gui::CProgressBarWidget(ob::ShortString("progressbar")));
    wood->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(label.get()));
    wood->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(bar.get()));
    m_Window->AddChild(wood);
    // 700 of 500 would be 1.4, so the bar stops at 1.0. Without a capacity the label shows the
    // amount alone and the bar stays at 0. 700 of 1000 gives 0.7.
    for (const auto& [capacity, text, share] :
         {std::tuple{500, u"700/500", 1.0f}, std::tuple{0, u"700", 0.0f},
          std::tuple{1000, u"700/1000", 0.7f}})
    {
        m_Window->capacity = capacity;
        m_Window->SetResourceValue("wood", 700);
        EXPECT_EQ(label->GetText(), ob::WString(text));
        EXPECT_FLOAT_EQ(bar->GetProgress(), share);
    }
}

} // namespace

// A window open over the map (a round's finish window) keeps every tap and press from the map behind
// it, also where it does not cover the map: gestures, mouse presses and replayed clicks, all through
// the engine's input.
TEST_F(MapWindowBaseTest, AModalWindowKeepsTapsAndPressesFromTheMap)
{
    Frames(5);
    const auto finish = ob::misc::MakeRef<game::CWindow>();
    finish->SetSize(400, 300);
    // The window spans x 100 to 500 and y 600 to 900, so the point (1000, 500) used below lies
    // outside it.
    finish->SetPosition(100, 600);
    m_Window->ShowModal(finish);
    Frames(10);
    ASSERT_EQ(m_Window->GetModalChild().get(), finish.get());

    ob::gui::CInputManager input;
    input.SetPendingRoot(ob::misc::CRefPtr<ob::gui::CBaseWidget>(m_Window.get()));
    // The pending root takes effect in a frame step, so input sent before this would not reach the
    // window.
    input.FrameStep();
    ASSERT_EQ(input.GetRoot().get(), m_Window.get());
    m_Log.clear();
    input.OnTap({1000, 500});
    input.OnDoubleTap({1000, 500});
    input.OnMouseDown({1000, 500}, ob::gui::kMouseLeft, 0);
    input.OnMouseUp({1000, 500}, ob::gui::kMouseLeft, 0);
    input.ReplayTouch(0, {1000, 500}, 0);
    input.ReplayTouch(2, {1000, 500}, 50);
    // Gives the replayed touches frames to be delivered in before the log is checked.
    for (int i = 0; i < 20; ++i)
        input.FrameStep();
    EXPECT_EQ(m_Log, std::vector<std::string>{}) << "the map took input meant for the window over it";

    // With the window closed the map takes the tap again.
    m_Window->CloseModalChild();
    // Sent with no frame after the close, so the map must be free again as soon as CloseModalChild
    // returns.
    input.OnTap({1000, 500});
    EXPECT_EQ(m_Log, std::vector<std::string>{"map house"});
}
