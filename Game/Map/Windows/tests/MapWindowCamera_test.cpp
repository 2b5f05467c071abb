// The map window's camera and script operations: the restored camera and buttons, timed zooms,
// flights that cancel zooms, the view's middle half, focusing, and the HUD slide.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CButtonWidget.h"

#include <json/json.h>

namespace
{

using namespace map_window_test;
using Lines = std::vector<std::string>;

// Checks the map window's camera and HUD sliding by calling the window's operations and reading
// back the animator, scene view, mover and slider. A test puts its saved scale, position and scene
// objects in place first, because Open writes the level and builds a new window over the shared
// m_State. Time passes when WindowFrame or WindowFrames is called, so what a test expects before
// the first frame has to happen inside the call itself. Callbacks bump counters, set flags or
// append to a list, which shows both whether and in what order they ran.
ob::gui::CButtonWidget* ButtonOf(game::CMapWindow& window, const char* name)
{
    return dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(window, name));
}

TEST_F(MapWindowTest, ANewGameStartsAtTheCoverZoomOnTheTopLeftCorner)
{
    // A saved scale of 0 does not reach the view: it opens at the cover zoom, 1024 / 2048 = 768 /
    // 1536 = 0.5, at which the map exactly fills the screen.
    m_State.m_MapScale.Set(0.0f);
    m_State.m_MapPosX.Set(0);
    m_State.m_MapPosY.Set(0);
    Open();
    EXPECT_FLOAT_EQ(m_Window->GetSceneView()->GetZoom(), 0.5f);
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().x, 0);
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().y, 0);
}

TEST_F(MapWindowTest, ADisabledButtonSurvivesASaveAndARestart)
{
    Open();
    // Stops the test here if the button is missing, since the lines below use ButtonOf's result
    // without a null check.
    ASSERT_NE(ButtonOf(*m_Window, "add_gems"), nullptr);
    m_Window->SetButtonDisabled("add_gems", true);
    EXPECT_TRUE(ButtonOf(*m_Window, "add_gems")->GetState() == ob::gui::kButtonDisabled);
    // A name without a widget is still kept, and skipped on restore.
    m_Window->SetButtonDisabled("no_such_button", true);

    Json::Value saved;
    m_State.Save(saved);
    // The window works on m_State through a pointer, so it goes before that state is loaded again.
    m_Window.reset();
    // A second, fresh state shows that the flag comes out of the saved JSON and is not just left
    // over in m_State.
    game::CMapState reloaded(nullptr, ob::ShortString());
    ASSERT_TRUE(reloaded.Load(saved));
    ASSERT_NE(reloaded.FindButtonState("add_gems"), nullptr);
    EXPECT_TRUE(reloaded.FindButtonState("add_gems")->m_Val.Get());
    m_State.Load(saved);
    Open();
    EXPECT_TRUE(ButtonOf(*m_Window, "add_gems")->GetState() == ob::gui::kButtonDisabled);

    // Enabled again: the button and its disabled flag.
    m_Window->SetButtonDisabled("add_gems", false);
    EXPECT_FALSE(ButtonOf(*m_Window, "add_gems")->GetState() == ob::gui::kButtonDisabled);
    EXPECT_FALSE(ButtonOf(*m_Window, "add_gems")->HasFlags(ob::gui::kWidgetDisabled));
    EXPECT_FALSE(m_State.FindButtonState("add_gems")->m_Val.Get());
}

TEST_F(MapWindowTest, ZoomsLastByTheShareOfTheRangeTheyCross)
{
    struct Case
    {
        float from;
        int32_t duration;
    };
    // Cover zoom 0.5: the whole range takes 500 ms; under 10 ms takes 100.
    const Case cases[] = {{0.5f, 500}, {0.75f, 250}, {0.995f, 100}};
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        // The previous round leaves the animator zooming, and a zoom asked for while the camera
        // moves is dropped, so each round starts from idle.
        m_Window->GetAnimator()->SetState(game::CCameraAnimator::kIdle);
        m_Window->GetSceneView()->SetZoom(c.from);
        m_Window->ZoomTo(1.0f, {1000, 700}, {});
        EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kZooming);
        // The range runs from 0.5 to 1, so from 0.75 the share is 0.25 / 0.5 and the time 250 ms.
        // From 0.995 it would be 0.005 / 0.5 * 500 = 5 ms, which is under 10 and becomes 100.
        EXPECT_EQ(m_Window->GetAnimator()->GetDuration(), c.duration);
    }

    // While the camera moves a zoom is dropped with its callback; at the same zoom it calls back at once.
    int calls = 0;
    // The last round's zoom is still running here, which is what makes this request a dropped one.
    m_Window->ZoomTo(0.6f, {0, 0}, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    m_Window->GetAnimator()->SetState(game::CCameraAnimator::kIdle);
    m_Window->GetSceneView()->SetZoom(0.75f);
    m_Window->ZoomTo(0.75f, {0, 0}, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kIdle);
}

TEST_F(MapWindowTest, AFlightCancelsAZoomAndRunsItsCallbackAtTheEnd)
{
    Open();
    WindowFrames(5);
    Lines order;
    m_Window->ZoomTo(1.0f, {1000, 700}, [&] { order.push_back("zoom"); });
    WindowFrame();
    m_Window->ScrollTo({1024, 768}, 500, [&] { order.push_back("flight"); });
    EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kMoving);
    WindowFrames(20);
    // The cancelled zoom does not call back when the flight takes over; its callback waits and
    // runs just before the flight's own. The two frame counts bracket the 500 ms flight: 20 frames
    // must fall short of it and 40 must pass it, so a different frame step needs different counts.
    EXPECT_TRUE(order.empty());
    WindowFrames(20);
    EXPECT_EQ(order, (Lines{"zoom", "flight"}));
    // The flight's zoom follows the distance flown in whole pixels.
    EXPECT_NEAR(m_Window->GetSceneView()->GetZoom(), 1.0f, 0.01f);
}

TEST_F(MapWindowTest, TheMiddleHalfIsInViewAndFocusSlidesWhatLiesOutside)
{
    // Added before Open, which writes the level from the scene as it stands then.
    MapScene().Add(
        MapBuilding("far", "Building", 1200, 900).Child(MapObject::Area("area", 1195, 895, 10, 10)));
    m_State.m_MapScale.Set(1.0f);
    m_State.m_MapPosX.Set(0);
    m_State.m_MapPosY.Set(0);
    Open();
    auto* building =
        dynamic_cast<game::Building*>(m_Window->GetMap()->GetMapScene()->FindObject(ob::ShortString("far")));
    ASSERT_NE(building, nullptr);
    qe::CAreaObject* area = building->GetArea(ob::ShortString("area"));

    // The middle half of the 1024 x 768 window at zoom 1, offset 0: [256, 768) x [192, 576).
    struct Case
    {
        float x, y;
        bool inView;
    };
    const Case cases[] = {
        {256, 192, true}, {767, 575, true}, {768, 300, false}, {300, 576, false}, {255, 300, false}};
    for (const Case& c : cases)
    {
        // The building stays put and its area moves: the point given to the area decides whether
        // the building counts as in view. Lower bounds belong to the half and upper bounds do not,
        // so 767 is in and 768 is out.
        area->SetPosition(c.x, c.y);
        EXPECT_EQ(m_Window->IsObjectInView(*building), c.inView) << c.x << "," << c.y;
    }

    area->SetPosition(1200, 900);
    bool called = false;
    m_Window->FocusObjectThen(*building, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(m_Window->GetMover()->IsActive());
    WindowFrames(70);
    EXPECT_TRUE(called);
    EXPECT_TRUE(m_Window->IsObjectInView(*building));
    // The area ends at the screen centre.
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().x, 512 - 1200);
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().y, 384 - 900);

    // Now in view: at once, and nothing moves.
    called = false;
    m_Window->FocusObjectThen(*building, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(m_Window->GetMover()->IsActive());
}

TEST_F(MapWindowTest, TheHudSlidesAwayAndBackAndARepeatedRequestCallsBackAtOnce)
{
    Open();
    WindowFrames(5);
    int hidden = 0;
    m_Window->ShowMapGui(false, [&] { ++hidden; });
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kSlidingOut);
    int again = 0;
    m_Window->ShowMapGui(false, [&] { ++again; });
    // The repeated request runs the first request's callback too, although the slide has not
    // finished.
    EXPECT_EQ(again, 1);
    EXPECT_EQ(hidden, 1); // the queue runs as a whole
    EXPECT_EQ(game::Service<game::IMapScreen>()->GetHudSliderState(), game::CWidgetSlider::kSlidingOut);

    int shown = 0;
    // Asked for while the HUD is still sliding out, so the slider turns round without first
    // reaching its end.
    m_Window->ShowMapGui(true, [&] { ++shown; });
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kSlidingIn);
    WindowFrames(200);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kShown);
}

TEST_F(MapWindowTest, DecorModeSlidesTheHudAndClearsTheSelectionWhenItEnds)
{
    Open();
    WindowFrames(5);
    m_Window->SetDecorMode(true);
    // The repeat must leave no second line in the journal, which the exact list at the end checks.
    m_Window->SetDecorMode(true);
    EXPECT_TRUE(m_Window->IsDecorMode());
    EXPECT_TRUE(game::Service<game::IMapScreen>()->IsDecorMode());
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kSlidingOut);
    m_Window->SetDecorMode(false);
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kSlidingIn);
    // Only keeps just the named lines, so other journal entries do not matter, but the order and
    // number of these three do.
    EXPECT_EQ(Journal().Only({"decor mode on", "decor mode off", "decor select ''"}),
              (Lines{"decor mode on", "decor mode off", "decor select ''"}));
}

} // namespace
