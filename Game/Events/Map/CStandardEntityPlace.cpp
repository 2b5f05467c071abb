/*
 * Takes an entity's place through absent, present and disappearing, with a highlight state beside
 * it. Show starts the appear clip and Update counts its length down before switching to the
 * standing clip; Hide queues the disappear clip, whose end leads to OnHidden and the caller's
 * callback. A highlight moves from start to loop when the start clip ends, and to the end part
 * when switched off. Both runners advance in Update, and two counters tell a hide that still
 * counts from one a later Show has overtaken.
 */
#include "Game/Events/Map/CStandardEntityPlace.h"

#include "Game/Events/Map/EventMapParts.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CStandardEvent.h"

#include "engine/core/CTimeSystem.h"
#include "qe/actions/Actions.h"

#include <algorithm>
#include <string>

namespace game
{

using event_map::SetEnabled;
using event_map::SetHidden;

CStandardEntityPlace::CStandardEntityPlace(qe::CScene* scene) : qe::CGroupObject(scene) {}

// Entity, clips and runners are not copied from the prototype: they start from their defaults, and
// FindParts looks up the parts under the copy itself. The place starts absent until Show is
// called.
CStandardEntityPlace::CStandardEntityPlace(const CStandardEntityPlace& other) : qe::CGroupObject(other)
{
    m_Event = RunningEvent();
    FindParts();
    SetHidden(m_Clip, true);
}

CStandardEntityPlace::~CStandardEntityPlace()
{
    // The entity keeps a pointer to this place, so it has to drop it before the place is gone.
    if (m_Entity != nullptr)
        m_Entity->ForgetPlace(this);
}

void CStandardEntityPlace::FindParts()
{
    m_Clip = event_map::ChildClip(*this, "clip");
    m_ShowClip = event_map::ChildClip(*this, "show_clip");
    m_HideClip = event_map::ChildClip(*this, "hide_clip");
    // A place named "tower" looks for "tower_start", "tower_loop" and "tower_end". A missing part
    // stays null, which the show and hide helpers accept.
    const std::string name = GetName().c_str();
    m_Start = event_map::Child(*this, (name + "_start").c_str());
    m_Loop = event_map::Child(*this, (name + "_loop").c_str());
    m_End = event_map::Child(*this, (name + "_end").c_str());
}

void CStandardEntityPlace::Update()
{
    qe::CGroupObject::Update();
    m_Attention.Update();
    m_Actions.Update();
    m_HighlightActions.Update();
    if (m_Presence == kPresent && m_Appearing)
    {
        // Clamped at zero so a long frame cannot overshoot: 40 ms left with 16 ms frames gives 24,
        // 8, then 0, and the third frame switches clips.
        m_AppearTime = std::max<int32_t>(0, m_AppearTime - static_cast<int32_t>(ob::core::g_FrameTimeMs));
        if (m_AppearTime == 0)
        {
            // An appear clip without length still gives way to the clip.
            m_Appearing = false;
            event_map::ShowAndRestart(m_Clip);
            if (m_Clip != nullptr)
                m_Clip->Update();
            SetHidden(m_ShowClip, true);
        }
    }
}

bool CStandardEntityPlace::OnClick(const ob::misc::IntVector&)
{
    // A disappearing place refuses taps here, although its input flag stays on until OnHidden.
    if (m_Presence != kPresent)
        return false;
    if (auto* event = dynamic_cast<CStandardEvent*>(m_Event.lock().get()))
        event->OnEntityTapped(this, m_Entity);
    return true;
}

void CStandardEntityPlace::Show()
{
    if (m_Presence == kPresent)
        return;
    // A disappearance still under way gives way to the appearance: its end is ignored.
    m_IgnoredHides = m_PendingHides;
    // The callback of the overtaken Hide is dropped without being called.
    m_OnHidden = nullptr;
    SetHidden(this, false);
    SetEnabled(this, true);
    event_map::ShowAndRestart(m_ShowClip);
    if (m_ShowClip != nullptr)
        m_ShowClip->Update();
    m_AppearTime = event_map::ClipLength(m_ShowClip);
    m_Appearing = true;
    SetHidden(m_Clip, true);
    SetHidden(m_HideClip, true);
    m_Presence = kPresent;
}

void CStandardEntityPlace::Hide(std::function<void()> onHidden)
{
    // A place that is absent or already disappearing calls back at once, without waiting for a
    // clip; a callback stored by an earlier Hide stays in place.
    if (m_Presence != kPresent)
    {
        if (onHidden)
            onHidden();
        return;
    }
    m_OnHidden = std::move(onHidden);
    SetHidden(m_Clip, true);
    SetHidden(m_ShowClip, true);
    SetHidden(m_HideClip, false);
    if (m_HideClip != nullptr)
        m_HideClip->Stop();
    m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_HideClip, -1), &OnHideClipPlayed, this, true);
    ++m_PendingHides;
    m_Appearing = false;
    m_Presence = kDisappearing;
    // A running highlight is closed along with the place. The queued start clip is aborted first,
    // as its step to the loop no longer applies.
    if (m_Highlight == kHighlightStart || m_Highlight == kHighlightLoop)
    {
        m_HighlightActions.AbortAll();
        SetHidden(m_Start, true);
        SetHidden(m_Loop, true);
        event_map::ShowAndRestart(m_End);
        m_Highlight = kHighlightNone;
    }
}

void CStandardEntityPlace::OnHideClipPlayed(void* self, qe::actions::CAction&)
{
    auto* place = static_cast<CStandardEntityPlace*>(self);
    --place->m_PendingHides;
    // Hide, Show, Hide leaves two hides pending and one ignored. The first clip end only uses up
    // the ignored one; the second reaches OnHidden, so the callback belongs to the last Hide.
    if (place->m_IgnoredHides > 0)
    {
        --place->m_IgnoredHides;
        return;
    }
    place->OnHidden();
}

void CStandardEntityPlace::OnHidden()
{
    SetHidden(this, true);
    SetEnabled(this, false);
    SetHidden(m_ShowClip, true);
    SetHidden(m_Clip, true);
    SetHidden(m_HideClip, true);
    // The entity stays linked until it releases the place, so it never holds a place that is gone.
    m_Presence = kAbsent;
    // The callback may bind this place again, so it runs last and from a copy.
    std::function<void()> callback = std::move(m_OnHidden);
    m_OnHidden = nullptr;
    if (callback)
        callback();
}

void CStandardEntityPlace::SetHighlight(bool on)
{
    if (on)
    {
        // Needs a present place and no highlight in its start or loop, so repeated calls do not
        // restart the clip.
        if (m_Presence != kPresent || (m_Highlight != kHighlightNone && m_Highlight != 3))
            return;
        event_map::ShowAndRestart(m_Start);
        SetHidden(m_Loop, true);
        SetHidden(m_End, true);
        // A start part that is not a clip is still shown, but the action then receives null in its
        // place.
        auto* start = m_Start != nullptr && m_Start->GetType() == qe::kTypeClip
                          ? static_cast<qe::CClipObject*>(m_Start)
                          : nullptr;
        m_HighlightActions.Enqueue(new qe::actions::CPlayClipAction(start, -1), &OnStartPlayed, this, true);
        m_Highlight = kHighlightStart;
        return;
    }
    if (m_Highlight == kHighlightStart || m_Highlight == kHighlightLoop)
    {
        SetHidden(m_Start, true);
        SetHidden(m_Loop, true);
        // The end part is left showing; the next highlight hides it again.
        event_map::ShowAndRestart(m_End);
        m_Highlight = kHighlightNone;
    }
}

void CStandardEntityPlace::OnStartPlayed(void* self, qe::actions::CAction&)
{
    static_cast<CStandardEntityPlace*>(self)->SwitchToLoop();
}

void CStandardEntityPlace::SwitchToLoop()
{
    // Switching the highlight off does not abort the queued start clip, so its end can arrive late
    // and must not bring the loop back.
    if (m_Highlight != kHighlightStart)
        return;
    SetHidden(m_Start, true);
    event_map::ShowAndRestart(m_Loop);
    SetHidden(m_End, true);
    m_Highlight = kHighlightLoop;
}

// On failure x and y keep the caller's values, so the result has to be checked first.
bool CStandardEntityPlace::FindChildPosition(const std::string& child, float& x, float& y) const
{
    const qe::CSceneObject* found = event_map::Child(*this, child.c_str());
    if (found == nullptr)
        return false;
    const ob::misc::FloatVector at = found->GetPosition();
    x = at.x;
    y = at.y;
    return true;
}

void CStandardEntityPlace::ShowArrow()
{
    event_map::ShowArrow(*this, m_Arrow, m_Attention);
}

} // namespace game
