#pragma once
// game::CHogView: the scene of a hidden-object round as the round's window, mechanics, HUDs and
// effects see it: drawing, point conversions between screen and scene, delayed hiding of found
// objects, the phone profile's zoom and pan gestures and the visible share of an object.
// game::CHogObjectCustomRender: a drawer the view can be given to draw its objects instead of them
// (a running hint draws the scene its own way). Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <vector>

namespace ob::graphics
{
class CRenderer;
class CViewCamera;
} // namespace ob::graphics
namespace qe
{
class CScene;
class CSceneObject;
class CSceneView;
} // namespace qe

namespace game
{

class CHogObjectCustomRender
{
public:
    virtual ~CHogObjectCustomRender() = default;
    // Draws one visible scene object; the view's transform is set.
    virtual void DrawObject(ob::graphics::CRenderer& renderer, qe::CSceneObject& object) = 0;
};

// A screen rectangle that covers part of the scene (a panel over it).
struct HogOccluder
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class CHogView
{
public:
    virtual ~CHogView() = default;

    virtual void Update(int32_t elapsedMs) = 0;
    virtual void Draw(ob::graphics::CRenderer& renderer) = 0;
    virtual void SetScreenOrigin(const ob::misc::IntVector& origin, float scale) = 0;
    virtual ob::misc::FloatVector ScreenToScene(const ob::misc::IntVector& screen) const = 0;
    virtual qe::CScene* GetScene() const = 0;
    virtual qe::CSceneView& GetSceneView() = 0;
    virtual void ResetAndLockCamera() = 0;
    virtual void RefreshCameraLock() = 0;
    // Hides the object after the delay; 0 means 200 ms before the found effect's clip ends. The
    // replacement is for views that show one; this one does not.
    virtual void HideLater(qe::CSceneObject* object, qe::CSceneObject* replacement, int32_t delayMs) = 0;
    // Hides every hidden object (a name with a difficulty prefix) that is not in the list.
    virtual void ShowOnly(const std::vector<ob::ShortString>& names) = 0;
    // Not owned; null draws the objects themselves.
    virtual void SetCustomRenderer(CHogObjectCustomRender* renderer) = 0;
    virtual void SetOccluders(const std::vector<HogOccluder>& occluders) = 0;
    virtual ob::misc::FloatVector ScreenToSceneF(const ob::misc::FloatVector& screen) const = 0;
    virtual ob::misc::IntVector ScreenToSceneI(const ob::misc::IntVector& screen) const = 0;
    virtual ob::misc::FloatVector SceneToScreenF(const ob::misc::FloatVector& scene) const = 0;
    virtual ob::misc::IntVector SceneToScreenI(const ob::misc::IntVector& scene) const = 0;
    // The point in the scene as the camera stood right after construction.
    virtual ob::misc::IntVector ScreenToStartSceneI(const ob::misc::IntVector& screen) const = 0;
    virtual ob::misc::FloatVector ScreenToStartSceneF(const ob::misc::FloatVector& screen) const = 0;
    // True when a scene object or script took the tap.
    virtual bool ClickScene(const ob::misc::IntVector& screen) = 0;
    // Phase 2 is the change of a running gesture. A cancelled gesture answers false.
    virtual bool OnZoomGesture(const ob::misc::IntVector& point, float scale, int32_t phase,
                               bool cancelled) = 0;
    virtual bool OnPanGesture(const ob::misc::IntVector& point, int32_t phase, bool cancelled) = 0;
    virtual bool OnDoubleTap(const ob::misc::IntVector& point, bool cancelled) = 0;
    virtual void ResetCamera() = 0;
    // True when the camera ends up locked.
    virtual bool UpdateCameraLock() = 0;
    virtual void PauseLevel() = 0;
    virtual void ResumeLevel() = 0;
    virtual const std::vector<qe::CSceneObject*>& GetPendingHides() const = 0;
    // The top-left scene point on screen.
    virtual ob::misc::FloatVector GetVisibleOrigin() const = 0;
    virtual ob::misc::FloatVector GetSceneOrigin() const = 0;
    // The share (0 to 1) of the object's part that is on screen and not under an occluder.
    virtual float GetVisibleFraction(qe::CSceneObject* object) const = 0;
    virtual ob::graphics::CViewCamera& GetCamera() = 0;
};

} // namespace game
