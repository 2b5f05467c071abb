// Turns pointer presses, moves and releases into movement of a draggable thing (a camera, a scrolled
// list) and, after the release, lets it glide on with the average velocity of the drag under a
// constant deceleration until it stops or runs into a limit. The owner forwards its pointer events
// and calls Update once per frame. Main thread only.
#pragma once

#include "engine/graphics/Vectors.h"

#include <cstdint>

namespace game
{

class CDragHandler
{
public:
    // What the handler moves.
    class CDraggable
    {
    public:
        virtual ~CDraggable() = default;
        // Moves so that the position becomes the given one; the implementation may clamp it.
        virtual void MoveTo(const ob::misc::IntVector& position) = 0;
        // The current position, after any clamping.
        virtual ob::misc::IntVector GetPosition() const = 0;
    };

    enum class State
    {
        kIdle = 0,
        kDragging = 1,
        kGliding = 2,
    };

    // An unmoved drag is dropped after this long.
    static constexpr int32_t kHoldTimeMs = 3000;

    // The target is not owned: its owner keeps the handler and outlives it. A deceleration of 0
    // (px per ms²) only drags.
    CDragHandler(CDraggable* target, float deceleration);

    // Starts a drag; a press during a glide stops the glide.
    void OnTouchDown(const ob::misc::IntVector& point);
    // True when a drag is under way and the target was moved.
    bool OnTouchMove(const ob::misc::IntVector& point);
    // True when a drag was under way: it ends, gliding on or not.
    bool OnTouchUp(const ob::misc::IntVector& point);
    // Advances by the engine's frame step.
    void Update();
    // Advances by the given step (ms).
    void Update(int32_t stepMs);

    // A running drag or glide ends where it is, without gliding on.
    void Stop() { m_State = State::kIdle; }
    State GetState() const { return m_State; }
    ob::misc::FloatVector GetVelocity() const { return m_Velocity; }
    ob::misc::FloatVector GetAcceleration() const { return m_Acceleration; }

private:
    static bool AxisStops(float velocity, float acceleration, float t);

    CDraggable* m_Target = nullptr;
    State m_State = State::kIdle;
    // Dragging: the press point. Gliding: the target's position at the release.
    ob::misc::IntVector m_Origin;
    ob::misc::IntVector m_Last;
    ob::misc::FloatVector m_Velocity;     // px per ms
    ob::misc::FloatVector m_Acceleration; // px per ms², against the velocity
    float m_Deceleration = 0.0f;
    // Since the press (dragging) or the release (gliding).
    int32_t m_Elapsed = 0;
    bool m_StoppedX = false;
    bool m_StoppedY = false;
    int32_t m_HoldTime = 0;
};

} // namespace game
