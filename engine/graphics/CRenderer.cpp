/*
 * Ties the frame and the device's life cycle to the mapping from source size to target size.
 * BeginFrame runs CheckDevice, which may rebuild through InitGraphics, then opens the scene and
 * resets the state stack. ComputeAspect derives scale and offset and Remap hands them to the stack
 * and the host, so Remap has to follow whenever the mapping changes. m_NeedReset carries a failure
 * over to the next attempt.
 */
#include "engine/graphics/CRenderer.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTextRender.h"

#include <cmath>

namespace ob::graphics
{

CRenderer::CRenderer(CD3D9Context& context)
    : m_Context(context), m_StateStack(std::make_unique<CRenderStateStack>()),
      m_TextRender(std::make_unique<CTextRender>()), m_Device(std::make_unique<CD3D9Device>(context))
{
    m_StateStack->Reset();
}

// Defined here because the header only declares CTextRender, and unique_ptr needs the complete
// type to delete it.
CRenderer::~CRenderer() = default;

void CRenderer::ComputeAspect()
{
    // Set first so that the early return leaves a one-to-one mapping, also for zero sizes that
    // would divide by zero.
    m_AspectK = {1.0f, 1.0f};
    m_AspectOffset = {0.0f, 0.0f};
    const int32_t sw = m_SourceWidth, sh = m_SourceHeight;
    const uint32_t W = m_Width, H = m_Height;
    if ((sw == 0 && sh == 0) || (static_cast<uint32_t>(sw) == W && static_cast<uint32_t>(sh) == H) ||
        W == 0 || H == 0 || sw == 0 || sh == 0)
        return;
    const float as = static_cast<float>(sw) / static_cast<float>(sh);
    const float at = static_cast<float>(W) / static_cast<float>(H);
    float w = static_cast<float>(W);
    float h = static_cast<float>(H);
    // For a source of 800x600 on 1920x1080, w becomes 1440, the x offset 240 and both scales 1.8.
    // Mode 0 stretches instead, with scales 2.4 and 1.8.
    if (m_ScaleMode != 0)
    {
        if (at - as > 0.001f)
        {
            w = std::trunc(static_cast<float>(H) * as);
            m_AspectOffset.x = (static_cast<float>(W) - w) * 0.5f;
        }
        else if (as - at > 0.001f)
        {
            h = std::trunc(static_cast<float>(W) / as);
            m_AspectOffset.y = (static_cast<float>(H) - h) * 0.5f;
        }
    }
    m_AspectK = {w / static_cast<float>(sw), h / static_cast<float>(sh)};
}

// A source point lands on point * m_AspectK + m_AspectOffset: with scale 1.8 and offset 240, x =
// 400 maps to 960.
void CRenderer::Remap()
{
    misc::FloatMatrix view;
    view.m00 = m_AspectK.x;
    view.m11 = m_AspectK.y;
    view.m20 = m_AspectOffset.x;
    view.m21 = m_AspectOffset.y;
    m_StateStack->SetViewTransform(view);
    if (m_Host != nullptr)
    {
        float rect[4];
        GetViewRect(rect);
        m_Host->SetInputViewport(rect[0], rect[1], rect[2], rect[3], m_AspectK.x, m_AspectK.y);
    }
}

void CRenderer::GetViewRect(float out[4]) const
{
    out[0] = m_AspectOffset.x;
    out[1] = m_AspectOffset.y;
    out[2] = static_cast<float>(m_Width) - 2.0f * m_AspectOffset.x;
    out[3] = static_cast<float>(m_Height) - 2.0f * m_AspectOffset.y;
}

void CRenderer::SetSourceSize(int width, int height)
{
    m_SourceWidth = width;
    m_SourceHeight = height;
    ComputeAspect();
    Remap();
}

void CRenderer::SetScaleMode(uint8_t mode)
{
    m_ScaleMode = mode;
    ComputeAspect();
    Remap();
}

bool CRenderer::InitGraphics()
{
    IRenderServices& services = IRenderServices::Get();
    m_StateStack->Reset();
    // Must precede CreateOrReset: a Direct3D 9 reset fails while render-target textures in the
    // default pool are still held.
    services.ReleaseRenderTargetTextures();
    services.ClearShaderConstantMarks();
    m_Context.m_BackBuffer = false;
    if (!m_IsFullscreen && m_Host != nullptr)
    {
        int w = 0, h = 0;
        if (m_Host->GetClientSize(w, h))
        {
            m_Width = static_cast<uint32_t>(w);
            m_Height = static_cast<uint32_t>(h);
        }
    }
    ob::diag::CLog::Instance().Write("renderer", 1,
                                     "CRenderer::InitGraphics called with m_SourceWidth=%i m_SourceHeight=%i "
                                     "m_Width=%i m_Height=%i m_IsFullscreen=%i",
                                     m_SourceWidth, m_SourceHeight, static_cast<int>(m_Width),
                                     static_cast<int>(m_Height), m_IsFullscreen ? 1 : 0);
    m_NeedReset = true;
    m_Context.CreateOrReset(m_Host != nullptr ? m_Host->MainWindow() : nullptr, static_cast<int>(m_Width),
                            static_cast<int>(m_Height), m_IsFullscreen);
    ComputeAspect();
    Remap();
    ob::diag::CLog::Instance().Write(
        "renderer", 1,
        "CRenderer::InitGraphics calculated aspect: m_AspectK.X=%f m_AspectK.Y=%f "
        "m_AspectOffset.Y=%f m_AspectOffset.X=%f",
        m_AspectK.x, m_AspectK.y, m_AspectOffset.y, m_AspectOffset.x);
    if (HasDevice())
        m_Device->InitStates();
    // Cleared even if no device was made; CheckDevice also tests HasDevice and so tries again.
    m_NeedReset = false;
    return true;
}

// Resources go before the device that made them. With keepDevice only the render-target textures
// are released, not all of them.
void CRenderer::ReleaseGraphics(bool keepDevice)
{
    IRenderServices& services = IRenderServices::Get();
    m_StateStack->Reset();
    if (keepDevice)
        services.ReleaseRenderTargetTextures();
    else
        services.ReleaseAllTextures();
    services.OnShadersDeviceLost(keepDevice);
    m_Context.m_BackBuffer = false;
    if (!keepDevice)
        m_Context.ReleaseDevice(true);
}

bool CRenderer::CheckDevice()
{
    if (HasDevice())
    {
        const int32_t result = m_Context.m_Device->TestCooperativeLevel();
        if (result != os::kRenderOk)
        {
            ob::diag::CLog::Instance().Write("graphics", 0, "%s failed, result: %x", "Test cooperative level",
                                             static_cast<unsigned>(result));
            m_NeedReset = true;
            // Only the not-reset state allows a reset now. On other failures the frame is skipped,
            // and m_NeedReset stays set for a later call.
            if (result != os::kRenderDeviceNotReset)
                return false;
        }
    }
    if (m_NeedReset && m_PendingModeChange && m_IsFullscreen)
    {
        // Cleared before the host is called, so one request runs this branch once even if the host
        // calls back into the renderer.
        m_PendingModeChange = false;
        m_ModeReapplied = true;
        ReleaseGraphics(false);
        if (m_Host != nullptr)
            m_Host->ChangeScreenMode(true, m_PendingIs32BitColor, 0, 0);
        return true;
    }
    if (m_NeedReset || !HasDevice())
        InitGraphics();
    return true;
}

bool CRenderer::BeginFrame()
{
    m_RenderTarget = nullptr;
    if (!CheckDevice())
        return false;
    // CheckDevice can return true without a device, for instance when InitGraphics could not
    // create one.
    if (!HasDevice())
        return false;
    if (!m_Device->BeginScene())
    {
        m_NeedReset = true;
        return false;
    }
    m_StateStack->Reset();
    // Reset leaves the base shader null, so the default for the frame has to be set after it.
    m_StateStack->SetShader(IRenderServices::Get().GetTexturedShader());
    return true;
}

void CRenderer::SetRenderTarget(CSurface* surface)
{
    if (surface == nullptr)
    {
        m_Device->SetPendingRenderTarget(0);
        m_RenderTarget = nullptr;
        return;
    }
    // A surface without this flag is still recorded below, but the device's pending target stays
    // as it was.
    if ((surface->m_Flags & CSurface::kFlagRenderTarget) != 0)
        m_Device->SetPendingRenderTarget(surface->GetTexture());
    m_RenderTarget = surface;
}

// This drops the transforms and clip levels too, so it must not run between a push and its pop.
// Unlike BeginFrame it leaves the base shader null.
void CRenderer::ResetShaderState()
{
    m_StateStack->Reset();
    m_Device->SetPendingShader(nullptr);
    m_Device->SetPendingTexture(1, 0);
}

} // namespace ob::graphics
