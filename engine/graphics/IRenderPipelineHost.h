#pragma once
// What render pipeline controls and effects need from the rest of the engine while they are built
// and configured: the device size and view matrix for their targets, render-target textures from
// the graphics factory, shaders from the shaders factory and mask images. The application binds
// the engine's renderer and factories to it; tests bind a fake. Without a host a control gets no
// target and no shader, and says so once.

#include "engine/ObString.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/Vectors.h"

#include <memory>

namespace ob::graphics
{

class CShader;
class CTexture;

class IRenderPipelineHost
{
public:
    virtual ~IRenderPipelineHost() = default;

    // The renderer's device size (m_Width, m_Height).
    virtual misc::IntVector DeviceSize() = 0;
    // The state stack's view matrix: logical units to device pixels.
    virtual misc::FloatMatrix ViewMatrix() = 0;
    // A render-target surface of that size, marked evictable, wrapped with an image description of
    // its whole rectangle in a new texture; null when the surface is refused.
    virtual std::shared_ptr<CTexture> CreateTarget(int32_t width, int32_t height) = 0;
    // The shaders factory's shader of that name (empty when unknown).
    virtual std::weak_ptr<CShader> GetShader(const ShortString& name) = 0;
    // One of the built-in effect programs, compiled on first use under its own name; with
    // needsTexelSize the renderer feeds it "tex_scale".
    virtual std::weak_ptr<CShader> LoadBuiltinShader(const ShortString& name, bool needsTexelSize) = 0;
    // The graphics factory's image of that name (held by the factory), or null.
    virtual CTexture* GetImage(const ShortString& name) = 0;
    // Whether the shader takes weight arrays of exact length (true on this port).
    virtual bool SupportsDynamicLoops(const CShader& shader) = 0;

    // The process-wide host, or null. Set answers the previous one.
    static IRenderPipelineHost* Get();
    static IRenderPipelineHost* Set(IRenderPipelineHost* host);
};

} // namespace ob::graphics
