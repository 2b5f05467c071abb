/*
 * Moves a house's bubble through its clips: a show clip, the quiet clip that replaces it, and a
 * dissolve clip at the end. ShowProduct and ShowTools choose the show and quiet pair and hand over
 * to Show, whose callback OnShown makes the swap; Hide starts the dissolve, which OnDissolved
 * finishes. m_Current names the one action whose callback still counts, so Show and Hide call Stop
 * before they enqueue another. Init has to run first, because nothing is displayed while m_Bubble
 * is null.
 */
#include "Game/Map/CHouseBubble.h"

#include "Game/Map/Building.h"

#include "engine/diag/CLog.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"

namespace game
{

namespace
{

bool Visible(const qe::CSceneObject* object)
{
    return object != nullptr && !object->IsHidden();
}

} // namespace

void CHouseBubble::Init(qe::CGroupObject& house, const std::string& product, bool onFriendsMap)
{
    m_OnFriendsMap = onFriendsMap;
    m_Product = product;
    qe::CScene* scene = house.GetScene();
    if (scene == nullptr)
        return;
    // The cast gives null both when there is no clone and when the clone is not a group; m_Bubble
    // then keeps its null, which the other methods test.
    auto* bubble = dynamic_cast<qe::CGroupObject*>(scene->CloneObject(ob::ShortString("house_bubbles")));
    if (bubble == nullptr)
    {
        ob::diag::CLog::Instance().Write("House", 1, "house '%s': the scene has no group \"house_bubbles\"",
                                         house.GetName().c_str());
        return;
    }
    m_Bubble = bubble;
    const ob::misc::FloatVector center = GetObjectCenter(house);
    m_Bubble->SetPosition(center.x, center.y - 100.0f);
    scene->InsertObject(m_Bubble, scene->FindObject(ob::ShortString("drop_layer")), false);
}

std::string CHouseBubble::ProductPrefix() const
{
    return (m_OnFriendsMap ? "bublle_resource_friend_" : "") + m_Product;
}

std::string CHouseBubble::QuietName() const
{
    if (m_Tools)
        return "tools_quiet";
    // The red suffix belongs to the player's own map: product "corn" gives "corn_quiet_red" there,
    // but "bublle_resource_friend_corn_quiet" on a friend's map even while m_Red is set.
    return ProductPrefix() + "_quiet" + (m_Red && !m_OnFriendsMap ? "_red" : "");
}

void CHouseBubble::ShowProduct()
{
    if (m_Bubble == nullptr)
        return;
    // Must be cleared before QuietName runs below, or that would still answer "tools_quiet".
    m_Tools = false;
    m_Show = m_Bubble->GetClip(
        ob::ShortString((ProductPrefix() + "_show" + (m_Red && !m_OnFriendsMap ? "_red" : "")).c_str()));
    m_Quiet = m_Bubble->GetClip(ob::ShortString(QuietName().c_str()));
    Show();
}

void CHouseBubble::ShowTools()
{
    if (m_Bubble == nullptr)
        return;
    m_Tools = true;
    m_Show = m_Bubble->GetClip(ob::ShortString("tools_show"));
    m_Quiet = m_Bubble->GetClip(ob::ShortString("tools_quiet"));
    Show();
}

void CHouseBubble::Stop()
{
    // Clearing m_Current makes a late callback of the old action fail its identity test, so it
    // cannot switch clips that now belong to a newer state.
    if (m_Current)
        m_Current->m_Aborted = true;
    m_Current.reset();
    m_Actions.AbortAll();
}

void CHouseBubble::Show()
{
    ShowSceneObject(m_Bubble);
    ShowSceneObject(m_Show);
    HideSceneObject(m_Quiet);
    Stop();
    // Showing during a dissolve drops the action whose callback would have cleared this flag, so
    // it is cleared here.
    m_Hiding = false;
    if (m_Show != nullptr)
        m_Current = &m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Show, -1), &OnShown, this, true);
}

void CHouseBubble::OnShown(void* self, qe::actions::CAction& action)
{
    auto* bubble = static_cast<CHouseBubble*>(self);
    if (bubble->m_Current.get() != &action)
        return;
    bubble->m_Current.reset();
    HideSceneObject(bubble->m_Show);
    ShowSceneObject(bubble->m_Quiet);
}

void CHouseBubble::Hide()
{
    if (m_Bubble == nullptr || m_Hiding)
        return;
    m_Hiding = true;
    Stop();
    HideSceneObject(m_Show);
    HideSceneObject(m_Quiet);
    m_Dissolve =
        m_Bubble->GetClip(ob::ShortString(m_OnFriendsMap ? "bublle_resource_disslove" : "bubble_dissolve"));
    ShowSceneObject(m_Dissolve);
    m_Current =
        &m_Actions.Enqueue(new qe::actions::CPlayClipAction(m_Dissolve, -1), &OnDissolved, this, true);
}

void CHouseBubble::OnDissolved(void* self, qe::actions::CAction& action)
{
    auto* bubble = static_cast<CHouseBubble*>(self);
    if (bubble->m_Current.get() != &action)
        return;
    HideSceneObject(bubble->m_Show);
    HideSceneObject(bubble->m_Quiet);
    HideSceneObject(bubble->m_Dissolve);
    bubble->m_Current.reset();
    bubble->m_Hiding = false;
}

void CHouseBubble::SetRed(bool red)
{
    if (red == m_Red)
        return;
    m_Red = red;
    // The colour is stored before these exits, so a change that cannot be displayed now is picked
    // up by the next ShowProduct.
    if (m_Bubble == nullptr || m_Tools || m_Hiding || m_Quiet == nullptr)
        return;
    const bool wasVisible = Visible(m_Quiet);
    if (wasVisible)
        HideSceneObject(m_Quiet);
    m_Quiet = m_Bubble->GetClip(ob::ShortString(QuietName().c_str()));
    HideSceneObject(m_Show);
    ShowSceneObject(m_Quiet);
}

bool CHouseBubble::IsShowing() const
{
    return !m_Hiding && (Visible(m_Show) || Visible(m_Quiet));
}

} // namespace game
