/*
 * Tests which input the overlay holds and which it lets through to the window below, how it aligns
 * scene objects, and how the services and the game's window use it. In the handlers' results true
 * means the overlay took the input and false that it goes on. The fixture runs step_01 over a
 * small scene, replaces the scene's script with one that logs calls and accepts a single object,
 * and supplies the top window through m_Top. Tests then set the tutorial's flags and send points
 * inside or outside the opening.
 */
#include "TutorialFixture.h"

#include "Game/Services/ServiceRegistry.h"
#include "Game/Tutorial/CTutorialWidget.h"
#include "Game/Tutorial/TutorialServices.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Base/WindowEnvironment.h"

#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/CWindow.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <string>
#include <vector>

namespace
{

// Takes presses and clicks on the scene's "opening" only.
class OpeningScript : public qe::ISceneScript
{
public:
    void OnSceneEvent(bool) override {}
    // The call is logged before the answer, so a refused object shows up in calls too. The result
    // is what tells the overlay whether the point is an opening.
    bool OnClick(qe::CSceneObject* object, const ob::ShortString&) override
    {
        calls.push_back("click " + std::string(object->GetName().View()));
        return object->GetName() == ob::ShortString("opening");
    }
    bool OnPress(qe::CSceneObject* object, const ob::ShortString&) override
    {
        calls.push_back("press " + std::string(object->GetName().View()));
        return object->GetName() == ob::ShortString("opening");
    }
    void DrawCheats(ob::graphics::CRenderer&) override {}
    std::vector<std::string> calls;
};

// A 200 x 100 window whose overlay scene fits it, with an opening at (10, 10)-(30, 30) and a wall
// at (100, 10)-(120, 30).
class TutorialWidgetTest : public TutorialFixture
{
protected:
    void SetUp() override
    {
        game_test::MapScene& scene = m_Builder.Scene("test_window");
        scene.m_Width = 200;
        scene.m_Height = 100;
        scene.Add(game_test::MapObject::Area("opening", 10, 10, 20, 20));
        scene.Add(game_test::MapObject::Area("wall", 100, 10, 20, 20));
        // These two scenes stay empty: later tests need overlays under these window names, and a
        // widget finds its scene by name.
        m_Builder.Scene("map_window");
        m_Builder.Scene("artefact_collections_window");
        MakeTutorial();
        m_Window = ob::misc::CRefPtr<ob::gui::CWindow>(new ob::gui::CWindow());
        m_Window->SetName("test_window");
        m_Window->SetSize(200, 100);
        // The lambda reads m_Top on each call, so a test changes the top window by assigning that
        // pointer, with no need to register again.
        ob::core::SetRootWindowSource([this] { return static_cast<ob::gui::CBaseWidget*>(m_Top); });
        m_Top = m_Window.get();
        m_Widget = MakeWidget("test_window");
        ASSERT_NE(m_Widget->GetScene(), nullptr);
        // The scene holds a plain pointer to its script. The old one is kept here so that TearDown
        // can put it back before m_Script is destroyed with the fixture.
        m_Original = m_Widget->GetScene()->m_SceneScript;
        m_Widget->GetScene()->m_SceneScript = &m_Script;
        // With no step running the overlay lets input pass, so the step has to start before any
        // test of holding.
        m_Tutorial->StartStep(ob::ShortString("step_01"));
    }
    void TearDown() override
    {
        // The scene is reached through the widget, so the script goes back before the widget is
        // released. The test for null covers a SetUp that stopped early at its ASSERT.
        if (m_Widget && m_Widget->GetScene() != nullptr)
            m_Widget->GetScene()->m_SceneScript = m_Original;
        m_Widget.reset();
        m_Window.reset();
        // The source captured this fixture; clearing it keeps later calls from reaching a
        // destroyed object.
        ob::core::SetRootWindowSource(nullptr);
    }

    // Builds an overlay the size of the window and adds it as a child, so the window keeps it
    // alive even when a test drops the returned pointer. The child pointer is made from the raw
    // one, which relies on the count being kept in the object itself.
    ob::misc::CRefPtr<game::CTutorialWidget> MakeWidget(const char* windowName)
    {
        ob::misc::CRefPtr<game::CTutorialWidget> widget(
            new game::CTutorialWidget(ob::ShortString(windowName), *m_Window, *m_Tutorial));
        widget->SetSize(200, 100);
        m_Window->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(widget.get()));
        return widget;
    }

    ob::misc::CRefPtr<ob::gui::CWindow> m_Window;
    ob::gui::CBaseWidget* m_Top = nullptr;
    ob::misc::CRefPtr<game::CTutorialWidget> m_Widget;
    OpeningScript m_Script;
    qe::ISceneScript* m_Original = nullptr;
};

TEST_F(TutorialWidgetTest, TapGatingTable)
{
    const ob::misc::IntVector opening{20, 20};
    const ob::misc::IntVector wall{110, 20};
    struct Case
    {
        const char* name;
        bool click, tap, proxy, top, onOpening;
        bool handled;
    };
    // The click flag wins over the tap flag: with both on, a tap on the opening is held. The proxy
    // flag wins over click, since its row passes even at the wall. The last row has the same flags
    // as the first, yet it passes, so an overlay whose window is not on top stays out whatever the
    // flags say.
    for (const Case& c : {Case{"nothing enabled", false, false, false, true, true, true},
                          Case{"tap on the opening passes", false, true, false, true, true, false},
                          Case{"tap on the wall is held", false, true, false, true, false, true},
                          Case{"click on: taps are held", true, true, false, true, true, true},
                          Case{"proxy tap passes", true, false, true, true, false, false},
                          Case{"another window on top", false, false, false, false, false, false}})
    {
        m_Tutorial->SetEnableClick(c.click);
        m_Tutorial->SetEnableTap(c.tap);
        m_Tutorial->SetProxyTap(c.proxy);
        ob::misc::CRefPtr<ob::gui::CWindow> other(new ob::gui::CWindow());
        // The other window lives for one round of the loop, so m_Top is set back below before that
        // window is destroyed.
        m_Top = c.top ? static_cast<ob::gui::CBaseWidget*>(m_Window.get()) : other.get();
        EXPECT_EQ(m_Widget->OnTap(c.onOpening ? opening : wall, false), c.handled) << c.name;
        m_Top = m_Window.get();
    }
    // No step: the widget stays out of the way.
    m_Tutorial->EndStep(ob::ShortString("step_01"));
    // With the proxy flag off as well, the pass can come only from the missing step.
    m_Tutorial->SetProxyTap(false);
    EXPECT_FALSE(m_Widget->OnTap(wall, false));
}

TEST_F(TutorialWidgetTest, PressAndReleaseThroughAnOpeningReachTheWindow)
{
    m_Tutorial->SetEnableClick(true);
    struct Case
    {
        const char* name;
        ob::misc::IntVector point;
        bool flag;
        bool handled;
    };
    // The order of rows matters: the opening comes last, because the release and button press that
    // follow need a press that was let through. The point (500, 20) lies outside the 200 wide
    // window and is held like the wall.
    for (const Case& c :
         {Case{"hit with the flag set", {20, 20}, true, true},
          Case{"no hit with the flag clear", {500, 20}, false, true},
          Case{"the wall", {110, 20}, false, true}, Case{"the opening", {20, 20}, false, false}})
        EXPECT_EQ(m_Widget->OnMouseDown(c.point, 0, 0, c.flag), c.handled) << c.name;
    // The press went through: the release does too, and the pressed button reaches the scene.
    EXPECT_FALSE(m_Widget->OnMouseUp({20, 20}, 0, 0, false));
    // The presses above were logged as well; clearing them leaves the click as the one entry to
    // compare.
    m_Script.calls.clear();
    m_Widget->OnButtonPressed({20, 20});
    EXPECT_EQ(m_Script.calls, std::vector<std::string>{"click opening"});
    // A release without a press through is held; a button press then reaches nothing.
    EXPECT_TRUE(m_Widget->OnMouseUp({20, 20}, 0, 0, false));
    // This press is held by the wall, so the button press after it, though aimed at the opening,
    // must not reach the script.
    m_Widget->OnMouseDown({110, 20}, 0, 0, false);
    m_Script.calls.clear();
    m_Widget->OnButtonPressed({20, 20});
    EXPECT_TRUE(m_Script.calls.empty());
    // Clicks off: every press is held.
    m_Tutorial->SetEnableClick(false);
    EXPECT_TRUE(m_Widget->OnMouseDown({20, 20}, 0, 0, false));
}

TEST_F(TutorialWidgetTest, DragsDoubleTapsAndTheCancelGesture)
{
    // Drags and pinches are held while a step runs, whatever window is on top.
    m_Top = nullptr;
    // The null top window matches no window, so these holds do not depend on the overlay's window
    // being on top, unlike the taps in the table above.
    EXPECT_TRUE(m_Widget->OnDrag({5, 5}, 0.0f, 1, false));
    EXPECT_TRUE(m_Widget->OnGesture28({5, 5}, 1.0f, 0.0f, 1, false));
    // Before the intro quest a double tap is always held.
    EXPECT_TRUE(m_Widget->OnDoubleTap({5, 5}, false));
    // The tutorial asks for the intro quest's state at the time of the tap, so the change works
    // without building a new one.
    m_IntroDone = true;
    EXPECT_FALSE(m_Widget->OnDoubleTap({5, 5}, false));
    m_Top = m_Window.get();

    // The cancel gesture works on the map window only, with "debug" on.
    ob::misc::CRefPtr<game::CTutorialWidget> map = MakeWidget("map_window");
    // With the proxy tap on, an ordinary tap returns false. A true result on the map overlay can
    // then only mean that the cancel gesture took it.
    m_Tutorial->SetProxyTap(true);
    EXPECT_FALSE(map->OnTap({50, 50}, false));
    m_Debug = true;
    EXPECT_FALSE(m_Widget->OnTap({50, 50}, false)); // another window: just the proxy tap
    EXPECT_FALSE(map->OnTap({150, 50}, false));     // outside the corner
    int cancels = 0;
    map->SetCancelHandler([&] { ++cancels; });
    // Map window, "debug" on and a point inside the corner: all three hold for the first time,
    // since (50, 50) failed earlier without "debug" and (150, 50) lies too far right.
    EXPECT_TRUE(map->OnTap({50, 50}, false));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(m_Tutorial->IsCancelled());
    // Cancelling makes the tutorial inactive even though EndStep was never called for step_01.
    EXPECT_FALSE(m_Tutorial->IsActive());
}

TEST_F(TutorialWidgetTest, AlignMovesTheObjectOntoTheWidgetAndItsFollowerAlong)
{
    ob::misc::CRefPtr<ob::gui::CWidget> button(new ob::gui::CWidget(ob::ShortString("button"), 0, 0u));
    button->SetPosition(40.0f, 20.0f);
    button->SetSize(20.0f, 10.0f);
    m_Window->AddChild(button);
    qe::CSceneObject* opening = m_Widget->GetScene()->FindObject(ob::ShortString("opening"));
    qe::CSceneObject* wall = m_Widget->GetScene()->FindObject(ob::ShortString("wall"));
    // Positions are copied before the call, since it moves both objects.
    const ob::misc::FloatVector wallWas = wall->GetPosition();
    const ob::misc::FloatVector openingWas = opening->GetPosition();
    m_Widget->AlignToWidget(ob::ShortString("opening"), ob::ShortString("wall"), *button);
    // The target is the button's centre: 40 + 20 / 2 = 50 and 20 + 10 / 2 = 25, shifted by the
    // window's own position.
    const ob::misc::FloatVector target{50.0f + m_Window->GetPosition(true).x,
                                       25.0f + m_Window->GetPosition(true).y};
    EXPECT_FLOAT_EQ(opening->GetPosition().x, target.x);
    EXPECT_FLOAT_EQ(opening->GetPosition().y, target.y);
    // The follower is moved by the opening's offset and not onto the target, so the distance
    // between the two stays the same.
    EXPECT_FLOAT_EQ(wall->GetPosition().x - wallWas.x, target.x - openingWas.x);
    EXPECT_FLOAT_EQ(wall->GetPosition().y - wallWas.y, target.y - openingWas.y);
}

TEST_F(TutorialWidgetTest, ServicesGiveNoWidgetWithoutAScene)
{
    game::CTutorialServices services(*m_Tutorial);
    // SetUp built no scene called quest_window, so the result is an empty pointer.
    EXPECT_FALSE(services.CreateTutorialWidget(ob::ShortString("quest_window"), *m_Window));
    ob::misc::CRefPtr<game::ITutorialWidget> made =
        services.CreateTutorialWidget(ob::ShortString("test_window"), *m_Window);
    EXPECT_TRUE(made);
    // Once the intro quest is complete the collections and info windows lose their overlay.
    EXPECT_NE(MakeWidget("artefact_collections_window")->GetScene(), nullptr);
    m_IntroDone = true;
    // The scene is chosen when a widget is constructed, so a new one is made after the intro
    // quest's flag changes.
    EXPECT_EQ(MakeWidget("artefact_collections_window")->GetScene(), nullptr);

    // The same object answers the other seams.
    EXPECT_TRUE(services.IsActive());
    EXPECT_EQ(services.CurrentStepName(), "step_01");
    // The const reference selects the const form of IsActive, the one the save gate uses.
    const game::ITutorialGate& gate = services;
    EXPECT_TRUE(gate.IsActive());
    EXPECT_TRUE(gate.IsIntroQuestComplete());
}

// Taps that reach it.
class TapButton : public ob::gui::CWidget
{
public:
    TapButton() : CWidget(ob::ShortString("button"), 0, 0u) {}
    bool OnTap(const ob::misc::IntVector&, bool) override
    {
        ++taps;
        // Claims the tap, so the window's OnTap returns true when the button was reached.
        return true;
    }
    int taps = 0;
};

TEST_F(TutorialWidgetTest, TheGameWindowOffersInputToTheOverlayFirst)
{
    // The window creates its overlay through the ITutorial service, so one over the fixture's
    // tutorial is installed first, for the length of this test.
    game::CScopedService<game::ITutorial> scoped(std::make_shared<game::CTutorialServices>(*m_Tutorial));
    ob::misc::CRefPtr<game::CWindow> window(new game::CWindow());
    window->SetName("test_window");
    window->SetSize(200, 100);
    ob::misc::CRefPtr<TapButton> button(new TapButton());
    button->SetSize(200, 100); // under the whole window, opening and wall alike
    window->AddChild(ob::misc::CRefPtr<ob::gui::CWidget>(button.get()));
    // One long frame ends the window's tap guard.
    game::SetWindowEnvironment({[] { return 200; }, nullptr, nullptr});
    window->Update();
    game::SetWindowEnvironment({});
    window->CreateTutorialWidget();
    ASSERT_NE(window->GetTutorialWidget(), nullptr);
    // The cast holds because the service installed above creates a CTutorialWidget.
    auto* overlay = static_cast<game::CTutorialWidget*>(window->GetTutorialWidget());
    qe::ISceneScript* original = overlay->GetScene()->m_SceneScript;
    overlay->GetScene()->m_SceneScript = &m_Script;
    // Without this the new window would not count as the top one, and its overlay would let the
    // tap on the wall through.
    m_Top = window.get();
    m_Tutorial->SetEnableTap(true);

    // OnTap returns true both when the overlay holds the tap and when the button takes it; the
    // button's counter tells the two apart.
    EXPECT_TRUE(window->OnTap({110, 20}, false)); // the wall: held by the overlay
    EXPECT_EQ(button->taps, 0);
    EXPECT_TRUE(window->OnTap({20, 20}, false)); // the opening: on to the button
    EXPECT_EQ(button->taps, 1);
    m_Tutorial->EndStep(ob::ShortString("step_01"));
    // The same point was held before; with the step ended it reaches the button.
    EXPECT_TRUE(window->OnTap({110, 20}, false));
    EXPECT_EQ(button->taps, 2);
    overlay->GetScene()->m_SceneScript = original;
}

} // namespace
