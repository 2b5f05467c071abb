// The game's own timed actions, run by the quest engine's action runner like its own: moving
// particle emitters, playing a clip the action owns, playing a clip widget's clip, playing a stretch
// of a clip over a chosen time, and shaking a scene object.
//
// All but the shiver run on the "qe_actions" time group (none when it does not exist yet); the
// shiver runs on the level group of its object's scene. The clip actions count the timer's frame
// deltas down from their time and finish in the frame whose delta reaches it. Main thread only.
#pragma once

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"
#include "engine/misc/CRefCountedObj.h"
#include "engine/misc/anim/CClip.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{
class CParticleSystem;
}
namespace ob::gui
{
class CClipWidget;
}
namespace qe
{
class CSceneObject;
}

namespace game
{

using ClipWidgetRef = ob::misc::CRefPtr<ob::gui::CClipWidget>;

// Moves particle emitters in a straight line over 400 ms; at the end they stand at the to point and
// their particles freeze (each system's timer gets one more pause).
class CMoveParticlesAction : public qe::actions::CAction
{
public:
    static constexpr uint32_t kDurationMs = 400;

    // The emitter goes to the from point at once.
    CMoveParticlesAction(std::shared_ptr<ob::graphics::CParticleSystem> system,
                         const ob::misc::FloatVector& from, const ob::misc::FloatVector& to);

    void ApplyEnd() override;

    std::vector<std::shared_ptr<ob::graphics::CParticleSystem>> m_Systems;
    ob::misc::FloatVector m_From;
    ob::misc::FloatVector m_To;
    ob::misc::FloatVector m_Velocity; // px per ms

protected:
    // The timer's time up to start + 400 ms inclusive moves the emitters; later finishes.
    void ApplyAt(uint32_t t) override;

private:
    void MoveEmitters(const ob::misc::FloatVector& point);
};

// Plays a clip the action loads and owns, once, for the clip's length; then the clip stands at its
// end. The owner draws it (Clip()).
class CPlayClipAction : public qe::actions::CAction
{
public:
    // An id that does not load leaves an empty clip, which finishes at the first update.
    CPlayClipAction(const ob::ShortString& clipId, const ob::misc::FloatVector& position);

    void Update() override;
    void ApplyEnd() override;

    ob::misc::anim::CClip& Clip() { return m_Clip; }

    int32_t m_Remaining = 0;
    int32_t m_Length = -1;

private:
    ob::misc::anim::CClip m_Clip;
};

// Shows a clip widget and plays its clip once from the start; the widget updates its clip itself.
class CPlayClipWidgetAction : public qe::actions::CAction
{
public:
    explicit CPlayClipWidgetAction(const ClipWidgetRef& widget);

    void Start(uint32_t time) override;
    void Update() override;
    void ApplyEnd() override;

    ClipWidgetRef m_Widget;
    int32_t m_Length = -1;
    int32_t m_Remaining = 0;
};

// Plays the stretch of a clip between two fractions of its length over the given time, then holds
// it paused at the to fraction. The clip starts playing at construction.
class CPlayTimedClipAction : public qe::actions::CAction
{
public:
    // The action shares the clip with its owner.
    CPlayTimedClipAction(std::shared_ptr<ob::misc::anim::CClip> clip, float fromFraction, uint32_t durationMs,
                         float toFraction);
    // A clip widget's clip; the action keeps the widget.
    CPlayTimedClipAction(const ClipWidgetRef& widget, float fromFraction, uint32_t durationMs,
                         float toFraction);

    void Update() override;
    void ApplyEnd() override;

    std::shared_ptr<ob::misc::anim::CClip> m_Clip;
    int32_t m_Remaining = 0;
    int32_t m_TimedDuration = 0;
    int32_t m_ClipStart = 0;
    int32_t m_Length = -1;
    float m_ToFraction = 0.0f;
    int32_t m_Span = 0;

private:
    void Begin(float fromFraction);
};

// Shakes a scene object about its position along the amplitude's direction, one oscillation per
// 300 ms, for the given time; the object stays where the last step put it. Held by address: the
// object's scene owns it and outlives the runner.
class CShiverAction : public qe::actions::CAction
{
public:
    static constexpr float kAngularFrequency = 0.020933334f; // 6.28 / 300, radians per ms

    // At least one amplitude should be non-zero; (0, 0) leaves the object still.
    CShiverAction(qe::CSceneObject* object, float amplitudeX, float amplitudeY, uint32_t durationMs);

    void Update() override;

    qe::CSceneObject* m_Target = nullptr;
    ob::misc::FloatVector m_Current;
    ob::misc::FloatVector m_Base;
    ob::misc::FloatVector m_Amplitude;
    ob::misc::FloatVector m_Frequency; // radians per ms

protected:
    void ApplyStart() override;

private:
    void Place(const ob::misc::FloatVector& point);
};

} // namespace game
