#pragma once
// The map camera: game::CSceneView shows a scene at an integer offset and a zoom that keep the scaled
// scene covering the screen; three movers drive it. The animator plays a timed zoom about a scene
// point or an accelerate-brake flight to a scene point (always ending at zoom 1) and then runs its
// queued callbacks; the mover slides the offset to a target over one second; ZoomMapAt applies a
// pinch or wheel factor about a screen point. The screen size is read afresh on every call. Main
// thread only.

#include "Game/Windows/Common/CCountdown.h"
#include "Game/Windows/Common/CDragHandler.h"
#include "Game/Windows/Widgets/CWidgetSlider.h"

#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <functional>

namespace ob::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
}

namespace game
{

class CSceneView : public CDragHandler::CDraggable
{
public:
    // The scene is not owned; it must outlive the view (or be replaced first).
    explicit CSceneView(qe::CScene* scene = nullptr) : m_Scene(scene) {}

    // Clamps per axis: a scene larger than the screen keeps the offset in [screen - scaled, 0]; on
    // any other axis the offset is 0, so a small scene sits at the top-left corner.
    void MoveTo(const ob::misc::IntVector& position) override;
    ob::misc::IntVector GetPosition() const override { return {m_OffsetX, m_OffsetY}; }

    // Clamped to [cover zoom, 1]; the offset is left for the caller's MoveTo.
    void SetZoom(float zoom);
    float GetZoom() const { return m_Zoom; }
    // The least zoom at which the scaled scene still covers the screen (never above 1).
    float GetMinZoom() const;
    void FitToScreen();
    void CenterScene();
    void Draw(ob::graphics::CRenderer& renderer);
    // Whether an object of the scene took the click at that screen point.
    bool Click(const ob::misc::IntVector& screen);
    ob::misc::IntVector ScreenToScene(const ob::misc::IntVector& screen) const;
    // Scene size times the zoom, truncated.
    ob::misc::IntVector ScaledSize() const;

    void SetScene(qe::CScene* scene) { m_Scene = scene; }
    qe::CScene* GetScene() const { return m_Scene; }

private:
    ob::misc::IntVector SceneSize() const;

    qe::CScene* m_Scene = nullptr;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    float m_Zoom = 1.0f;
};

class CCameraAnimator
{
public:
    enum State : int32_t
    {
        kIdle = 0,
        kZooming = 1,
        kMoving = 2,
    };
    // The shortest flight that is flown; one below it, or below the frame, lands at once.
    static constexpr int32_t kShortestFlightMs = 2;

    explicit CCameraAnimator(CSceneView* view) : m_View(view) {}

    // Both ignored unless idle. A zoom keeps the anchor scene point fixed on the screen.
    void StartZoom(float from, float to, const ob::misc::IntVector& anchor, int32_t durationMs);
    // Flies so that the scene point ends centred, at zoom 1; 500 ms for a duration that is not positive.
    void StartMove(float from, const ob::misc::IntVector& scenePoint, int32_t durationMs);
    // Runs (oldest first) when the next animation ends, before its final zoom and offset apply.
    void QueueCallback(std::function<void()> callback);
    void Update();
    void Update(int32_t stepMs);

    State GetState() const { return m_State; }
    // Callers cancel by setting idle; the queued callbacks stay queued for the next end.
    void SetState(State state) { m_State = state; }
    int32_t GetDuration() const { return m_Duration; }
    float GetHalfDuration() const { return m_HalfDuration; }
    const CallbackQueue& Queue() const { return m_Queue; }

private:
    void UpdateMove();
    void RunQueue();

    CallbackQueue m_Queue;
    CSceneView* m_View = nullptr;
    State m_State = kIdle;
    int32_t m_Elapsed = 0;
    int32_t m_Duration = 0;
    float m_StartZoom = 0.0f;
    float m_EndZoom = 0.0f;
    float m_LowerZoom = 0.0f;
    float m_UpperZoom = 0.0f;
    ob::misc::IntVector m_Current;
    ob::misc::IntVector m_StartOffset;
    ob::misc::IntVector m_TargetOffset;
    ob::misc::IntVector m_MidOffset;
    float m_DirX = 0.0f;
    float m_DirY = 0.0f;
    float m_Distance = 0.0f;
    float m_HalfDuration = 0.0f;
    float m_Acceleration = 0.0f;
    float m_PeakSpeed = 0.0f;
};

class CCameraMover
{
public:
    explicit CCameraMover(CSceneView* view);

    // Takes over any running move; the completion runs once when the move ends.
    void StartMove(const ob::misc::FloatVector& target, std::function<void()> completion);
    void Update();
    void Update(int32_t stepMs);
    bool IsActive() const { return m_Active; }

private:
    void Finish();
    void Complete();

    CSceneView* m_View = nullptr;
    ob::misc::FloatVector m_Target;
    float m_StartX = 0.0f;
    float m_StartY = 0.0f;
    float m_VelocityX = 0.0f;
    float m_VelocityY = 0.0f;
    CCountdown m_Countdown;
    bool m_Active = false;
    std::function<void()> m_Completion;
};

struct CZoomGesture
{
    CSceneView* view = nullptr;
    bool active = false;
    float baseZoom = 1.0f;
};

// Zooms to base zoom x factor about the screen point, only when that lies in (cover zoom, 1].
void ZoomMapAt(CZoomGesture& gesture, float factor, const ob::misc::IntVector& screen);

} // namespace game
