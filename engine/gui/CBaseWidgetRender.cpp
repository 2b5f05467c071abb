#include "engine/gui/CBaseWidget.h"

#include "engine/gui/CWidget.h"

namespace ob::gui {

void CBaseWidget::ForgetDebugRenderSetting() {}

void CBaseWidget::DrawDebugOutline(graphics::CRenderer&) {}

void CBaseWidget::Draw(graphics::CRenderer& renderer)
{
    const std::vector<WidgetPtr> children = m_Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->HasFlags(kWidgetHidden))
            (*it)->Render(renderer);
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    const std::vector<EffectPtr> effects = m_Effects;
    for (const EffectPtr& effect : effects)
        effect->BeforeDraw(*this, renderer);
    Draw(renderer);
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        (*it)->AfterDraw(*this, renderer);
}

} // namespace ob::gui
