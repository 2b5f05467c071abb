// The round's scene view on its test scene: the objects it shows, delayed hides, drawing order, the
// camera on the desktop and phone profiles, conversions, and the visible share of an object.

#include "HogSceneFixture.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogViewSingleScene.h"

#include "engine/graphics/CViewCamera.h"
#include "testing/RendererTestSupport.h"

#include <memory>

namespace
{

using game::CHogViewSingleScene;

::testing::AssertionResult Same(const ob::misc::IntVector& a, const ob::misc::IntVector& b)
{
    // An AssertionResult carries both vectors into the failure message, where a plain bool would
    // only say that they differ.
    if (a.x == b.x && a.y == b.y)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") != (" << b.x << ", " << b.y << ")";
}
using hog_test::kViewHeight;
using hog_test::kViewWidth;
using ob::ShortString;
using ob::misc::FloatVector;
using ob::misc::IntVector;

class HogView : public hog_test::HogScene
{
protected:
    // Any scene name may be passed, also one that does not exist; the view is then built without a
    // scene.
    std::unique_ptr<CHogViewSingleScene> Make(bool phone, const char* scene = "hogv")
    {
        auto view = std::make_unique<CHogViewSingleScene>(ShortString(scene), phone,
                                                          FloatVector{kViewWidth, kViewHeight});
        // The camera runs on the fixture's clock, so its zoom moves only when a test steps
        // m_Clips.
        view->GetCamera().SetTimeSystem(&m_Clips.time);
        return view;
    }
    // A missing name is recorded as a failure and returned as null, and Hidden reads the flags
    // straight from the result, so tests pass names the scene has.
    static qe::CSceneObject* Object(CHogViewSingleScene& view, const char* name)
    {
        qe::CSceneObject* object = view.GetScene()->FindObject(ShortString(name));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    static bool Hidden(CHogViewSingleScene& view, const char* name)
    {
        return (Object(view, name)->m_Flags & qe::kFlagHidden) != 0;
    }
};

TEST_F(HogView, HiddenObjectsStartVisibleAndShowOnlyKeepsTheList)
{
    auto view = Make(false);
    ASSERT_NE(view->GetScene(), nullptr);
    EXPECT_FALSE(Hidden(*view, "3_hidden")) << "every hidden object starts visible";
    EXPECT_TRUE(Hidden(*view, "decor")) << "no hidden object: left as the data has it";

    view->ShowOnly({ShortString("0_centre"), ShortString("1_grp")});
    for (const char* name : {"0_centre", "1_grp"})
        EXPECT_FALSE(Hidden(*view, name)) << name;
    for (const char* name : {"1_edge", "2_small", "3_hidden", "0_zero"})
        EXPECT_TRUE(Hidden(*view, name)) << name;
    // ShowOnly sets the flag of hidden objects only. "decor" is none, so its own hidden state
    // stays.
    EXPECT_TRUE(Hidden(*view, "decor"));
    // Each call replaces the one before: 0_centre was on the last list and is hidden now. A list
    // that names no hidden object leaves none of them visible.
    view->ShowOnly({ShortString("decor")});
    EXPECT_TRUE(Hidden(*view, "0_centre"));
}

TEST_F(HogView, HideLaterRunsOutTheDelay)
{
    game::CHogSceneEffects effects(nullptr, 768.0f); // measures the 1000 ms found effect
    // The time is static, so the view can work out its default delay without being handed the
    // effects object. It has to be measured before the first HideLater.
    ASSERT_EQ(game::CHogSceneEffects::FoundEffectTime(), 1000);
    auto view = Make(false);
    qe::CSceneObject* centre = Object(*view, "0_centre");
    qe::CSceneObject* small = Object(*view, "2_small");
    // A delay of 0 does not hide at once but stands for the default, the found effect's length
    // less 200 ms: 1000 - 200 = 800.
    view->HideLater(centre, nullptr, 0);
    view->HideLater(small, nullptr, 300);
    // A null object is ignored, so three calls leave two pending hides.
    view->HideLater(nullptr, nullptr, 10);
    EXPECT_EQ(view->GetPendingHides().size(), 2u);

    view->Update(299);
    EXPECT_FALSE(Hidden(*view, "2_small"));
    // The delay counts as over when it is reached exactly: 299 + 1 = 300.
    view->Update(1);
    EXPECT_TRUE(Hidden(*view, "2_small"));
    // The same updates also run down the other delay: 299 + 1 + 499 = 799, and the next
    // millisecond makes 800.
    view->Update(499);
    EXPECT_FALSE(Hidden(*view, "0_centre")) << "799 ms";
    view->Update(1);
    EXPECT_TRUE(Hidden(*view, "0_centre")) << "200 ms before the 1000 ms clip ends";
    EXPECT_TRUE(view->GetPendingHides().empty());
}

// Stands in for the drawing of objects and notes their names, so a test can read the drawing order
// without looking at pixels.
struct NameRecorder : game::CHogObjectCustomRender
{
    void DrawObject(ob::graphics::CRenderer&, qe::CSceneObject& object) override
    {
        names.emplace_back(object.GetName().View());
    }
    std::vector<std::string> names;
};

// The renderer comes from the base class, so the scene's world is a member here and not a base as
// in HogView.
class HogViewDraw : public graphics_test::RendererTest
{
protected:
    hog_test::SceneWorld m_World;
};

TEST_F(HogViewDraw, DrawsLastToFirstSkippingHiddenThroughTheCustomRenderer)
{
    CHogViewSingleScene view(ShortString("hogv"), false, {kViewWidth, kViewHeight});
    view.ShowOnly({ShortString("0_centre"), ShortString("2_small"), ShortString("1_grp")});
    NameRecorder recorder;
    // The view gets a plain pointer to a local object and does not own it, so the recorder has to
    // live until the last Draw.
    view.SetCustomRenderer(&recorder);
    Begin();
    view.Draw(*m_Renderer);
    // The order comes from the scene and not from the list given to ShowOnly, where 2_small stands
    // before 1_grp.
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"1_grp", "2_small", "0_centre"}));
}

TEST_F(HogView, DesktopGesturesAnswerTrueAndMoveNothing)
{
    auto view = Make(false);
    ob::graphics::CViewCamera& camera = view->GetCamera();
    EXPECT_TRUE(camera.m_Locked);
    EXPECT_EQ(camera.m_FitMode, 2);
    const FloatVector position = camera.m_Position.value;
    EXPECT_FLOAT_EQ(position.x, 1024.0f);
    EXPECT_FLOAT_EQ(position.y, 768.0f);
    EXPECT_FLOAT_EQ(view->StartPosition().x, 1024.0f);

    // A true answer does not mean that the camera moved: the locked camera stays put while the
    // gesture still counts as handled. With the last argument true the same gestures answer false.
    EXPECT_TRUE(view->OnZoomGesture({300, 300}, 1.5f, 2, false));
    EXPECT_TRUE(view->OnPanGesture({100, 100}, 1, false));
    EXPECT_TRUE(view->OnPanGesture({50, 80}, 2, false));
    EXPECT_TRUE(view->OnDoubleTap({200, 200}, false));
    EXPECT_FALSE(view->OnDoubleTap({200, 200}, true));
    EXPECT_FALSE(view->OnPanGesture({0, 0}, 2, true));
    EXPECT_FALSE(view->OnZoomGesture({0, 0}, 2.0f, 2, true));
    // A frame runs before the comparison, so a change that would only take effect in Update is
    // caught too.
    view->Update(16);
    EXPECT_FLOAT_EQ(camera.m_Zoom.value.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.m_Position.value.x, position.x);
    EXPECT_FLOAT_EQ(camera.m_Position.value.y, position.y);
    EXPECT_TRUE(view->UpdateCameraLock());
}

TEST_F(HogView, PhoneProfileZoomsPansAndDoubleTaps)
{
    auto view = Make(true);
    ob::graphics::CViewCamera& camera = view->GetCamera();
    EXPECT_FALSE(camera.m_Locked);
    EXPECT_FLOAT_EQ(camera.m_Zoom.value.x, 1.3f) << "no tutorial step: the start zoom";
    EXPECT_FLOAT_EQ(view->StartPosition().x, 1024.0f) << "the start position is taken before the zoom";

    // Back at zoom 1 one screen pixel is one scene unit, which keeps the numbers of the pan below
    // simple.
    view->ResetCamera();
    EXPECT_FLOAT_EQ(camera.m_Zoom.value.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.m_Position.value.x, 1024.0f);

    // A pan moves by the finger's way over the zoom.
    EXPECT_TRUE(view->OnPanGesture({500, 400}, 1, false));
    EXPECT_TRUE(view->OnPanGesture({450, 380}, 2, false));
    // The finger went from (500, 400) to (450, 380), that is (-50, -20). The camera moves against
    // it, divided by zoom 1: 1024 + 50 = 1074 and 768 + 20 = 788.
    EXPECT_FLOAT_EQ(camera.m_Position.value.x, 1074.0f);
    EXPECT_FLOAT_EQ(camera.m_Position.value.y, 788.0f);
    view->ResetCamera();

    // Steps the clock and the view together until the zoom has come to rest. The limit of 2000
    // frames, 32 seconds of clock time, turns a zoom that never ends into a failed check instead
    // of a hang.
    auto settle = [&]
    {
        for (int frame = 0; frame < 2000 && camera.m_Zoom.IsRunning(); ++frame)
        {
            m_Clips.Step(16);
            view->Update(16);
        }
        EXPECT_FALSE(camera.m_Zoom.IsRunning());
    };
    // At zoom 1 a double tap goes to the maximum around the tapped point, the next one back.
    const FloatVector tapped = view->ScreenToSceneF({612.0f, 484.0f});
    EXPECT_TRUE(view->OnDoubleTap({612, 484}, false));
    // The position is checked before settle, so it jumps to the tapped point at once while only
    // the zoom takes time.
    EXPECT_FLOAT_EQ(camera.m_Position.value.x, tapped.x);
    EXPECT_FLOAT_EQ(camera.m_Position.value.y, tapped.y);
    settle();
    EXPECT_NEAR(camera.m_Zoom.value.x, 3.0f, 0.01f);
    EXPECT_TRUE(view->OnDoubleTap({512, 384}, false));
    settle();
    EXPECT_NEAR(camera.m_Zoom.value.x, 1.0f, 0.01f);

    // A running tutorial step locks the camera; a paused one does not.
    m_Tutorial->step = "tap_object";
    EXPECT_TRUE(view->UpdateCameraLock());
    m_Tutorial->paused = true;
    EXPECT_FALSE(view->UpdateCameraLock());
    view->ResetAndLockCamera();
    // UpdateCameraLock has just answered false, so this lock comes from ResetAndLockCamera itself
    // and does not depend on a tutorial step.
    EXPECT_TRUE(camera.m_Locked);
}

TEST_F(HogView, PhoneProfileUnderATutorialStepStartsLockedAtZoomOne)
{
    // The step has to be set before the view is made, since the start zoom and the lock are chosen
    // while it is built. Without a step the phone profile starts unlocked at 1.3.
    m_Tutorial->step = "tap_object";
    auto view = Make(true);
    EXPECT_TRUE(view->GetCamera().m_Locked);
    EXPECT_FLOAT_EQ(view->GetCamera().m_Zoom.value.x, 1.0f);
}

TEST_F(HogView, ConversionsTruncate)
{
    auto view = Make(false);
    // Centred on (1024, 768) at zoom 1: screen (0, 0) is scene (512, 384).
    const FloatVector scene = view->ScreenToSceneF({10.75f, 20.5f});
    EXPECT_FLOAT_EQ(scene.x, 522.75f);
    EXPECT_FLOAT_EQ(scene.y, 404.5f);
    EXPECT_TRUE(Same(view->ScreenToSceneI({10, 20}), IntVector{522, 404}));
    EXPECT_FLOAT_EQ(view->ScreenToScene(IntVector{10, 20}).x, 522.0f);
    EXPECT_FLOAT_EQ(view->SceneToScreenF({522.75f, 404.5f}).x, 10.75f);
    // The way back subtracts the same origin: 523 - 512 = 11 and 405 - 384 = 21.
    EXPECT_TRUE(Same(view->SceneToScreenI({523, 405}), IntVector{11, 21}));
    // The start conversions use the start position instead of the current one. The camera has not
    // moved here, so both give the same point.
    EXPECT_TRUE(Same(view->ScreenToStartSceneI({10, 20}), IntVector{522, 404}));
    EXPECT_FLOAT_EQ(view->ScreenToStartSceneF({0.5f, 0.25f}).y, 384.25f);
    // The visible origin is the camera position less half the view: 1024 - 512 and 768 - 384.
    EXPECT_FLOAT_EQ(view->GetVisibleOrigin().x, 512.0f);
    EXPECT_FLOAT_EQ(view->GetVisibleOrigin().y, 384.0f);
    EXPECT_FALSE(view->ClickScene({512, 384})) << "a scene without a script takes no tap";
}

TEST_F(HogView, VisibleFraction)
{
    auto view = Make(false);
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "0_centre")), 1.0f);
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "1_edge")), 0.5f) << "half left of the view";
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "0_zero")), 0.0f) << "no area";
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "1_grp")), 1.0f) << "its part";

    // The centre object spans screen (462..562, 364..404).
    view->SetOccluders({{400.0f, 300.0f, 300.0f, 200.0f}});
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "0_centre")), 0.0f) << "under an occluder";
    // Replaces the earlier occluder. It starts at x 512 and covers 50 of the object's 100 pixels
    // of width.
    view->SetOccluders({{512.0f, 0.0f, 600.0f, 768.0f}});
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "0_centre")), 0.5f);
    // Two occluders over the same half take it twice: nothing is left.
    view->SetOccluders({{512.0f, 0.0f, 600.0f, 768.0f}, {512.0f, 0.0f, 600.0f, 768.0f}});
    // Each occluder's share is subtracted by itself, with no account of overlap: 1 - 0.5 - 0.5 =
    // 0.
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(Object(*view, "0_centre")), 0.0f);
}

TEST_F(HogView, MissingSceneLogsAndLeavesAnEmptyView)
{
    auto view = Make(false, "x");
    EXPECT_EQ(view->GetScene(), nullptr);
    EXPECT_EQ(m_Log.Count("Scene not found: 'x'."), 1u) << m_Log.Text();
    // Without a scene these calls do nothing, and the visible share of a null object is 0, so a
    // missing scene costs one log line and no crash.
    view->ShowOnly({ShortString("a")});
    view->Update(10);
    EXPECT_FLOAT_EQ(view->GetVisibleFraction(nullptr), 0.0f);
}

TEST_F(HogView, PauseAndResumeCountOnTheLevelTimer)
{
    auto view = Make(false);
    view->PauseLevel();
    view->PauseLevel();
    view->ResumeLevel();
    ob::core::CTimeGroup* group = view->GetScene()->GetLevel()->TimeGroup();
    ASSERT_NE(group, nullptr);
    // Pauses are counted, not just switched: two pauses and one resume leave 1, and the level
    // stays paused until the last one is taken back.
    EXPECT_EQ(group->m_PauseCounter, 1);
    // One more resume than there are pauses left. The counter stops at 0, as a negative one would
    // swallow the next pause.
    view->ResumeLevel();
    view->ResumeLevel();
    EXPECT_EQ(group->m_PauseCounter, 0);
}

} // namespace
