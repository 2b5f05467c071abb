/*
 * Moves, fades, scales and plays things as a function of elapsed time. A constructor fixes
 * duration, timer and rates; CAction's Start and Update then call ApplyStart, ApplyAt and
 * ApplyEnd, which write to the one target the action holds. Each step is computed from the start
 * values and not from the previous step, so uneven frames add no drift. Parallel and sequential
 * runs keep a CActionRunner of their own and finish through their children's callbacks, not
 * through their own duration. The timer is looked up once, at construction, so the level or the
 * action group has to exist by then.
 */
#include "qe/actions/Actions.h"

#include "engine/core/CTimeSystem.h"
#include "engine/gui/CBaseWidget.h"
#include "engine/misc/anim/CClip.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"

#include <algorithm>

namespace qe::actions
{

using ob::misc::FloatVector;

// A null result is passed on as the action's timer. CAction::Update then returns before it applies
// or finishes anything, so such an action stays at its start state.
ob::core::CTimeGroup* LevelTimeGroup(const CSceneObject& object)
{
    const CScene* scene = object.GetScene();
    const CLevel* level = scene != nullptr ? scene->GetLevel() : nullptr;
    return level != nullptr ? level->TimeGroup() : nullptr;
}

namespace
{

constexpr float kGravity = 0.001f;
constexpr uint32_t kObjectMoveTime = 600;
// The rates are the reciprocals of the times above them, so that distance times rate is velocity;
// change both together.
constexpr float kObjectMoveRate = 0.0016666667f; // 1 / 600
constexpr uint32_t kWidgetMoveTime = 377;
constexpr float kWidgetMoveRate = 0.0026525198f; // 1 / 377

FloatVector Straight(const FloatVector& from, const FloatVector& to, float rate)
{
    return {(to.x - from.x) * rate, (to.y - from.y) * rate};
}

// Maps 0..1 to 0..255 and cuts the fraction off: 0.5 gives 127.5 and is stored as 127. The value
// is not clamped.
int16_t AlphaChannel(float value)
{
    return static_cast<int16_t>(value * 255.0f);
}

} // namespace

// ---- move ----

CMoveAction::CMoveAction(CSceneObject* object, const FloatVector& from, const FloatVector& to,
                         uint32_t duration)
    : m_Object(object), m_From(from), m_To(to), m_Current(from), m_Acceleration{0.0f, kGravity}
{
    m_Duration = duration;
    m_Timer = object != nullptr ? LevelTimeGroup(*object) : nullptr;
    // Solves to = from + v*T + a*T*T/2 for v. Falling from y 0 to y 100 in 200 ms, gravity alone
    // covers 0.001 * 40000 / 2 = 20, so v is (100 - 20) / 200 = 0.4 per ms. A zero duration skips
    // the division.
    if (duration > 0)
    {
        const auto T = static_cast<float>(duration);
        m_Velocity = {(to.x - from.x - m_Acceleration.x * T * T / 2.0f) / T,
                      (to.y - from.y - m_Acceleration.y * T * T / 2.0f) / T};
    }
}

CMoveAction::CMoveAction(CSceneObject* object, const FloatVector& to) : m_Object(object), m_To(to)
{
    // The start point is read when the action is built, not when it starts. An action queued
    // behind another move still begins from the position the object had at construction.
    m_From = object != nullptr ? object->GetPosition() : FloatVector{};
    m_Current = m_From;
    m_Duration = kObjectMoveTime;
    m_Velocity = Straight(m_From, to, kObjectMoveRate);
    m_Timer = object != nullptr ? LevelTimeGroup(*object) : nullptr;
}

CMoveAction::CMoveAction(const WidgetRef& widget, const FloatVector& from, const FloatVector& to)
    : m_Widget(widget), m_From(from), m_To(to), m_Current(from)
{
    m_Duration = kWidgetMoveTime;
    m_Velocity = Straight(from, to, kWidgetMoveRate);
    m_Timer = ActionsTimeGroup();
}

CMoveAction::CMoveAction(const WidgetRef& widget, const FloatVector& to, uint32_t duration)
    : m_Widget(widget), m_To(to)
{
    m_From = widget ? widget->GetPosition() : FloatVector{};
    m_Current = m_From;
    m_Duration = duration;
    // A zero duration would divide by zero. With no velocity the widget stays at its start until
    // ApplyEnd puts it on the target.
    m_Velocity = duration > 0 ? Straight(m_From, to, 1.0f / static_cast<float>(duration)) : FloatVector{};
    m_Timer = ActionsTimeGroup();
}

// An object takes precedence over a widget. With neither, only m_Current changes.
void CMoveAction::Place(const FloatVector& point)
{
    m_Current = point;
    if (m_Object != nullptr)
        m_Object->SetPosition(point.x, point.y);
    else if (m_Widget)
        m_Widget->SetPosition(point.x, point.y);
}

void CMoveAction::ApplyStart()
{
    Place(m_From);
}

void CMoveAction::ApplyAt(uint32_t t)
{
    // ApplyStart has already placed the target at m_From.
    if (t == 0)
        return;
    const auto ft = static_cast<float>(t);
    // The square is taken in 64 bits because it no longer fits in 32 bits once t reaches 65536 ms.
    const auto t2 = static_cast<float>(static_cast<uint64_t>(t) * t);
    Place({m_From.x + m_Velocity.x * ft + m_Acceleration.x * t2 / 2.0f,
           m_From.y + m_Velocity.y * ft + m_Acceleration.y * t2 / 2.0f});
}

void CMoveAction::ApplyEnd()
{
    // Sets the exact target, so rounding in the velocity leaves no offset at the end.
    Place(m_To);
}

// ---- alpha ----

CAlphaAction::CAlphaAction(CSceneObject* object, float from, float to, uint32_t duration)
    : m_Object(object), m_From(from), m_To(to)
{
    m_Duration = duration;
    m_Timer = object != nullptr ? LevelTimeGroup(*object) : nullptr;
}

CAlphaAction::CAlphaAction(const WidgetRef& widget, float from, float to, uint32_t duration)
    : m_Widget(widget), m_From(from), m_To(to)
{
    m_Duration = duration;
    m_Timer = ActionsTimeGroup();
}

CAlphaAction::CAlphaAction(ob::misc::anim::CClip* clip, float from, float to, uint32_t duration)
    : m_Clip(clip), m_From(from), m_To(to)
{
    m_Duration = duration;
    m_Timer = ActionsTimeGroup();
}

// Writes to the first target present: object, then widget, then clip. An object stores the float
// as it is, while the other two take the 0..255 channel value.
void CAlphaAction::SetAlpha(float value)
{
    if (m_Object != nullptr)
    {
        m_Object->m_Alpha = value;
    }
    else if (m_Widget)
    {
        // The whole colour is read and written back so that red, green and blue keep their values.
        ob::misc::Color color = m_Widget->GetColor();
        color.a = AlphaChannel(value);
        m_Widget->SetColor(color);
    }
    else if (m_Clip != nullptr)
    {
        m_Clip->m_Color.a = AlphaChannel(value);
    }
}

void CAlphaAction::ApplyStart()
{
    SetAlpha(m_From);
}

void CAlphaAction::ApplyAt(uint32_t t)
{
    // Update calls this with t = 0 even for a zero duration, and the division below would then be
    // 0 / 0.
    if (m_Duration == 0)
        return;
    const float part = static_cast<float>(t) / static_cast<float>(m_Duration);
    // Both branches interpolate linearly. From 1.0 to 0.2 over 400 ms, t = 100 gives part 0.25 and
    // alpha 1.0 - 0.8 * 0.25 = 0.8.
    SetAlpha(m_From > m_To ? m_From - (m_From - m_To) * part : m_From + (m_To - m_From) * part);
}

void CAlphaAction::ApplyEnd()
{
    SetAlpha(m_To);
}

// ---- scale ----

CScaleAction::CScaleAction(const WidgetRef& widget, float factor, uint32_t duration)
    : m_Widget(widget), m_Factor(factor)
{
    m_Duration = duration;
    m_Timer = ActionsTimeGroup();
    if (widget && !widget->HasFlags(ob::gui::kWidgetPendingRemoval))
        m_StartSize = widget->GetSize();
    const FloatVector end{m_StartSize.x * factor, m_StartSize.y * factor};
    // The rate is the size lost per ms, so growth gives a negative rate. Width 200 with factor 0.5
    // over 100 ms loses 1 per ms and stands at 150 after 50 ms.
    if (duration > 0)
        m_Rate = {(m_StartSize.x - end.x) / static_cast<float>(duration),
                  (m_StartSize.y - end.y) / static_cast<float>(duration)};
}

CScaleAction::CScaleAction(ob::misc::anim::CClip* clip, uint32_t duration) : m_Clip(clip)
{
    m_Duration = duration;
    m_Timer = ActionsTimeGroup();
    const FloatVector end = clip != nullptr ? clip->m_Size : FloatVector{};
    // The start size keeps its default and the rate is negative, so subtracting it in ApplyAt
    // makes the clip grow.
    if (duration > 0)
        m_Rate = {-end.x / static_cast<float>(duration), -end.y / static_cast<float>(duration)};
}

void CScaleAction::SetSize(const FloatVector& size)
{
    if (m_Widget)
        m_Widget->SetSize(size.x, size.y);
    else if (m_Clip != nullptr)
        m_Clip->SetScale(size);
}

void CScaleAction::ApplyStart()
{
    SetSize(m_StartSize);
}

void CScaleAction::ApplyAt(uint32_t t)
{
    if (Now() == 0)
        return;
    const auto ft = static_cast<float>(t);
    SetSize({m_StartSize.x - m_Rate.x * ft, m_StartSize.y - m_Rate.y * ft});
}

void CScaleAction::ApplyEnd()
{
    const auto d = static_cast<float>(m_Duration);
    SetSize({m_StartSize.x - m_Rate.x * d, m_StartSize.y - m_Rate.y * d});
}

// ---- play clip, delay ----

CPlayClipAction::CPlayClipAction(CClipObject* clip, int32_t duration) : m_ClipObject(clip)
{
    // The length is held at zero or above because the cast below would turn -1 into 4294967295 ms.
    if (duration < 0)
        duration = clip != nullptr ? std::max<int32_t>(0, GetClipLength(clip->m_Clip)) : 0;
    m_Duration = static_cast<uint32_t>(duration);
    m_Timer = clip != nullptr ? LevelTimeGroup(*clip) : nullptr;
}

void CPlayClipAction::Start(uint32_t time)
{
    CAction::Start(time);
    if (m_ClipObject != nullptr)
        m_ClipObject->Play();
}

// Stop is called on abort only. An action that runs out its time leaves the clip object as it is.
void CPlayClipAction::OnAbort()
{
    if (m_ClipObject != nullptr)
        m_ClipObject->Stop();
}

CDelayAction::CDelayAction(uint32_t duration)
{
    m_Duration = duration;
    m_Timer = ActionsTimeGroup();
}

// ---- parallel ----

namespace
{

// Null arguments are dropped here, which lets the code below use every child without a check.
std::vector<ActionPtr> Children(const ActionPtr& a, const ActionPtr& b, const ActionPtr& c)
{
    std::vector<ActionPtr> children;
    for (const ActionPtr& child : {a, b, c})
        if (child)
            children.push_back(child);
    return children;
}

} // namespace

CParallelAction::CParallelAction(const ActionPtr& a, const ActionPtr& b, const ActionPtr& c)
    : m_Children(Children(a, b, c))
{
    // Children of 200, 500 and 300 ms give 500. The value is for whoever asks the duration; the
    // run itself ends when the last child reports.
    for (const ActionPtr& child : m_Children)
        m_Duration = std::max(m_Duration, child->GetDuration());
    if (!m_Children.empty())
        m_Timer = m_Children.front()->m_Timer;
}

void CParallelAction::Start(uint32_t time)
{
    CAction::Start(time);
    for (const ActionPtr& child : m_Children)
    {
        // The child is added without being started, because the next line starts it at the shared
        // time. With time 0 each child reads its own timer instead.
        m_Runner.Add(*child, &CParallelAction::OnChildDone, this, false);
        child->Start(time);
    }
}

// Leaves out CAction::Update, which would finish the run by elapsed time before the children had
// been reported.
void CParallelAction::Update()
{
    Tick();
    m_Runner.Update();
}

void CParallelAction::OnAbort()
{
    for (const ActionPtr& child : m_Children)
        child->m_Aborted = true;
}

// The runner reports a child on the step after it finished. Two children that end in the same step
// both find all flags set, so Finish may run more than once; it only sets the flag again, as this
// class applies no end state.
void CParallelAction::OnChildDone(void* self, CAction&)
{
    auto* parallel = static_cast<CParallelAction*>(self);
    for (const ActionPtr& child : parallel->m_Children)
        if (!child->m_Finished)
            return;
    parallel->Finish();
}

// ---- sequence ----

CSequenceAction::CSequenceAction(const ActionPtr& a, const ActionPtr& b, const ActionPtr& c)
    : m_Children(Children(a, b, c))
{
    for (const ActionPtr& child : m_Children)
        m_Duration += child->GetDuration();
    if (!m_Children.empty())
        m_Timer = m_Children.front()->m_Timer;
}

void CSequenceAction::Start(uint32_t time)
{
    CAction::Start(time);
    StartNext();
}

// Skips children whose time has fully passed, moving m_Start along by their durations. With
// children of 100 and 200 ms started at 1000 and a call at 1126, 126 exceeds 100, so m_Start
// becomes 1100 and the second child starts there, already 26 ms in. Lateness in reporting a child
// is thus not added to the total time.
void CSequenceAction::StartNext()
{
    const uint32_t now = Now();
    while (m_Index < m_Children.size())
    {
        CAction& child = *m_Children[m_Index];
        // Modulo 2^32, as the actions measure themselves.
        if (child.GetDuration() >= now - m_Start)
            break;
        m_Start += child.GetDuration();
        // Applies the end state of a child that a long frame jumped over without starting. For a
        // child that has run, this repeats the end state it already set.
        child.Finish();
        ++m_Index;
    }
    if (m_Index >= m_Children.size())
    {
        Finish();
        return;
    }
    CAction& child = *m_Children[m_Index];
    // This can run inside the runner's own walk, from OnChildDone. Add puts the child on the
    // pending list, so the list being walked is untouched and the child's first step comes with
    // the next Update.
    m_Runner.Add(child, &CSequenceAction::OnChildDone, this, false);
    child.Start(m_Start);
}

void CSequenceAction::Update()
{
    Tick();
    m_Runner.Update();
}

void CSequenceAction::OnAbort()
{
    // Only the current child can be running: earlier ones are finished and later ones have not
    // been started.
    if (m_Index < m_Children.size())
        m_Children[m_Index]->m_Aborted = true;
}

void CSequenceAction::OnChildDone(void* self, CAction&)
{
    auto* sequence = static_cast<CSequenceAction*>(self);
    if (sequence->m_Index >= sequence->m_Children.size())
        sequence->Finish();
    else
        sequence->StartNext();
}

} // namespace qe::actions
