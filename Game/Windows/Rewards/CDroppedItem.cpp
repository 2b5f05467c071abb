/*
 * Carries one reward from its prototype to the moment it is collected. Init gives it an icon and
 * an origin, Throw hands both ends of the path to the drop effect, and Update steps that effect.
 * The timer and Collect end in the same signal of the effect, which ConnectEffect turns into
 * m_Collected and the item's own finished. Init has to come before Throw, since the landing point
 * is counted from m_Origin.
 */
#include "Game/Windows/Rewards/CDroppedItem.h"

#include "Game/Misc/Misc.h"
#include "engine/graphics/CRenderer.h"

namespace game
{

using ob::misc::FloatVector;

float DropIconHeight()
{
    return IsNotPhoneProfile() ? 120.0f : 240.0f;
}

CDroppedItem::CDroppedItem(qe::CScene* scene) : qe::CGroupObject(scene)
{
    ConnectEffect();
}

CDroppedItem::CDroppedItem(const CDroppedItem& other)
    : qe::CGroupObject(other), m_Collected(other.m_Collected), m_Thrown(other.m_Thrown), m_Icon(other.m_Icon),
      m_Entry(other.m_Entry), m_Origin(other.m_Origin), m_View(other.m_View), m_BatchTag(other.m_BatchTag),
      m_Position(other.GetPosition())
{
    // The copy's effect is a new one without listeners, so it is connected again, with the copy as
    // the captured item rather than the prototype.
    ConnectEffect();
}

void CDroppedItem::ConnectEffect()
{
    m_DropEffect.finished.Connect(this,
                                  [this]
                                  {
                                      // Set first: a listener may remove the item.
                                      m_Collected = true;
                                      finished.Emit();
                                  });
}

void CDroppedItem::Init(const CDropEntry& entry, const FloatVector& origin, DropSceneViewPtr view,
                        uintptr_t batchTag)
{
    m_Entry = entry;
    m_Icon = ob::graphics::CImage(entry.GetImage());
    const float height = m_Icon.m_DestRect.height;
    // An image 60 high gets 120 / 60 = 2, or 4 on the phone profile; an image without height keeps
    // 1 instead of dividing by zero.
    m_Icon.m_Scale = height > 0.0f ? DropIconHeight() / height : 1.0f;
    m_Origin = origin;
    m_View = std::move(view);
    m_BatchTag = batchTag;
    SetPosition(origin.x, origin.y);
}

void CDroppedItem::Throw()
{
    m_Thrown = true;
    // The four draws stand in statements of their own, which fixes their order; a scripted random
    // source depends on it.
    const float signX = (DropRandom() % 2 != 0) ? 1.0f : -1.0f;
    const float signY = (DropRandom() % 2 != 0) ? 1.0f : -1.0f;
    const float rx = static_cast<float>(DropRandom()) / 32767.0f;
    const float ry = static_cast<float>(DropRandom()) / 32767.0f;
    // With rx = 0.5 the distance on x is 1.5 * 0.5 * 170 = 127.5, to the side signX chose.
    const FloatVector landing{m_Origin.x + signX * (rx + 1.0f) * 0.5f * kThrowReach,
                              m_Origin.y + signY * (ry + 1.0f) * 0.5f * kThrowReach};
    m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    m_DropEffect.Start(this, m_Origin, landing);
}

void CDroppedItem::SetPosition(float x, float y)
{
    m_Position = {x, y};
    qe::CGroupObject::SetPosition(x, y);
}

void CDroppedItem::Update()
{
    qe::CGroupObject::Update();
    m_DropEffect.Update();
}

bool CDroppedItem::HitTest(const ob::misc::IntVector& point)
{
    const float w = m_Icon.m_DestRect.width * m_Icon.m_Scale;
    const float h = m_Icon.m_DestRect.height * m_Icon.m_Scale;
    const float dx = m_Position.x - static_cast<float>(point.x);
    const float dy = m_Position.y - static_cast<float>(point.y);
    // The squared distance is compared with the icon's area, so the hit area is a circle: a 120 by
    // 120 icon is hit at less than 120 from its centre.
    return w * h > dx * dx + dy * dy;
}

bool CDroppedItem::Collect()
{
    if (m_Collected)
        return false;
    // Set before the signal goes out, so a listener that calls Collect again gets false and cannot
    // finish the item twice.
    m_Collected = true;
    m_DropEffect.AbortCurrent();
    // Goes the way of an expired timer, after the abort has stopped the real one. No member is
    // touched afterwards, because a listener may remove the item.
    m_DropEffect.finished.Emit();
    return true;
}

bool CDroppedItem::OnClick(const ob::misc::IntVector&)
{
    Collect();
    return true;
}

void CDroppedItem::DrawImpl(ob::graphics::CRenderer& renderer)
{
    const float zoom = m_View ? m_View->zoom : 1.0f;
    // At zoom 2 the item is drawn at half its scene size, which cancels the zoom on the screen.
    const float k = zoom != 0.0f ? 1.0f / zoom : 1.0f;
    // Scale by k about the item: move it to the origin, scale, move it back.
    ob::misc::FloatMatrix about;
    about.m00 = k;
    about.m11 = k;
    about.m20 = m_Position.x - k * m_Position.x;
    about.m21 = m_Position.y - k * m_Position.y;
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(about);
    // Children are drawn last to first and before the icon, so the icon lies on top of them.
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        if (((*it)->m_Flags & qe::kFlagsHidden) == 0)
            (*it)->Draw(renderer);
    const float w = m_Icon.m_DestRect.width * m_Icon.m_Scale;
    const float h = m_Icon.m_DestRect.height * m_Icon.m_Scale;
    m_Icon.Draw(
        renderer,
        {m_Position.x - w * 0.5f, m_Position.y - h * 0.5f, m_Icon.m_DestRect.width, m_Icon.m_DestRect.height},
        ob::misc::FloatMatrix{});
    renderer.PopTransform();
}

qe::CSceneObject* CreateDroppedItemObject(qe::CScene* scene)
{
    return new CDroppedItem(scene);
}

} // namespace game
