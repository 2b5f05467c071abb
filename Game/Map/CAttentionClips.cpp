/*
 * Runs a small state machine over three scene clips whose visibility is itself the state, so no
 * separate flag records which one is up. Show queues the start clip, OnStartEnd swaps it for the
 * loop when the queued action ends, and Hide takes either one down. Bind has to come first, since
 * Show does nothing while the clip pointers are null, and without regular updates the swap never
 * happens.
 */
#include "Game/Map/CAttentionClips.h"

#include "Game/Map/Building.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

#include <string>

namespace game
{
namespace
{

constexpr int kScrollMs = 500;

bool Visible(const qe::CSceneObject* object)
{
    return object != nullptr && !object->IsHidden();
}

} // namespace

void CAttentionClips::Bind(qe::CGroupObject& building)
{
    const std::string name = building.GetName().c_str();
    m_Start = building.GetClip(ob::ShortString((name + "_start").c_str()));
    m_Loop = building.GetClip(ob::ShortString((name + "_loop").c_str()));
    m_End = building.GetClip(ob::ShortString((name + "_end").c_str()));
}

void CAttentionClips::Show(bool noScroll)
{
    // An end clip still on screen is cut short, so the new start does not play over it.
    if (Visible(m_End))
    {
        HideSceneObject(m_End);
        m_Actions.AbortAll();
    }
    if (m_Start != nullptr && !Visible(m_Start) && !Visible(m_Loop))
    {
        ShowSceneObject(m_Start);
        m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Start, -1), &OnStartEnd, this, true);
    }
    if (!noScroll && m_Start != nullptr)
    {
        const ob::misc::FloatVector at = m_Start->GetPosition();
        Service<IMapScreen>()->ScrollTo(at.x, at.y, kScrollMs, [] {});
    }
}

void CAttentionClips::Hide()
{
    // The abort matters: a start action left in the runner could finish later, and OnStartEnd
    // would then bring up the loop after the hide.
    if (Visible(m_Start))
    {
        m_Actions.AbortAll();
        HideSceneObject(m_Start);
    }
    else if (Visible(m_Loop))
    {
        HideSceneObject(m_Loop);
        ShowSceneObject(m_End);
        m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_End, -1), nullptr, nullptr, true);
    }
}

bool CAttentionClips::IsShowing() const
{
    return Visible(m_Start) || Visible(m_Loop);
}

void CAttentionClips::OnStartEnd(void* self, qe::actions::CAction&)
{
    auto* clips = static_cast<CAttentionClips*>(self);
    HideSceneObject(clips->m_Start);
    ShowSceneObject(clips->m_Loop);
}

} // namespace game
