/*
 * Brackets a widget's drawing with a render control: Begin before it and End after it, on the same
 * control and renderer. Each effect owns its control, and a clone takes a cloned control and the
 * finished flag.
 */
#include "engine/gui/CWidgetEffects.h"

#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/RenderEffects.h"

namespace ob::gui
{

CShaderEffect::CShaderEffect(const ShortString& shaderName)
    : m_Control(std::make_unique<graphics::CRenderPipelineControl>())
{
    m_Control->SetShader(shaderName);
}

CShaderEffect::CShaderEffect(std::unique_ptr<graphics::CRenderPipelineControl> control)
    : m_Control(std::move(control))
{
}

// Defined here because the header only forward-declares the control, and deleting through the
// unique_ptr needs the complete type.
CShaderEffect::~CShaderEffect() = default;

void CShaderEffect::BeforeDraw(CBaseWidget&, graphics::CRenderer& renderer)
{
    if (m_Control)
        m_Control->Begin(renderer);
}

void CShaderEffect::AfterDraw(CBaseWidget&, graphics::CRenderer& renderer)
{
    if (m_Control)
        m_Control->End(renderer);
}

// Without a control the copy has none either, and its two draw hooks then do nothing.
misc::CRefPtr<CEffect> CShaderEffect::Clone() const
{
    std::unique_ptr<graphics::CRenderPipelineControl> control(m_Control ? m_Control->Clone() : nullptr);
    misc::CRefPtr<CShaderEffect> copy(new CShaderEffect(std::move(control)));
    copy->SetFinished(IsFinished());
    return copy;
}

CMaskEffect::CMaskEffect(const ShortString& maskName)
    : m_MaskControl(std::make_unique<graphics::CRenderMaskEffect>(maskName))
{
}

CMaskEffect::CMaskEffect(std::unique_ptr<graphics::CRenderMaskEffect> control)
    : m_MaskControl(std::move(control))
{
}

CMaskEffect::~CMaskEffect() = default;

void CMaskEffect::BeforeDraw(CBaseWidget&, graphics::CRenderer& renderer)
{
    if (m_MaskControl)
        m_MaskControl->Begin(renderer);
}

void CMaskEffect::AfterDraw(CBaseWidget&, graphics::CRenderer& renderer)
{
    if (m_MaskControl)
        m_MaskControl->End(renderer);
}

misc::CRefPtr<CEffect> CMaskEffect::Clone() const
{
    std::unique_ptr<graphics::CRenderMaskEffect> control;
    // Clone hands back a more general pointer type, hence the cast; it holds only while a mask
    // control clones to a mask control.
    if (m_MaskControl)
        control.reset(static_cast<graphics::CRenderMaskEffect*>(m_MaskControl->Clone()));
    misc::CRefPtr<CMaskEffect> copy(new CMaskEffect(std::move(control)));
    copy->SetFinished(IsFinished());
    return copy;
}

} // namespace ob::gui
