#pragma once
// game::CStateAction: switches a building from one visual state to the next. With a transition clip,
// the clip plays for its length and the target shows after it; without one, the target shows at once
// and `completed` follows 200 ms later. The building owns it, drives its runner every frame and
// replaces it at the next state change; the scene objects belong to the scene, which outlives it.

#include "Game/Windows/Common/CSignal.h"
#include "qe/actions/CAction.h"

#include <memory>

namespace qe
{
class CSceneObject;
}

namespace game
{

class CStateAction
{
public:
    static constexpr uint32_t kNoTransitionMs = 200;

    CStateAction(qe::CSceneObject* target, qe::CSceneObject* transition);
    // Hides both objects.
    ~CStateAction();
    CStateAction(const CStateAction&) = delete;
    CStateAction& operator=(const CStateAction&) = delete;

    void Start();
    // Ends the change at once: the target shows; `completed` is not emitted.
    void FinishNow();
    // Steps the runner; `completed` is emitted after the runner's walk, so a listener may delete this.
    void Update();

    CSignal<> completed;

private:
    static void OnTransitionEnd(void* self, qe::actions::CAction& action);
    static void OnDelayEnd(void* self, qe::actions::CAction& action);

    qe::CSceneObject* m_Target = nullptr;
    qe::CSceneObject* m_Transition = nullptr;
    qe::actions::CActionRunner m_Actions;
    bool m_Completed = false;
};

// One state object of a building at a state change: the current state's object and its transition
// get a new action (ended at once when the state did not change, so nothing replays); any other
// state's object and transition are hidden.
void SwitchStateObject(std::unique_ptr<CStateAction>& action, qe::CSceneObject* object,
                       qe::CSceneObject* transition, bool current, bool unchanged);

} // namespace game
