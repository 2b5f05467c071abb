#pragma once
// ob::gui::CRenderControlWidget: a plain container whose template attaches one widget effect, so
// that its own drawing and all its children are drawn through a shader ("shader") or masked by an
// image ("mask"; a mask wins over a shader). Names come from the "render_control_template" style,
// then from the element. Each reading of a template attaches one more effect.

#include "engine/gui/CWidget.h"

namespace ob::gui
{

class CRenderControlWidget : public CWidget
{
public:
    explicit CRenderControlWidget(const ShortString& name = ShortString());
    CRenderControlWidget(const CRenderControlWidget& other);

    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    // Prepares the shader's device objects and loads the mask image's texture.
    bool Prefetch() override;
    // The base copy clones the attached effects.
    misc::CRefPtr<CBaseWidget> Clone() override;
    // The shader's and the mask's names (when not empty), then the children.
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    const ShortString& GetShaderName() const { return m_ShaderName; }
    const ShortString& GetMaskName() const { return m_MaskName; }

private:
    ShortString m_ShaderName;
    ShortString m_MaskName;
};

} // namespace ob::gui
