#pragma once
// CViewCamera: pan and zoom of a 2D view onto a larger content area. Per axis,
//   screen = (scene - position) x zoom + view size / 2,
// so the position is the content point at the centre of the view. Zoom and position jump or glide;
// a glide runs PID controllers on engine timers, and the observer hears when a glide comes to rest.
// The view widget and the hidden-object scene views embed one. Main thread only.

#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"
#include "engine/misc/CPid.h"

#include <functional>
#include <memory>

namespace ob::core
{
class CTimeSystem;
}

namespace ob::graphics
{

class CViewCamera
{
public:
    struct Rect
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };
    struct Insets
    {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    };

    // One animated two-axis value: one controller per axis, or, when straight, one controller for
    // the distance along the line to the target.
    class CPidAxis
    {
    public:
        using Pid = misc::CPid<float>;

        explicit CPidAxis(misc::FloatVector initial = {}) : value(initial) {}
        // Copies clone the running controllers (each with a timer of its own).
        CPidAxis(const CPidAxis& other);
        CPidAxis& operator=(const CPidAxis& other);

        void SetTarget(misc::FloatVector target);
        void Step();
        void Stop();
        misc::FloatVector GetTarget() const;
        bool IsRunning() const { return x || y || line; }

        misc::FloatVector value;
        misc::CPidParameters params;
        misc::FloatVector start;
        misc::FloatVector direction{0.70710677f, 0.70710677f};
        float distance = 0.0f;
        bool straight = false;
        std::shared_ptr<Pid> x, y, line;
        // The time system the controllers' timers run on; null for the process-wide one.
        core::CTimeSystem* timeSystem = nullptr;

    private:
        std::shared_ptr<Pid> MakePid(float setPoint, float initial) const;
    };

    CViewCamera();
    // Every field is copied and the controllers cloned; the copy has no observer.
    CViewCamera(const CViewCamera& other);
    CViewCamera& operator=(const CViewCamera& other);

    // One animation step; once per frame.
    void Update();
    // Moves the view by a screen distance (free mode only, not while locked).
    void Pan(misc::FloatVector delta);
    // Multiplies the zoom keeping the content point under the screen point in place (free mode
    // only, not while locked).
    void ZoomAt(float factor, misc::IntVector screenPoint);
    // Zoom and position for the fit mode, at once or gliding.
    void FitContent(bool immediate);
    // Limits a zoom to the bounds; true when it changed.
    bool ClampZoom(misc::FloatVector& zoom) const;
    // Keeps the content covering the view; true when the position changed.
    bool ClampPosition(misc::FloatVector& position, bool againstZoomTarget) const;
    misc::FloatVector ScreenToScene(misc::FloatVector screen) const;
    // The scene-to-screen transform above (scale by the zoom, then the position to the view's
    // centre), all of it then scaled by `scale` (a view drawn at a scale of the screen's).
    misc::FloatMatrix GetViewMatrix(float scale = 1.0f) const;

    // Tests drive the controllers from a time system of their own.
    void SetTimeSystem(core::CTimeSystem* system);

    bool m_Locked = false;
    bool m_BoundsEnabled = true;
    bool m_Changed = false;
    int32_t m_FitMode = 0; // 0 fill, 1 work area, 2 free pan and zoom
    misc::FloatVector m_ViewSize{1024.0f, 768.0f};
    misc::FloatVector m_ContentSize{1024.0f, 768.0f};
    Rect m_WorkArea{0.0f, 0.0f, 1024.0f, 768.0f};
    CPidAxis m_Zoom{{1.0f, 1.0f}};
    CPidAxis m_Position{{512.0f, 384.0f}};
    misc::FloatVector m_MinZoom{1.0f, 1.0f};
    misc::FloatVector m_MaxZoom{1.0f, 1.0f};
    Insets m_Insets;
    std::function<void()> m_OnSettled;
    bool m_OnSettledOnce = false;

private:
    // The zoom at which the content between the insets just covers the view, per axis; an axis
    // whose content is not wider than its insets has none (false).
    bool FitZoom(misc::FloatVector& fit, bool& hasX, bool& hasY) const;
};

} // namespace ob::graphics
