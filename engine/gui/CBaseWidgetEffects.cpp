// The widget's render effect: a render pipeline control from the render-effects registry, owned by
// the widget and wrapped around its drawing.

#include "engine/gui/CBaseWidget.h"

#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/gui/TemplateValues.h"

namespace ob::gui
{

void CBaseWidget::RenderEffectDeleter::operator()(graphics::CRenderPipelineControl* control) const
{
    delete control;
}

void CBaseWidget::SetRenderEffect(std::unique_ptr<graphics::CRenderPipelineControl> effect)
{
    m_RenderEffect.reset(effect.release());
}

void CBaseWidget::CopyRenderEffectFrom(const CBaseWidget& other)
{
    if (other.m_RenderEffect)
        m_RenderEffect.reset(other.m_RenderEffect->Clone());
}

void CBaseWidget::ReadRenderEffect(const std::string& name)
{
    const ShortString id(CutTemplateName(name));
    std::unique_ptr<graphics::CRenderPipelineControl> made(
        graphics::CRenderEffectsRegistry::Instance().CreateControl(id));
    // A control that is drawing right now stays; the new one is dropped.
    if (m_RenderEffect && m_RenderEffect->m_Active)
        return;
    m_RenderEffect.reset(made.release());
}

void CBaseWidget::BeginRenderEffect(graphics::CRenderer& renderer)
{
    if (m_RenderEffect)
        m_RenderEffect->Begin(renderer);
}

void CBaseWidget::EndRenderEffect(graphics::CRenderer& renderer)
{
    // A window ends its effect itself before drawing its modal child; then there is nothing to end.
    if (m_RenderEffect && m_RenderEffect->m_Active)
        m_RenderEffect->End(renderer);
}

} // namespace ob::gui
