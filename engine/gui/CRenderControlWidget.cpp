/*
 * Resolves a shader name and a mask name and turns at most one of them into an effect.
 * ReadTemplate fills both names, and Prefetch and CollectDependencies work from them afterwards,
 * each treating an empty name as nothing to do. Both names are loaded and listed when both are
 * set, even though the mask alone becomes the effect.
 */
#include "engine/gui/CRenderControlWidget.h"

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/IRenderPipelineHost.h"
#include "engine/gui/CWidgetEffects.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"

namespace ob::gui
{

namespace
{

// Leaves the output alone when the attribute is absent, which lets two readings be layered: a
// style's "glow" stays unless the element has its own value.
void ReadName(const core::CSettingsGroup& group, const char* key, ShortString& out)
{
    if (const core::SettingsAttribute* value = group.FindAttribute(ShortString(key)))
        out = ShortString(CutTemplateName(value->Value()));
}

} // namespace

CRenderControlWidget::CRenderControlWidget(const ShortString& name) : CWidget(name, 0, 0) {}

CRenderControlWidget::CRenderControlWidget(const CRenderControlWidget& other)
    : CWidget(other), m_ShaderName(other.m_ShaderName), m_MaskName(other.m_MaskName)
{
}

void CRenderControlWidget::ReadTemplate(const core::CSettingsGroup& element,
                                        const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "render_control", element);
    // Cleared first, so that a second reading does not keep names from the first.
    m_ShaderName = ShortString();
    m_MaskName = ShortString();
    ReadName(style, "shader", m_ShaderName);
    ReadName(style, "mask", m_MaskName);
    ReadName(element, "shader", m_ShaderName);
    ReadName(element, "mask", m_MaskName);
    CWidget::ReadTemplate(element, templates);
    if (!m_MaskName.Empty())
        AttachEffect(EffectPtr(new CMaskEffect(m_MaskName)));
    else if (!m_ShaderName.Empty())
        AttachEffect(EffectPtr(new CShaderEffect(m_ShaderName)));
}

bool CRenderControlWidget::Prefetch()
{
    // The host may be absent and the shader handle may have expired; either case skips this step,
    // and the method still returns true.
    if (!m_ShaderName.Empty())
        if (graphics::IRenderPipelineHost* host = graphics::IRenderPipelineHost::Get())
            if (std::shared_ptr<graphics::CShader> shader = host->GetShader(m_ShaderName).lock())
                shader->Restore();
    if (!m_MaskName.Empty())
        if (res::CGraphicsFactory* images = res::CGraphicsFactory::Instance())
            if (res::CGraphicsFactory::TexturePtr mask = images->GetImage(m_MaskName);
                mask && mask->m_Surface)
                mask->m_Surface->GetTexture();
    return true;
}

misc::CRefPtr<CBaseWidget> CRenderControlWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>(new CRenderControlWidget(*this));
}

uint32_t CRenderControlWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    if (!m_ShaderName.Empty())
        names.push_back(m_ShaderName);
    if (!m_MaskName.Empty())
        names.push_back(m_MaskName);
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui
