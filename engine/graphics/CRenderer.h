#pragma once
// The engine's drawing front end. It maps the game's source resolution onto the target (stretched
// or letterboxed), begins every frame and recovers from device loss, keeps the drawing state in its
// state stacks, and turns every draw into target-pixel vertices for the device's batch.
// Main thread only.

#include "engine/WChar.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"
#include "engine/graphics/RenderServices.h"
#include "engine/graphics/RenderTimers.h"
#include "engine/graphics/Vectors.h"
#include "engine/res/CImageAssetDesc.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{

class CSurface;
class CTexture;
class CTextRender;
struct CFont;
struct FloatRect;
struct SourceRect;

// Watches what a renderer is asked to draw, for tests and tools. Called on the drawing thread during
// the draw call; it must not draw.
class IRenderObserver
{
public:
    virtual ~IRenderObserver() = default;
    // Triangles on their way to the device, in target pixels (transformed and clipped); the stack
    // still holds the transform, colour and clip region they were drawn with.
    virtual void OnTriangles(const CRenderStateStack& state, const os::RenderVertex* vertices,
                             uint32_t count) = 0;
    // A text laid out into a box (x, y, width, height) in the current transform.
    virtual void OnText(const CRenderStateStack& state, const WChar* text, const int32_t box[4]) = 0;
};

class CRenderer
{
public:
    explicit CRenderer(CD3D9Context& context = CD3D9Context::Instance());
    ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // The application and its window (not owned; null: no window, no screen-mode changes).
    void SetHost(IRendererHost* host) { m_Host = host; }
    // Not owned; null: nobody watches.
    void SetObserver(IRenderObserver* observer) { m_Observer = observer; }
    IRenderObserver* Observer() const { return m_Observer; }

    bool InitGraphics();
    void ReleaseGraphics(bool keepDevice);
    bool BeginFrame();
    bool CheckDevice();
    void SetSourceSize(int width, int height);
    void SetScaleMode(uint8_t mode);
    // (ox, oy, width - 2 ox, height - 2 oy) in target pixels.
    void GetViewRect(float out[4]) const;
    void SetRenderTarget(CSurface* surface);
    void ResetShaderState();
    // The aspect mapping alone (also run by InitGraphics and the two setters).
    void ComputeAspect();

    void PopState() { m_StateStack->PopState(); }
    void PushState() { m_StateStack->PushState(); }
    void PushTransform() { m_StateStack->PushTransform(); }
    void PopTransform() { m_StateStack->PopTransform(); }
    void PushColor() { m_StateStack->PushColor(); }
    void PopColor() { m_StateStack->PopColor(); }
    void SetTransform(const misc::FloatMatrix& m) { m_StateStack->SetTransform(m); }
    void SetColor(const misc::Color& c) { m_StateStack->SetColor(c); }
    void SetShader(std::shared_ptr<CShader> shader) { m_StateStack->SetShader(std::move(shader)); }

    // Draw operations; positions in source units.
    void DrawLine(const misc::FloatVector& p1, const misc::FloatVector& p2, const misc::Color& color);
    void FillQuad(const misc::FloatVector quad[4], const misc::Color& color);
    void DrawTexturedRect(CTexture* texture, const FloatRect& rect, const res::TexRect& uv,
                          const misc::Color& color);
    // Corners top-left, top-right, bottom-right, bottom-left.
    void DrawTexturedQuad(CTexture* texture, const misc::FloatVector quad[4], const res::TexRect& uv,
                          const misc::Color& color);
    void DrawTexturedRectTiled(CTexture* texture, const FloatRect& rect, const res::TexRect& uv,
                               const misc::Color& color);
    void DrawImage(CTexture* texture, int32_t frame, const misc::Color& color);
    void DrawImageFrame(CTexture* texture, const FloatRect& rect, int32_t frame, const misc::Color& color);
    void DrawImageFrameQuad(CTexture* texture, const misc::FloatVector quad[4], int32_t frame,
                            const misc::Color& color);
    void DrawImageFrameTiled(CTexture* texture, const FloatRect& rect, int32_t frame,
                             const misc::Color& color);
    void DrawImageRect(CTexture* texture, const FloatRect& rect, const SourceRect& source,
                       const misc::Color& color);
    void DrawImageRectTiled(CTexture* texture, const FloatRect& rect, const SourceRect& source,
                            const misc::Color& color);
    void DrawString(CFont* font, const WString& text, float x, float y, const misc::Color& textColor,
                    const misc::Color& backgroundColor);
    void DrawText(CFont* font, const WChar* text, float x, float y, const misc::Color& textColor,
                  const misc::Color& backgroundColor);

    // Shared steps of the draws.
    void PrepareUntexturedDraw();
    void PrepareTexturedDraw(CSurface* surface);
    bool SetTexScale(CShader* shader, float x, float y);

    CRenderStateStack& StateStack() { return *m_StateStack; }
    CD3D9Device& Device() { return *m_Device; }
    CTextRender& TextRender() { return *m_TextRender; }
    CD3D9Context& Context() { return m_Context; }
    // The render statistics (gathered only while the configuration's "debug" is above 1).
    CRenderTimers& GetRenderTimers() { return m_RenderTimers; }
    const CRenderTimers& GetRenderTimers() const { return m_RenderTimers; }

    uint8_t m_ScaleMode = 1;
    bool m_IsFullscreen = false;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Is32BitColor = true;
    std::vector<DisplayMode> m_DisplayModes;
    bool m_NeedReset = false;
    bool m_NoClipping = false;
    int32_t m_SourceWidth = 0;
    int32_t m_SourceHeight = 0;
    misc::FloatVector m_AspectK{1.0f, 1.0f};
    misc::FloatVector m_AspectOffset{0.0f, 0.0f};
    bool m_PendingModeChange = false;
    bool m_ModeReapplied = false;
    bool m_PendingIs32BitColor = true;
    bool m_UseSimpleShader = true;
    CSurface* m_RenderTarget = nullptr;

private:
    void Remap();
    bool HasDevice() const { return m_Context.m_Device != nullptr; }
    uint32_t TexturedColor(const misc::Color& color) const;
    uint32_t UntexturedColor(const misc::Color& color) const;
    bool SkipDraw(const misc::Color& color) const;
    // Six vertices of a rectangle, mapped and pushed as a triangle list.
    void PushTexturedRect(CTexture* texture, float x, float y, float w, float h, const res::TexRect& uv,
                          uint32_t diffuse);
    void PushTriangles(CSurface* surface, const os::RenderVertex* vertices, uint32_t count);
    // A mapped rectangle's six vertices (corners top-left, top-right, bottom-left, bottom-right).
    static void WriteRectVertices(os::RenderVertex* out, const misc::FloatVector corners[4],
                                  const res::TexRect& uv, uint32_t diffuse);
    void PushRectVertices(const misc::FloatVector corners[4], const res::TexRect& uv, uint32_t diffuse);

    // The last colour and stack colour given to UntexturedColor, as words, and its result.
    struct ColorMemo
    {
        uint64_t m_Key[2] = {};
        uint32_t m_Argb = 0;
        bool m_Valid = false;
    };

    CD3D9Context& m_Context;
    mutable ColorMemo m_ColorMemo;
    IRendererHost* m_Host = nullptr;
    IRenderObserver* m_Observer = nullptr;
    std::unique_ptr<CRenderStateStack> m_StateStack;
    std::unique_ptr<CTextRender> m_TextRender;
    std::unique_ptr<CD3D9Device> m_Device;
    CRenderTimers m_RenderTimers;
};

} // namespace ob::graphics
