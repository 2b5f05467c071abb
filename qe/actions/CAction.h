#pragma once
// qe::actions::CAction: a small counted animation driven by one time group (moving, fading, scaling,
// playing, waiting, or running other actions). qe::actions::CActionRunner holds the actions of one
// owner, advances them once per frame and reports each finished one to its completion callback.
//
// An action reads its timer's own time in whole milliseconds: pausing or speeding that group pauses
// or speeds the action. Main thread only.

#include "engine/misc/CRefCountedObj.h"

#include <cstdint>
#include <list>

namespace ob::core
{
class CTimeGroup;
}

namespace qe::actions
{

class CAction;
using ActionPtr = ob::misc::CRefPtr<CAction>;
// Told when the runner drops a finished action; never called without user data.
using ActionCallback = void (*)(void* userData, CAction& action);

class CAction : public ob::misc::CRefCountedObj
{
public:
    ~CAction() override = default;

    // Starts at the time (0: the timer's current time).
    virtual void Start(uint32_t time);
    virtual uint32_t GetDuration() const { return m_Duration; }
    // Marks the action finished and applies its end state.
    virtual void Finish();
    // One step of the leaf actions: keeps the tick fields, then finishes once the timer has passed
    // start + duration, else applies the state for the elapsed time.
    virtual void Update();
    virtual void OnAbort() {}
    virtual void ApplyEnd() {}

    // The timer's own time; 0 without a timer.
    uint32_t Now() const;

    bool m_Finished = false;
    bool m_Aborted = false;
    ActionCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    uint32_t m_Duration = 0;
    uint32_t m_Start = 0;
    uint32_t m_LastTick = 0;
    int32_t m_LastStep = 0;
    ob::core::CTimeGroup* m_Timer = nullptr; // not owned: groups live as long as the time system

protected:
    // The state at the start, set by Start.
    virtual void ApplyStart() {}
    // The state after t milliseconds of the timer (t <= duration).
    virtual void ApplyAt(uint32_t /*t*/) {}
    // Keeps last step and last tick.
    void Tick();
};

// The process-wide group of actions on widgets, engine clips and delays; null before the quest
// data loader made it.
ob::core::CTimeGroup* ActionsTimeGroup();

class CActionRunner
{
public:
    CActionRunner() = default;
    CActionRunner(const CActionRunner&) = delete;
    CActionRunner& operator=(const CActionRunner&) = delete;

    // Stores callback and user data in the action and appends it to the pending list; with startNow
    // the action is started at once (at the timer's current time).
    CAction& Enqueue(CAction* action, ActionCallback callback, void* userData, bool startNow);
    CAction& Add(CAction& action, ActionCallback callback, void* userData, bool startNow)
    {
        return Enqueue(&action, callback, userData, startNow);
    }
    // Pending actions join the running list, then every running action is stepped, aborted ones get
    // OnAbort and finished ones are reported; both are dropped. Actions added meanwhile wait.
    void Update();
    // Marks every running action aborted and drops them, telling no one; pending actions stay.
    void AbortAll();

    bool IsEmpty() const { return m_Running.empty() && m_Pending.empty(); }
    size_t RunningCount() const { return m_Running.size(); }
    size_t PendingCount() const { return m_Pending.size(); }

private:
    std::list<ActionPtr> m_Running;
    std::list<ActionPtr> m_Pending;
    bool m_Walking = false;
    bool m_AbortedInWalk = false;
};

} // namespace qe::actions
