/*
 * Carries a reward's icon along a flight and reports its arrival. Set must come before the flight,
 * as it supplies the icon and the entry whose target is looked up. Both kinds of flight run
 * through the same effect and end by marking the item finished and emitting its signal; the one
 * started by FlyTo also credits the entry. During the flight, Update derives the icon's scale from
 * the widget's current width.
 */
#include "Game/Windows/Rewards/CCollectedItem.h"

#include <cmath>

namespace game
{

using ob::misc::FloatVector;

CCollectedItem::CCollectedItem(DropSceneViewPtr view)
    : ob::gui::CWidget(ob::ShortString(), kLayer, 0u), m_View(std::move(view))
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CCollectedItem::Clone()
{
    // A flight is not copied: the copy shows the same icon and entry, at rest.
    auto* copy = new CCollectedItem(m_View);
    copy->SetPosition(GetPosition());
    copy->SetSize(GetSize().x, GetSize().y);
    copy->m_Icon = m_Icon;
    copy->m_Entry = m_Entry;
    copy->m_BatchTag = m_BatchTag;
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(copy);
}

void CCollectedItem::Set(const CDropEntry& entry, uintptr_t batchTag)
{
    m_Entry = entry;
    m_BatchTag = batchTag;
    m_Icon = ob::graphics::CImage(entry.GetImage());
    const float height = m_Icon.m_DestRect.height;
    // An image without height keeps scale 1, which avoids a division by zero.
    m_Icon.m_Scale = height > 0.0f ? DropIconHeight() / height : 1.0f;
    SetSize(m_Icon.m_DestRect.width * m_Icon.m_Scale, m_Icon.m_DestRect.height * m_Icon.m_Scale);
}

void CCollectedItem::Update()
{
    // Just the width is used, so the icon keeps its proportions. An empty image is skipped because
    // its width is the divisor.
    if (m_Icon.m_DestRect.width > 0.0f)
        m_Icon.m_Scale = GetSize().x / m_Icon.m_DestRect.width;
    m_CollectEffect.Update();
}

void CCollectedItem::Draw(ob::graphics::CRenderer& renderer)
{
    m_Icon.Draw(renderer, {0.0f, 0.0f, m_Icon.m_DestRect.width, m_Icon.m_DestRect.height},
                m_Icon.m_Transform);
    ob::gui::CWidget::Draw(renderer);
}

void CCollectedItem::FlyTo(const FloatVector& scenePoint)
{
    const DropSceneView view = m_View ? *m_View : DropSceneView{};
    const FloatVector target = m_Entry.GetTargetPosition();
    // The scene point is truncated before and after the conversion. With zoom 0.5 and view x 10,
    // 101.7 becomes 101 * 0.5 + 10 = 60.5 and then 60.
    const FloatVector start{std::trunc(std::trunc(scenePoint.x) * view.zoom + static_cast<float>(view.x)),
                            std::trunc(std::trunc(scenePoint.y) * view.zoom + static_cast<float>(view.y))};
    const FloatVector size = m_Entry.GetTargetSize();
    m_CollectEffect.Start(this, start, target, size);
    m_CollectEffect.finished.Connect(this,
                                     [this]
                                     {
                                         // The credit and the flag come before the signal, because
                                         // a listener may drop the item from its manager's list
                                         // and should find the amount already delivered.
                                         m_Entry.Credit();
                                         m_Finished = true;
                                         finished.Emit();
                                     });
}

void CCollectedItem::FlyBetween(const FloatVector& to, const FloatVector& from, const FloatVector& size)
{
    // The effect takes the start before the target, the reverse of this method's own parameters.
    m_CollectEffect.Start(this, from, to, size);
    m_CollectEffect.finished.Connect(this,
                                     [this]
                                     {
                                         m_Finished = true;
                                         finished.Emit();
                                     });
}

} // namespace game
