#pragma once
// The render pipeline host over the engine's renderer, graphics factory and shaders factory; the
// application sets it once all three exist (IRenderPipelineHost::Set) and clears it before they go.

#include "engine/graphics/IRenderPipelineHost.h"

namespace ob::res
{
class CGraphicsFactory;
class CShadersFactory;
} // namespace ob::res

namespace ob::graphics
{

class CRenderer;

class CEngineRenderPipelineHost : public IRenderPipelineHost
{
public:
    CEngineRenderPipelineHost(CRenderer& renderer, res::CGraphicsFactory* graphics,
                              res::CShadersFactory* shaders)
        : m_Renderer(renderer), m_Graphics(graphics), m_Shaders(shaders)
    {
    }

    misc::IntVector DeviceSize() override;
    misc::FloatMatrix ViewMatrix() override;
    std::shared_ptr<CTexture> CreateTarget(int32_t width, int32_t height) override;
    std::weak_ptr<CShader> GetShader(const ShortString& name) override;
    std::weak_ptr<CShader> LoadBuiltinShader(const ShortString& name, bool needsTexelSize) override;
    CTexture* GetImage(const ShortString& name) override;
    bool SupportsDynamicLoops(const CShader& shader) override;

private:
    CRenderer& m_Renderer;
    res::CGraphicsFactory* m_Graphics;
    res::CShadersFactory* m_Shaders;
};

} // namespace ob::graphics
