#pragma once
// game::CMapWindowBase: the window shared by the own and the friend's map screens. It turns input
// into camera movement and map clicks (hover collects drops, a tap clicks the map scene, a double
// tap toggles between fully zoomed in and out, the wheel and the pinch zoom about the pointer, a drag
// pans with inertia), draws the map scene under the HUD, ticks the map model and the camera movers,
// and shows the production resources with their capacity. The subclass creates and frees the map
// model and every camera object, and says what lies over its HUD. The map takes input from the
// fifth Update on. Main thread only.

#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game
{

class CCameraAnimator;
class CCameraMover;
class CDragHandler;
class CMapBase;
class CSceneView;
struct CZoomGesture;

class CMapWindowBase : public CWindow
{
public:
    // Nothing is created here.
    CMapWindowBase() = default;
    ~CMapWindowBase() override;

    bool OnMouseMove(const ob::misc::IntVector& point, uint32_t modifiers, bool handled) override;
    bool OnDoubleClick(const ob::misc::IntVector& point, uint32_t modifiers, bool handled) override;
    bool OnMouseWheel(const ob::misc::IntVector& point, int32_t delta, uint32_t modifiers,
                      bool handled) override;
    bool OnTap(const ob::misc::IntVector& point, bool handled) override;
    bool OnDoubleTap(const ob::misc::IntVector& point, bool handled) override;
    // The pinch: phase 1 begins, 2 changes, 3 ends.
    bool OnGesture28(const ob::misc::IntVector& point, float scale, float unused, int32_t phase,
                     bool handled) override;
    bool OnDrag(const ob::misc::IntVector& point, float value, int32_t phase, bool handled) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    void Show() override;

    // ---- For the subclass ----
    virtual void UpdateHud() = 0;
    virtual bool IsOverHud(const ob::misc::IntVector& point) = 0;
    // First refusal of a drag before the camera pans; true swallows it.
    virtual bool OnSceneDrag(const ob::misc::IntVector& point, float value, int32_t phase) = 0;
    // Every tap the map handles, before it is routed.
    virtual void OnTapAnywhere() = 0;

    void UpdateResourcePanel();
    // "<amount>/<capacity>" (the amount alone without a capacity) into the resource widget's
    // "resource_value", the filled share into its "progressbar" (empty for no capacity).
    void SetResourceValue(const std::string& resource, int amount);

    void SetInputOff(bool off) { m_InputOff = off; }
    bool IsInputOff() const { return m_InputOff; }
    float GetWheelAccumulator() const { return m_WheelAccumulator; }
    int GetMapFrames() const { return m_MapFrames; }

protected:
    bool TapScene(const ob::misc::IntVector& point);
    // Four Updates or fewer so far: input goes the ordinary way only.
    bool IsEarly() const { return m_MapFrames <= 4; }
    // The capacity of the resource; 0 without a map model.
    virtual int GetResourceCapacity(const std::string& resource);
    virtual int GetResourceAmount(const std::string& resource);

    // The window's own camera over the map's scene (view, animator, mover, drag handler and zoom
    // gesture), fitted to the screen; the map becomes the window's map model.
    void OwnCamera(CMapBase& map);
    // Drops the camera parts and the map model, last made first; the animator's queued callbacks go
    // unrun.
    void ReleaseCamera();

    CMapBase* m_MapModel = nullptr;
    CSceneView* m_SceneView = nullptr;
    CCameraAnimator* m_Animator = nullptr;
    CCameraMover* m_Mover = nullptr;
    CDragHandler* m_DragHandler = nullptr;
    CZoomGesture* m_ZoomGesture = nullptr;

private:
    bool AnimatorBusy() const;
    bool MoverActive() const;
    void DoubleTapZoom(const ob::misc::IntVector& point);
    void WheelZoom(const ob::misc::IntVector& point, int32_t delta);

    std::unique_ptr<CSceneView> m_ViewOwned;
    std::unique_ptr<CCameraAnimator> m_AnimatorOwned;
    std::unique_ptr<CCameraMover> m_MoverOwned;
    std::unique_ptr<CDragHandler> m_DragOwned;
    std::unique_ptr<CZoomGesture> m_GestureOwned;
    bool m_InputOff = false;
    float m_WheelAccumulator = 0.0f;
    int m_MapFrames = 0; // Updates since construction
};

} // namespace game
