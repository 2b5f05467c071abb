/*
 * Ties a widget to its parent: absolute positions add up along the parent chain, focus requests
 * and named events climb it, and a layer change asks the parent to re-sort. When the parent is
 * resized, the anchors decide on each axis separately whether the widget moves, stretches, scales
 * or stays.
 */
#include "engine/gui/CWidget.h"

#include "engine/gui/TemplateValues.h"

namespace ob::gui
{

namespace
{

// One axis of OnParentResized: the near and far anchor bits, the position and extent on that axis,
// and the parent's old and new extent.
void Reanchor(bool nearEdge, bool farEdge, float& pos, float& extent, float oldParent, float newParent)
{
    // With both bits the far gap is kept and the extent absorbs the change: pos 10, extent 80,
    // parent 100 to 150 gives 150 - (100 - 90) - 10 = 130. With the far bit alone the position
    // takes it: 150 - 10 - 80 = 60. The near bit alone matches no branch, so nothing moves.
    if (nearEdge && farEdge)
        extent = newParent - (oldParent - (pos + extent)) - pos;
    else if (farEdge)
        pos = newParent - (oldParent - (pos + extent)) - extent;
    else if (!nearEdge && oldParent != 0.0f)
    {
        // With neither bit both values scale by 150 / 100: 10 becomes 15 and 80 becomes 120.
        pos = pos * newParent / oldParent;
        extent = extent * newParent / oldParent;
    }
}

} // namespace

CWidget::CWidget(const ShortString& name, int32_t layer, uint32_t eventMask)
    : CBaseWidget(name), m_Layer(layer), m_EventMask(eventMask)
{
}

CWidget::CWidget(const CWidget& other)
    : CBaseWidget(other), m_Layer(other.m_Layer), m_EventMask(other.m_EventMask), m_Anchors(other.m_Anchors)
{
}

misc::FloatVector CWidget::GetAbsolutePosition(bool throughOwners) const
{
    const misc::FloatVector position = GetPosition();
    if (!GetParent())
        return position;
    const misc::FloatVector base = GetParent()->GetAbsolutePosition(throughOwners);
    return {base.x + position.x, base.y + position.y};
}

void CWidget::RequestFocus(CWidget* widget)
{
    if (GetParent())
        GetParent()->RequestFocus(widget);
}

void CWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    if (GetParent())
        GetParent()->OnEvent(name, sender);
}

void CWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    CBaseWidget::ReadTemplate(element, templates);
    int32_t layer = m_Layer;
    if (ReadTemplateInt(element, "layer", layer))
        SetLayer(layer);
}

misc::CRefPtr<CBaseWidget> CWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CWidget(*this));
}

void CWidget::SetFocused(bool focused)
{
    m_Focused = focused;
}

void CWidget::SetLayer(int32_t layer)
{
    if (layer == m_Layer)
        return;
    m_Layer = layer;
    if (GetParent())
        GetParent()->MarkChildrenUnsorted(this);
}

void CWidget::OnParentResized(float oldWidth, float oldHeight)
{
    // The new extent is read from the parent itself, so the parent must already have its new size
    // when this is called.
    CBaseWidget* parent = GetParent();
    if (!parent)
        return;
    const misc::FloatVector position = GetPosition();
    const misc::FloatVector size = GetSize();
    const misc::FloatVector parentSize = parent->GetSize();
    float x = position.x;
    float y = position.y;
    float w = size.x;
    float h = size.y;
    Reanchor(m_Anchors & kAnchorLeft, m_Anchors & kAnchorRight, x, w, oldWidth, parentSize.x);
    Reanchor(m_Anchors & kAnchorTop, m_Anchors & kAnchorBottom, y, h, oldHeight, parentSize.y);
    if (x != position.x || y != position.y)
        SetPosition(x, y);
    const misc::FloatVector now = GetSize();
    if (w != now.x || h != now.y)
        SetSize(w, h);
}

} // namespace ob::gui
