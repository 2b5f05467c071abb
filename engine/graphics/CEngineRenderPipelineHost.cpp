/*
 * Serves the render pipeline by forwarding its requests to the renderer and to the two factories
 * the host was given. The renderer is a reference and is used directly, while the factory pointers
 * are tested at each use, so a null factory gives an empty result. Built-in shaders are found by
 * name in a fixed table and loaded through the shaders factory.
 */
#include "engine/graphics/CEngineRenderPipelineHost.h"

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/RenderEffects.h"

#include <cstring>

namespace ob::graphics
{

misc::IntVector CEngineRenderPipelineHost::DeviceSize()
{
    return {static_cast<int32_t>(m_Renderer.m_Width), static_cast<int32_t>(m_Renderer.m_Height)};
}

misc::FloatMatrix CEngineRenderPipelineHost::ViewMatrix()
{
    return m_Renderer.StateStack().GetViewTransform();
}

std::shared_ptr<CTexture> CEngineRenderPipelineHost::CreateTarget(int32_t width, int32_t height)
{
    if (m_Graphics == nullptr)
        return nullptr;
    // The surface takes 16-bit sizes while the descriptor below keeps the full values, so both
    // agree only for sizes from 0 to 65535.
    CSurface* surface =
        m_Graphics->CreateSurface(static_cast<uint16_t>(width), static_cast<uint16_t>(height), true);
    if (surface == nullptr)
        return nullptr;
    surface->m_Flags |= CSurface::kFlagEvictable; // the budget may drop it; Begin captures again
    res::CImageAssetDesc* desc =
        res::CGraphicsFactory::CreateImageDescForRect(surface, IntRect{0, 0, width, height});
    return std::make_shared<CTexture>(surface, desc, nullptr);
}

std::weak_ptr<CShader> CEngineRenderPipelineHost::GetShader(const ShortString& name)
{
    return m_Shaders != nullptr ? m_Shaders->GetShader(name) : std::weak_ptr<CShader>();
}

std::weak_ptr<CShader> CEngineRenderPipelineHost::LoadBuiltinShader(const ShortString& name,
                                                                    bool needsTexelSize)
{
    if (m_Shaders == nullptr)
        return {};
    struct Builtin
    {
        const char* name;
        const ShaderSource& (*source)();
    };
    // Holds functions, not sources, so only the matching entry's source is fetched.
    static const Builtin kBuiltins[] = {
        {kEffectColorizeShader, &GetColorizeSource},     {kEffectGrayscaleShader, &GetGrayscaleSource},
        {kEffectSaturationShader, &GetSaturationSource}, {kEffectBlurShader, &GetBlurSource},
        {kEffectOutlineShader, &GetOutlineSource},       {kEffectMaskShader, &GetMaskSource},
    };
    for (const Builtin& b : kBuiltins)
    {
        if (std::strcmp(b.name, name.c_str()) != 0)
            continue;
        std::weak_ptr<CShader> shader = m_Shaders->LoadCustomShader(name, b.source());
        // The factory's reference is weak, so it must be locked before the flag is set. With
        // needsTexelSize false the flag is left as it was, not cleared.
        if (std::shared_ptr<CShader> live = shader.lock(); live && needsTexelSize)
            live->m_NeedsTexelSize = true;
        return shader;
    }
    return {};
}

CTexture* CEngineRenderPipelineHost::GetImage(const ShortString& name)
{
    // The raw pointer carries no ownership: the caller must not use it beyond the image's life.
    return m_Graphics != nullptr ? m_Graphics->GetImage(name).get() : nullptr;
}

bool CEngineRenderPipelineHost::SupportsDynamicLoops(const CShader& shader)
{
    return shader.SupportsDynamicLoops();
}

} // namespace ob::graphics
