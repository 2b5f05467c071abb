/*
 * Keeps a scene object in step with the hog that carries its name in the running event, and hands
 * over to another place when that hog goes. The working copy connects to hogsChanged, whose calls
 * arrive in Refresh: an instant change sets flags at once, any other queues alpha fades. With
 * icons, the handover runs from Refresh through OnIconsFadedOut and FadeIn to OnFadedIn on the
 * next place. Update drives both action runners, so fades stand still without it.
 */
#include "Game/Events/Map/CEventHogPlace.h"

#include "Game/Events/Map/EventMapParts.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"

#include "qe/actions/Actions.h"

namespace game
{

using event_map::SetEnabled;
using event_map::SetHidden;

CEventHogPlace::CEventHogPlace(qe::CScene* scene) : qe::CGroupObject(scene) {}

// Only the base part is copied; the other members start from their defaults, so the copy finds its
// own hog and later clones its own icons. The event is held weakly and does not live longer
// because of this place.
CEventHogPlace::CEventHogPlace(const CEventHogPlace& other) : qe::CGroupObject(other), m_Bound(true)
{
    const std::shared_ptr<CGameEvent> event = RunningEvent();
    m_Event = event;
    if (event == nullptr)
        return;
    m_Hog = event->FindHog(GetName().c_str());
    event->hogsChanged.Connect(this, [this](bool instant) { Refresh(instant); });
}

CEventHogPlace::~CEventHogPlace()
{
    // The event's signal is gone with the event; a live one drops this slot before its next call.
    if (const std::shared_ptr<CGameEvent> event = m_Event.lock())
        event->hogsChanged.Disconnect(this);
}

void CEventHogPlace::Update()
{
    qe::CGroupObject::Update();
    m_Attention.Update();
    m_Actions.Update();
    m_IconActions.Update();
}

bool CEventHogPlace::OnClick(const ob::misc::IntVector&)
{
    if (const std::shared_ptr<CGameEvent> event = m_Event.lock())
        event->OpenHogStart(m_Hog);
    return true;
}

// Unhides the place, then shows just the icon whose name equals the hog's mode name. Without a hog
// the mode is empty and all icons are hidden.
void CEventHogPlace::UpdateIcons()
{
    SetHidden(this, false);
    auto* icons = dynamic_cast<qe::CGroupObject*>(m_Icons);
    if (icons == nullptr)
        return;
    const std::string mode = m_Hog != nullptr ? HogModeName(m_Hog->m_ShapeMode ? 1 : 0) : std::string();
    for (qe::CSceneObject* child : icons->Children())
        SetHidden(child, mode.empty() || mode != child->GetName().c_str());
}

void CEventHogPlace::Refresh(bool instant)
{
    // Kept before the lookup overwrites m_Hog, because the handover below needs the old hog's slot
    // and name.
    const std::shared_ptr<CEventHog> previous = m_Hog;
    const std::shared_ptr<CGameEvent> event = m_Event.lock();
    m_Hog = event != nullptr ? event->FindHog(GetName().c_str()) : nullptr;
    qe::CScene* scene = GetScene();
    // The icons are cloned once, by the first Refresh that finds "hog_icons" in the scene, and
    // take the position of the "icon" child, which is hidden in their favour.
    if (m_Icons == nullptr && scene != nullptr && scene->FindObject(ob::ShortString("hog_icons")) != nullptr)
    {
        m_Icons = scene->CloneObject(ob::ShortString("hog_icons"));
        if (m_Icons != nullptr)
        {
            if (qe::CSceneObject* icon = event_map::Child(*this, "icon"))
            {
                SetHidden(icon, true);
                const ob::misc::FloatVector at = icon->GetPosition();
                m_Icons->SetPosition(at.x, at.y);
            }
            scene->InsertObject(m_Icons, this, true);
        }
    }
    if (m_Hog != nullptr)
    {
        if (instant)
        {
            SetHidden(this, false);
            SetEnabled(this, true);
            // Icons hidden while the slot had no hog come back with it.
            SetHidden(m_Icons, false);
            UpdateIcons();
        }
        // Without an instant change a place that has a hog shows nothing by itself; the place that
        // lost its hog reveals it through FadeIn.
        return;
    }
    if (instant)
    {
        SetHidden(this, true);
        SetEnabled(this, false);
        SetHidden(m_Icons, true);
        return;
    }
    if (previous == nullptr)
        return;
    // The slot got another hog: this place gives way to the new hog's.
    m_Actions.Enqueue(new qe::actions::CAlphaAction(this, 1.0f, 0.0f, kFadeMs), nullptr, nullptr, true);
    if (m_Icons != nullptr)
        m_IconActions.Enqueue(new qe::actions::CAlphaAction(m_Icons, 1.0f, 0.0f, kFadeMs), &OnIconsFadedOut,
                              this, true);
    if (scene != nullptr)
        if (qe::CSceneObject* clip = scene->FindObject(
                ob::ShortString(("clip_hog_change_" + std::to_string(previous->m_Slot)).c_str()));
            clip != nullptr && clip->GetType() == qe::kTypeClip)
            event_map::ShowAndRestart(clip);
    SetEnabled(this, false);
    // The name is read from the old hog object after the change and picks the place to fade in. If
    // it still names this place, FadeIn does nothing.
    m_NextPlace =
        scene != nullptr
            ? dynamic_cast<CEventHogPlace*>(scene->FindObject(ob::ShortString(previous->m_Name.c_str())))
            : nullptr;
    // Without icons no fade-out callback will start the next place, so it starts here, while this
    // one is still fading.
    if (m_Icons == nullptr)
        FadeIn();
}

void CEventHogPlace::OnIconsFadedOut(void* self, qe::actions::CAction&)
{
    auto* place = static_cast<CEventHogPlace*>(self);
    SetEnabled(place, false);
    SetHidden(place->m_Icons, true);
    place->FadeIn();
}

void CEventHogPlace::FadeIn()
{
    CEventHogPlace* next = m_NextPlace;
    m_NextPlace = nullptr;
    if (next == nullptr || next == this)
        return;
    SetHidden(next, false);
    next->UpdateIcons();
    // Input returns in OnFadedIn, once the 500 ms fade is over.
    next->m_Actions.Enqueue(new qe::actions::CAlphaAction(next, 0.0f, 1.0f, kFadeMs), &OnFadedIn, next, true);
    if (next->m_Icons != nullptr)
    {
        SetHidden(next->m_Icons, false);
        next->m_IconActions.Enqueue(new qe::actions::CAlphaAction(next->m_Icons, 0.0f, 1.0f, kFadeMs),
                                    nullptr, nullptr, true);
    }
}

void CEventHogPlace::OnFadedIn(void* self, qe::actions::CAction&)
{
    SetEnabled(static_cast<CEventHogPlace*>(self), true);
}

void CEventHogPlace::ShowArrow()
{
    event_map::ShowArrow(*this, m_Arrow, m_Attention);
}

} // namespace game
