/*
 * Shows one loaded scene through the camera of its scene view and keeps the list of objects
 * waiting to be hidden. The constructor loads the scene, sets up and centres the camera, and
 * decides the lock last. Gestures and resets ask CanMove before they place the camera through
 * MoveTo, which does not check the lock itself. Update must run each frame for delayed hides to
 * happen. Conversions go through the scene view, except the start-scene ones, which use the
 * position stored at construction.
 */
#include "Game/Hog/CHogViewSingleScene.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/HogObjects.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/HogTutorial.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/core/CTimeSystem.h"
#include "engine/core/app/CApplication.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/FloatMatrix.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <algorithm>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

namespace
{

constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 3.0f;
constexpr float kPhoneStartZoom = 1.3f;
// The found effect's clip ends this long after the object is gone.
constexpr int32_t kHideBeforeFadeEndMs = 200;

// The view covers the screen in the units windows are laid out in (the renderer's source size), not
// in the window's pixels: those differ whenever the design size is scaled to the window. Without an
// application (tools, tests) it is the design size of a 4:3 screen.
FloatVector ApplicationViewSize()
{
    ob::core::CApplication* app = ob::core::g_Application;
    if (app == nullptr)
        return {2048.0f, 1536.0f};
    const ob::graphics::CRenderer& renderer = app->Renderer();
    // The renderer's size counts only when both sides are set; otherwise the application's own
    // size stands in.
    if (renderer.m_SourceWidth > 0 && renderer.m_SourceHeight > 0)
        return {static_cast<float>(renderer.m_SourceWidth), static_cast<float>(renderer.m_SourceHeight)};
    return {static_cast<float>(app->m_Width), static_cast<float>(app->m_Height)};
}

// Cuts toward zero, so 2.9 becomes 2 and -0.5 becomes 0.
IntVector Truncate(const FloatVector& p)
{
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

FloatVector ToFloat(const IntVector& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

// The shared length of two ranges: 0 to 10 and 6 to 20 share 4. Separate ranges must give 0, not a
// negative length, because callers multiply two results and two negatives would make a positive
// area.
float Overlap(float a0, float a1, float b0, float b1)
{
    return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

CHogViewSingleScene::CHogViewSingleScene(const ob::ShortString& sceneName)
    : CHogViewSingleScene(sceneName, !IsNotPhoneProfile(), ApplicationViewSize())
{
}

CHogViewSingleScene::CHogViewSingleScene(const ob::ShortString& sceneName, bool phoneProfile,
                                         const FloatVector& viewSize)
    : m_Phone(phoneProfile)
{
    // Must come first, since both the scene and the camera are reached through the quest view.
    m_QuestView.Load(sceneName);
    qe::CScene* scene = GetScene();
    // Starts with every searchable object shown, because ShowOnly can only hide and would not
    // bring back one that the scene data had hidden.
    if (scene != nullptr)
        for (qe::CSceneObject* object : scene->Objects())
            if (HasDifficultyPrefix(object->GetName().View()))
                object->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);

    ob::graphics::CViewCamera& camera = GetCamera();
    camera.m_FitMode = 2;
    camera.m_ViewSize = viewSize;
    if (scene != nullptr)
        camera.m_ContentSize = {static_cast<float>(scene->m_Width), static_cast<float>(scene->m_Height)};
    camera.m_MinZoom = {kMinZoom, kMinZoom};
    camera.m_MaxZoom = {kMaxZoom, kMaxZoom};
    camera.m_Position.params.kp = 0.0025f;
    camera.m_Position.params.ki = 0.005f;
    camera.m_Position.params.kd = 0.005f;
    camera.m_Zoom.params.kp = camera.m_Zoom.params.ki = camera.m_Zoom.params.kd = 0.004f;
    camera.FitContent(true);
    // Runs before the lock is set below: CanMove is false on a locked camera, and views that end
    // up locked would then not be centred.
    if (CanMove())
        MoveTo({camera.m_ContentSize.x / 2.0f, camera.m_ContentSize.y / 2.0f});
    // Stored before the phone's start zoom, so the start-scene conversions, which apply no zoom,
    // refer to the position from before it.
    m_StartPosition = camera.m_Position.value;

    // The phone view opens at 1.3 around the scene point it is centred on. While a tutorial step
    // runs the zoom is left alone.
    if (m_Phone && !StepRunning())
        camera.ZoomAt(kPhoneStartZoom, SceneToScreenI(Truncate(m_StartPosition)));
    camera.m_Locked = !m_Phone || StepRunning();
}

CHogViewSingleScene::~CHogViewSingleScene() = default;

const ob::graphics::CViewCamera& CHogViewSingleScene::ViewCamera() const
{
    // The scene view answers its camera only mutably; reading it changes nothing.
    return const_cast<qe::CSceneView&>(m_QuestView.View()).Camera();
}

bool CHogViewSingleScene::CanMove() const
{
    const ob::graphics::CViewCamera& camera = ViewCamera();
    return !camera.m_Locked && camera.m_FitMode == 2;
}

// A step counts as running only while it has a name and is not paused. The tutorial service is
// used without a null test, so it must be registered before a phone view is built; other profiles
// skip this call.
bool CHogViewSingleScene::StepRunning() const
{
    const std::shared_ptr<IHogTutorial> tutorial = Service<IHogTutorial>();
    return !tutorial->CurrentStepName().empty() && !tutorial->IsStepPaused();
}

// Jumps to the position instead of gliding. The clamp works on a copy, the running motion is
// stopped so that it does not pull away from the new value, and the change flag is set by hand
// because the value is written directly.
void CHogViewSingleScene::MoveTo(const FloatVector& position)
{
    ob::graphics::CViewCamera& camera = GetCamera();
    FloatVector p = position;
    camera.ClampPosition(p, true);
    camera.m_Position.Stop();
    camera.m_Position.value = p;
    camera.m_Changed = true;
}

void CHogViewSingleScene::Update(int32_t elapsedMs)
{
    m_QuestView.View().Update();
    if (qe::CLevel* level = m_QuestView.GetLevel())
        level->Update();
    // A negative frame time counts as 0, so it cannot lengthen a delay.
    const int32_t elapsed = std::max(elapsedMs, 0);
    size_t kept = 0;
    // Closes the gaps in place, moving both lists together because an object and its delay share
    // an index. Delays of 100, 30 and 250 after 50 ms become 50, 0 and 200: the second object is
    // hidden and the third moves into its slot. The delays run on elapsedMs, so PauseLevel alone
    // does not stop them.
    for (size_t i = 0; i < m_PendingHides.size(); ++i)
    {
        // Stops at 0 instead of going below it. A negative delay also becomes 0 here and hides its
        // object on the first update.
        m_PendingDelays[i] -= std::min(m_PendingDelays[i], elapsed);
        if (m_PendingDelays[i] <= 0)
        {
            m_PendingHides[i]->m_Flags |= qe::kFlagHidden;
            continue;
        }
        m_PendingHides[kept] = m_PendingHides[i];
        m_PendingDelays[kept] = m_PendingDelays[i];
        ++kept;
    }
    m_PendingHides.resize(kept);
    m_PendingDelays.resize(kept);
}

void CHogViewSingleScene::Draw(ob::graphics::CRenderer& renderer)
{
    qe::CScene* scene = GetScene();
    if (scene == nullptr)
        return;
    const ob::graphics::CViewCamera& camera = GetCamera();
    const ob::misc::FloatMatrix matrix = camera.GetViewMatrix(m_ScreenScale);
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(matrix);
    const std::vector<qe::CSceneObject*>& objects = scene->Objects();
    // Goes backwards, so the first object of the list is drawn last and lies on top.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        qe::CSceneObject* object = *it;
        if ((object->m_Flags & qe::kFlagsHidden) != 0)
            continue;
        if (m_CustomRenderer != nullptr)
            m_CustomRenderer->DrawObject(renderer, *object);
        else
            object->Draw(renderer);
    }
    renderer.PopTransform();
}

void CHogViewSingleScene::SetScreenOrigin(const IntVector& origin, float scale)
{
    m_ScreenOrigin = origin;
    m_ScreenScale = scale;
}

// Passes through whole numbers, so the fraction is lost; ScreenToSceneF keeps it.
FloatVector CHogViewSingleScene::ScreenToScene(const IntVector& screen) const
{
    return ToFloat(ScreenToSceneI(screen));
}

qe::CScene* CHogViewSingleScene::GetScene() const
{
    return m_QuestView.GetScene();
}

qe::CSceneView& CHogViewSingleScene::GetSceneView()
{
    return m_QuestView.View();
}

ob::graphics::CViewCamera& CHogViewSingleScene::GetCamera()
{
    return m_QuestView.View().Camera();
}

void CHogViewSingleScene::ResetAndLockCamera()
{
    // The reset has to come before the lock, because ResetCamera does nothing on a locked camera.
    // A camera that was locked already keeps its position and zoom.
    ResetCamera();
    GetCamera().m_Locked = true;
}

void CHogViewSingleScene::RefreshCameraLock()
{
    UpdateCameraLock();
}

void CHogViewSingleScene::HideLater(qe::CSceneObject* object, qe::CSceneObject* /*replacement*/,
                                    int32_t delayMs)
{
    if (object == nullptr)
        return;
    // An effect of 1000 ms gives a delay of 800. One shorter than 200 ms, or a time of 0, gives 0,
    // and the object goes on the next update.
    if (delayMs == 0)
        delayMs = std::max(CHogSceneEffects::FoundEffectTime() - kHideBeforeFadeEndMs, 0);
    // The pointer is kept without ownership, so the object must live until its delay has run out.
    m_PendingHides.push_back(object);
    m_PendingDelays.push_back(delayMs);
}

void CHogViewSingleScene::ShowOnly(const std::vector<ob::ShortString>& names)
{
    qe::CScene* scene = GetScene();
    if (scene == nullptr)
        return;
    // Objects without a difficulty prefix are left as they are. An empty list hides all those with
    // one.
    for (qe::CSceneObject* object : scene->Objects())
    {
        const ob::ShortString& name = object->GetName();
        if (!HasDifficultyPrefix(name.View()))
            continue;
        if (std::none_of(names.begin(), names.end(),
                         [&](const ob::ShortString& n) { return n.Equals(name); }))
            object->m_Flags |= qe::kFlagHidden;
    }
}

void CHogViewSingleScene::SetCustomRenderer(CHogObjectCustomRender* renderer)
{
    m_CustomRenderer = renderer;
}

void CHogViewSingleScene::SetOccluders(const std::vector<HogOccluder>& occluders)
{
    m_Occluders = occluders;
}

FloatVector CHogViewSingleScene::ScreenToSceneF(const FloatVector& screen) const
{
    return m_QuestView.View().ScreenToScene(screen);
}

IntVector CHogViewSingleScene::ScreenToSceneI(const IntVector& screen) const
{
    return Truncate(ScreenToSceneF(ToFloat(screen)));
}

FloatVector CHogViewSingleScene::SceneToScreenF(const FloatVector& scene) const
{
    return m_QuestView.View().SceneToScreen(scene);
}

IntVector CHogViewSingleScene::SceneToScreenI(const IntVector& scene) const
{
    return Truncate(SceneToScreenF(ToFloat(scene)));
}

IntVector CHogViewSingleScene::ScreenToStartSceneI(const IntVector& screen) const
{
    // With a view of 2048 x 1536 and a start position of 1500, 800 the offset is 476, 32, so the
    // screen point 100, 100 becomes 576, 132. The offset is cut to whole numbers before it is
    // added.
    const FloatVector half{ViewCamera().m_ViewSize.x / 2.0f, ViewCamera().m_ViewSize.y / 2.0f};
    return {screen.x + static_cast<int32_t>(m_StartPosition.x - half.x),
            screen.y + static_cast<int32_t>(m_StartPosition.y - half.y)};
}

FloatVector CHogViewSingleScene::ScreenToStartSceneF(const FloatVector& screen) const
{
    const ob::graphics::CViewCamera& camera = ViewCamera();
    return {screen.x + m_StartPosition.x - camera.m_ViewSize.x / 2.0f,
            screen.y + m_StartPosition.y - camera.m_ViewSize.y / 2.0f};
}

bool CHogViewSingleScene::ClickScene(const IntVector& screen)
{
    qe::CScene* scene = GetScene();
    return scene != nullptr && scene->OnClick(ScreenToSceneI(screen), ob::ShortString());
}

bool CHogViewSingleScene::OnZoomGesture(const IntVector& point, float scale, int32_t phase, bool cancelled)
{
    if (cancelled)
        return false;
    // The gesture reports its total scale, so the step is the ratio to the last one: 1.2 followed
    // by 1.5 zooms by 1.25. The test for 0 keeps a change that arrives before any stored scale
    // from dividing by it.
    if (phase == kPhaseChanged && m_GestureScale != 0.0f)
        GetCamera().ZoomAt(scale / m_GestureScale, point);
    m_GestureScale = scale;
    return true;
}

bool CHogViewSingleScene::OnPanGesture(const IntVector& point, int32_t phase, bool cancelled)
{
    if (cancelled)
        return false;
    if (phase == kPhaseChanged && CanMove())
    {
        const ob::graphics::CViewCamera& camera = GetCamera();
        const FloatVector zoom = camera.m_Zoom.value;
        const FloatVector position = camera.m_Position.value;
        // Screen distance divided by the zoom gives scene distance: 30 units at zoom 1.5 move the
        // camera by 20. The camera moves against the finger, so the scene follows it.
        MoveTo({position.x + static_cast<float>(m_PanPoint.x - point.x) / zoom.x,
                position.y + static_cast<float>(m_PanPoint.y - point.y) / zoom.y});
    }
    // The step needs the old point, so it is taken before the point is replaced. Both are updated
    // even when the camera cannot move, so a lock lifted in mid-gesture causes no jump.
    m_PanStep = {m_PanPoint.x - point.x, m_PanPoint.y - point.y};
    m_PanPoint = point;
    return true;
}

bool CHogViewSingleScene::OnDoubleTap(const IntVector& point, bool cancelled)
{
    if (cancelled)
        return false;
    // Taken before the zoom and position change, while the conversion still matches what was
    // tapped.
    const FloatVector scenePoint = ScreenToSceneF(ToFloat(point));
    // On a locked camera the tap still counts as handled, though nothing moves.
    if (!CanMove())
        return true;
    ob::graphics::CViewCamera& camera = GetCamera();
    // With limits of 1 and 3 the middle is 2: a zoom of 1.3 goes to 3 and one of 2.5 goes back to
    // 1. Exactly 2 zooms in.
    const float middle = (camera.m_MinZoom.x + camera.m_MaxZoom.x) / 2.0f;
    FloatVector zoom = camera.m_Zoom.value.x > middle ? camera.m_MinZoom : camera.m_MaxZoom;
    camera.ClampZoom(zoom);
    camera.m_Zoom.SetTarget(zoom);
    if (CanMove())
        MoveTo(scenePoint);
    return true;
}

void CHogViewSingleScene::ResetCamera()
{
    if (!CanMove())
        return;
    ob::graphics::CViewCamera& camera = GetCamera();
    FloatVector zoom = camera.m_MinZoom;
    camera.ClampZoom(zoom);
    // Sets the zoom at once, unlike the double tap, which only gives it a target.
    camera.m_Zoom.Stop();
    camera.m_Zoom.value = zoom;
    camera.m_Changed = true;
    if (CanMove())
        MoveTo({camera.m_ContentSize.x / 2.0f, camera.m_ContentSize.y / 2.0f});
}

// Update does not call this, so it has to be called whenever a tutorial step starts, pauses or
// ends.
bool CHogViewSingleScene::UpdateCameraLock()
{
    const bool locked = !m_Phone || StepRunning();
    GetCamera().m_Locked = locked;
    return locked;
}

void CHogViewSingleScene::PauseLevel()
{
    qe::CLevel* level = m_QuestView.GetLevel();
    // A counter, so nested pauses each need their own ResumeLevel.
    if (level != nullptr && level->TimeGroup() != nullptr)
        ++level->TimeGroup()->m_PauseCounter;
}

void CHogViewSingleScene::ResumeLevel()
{
    qe::CLevel* level = m_QuestView.GetLevel();
    // Does not go below 0, so a resume without a pause cannot cancel a later one.
    if (level != nullptr && level->TimeGroup() != nullptr && level->TimeGroup()->m_PauseCounter > 0)
        --level->TimeGroup()->m_PauseCounter;
}

FloatVector CHogViewSingleScene::GetVisibleOrigin() const
{
    const ob::graphics::CViewCamera& camera = ViewCamera();
    // One zoom serves both axes, which relies on the equal limits set in the constructor. A 2048 x
    // 1536 view at zoom 2 centred on 1000, 800 starts at 488, 416.
    const float zoom = camera.m_Zoom.value.x;
    return {camera.m_Position.value.x - camera.m_ViewSize.x / zoom / 2.0f,
            camera.m_Position.value.y - camera.m_ViewSize.y / zoom / 2.0f};
}

FloatVector CHogViewSingleScene::GetSceneOrigin() const
{
    return {0.0f, 0.0f};
}

float CHogViewSingleScene::GetVisibleFraction(qe::CSceneObject* object) const
{
    qe::CSceneObject* part = GetHogObjectPart(object);
    if (part == nullptr)
        return 0.0f;
    const FloatVector centre = part->GetPosition();
    const FloatVector size = part->GetSize();
    const float area = size.x * size.y;
    // Written as a negation so that a NaN area also answers 0 and the division at the end is never
    // reached with it.
    if (!(area > 0.0f))
        return 0.0f;
    const float left = centre.x - size.x / 2.0f;
    const float top = centre.y - size.y / 2.0f;
    const float right = left + size.x;
    const float bottom = top + size.y;

    const ob::graphics::CViewCamera& camera = ViewCamera();
    const float zoom = camera.m_Zoom.value.x;
    const FloatVector seen{camera.m_ViewSize.x / zoom, camera.m_ViewSize.y / zoom};
    const FloatVector at = camera.m_Position.value;
    // Starts from the area of the part inside the camera's view, and the occluders are then taken
    // off. A 100 x 100 part half on screen with 2000 of that half covered gives 3000 / 10000, or
    // 0.3.
    float visible = Overlap(left, right, at.x - seen.x / 2.0f, at.x + seen.x / 2.0f) *
                    Overlap(top, bottom, at.y - seen.y / 2.0f, at.y + seen.y / 2.0f);
    for (const HogOccluder& occluder : m_Occluders)
    {
        // Occluders are in screen units, so the corner is converted as a point and the size only
        // scaled: a panel 300 wide at zoom 1.5 covers 200 scene units.
        const FloatVector corner = ScreenToSceneF({occluder.x, occluder.y});
        const float w = occluder.width / zoom;
        const float h = occluder.height / zoom;
        visible -=
            Overlap(left, right, corner.x, corner.x + w) * Overlap(top, bottom, corner.y, corner.y + h);
    }
    return visible < 0.0f ? 0.0f : visible / area;
}

} // namespace game
