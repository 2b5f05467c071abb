/*
 * Brings a scene object into view, after a transition if there is one, and reports once when that
 * is done. Start queues an action whose callback only sets a flag; Update has to be called
 * repeatedly to run the queue and turn the flag into the signal. FinishNow goes straight to the
 * final picture without a signal.
 */
#include "Game/Map/CStateAction.h"

#include "Game/Map/Building.h"
#include "Game/Misc/Misc.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

#include <algorithm>

namespace game
{

CStateAction::CStateAction(qe::CSceneObject* target, qe::CSceneObject* transition)
    : m_Target(target), m_Transition(transition)
{
}

CStateAction::~CStateAction()
{
    // The queued action carries a pointer to this object for its callback, so it is dropped first.
    m_Actions.AbortAll();
    HideSceneObject(m_Transition);
    HideSceneObject(m_Target);
}

void CStateAction::Start()
{
    if (m_Transition != nullptr)
    {
        ShowSceneObject(m_Transition);
        HideSceneObject(m_Target);
        auto* clip =
            m_Transition->GetType() == qe::kTypeClip ? static_cast<qe::CClipObject*>(m_Transition) : nullptr;
        // A transition that is not a clip gets length 0.
        const int32_t length = clip != nullptr ? std::max<int32_t>(0, GetClipLength(clip->m_Clip)) : 0;
        m_Actions.Enqueue(new qe::actions::CPlayClipAction(clip, length), &OnTransitionEnd, this, true);
        return;
    }
    ShowSceneObject(m_Target);
    m_Actions.Enqueue(new qe::actions::CDelayAction(kNoTransitionMs), &OnDelayEnd, this, true);
}

void CStateAction::FinishNow()
{
    m_Actions.AbortAll();
    // Drops an end already reached but not yet reported, so Update emits nothing for it.
    m_Completed = false;
    HideSceneObject(m_Transition);
    ShowSceneObject(m_Target);
}

void CStateAction::OnTransitionEnd(void* self, qe::actions::CAction&)
{
    auto* action = static_cast<CStateAction*>(self);
    HideSceneObject(action->m_Transition);
    ShowSceneObject(action->m_Target);
    action->m_Completed = true;
}

void CStateAction::OnDelayEnd(void* self, qe::actions::CAction&)
{
    static_cast<CStateAction*>(self)->m_Completed = true;
}

void CStateAction::Update()
{
    m_Actions.Update();
    if (!m_Completed)
        return;
    m_Completed = false;
    completed.Emit(); // last: a listener may delete this action
}

void SwitchStateObject(std::unique_ptr<CStateAction>& action, qe::CSceneObject* object,
                       qe::CSceneObject* transition, bool current, bool unchanged)
{
    // The action is left alone, so a call for an object that is not current can't end the one
    // started for the current object.
    if (!current)
    {
        HideSceneObject(object);
        HideSceneObject(transition);
        return;
    }
    // The old action's destructor hides its objects, which may be these same ones, so it must be
    // gone before the new action shows them.
    action.reset();
    action = std::make_unique<CStateAction>(object, transition);
    if (unchanged)
        action->FinishNow();
    else
        action->Start();
}

} // namespace game
