#pragma once
// The two timed effects of a reward on screen. game::CDropEffect throws a dropped item in two arcs
// (the throw and one bounce), then lets it wait 2 to 3 seconds; game::CCollectEffect flies an icon
// widget to its target while it shrinks to the target's height, then fades it out. Each ends with its
// finished signal. The owner steps them once per frame (Update).

#include "Game/Windows/Common/CSignal.h"
#include "engine/graphics/Vectors.h"
#include "qe/actions/Actions.h"

#include <cstdint>
#include <functional>

namespace qe
{
class CSceneObject;
}
namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

// The draws of the throws and waits, 0 to kDropRandomMax: std::rand's unless replaced (tests script
// them; empty restores it).
inline constexpr int kDropRandomMax = 32767;
int DropRandom();
void SetDropRandomSource(std::function<int()> source);

class CDropEffect
{
public:
    static constexpr uint32_t kThrowMs = 700;
    static constexpr uint32_t kBounceMs = 500;

    CDropEffect() = default;
    virtual ~CDropEffect() = default;
    CDropEffect(const CDropEffect&) = delete;
    CDropEffect& operator=(const CDropEffect&) = delete;

    // Shows the item and moves it from → mid → to (mid half-way), then waits
    // trunc(rand() × (1 / 32767) × 1000 + 2000) ms on "qe_actions".
    void Start(qe::CSceneObject* item, const ob::misc::FloatVector& from, const ob::misc::FloatVector& to);
    virtual void Update() { m_Runner.Update(); }
    // Marks the running action aborted and drops it; nothing when none runs.
    void AbortCurrent();

    CSignal<> finished;
    qe::CSceneObject* m_Target = nullptr; // the item that owns the effect
    qe::actions::ActionPtr m_Current;
    qe::actions::CActionRunner m_Runner;

private:
    static void OnArcsDone(void* self, qe::actions::CAction& action);
    static void OnWaitDone(void* self, qe::actions::CAction& action);
};

class CCollectEffect
{
public:
    static constexpr uint32_t kFlightMs = 377;
    static constexpr uint32_t kFadeMs = 300;

    CCollectEffect() = default;
    virtual ~CCollectEffect() = default;
    CCollectEffect(const CCollectEffect&) = delete;
    CCollectEffect& operator=(const CCollectEffect&) = delete;

    // Shows the widget, moves it from → to in 377 ms while it scales to size.y / its height, then fades
    // it from 1 to 0 in 300 ms.
    void Start(ob::gui::CBaseWidget* widget, const ob::misc::FloatVector& from,
               const ob::misc::FloatVector& to, const ob::misc::FloatVector& size);
    virtual void Update() { m_Runner.Update(); }
    void AbortCurrent();
    // Drops every action at once, telling no one. The actions hold the widget counted, so a widget
    // taken off the screen mid-flight lets them go here; never called from inside the runner's walk.
    void Release();

    CSignal<> finished;
    ob::gui::CBaseWidget* m_Target = nullptr; // the widget that owns the effect
    qe::actions::ActionPtr m_Current;
    qe::actions::CActionRunner m_Runner;

private:
    static void OnFlightDone(void* self, qe::actions::CAction& action);
    static void OnFadeDone(void* self, qe::actions::CAction& action);
};

} // namespace game
