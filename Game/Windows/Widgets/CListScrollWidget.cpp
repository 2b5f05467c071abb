/*
 * Moves a tall widget up and down behind a fixed band and draws just the part lying inside it.
 * SetBand stores the band in the parent's coordinates; MoveTo clamps against it and Draw shifts it
 * into the widget's own space for clipping. The list subclass steps its drag handler in Update,
 * and the handler can reach the widget through the MoveTo and GetPosition overrides.
 */
#include "Game/Windows/Widgets/CListScrollWidget.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

CBandScrollWidget::CBandScrollWidget() : CWidget(ob::ShortString(), 0, 0u)
{
    SetAnchors(ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
}

CBandScrollWidget::CBandScrollWidget(const CBandScrollWidget& other)
    : CWidget(other), m_HomeX(other.m_HomeX), m_BandTop(other.m_BandTop), m_BandHeight(other.m_BandHeight),
      m_Locked(other.m_Locked)
{
}

void CBandScrollWidget::SetBand(float homeX, float top, float height)
{
    m_HomeX = homeX;
    m_BandTop = top;
    m_BandHeight = height;
}

void CBandScrollWidget::MoveTo(const ob::misc::IntVector& position)
{
    const float height = GetSize().y;
    if (m_BandHeight > height)
        return;
    const ob::misc::FloatVector current = ob::gui::CBaseWidget::GetPosition();
    float y = static_cast<float>(position.y);
    // The direction of travel picks the limit to apply. With a band at 100, 300 high, and a widget
    // 500 high, y stays between 100 + 300 - 500 = -100 and 100.
    if (y > current.y)
        y = std::min(y, m_BandTop);
    else
        y = std::max(y, m_BandTop + m_BandHeight - height);
    SetPosition(current.x, y);
}

ob::misc::IntVector CBandScrollWidget::GetPosition() const
{
    const ob::misc::FloatVector p = ob::gui::CBaseWidget::GetPosition();
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

void CBandScrollWidget::Draw(ob::graphics::CRenderer& renderer)
{
    const float width = GetSize().x;
    // The clip quad is in local coordinates, so a band top of 100 with the widget at y 40 becomes
    // 60.
    const float top = m_BandTop - ob::gui::CBaseWidget::GetPosition().y;
    const float bottom = top + m_BandHeight;
    const ob::misc::FloatVector band[4] = {{0.0f, top}, {width, top}, {width, bottom}, {0.0f, bottom}};
    renderer.PushState();
    renderer.StateStack().PushClipQuad(band);
    CWidget::Draw(renderer);
    renderer.PopState();
}

CListScrollWidget::CListScrollWidget() = default;

// The copy has a drag handler of its own, moving the copy.
CListScrollWidget::CListScrollWidget(const CListScrollWidget& other) : CBandScrollWidget(other) {}

void CListScrollWidget::Update()
{
    m_DragHandler.Update();
}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CListScrollWidget::Clone()
{
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(new CListScrollWidget(*this));
}

} // namespace game
