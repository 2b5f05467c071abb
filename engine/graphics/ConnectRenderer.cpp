/*
 * Joins a renderer to the resource factories through three static hooks: a service object, a
 * shader reset callback and a texture lookup for fonts. ConnectRenderer installs them and
 * DisconnectRenderer clears them. The services that need a factory look it up afresh on each call
 * and return null or do nothing when there is none, so no factory pointer is held between calls.
 */
#include "engine/graphics/ConnectRenderer.h"

#include "engine/graphics/CFontsFactory.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"

namespace ob::graphics
{

namespace
{

// dynamic_cast turns a factory of another type, or a null result from FindFactory, into null, so
// callers have just one pointer to test.
res::CShadersFactory* Shaders()
{
    res::CResourceManager* manager = res::CResourceManager::Instance();
    return manager != nullptr ? dynamic_cast<res::CShadersFactory*>(manager->FindFactory(res::kTypeShader))
                              : nullptr;
}

class FactoryServices : public IRenderServices
{
public:
    std::shared_ptr<CShader> GetTexturedShader() override
    {
        res::CShadersFactory* f = Shaders();
        return f != nullptr ? f->GetTexturedShader() : nullptr;
    }
    std::shared_ptr<CShader> GetSimpleShader() override
    {
        res::CShadersFactory* f = Shaders();
        return f != nullptr ? f->GetSimpleShader() : nullptr;
    }
    void RestoreShader(CShader& shader) override { shader.Restore(); }
    bool NeedsTexelSize(const CShader& shader) override { return shader.m_NeedsTexelSize; }
    bool SetTexScale(CShader& shader, float x, float y) override { return SetShaderTexScale(&shader, x, y); }
    void ClearShaderConstantMarks() override
    {
        if (res::CShadersFactory* f = Shaders())
            f->ForgetConstants();
    }
    void OnShadersDeviceLost(bool keepDevice) override
    {
        if (res::CShadersFactory* f = Shaders())
            f->OnDeviceLost(keepDevice);
    }
    void ReleaseRenderTargetTextures() override
    {
        if (res::CGraphicsFactory* g = res::CGraphicsFactory::Instance())
            g->ReleaseRenderTargetTextures();
    }
    void ReleaseAllTextures() override
    {
        if (res::CGraphicsFactory* g = res::CGraphicsFactory::Instance())
            g->ReleaseAllTextures();
    }
};

FactoryServices& Services()
{
    // Lasts until program exit, so the pointer handed to IRenderServices::Set stays valid for as
    // long as a renderer is connected.
    static FactoryServices services;
    return services;
}

} // namespace

void ConnectRenderer(CRenderer& renderer)
{
    IRenderServices::Set(&Services());
    // The lambda holds the renderer by reference, so the renderer must stay alive until
    // DisconnectRenderer replaces this hook.
    res::CShadersFactory::SetRendererShaderReset([&renderer] { renderer.ResetShaderState(); });
    res::CFontsFactory::SetTextureSource(
        [](const ShortString& id) -> std::shared_ptr<CTexture>
        {
            // Looked up at each request, so the graphics factory need not exist yet when the hook
            // is installed; until it does, the texture is null.
            res::CGraphicsFactory* g = res::CGraphicsFactory::Instance();
            return g != nullptr ? g->GetImage(id) : nullptr;
        });
}

void DisconnectRenderer()
{
    IRenderServices::Set(nullptr);
    res::CShadersFactory::SetRendererShaderReset(nullptr);
    res::CFontsFactory::SetTextureSource(nullptr);
}

} // namespace ob::graphics
