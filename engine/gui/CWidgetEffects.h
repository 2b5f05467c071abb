#pragma once
// The engine's two widget effects. Each wraps a widget's drawing (its own and its subtree's) in a
// render pipeline control: CShaderEffect draws through a named shader, CMaskEffect masks the pixels
// by a named mask image. Neither ever finishes: once attached it stays until the widget goes.

#include "engine/ObString.h"
#include "engine/gui/CEffect.h"

#include <memory>

namespace ob::graphics
{
class CRenderPipelineControl;
class CRenderMaskEffect;
} // namespace ob::graphics

namespace ob::gui
{

class CShaderEffect : public CEffect
{
public:
    // A control with its default settings (mode 1, straight to the current target) and the shader.
    explicit CShaderEffect(const ShortString& shaderName);
    ~CShaderEffect() override;

    void BeforeDraw(CBaseWidget& widget, graphics::CRenderer& renderer) override;
    void AfterDraw(CBaseWidget& widget, graphics::CRenderer& renderer) override;
    // The same finished flag and a clone of the control.
    misc::CRefPtr<CEffect> Clone() const override;

    graphics::CRenderPipelineControl* GetControl() const { return m_Control.get(); }

private:
    explicit CShaderEffect(std::unique_ptr<graphics::CRenderPipelineControl> control);

    std::unique_ptr<graphics::CRenderPipelineControl> m_Control;
};

class CMaskEffect : public CEffect
{
public:
    // A mask control for the image of that name; it binds "__default_mask_shader__" and the image.
    explicit CMaskEffect(const ShortString& maskName);
    ~CMaskEffect() override;

    void BeforeDraw(CBaseWidget& widget, graphics::CRenderer& renderer) override;
    void AfterDraw(CBaseWidget& widget, graphics::CRenderer& renderer) override;
    misc::CRefPtr<CEffect> Clone() const override;

    graphics::CRenderMaskEffect* GetControl() const { return m_MaskControl.get(); }

private:
    explicit CMaskEffect(std::unique_ptr<graphics::CRenderMaskEffect> control);

    std::unique_ptr<graphics::CRenderMaskEffect> m_MaskControl;
};

} // namespace ob::gui
