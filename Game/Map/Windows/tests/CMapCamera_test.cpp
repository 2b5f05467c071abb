#include "Game/Map/Windows/CMapCamera.h"

#include "Game/Windows/Base/WindowEnvironment.h"

#include "qe/CScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A 4000 x 3000 scene on a 2000 x 1000 screen unless a test sets another size.
class MapCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene.m_Width = 4000;
        m_Scene.m_Height = 3000;
        game::SetWindowEnvironment({nullptr, [this] { return m_Screen; }, nullptr});
    }
    void TearDown() override { game::SetWindowEnvironment({}); }

    ob::misc::IntVector m_Screen{2000, 1000};
    qe::CScene m_Scene;
    game::CSceneView m_View{&m_Scene};
};

TEST_F(MapCameraTest, ZoomIsClampedBetweenCoverAndOne)
{
    EXPECT_FLOAT_EQ(m_View.GetMinZoom(), 0.5f);
    m_View.SetZoom(0.2f);
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 0.5f);
    m_View.SetZoom(3.0f);
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 1.0f);
    // The screen is read on every call: a larger screen raises the cover zoom.
    m_Screen = {3000, 3000};
    EXPECT_FLOAT_EQ(m_View.GetMinZoom(), 1.0f);
}

TEST_F(MapCameraTest, MoveToClampsEachAxis)
{
    m_View.SetZoom(0.5f); // scaled 2000 x 1500
    struct Case
    {
        ob::misc::IntVector to;
        ob::misc::IntVector expected;
    };
    for (const Case& c : std::vector<Case>{{{-10, -700}, {0, -500}},
                                           {{-10, -200}, {0, -200}},
                                           {{5, 7}, {0, 0}},
                                           {{-3000, -100}, {0, -100}}})
    {
        m_View.MoveTo(c.to);
        EXPECT_EQ(m_View.GetPosition().x, c.expected.x) << c.to.x << "," << c.to.y;
        EXPECT_EQ(m_View.GetPosition().y, c.expected.y) << c.to.x << "," << c.to.y;
    }
    // A scene smaller than the screen sits at the top-left corner.
    m_View.SetZoom(1.0f);
    m_Screen = {5000, 5000};
    m_View.CenterScene();
    EXPECT_EQ(m_View.GetPosition().x, 0);
    EXPECT_EQ(m_View.GetPosition().y, 0);
}

TEST_F(MapCameraTest, ScreenToSceneTruncatesAfterTheReciprocal)
{
    m_View.SetZoom(0.75f); // a zoom whose reciprocal is not exact
    m_View.MoveTo({-100, -50});
    const ob::misc::IntVector p = m_View.ScreenToScene({200, 101});
    EXPECT_EQ(p.x, static_cast<int32_t>(300.0f * (1.0f / 0.75f)));
    EXPECT_EQ(p.y, static_cast<int32_t>(151.0f * (1.0f / 0.75f)));
    m_View.FitToScreen();
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 0.5f);
    EXPECT_EQ(m_View.GetPosition().y, 0);
}

TEST_F(MapCameraTest, CentredMoveAtZoomOneEndsWithinTheCall)
{
    game::CCameraAnimator animator(&m_View);
    m_View.MoveTo({-1000, -500}); // the scene point (2000, 1000) is centred
    int runs = 0;
    animator.QueueCallback([&] { ++runs; });
    animator.StartMove(1.0f, {2000, 1000}, 300);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(animator.GetState(), game::CCameraAnimator::kIdle);
    EXPECT_TRUE(animator.Queue().empty());
}

TEST_F(MapCameraTest, MoveAcceleratesBrakesAndEndsAtZoomOne)
{
    game::CCameraAnimator animator(&m_View);
    m_View.SetZoom(0.5f);
    animator.StartMove(0.5f, {2000, 1500}, 0);
    EXPECT_EQ(animator.GetDuration(), 500);
    EXPECT_FLOAT_EQ(animator.GetHalfDuration(), 250.0f);
    std::vector<int> ys;
    for (int i = 0; i < 5; ++i)
    {
        animator.Update(100);
        ys.push_back(m_View.GetPosition().y);
    }
    EXPECT_EQ(animator.GetState(), game::CCameraAnimator::kIdle);
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 1.0f);
    // Target (1000 - 2000, 500 - 1500), clamped by the scene's bounds at zoom 1.
    EXPECT_EQ(m_View.GetPosition().x, -1000);
    EXPECT_EQ(m_View.GetPosition().y, -1000);
    // Accelerating: the first 100 ms cover less than the next 100 ms.
    EXPECT_LT(-ys[0], ys[0] - ys[1]);

    // A move over no distance from another zoom zooms linearly in time.
    m_View.SetZoom(0.5f);
    m_View.MoveTo({0, 0});
    m_Screen = {2000, 1000};
    animator.StartMove(0.5f, {1000, 500}, 400);
    animator.Update(200);
    EXPECT_NEAR(m_View.GetZoom(), 0.75f, 1e-5f);
    animator.Update(200);
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 1.0f);
}

TEST_F(MapCameraTest, ZoomEndingInOneFrameRunsCallbacksBeforeTheEndZoom)
{
    game::CCameraAnimator animator(&m_View);
    m_View.SetZoom(1.0f);
    std::vector<std::string> events;
    animator.QueueCallback(
        [&]
        {
            events.push_back("done at " + std::to_string(m_View.GetZoom()).substr(0, 3));
            // A move queued by the completion advances in the same update.
            animator.StartMove(m_View.GetZoom(), {1500, 800}, 100);
            animator.QueueCallback([&] { events.push_back("moved"); });
        });
    animator.StartZoom(1.0f, 0.5f, {0, 0}, 100);
    animator.Update(150);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "done at 1.0");
    EXPECT_EQ(animator.GetState(), game::CCameraAnimator::kMoving);

    // Cancelling by state keeps the queue for the next end.
    animator.SetState(game::CCameraAnimator::kIdle);
    EXPECT_EQ(animator.Queue().size(), 1u);
    animator.StartZoom(m_View.GetZoom(), 1.0f, {0, 0}, 10);
    animator.Update(10);
    EXPECT_EQ(events.back(), "moved");
}

TEST_F(MapCameraTest, MoverCompletesOnce)
{
    game::CCameraMover mover(&m_View);
    int runs = 0;
    // Far beyond the clamped range on both axes: pinned at once.
    mover.StartMove({-9000000.0f, -9000000.0f}, [&] { ++runs; });
    mover.Update(16);
    EXPECT_FALSE(mover.IsActive());
    EXPECT_EQ(runs, 1);
    mover.Update(2000);
    EXPECT_EQ(runs, 1);

    // A reachable target ends at the countdown with the exact target.
    m_View.MoveTo({0, 0});
    mover.StartMove({-500.0f, -400.0f}, [&] { ++runs; });
    mover.Update(500);
    EXPECT_TRUE(mover.IsActive());
    EXPECT_EQ(m_View.GetPosition().x, -250);
    mover.Update(600);
    EXPECT_FALSE(mover.IsActive());
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(m_View.GetPosition().x, -500);
    EXPECT_EQ(m_View.GetPosition().y, -400);
}

TEST_F(MapCameraTest, ZoomMapAtKeepsThePointAndRefusesOutOfRange)
{
    game::CZoomGesture gesture{&m_View, true, 0.8f};
    m_View.SetZoom(0.8f);
    m_View.MoveTo({-100, -100});
    game::ZoomMapAt(gesture, 1.3f, {500, 500}); // 1.04: refused
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 0.8f);
    EXPECT_EQ(m_View.GetPosition().x, -100);
    game::ZoomMapAt(gesture, 0.625f, {500, 500}); // exactly the cover zoom: refused
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 0.8f);

    const ob::misc::IntVector before = m_View.ScreenToScene({500, 500});
    game::ZoomMapAt(gesture, 1.25f, {500, 500}); // 1.0
    EXPECT_FLOAT_EQ(m_View.GetZoom(), 1.0f);
    const ob::misc::IntVector after = m_View.ScreenToScene({500, 500});
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
}

} // namespace
