#include "qe/actions/CAction.h"

#include "engine/core/CTimeSystem.h"

namespace qe::actions
{

ob::core::CTimeGroup* ActionsTimeGroup()
{
    return ob::core::CTimeSystem::Instance().FindTimeGroup("qe_actions");
}

uint32_t CAction::Now() const
{
    return m_Timer != nullptr ? static_cast<uint32_t>(m_Timer->m_Time) : 0;
}

void CAction::Start(uint32_t time)
{
    if (time == 0)
        time = Now();
    m_Start = time;
    m_LastTick = time;
    ApplyStart();
}

void CAction::Finish()
{
    m_Finished = true;
    ApplyEnd();
}

void CAction::Tick()
{
    const uint32_t now = Now();
    m_LastStep = static_cast<int32_t>(now - m_LastTick);
    m_LastTick = now;
}

void CAction::Update()
{
    Tick();
    if (m_Finished || m_Timer == nullptr)
        return;
    // Measured modulo 2^32, so an action started while its group read a negative time (or before the
    // clock wrapped) still ends on time.
    const uint32_t elapsed = Now() - m_Start;
    if (elapsed > m_Duration)
        Finish();
    else
        ApplyAt(elapsed);
}

CAction& CActionRunner::Enqueue(CAction* action, ActionCallback callback, void* userData, bool startNow)
{
    action->m_Callback = callback;
    action->m_UserData = userData;
    m_Pending.emplace_back(action);
    if (startNow)
        action->Start(0);
    return *action;
}

void CActionRunner::Update()
{
    m_Running.splice(m_Running.end(), m_Pending);
    m_Walking = true;
    for (auto it = m_Running.begin(); it != m_Running.end();)
    {
        const ActionPtr action = *it; // held while it is handled, whatever the callback does
        if (!action->m_Finished && !action->m_Aborted)
        {
            action->Update();
            ++it;
        }
        else if (action->m_Aborted)
        {
            action->OnAbort();
            it = m_Running.erase(it);
        }
        else
        {
            if (action->m_Callback != nullptr && action->m_UserData != nullptr)
                action->m_Callback(action->m_UserData, *action);
            it = m_Running.erase(it);
        }
        if (m_AbortedInWalk)
        {
            // AbortAll from inside a step or a callback: the list it emptied is emptied here.
            m_Running.clear();
            break;
        }
    }
    m_Walking = false;
    m_AbortedInWalk = false;
}

void CActionRunner::AbortAll()
{
    for (const ActionPtr& action : m_Running)
        action->m_Aborted = true;
    if (m_Walking)
        m_AbortedInWalk = true;
    else
        m_Running.clear();
}

} // namespace qe::actions
