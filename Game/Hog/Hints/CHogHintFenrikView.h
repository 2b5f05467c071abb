#pragma once
// The view of the fenrik hint (the friend hint): a flyer, drawn only as a trail of three particle
// systems, starts at the pressed hint button, flies in straight lines (1 scene unit per ms) to asked
// hidden objects one after another and leaves a mark clip on each. A mark stays while its object is
// asked for, then fades out. The view ends itself once the flight is over, every mark has faded and
// the trail has died out; its lifetime is not used. The camera shows the whole scene, locked, for
// the flight.
//
// game::CHogHintFenrikStandardView flies to the asked objects of text, shape and night_text rounds,
// up to "obj_count"; game::CHogHintFenrikPairView to the two objects of the first asked pair.
// Main thread only.

#include "Game/Hog/CHogHintView.h"
#include "engine/misc/anim/CParticleSystem.h"

#include <memory>
#include <vector>

namespace game
{

class CHogHintFenrikView : public CHogHintView
{
public:
    static constexpr const char* kSmokeParticles = "f02_hint_tail_smoke";
    static constexpr const char* kSmoke2Particles = "f02_hint_tail_smoke2";
    static constexpr const char* kSparksParticles = "f02_hint_tail_sparcs";
    static constexpr const char* kMarkClip = "hint_show_area";

    explicit CHogHintFenrikView(const ParamsT& params);
    ~CHogHintFenrikView() override;

    void OnCameraChanged() override {}
    void Draw(ob::graphics::CRenderer& renderer) override;
    // Every shown mark starts its fade; the view then ends through Update.
    void Finish() override;
    void Update() override;
    void SetPaused(bool paused) override;
    // The objects that may be flown to, and that count as asked for the marks.
    virtual void GetTargets(std::vector<qe::CSceneObject*>& out) const = 0;

    bool IsFlying() const { return m_Flying; }
    int32_t GetVisitsLeft() const { return m_VisitsLeft; }
    const ob::misc::FloatVector& GetPosition() const { return m_Position; }
    const ob::misc::FloatVector& GetTarget() const { return m_Target; }
    const std::vector<MarkT>& GetMarks() const { return m_Marks; }
    const std::vector<qe::CSceneObject*>& GetVisited() const { return m_Visited; }
    // Smoke, second smoke, sparks.
    const ob::graphics::CParticleSystem& GetTrail(int index) const { return *m_Trail[index]; }

protected:
    void NextTarget();
    void StopFlight();
    void MoveEmitters(const ob::misc::FloatVector& point);
    bool TrailAlive() const;

    int32_t m_VisitsLeft = 0;
    std::unique_ptr<ob::graphics::CParticleSystem> m_Trail[3];
    ob::misc::FloatVector m_Position;
    ob::misc::FloatVector m_SegmentStart;
    ob::misc::FloatVector m_Target;
    ob::misc::FloatVector m_MarkSize;
    ob::misc::FloatVector m_Direction;
    bool m_Flying = true;
    bool m_Started = false;
    float m_SegmentLength = 0.0f;
    float m_Travelled = 0.0f;
    qe::CSceneObject* m_TargetObject = nullptr;
    std::vector<MarkT> m_Marks;
    std::vector<qe::CSceneObject*> m_Visited;
    // Scratch list of the targets, kept so that a frame allocates nothing once it has grown.
    std::vector<qe::CSceneObject*> m_Targets;
};

class CHogHintFenrikStandardView final : public CHogHintFenrikView
{
public:
    using CHogHintFenrikView::CHogHintFenrikView;
    // The asked range of the single-object mechanics (at most 6), in order.
    void GetTargets(std::vector<qe::CSceneObject*>& out) const override;
};

class CHogHintFenrikPairView final : public CHogHintFenrikView
{
public:
    // Two visits: the objects of one pair.
    explicit CHogHintFenrikPairView(const ParamsT& params);
    // The objects of the first asked pair; none when no pair is asked.
    void GetTargets(std::vector<qe::CSceneObject*>& out) const override;
};

} // namespace game
