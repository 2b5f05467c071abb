/*
 * Sits between a render device and the real backend, handing each call on with its arguments and
 * result unchanged. DrawPrimitiveUP is the one override that does more: it updates two public
 * totals before it forwards. The helper at the end puts such a wrapper into the shared device
 * context and builds a renderer on that context, so the renderer's batches arrive here as draw
 * calls. The wrapped backend must exist first and outlive the wrapper, and the wrapper must stay
 * alive while the context still points to it.
 */
#pragma once
// A render backend for benchmarks that passes everything to another one and counts the draws that
// reach it, so a benchmark can report how well the device batches.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "os/render_device.h"

#include <memory>

#include <string>
#include <vector>

namespace bench
{

// Counts the draws and primitives that reach the backend, passing everything through.
class CountingDevice : public os::IRenderDevice
{
public:
    // Keeps only a reference: the caller owns the inner backend and destroys it after this object.
    explicit CountingDevice(os::IRenderDevice& inner) : m_Inner(inner) {}
    // Running total that nothing in this class resets, not even CreateOrReset or Present. For a
    // per-frame figure the caller sets it to zero before the frame's first draw, as
    // bench/device_quads.cpp does.
    int m_Draws = 0;
    // Sum of the primitive counts passed in, not of vertices; 64 bits wide because it grows by up
    // to a 32-bit count per draw.
    uint64_t m_Primitives = 0;

    int32_t CreateOrReset(void* w, int a, int b, bool f) override
    {
        return m_Inner.CreateOrReset(w, a, b, f);
    }
    bool HasDevice() const override { return m_Inner.HasDevice(); }
    void ReleaseDevice() override { m_Inner.ReleaseDevice(); }
    int32_t GetCaps(os::DeviceCaps& c) override { return m_Inner.GetCaps(c); }
    int32_t TestCooperativeLevel() override { return m_Inner.TestCooperativeLevel(); }
    std::vector<os::DisplayMode> EnumerateDisplayModes() override { return m_Inner.EnumerateDisplayModes(); }
    void SetRenderState(os::RenderState s, uint32_t v) override { m_Inner.SetRenderState(s, v); }
    void SetTextureStageState(uint32_t s, uint32_t t, uint32_t v) override
    {
        m_Inner.SetTextureStageState(s, t, v);
    }
    void SetSamplerState(uint32_t s, uint32_t t, uint32_t v) override { m_Inner.SetSamplerState(s, t, v); }
    void SetTexture(uint32_t s, os::TextureHandle t) override { m_Inner.SetTexture(s, t); }
    void SetRenderTarget(os::TextureHandle t) override { m_Inner.SetRenderTarget(t); }
    void SetProgram(os::ProgramHandle p) override { m_Inner.SetProgram(p); }
    void SetVertexFormat(uint32_t f) override { m_Inner.SetVertexFormat(f); }
    int32_t BeginScene() override { return m_Inner.BeginScene(); }
    int32_t EndScene() override { return m_Inner.EndScene(); }
    int32_t Clear(uint32_t c) override { return m_Inner.Clear(c); }
    int32_t DrawPrimitiveUP(os::PrimitiveType t, uint32_t n, const void* v, uint32_t s) override
    {
        // Counted before forwarding, so a draw the backend rejects still counts. Two calls with n
        // = 2 and n = 500 add 2 to m_Draws and 502 to m_Primitives, an average batch of 251.
        ++m_Draws;
        m_Primitives += n;
        return m_Inner.DrawPrimitiveUP(t, n, v, s);
    }
    int32_t Present() override { return m_Inner.Present(); }
    int32_t CreateEventQuery(os::QueryHandle& q) override { return m_Inner.CreateEventQuery(q); }
    void IssueQuery(os::QueryHandle q) override { m_Inner.IssueQuery(q); }
    int32_t GetQueryData(os::QueryHandle q, bool f) override { return m_Inner.GetQueryData(q, f); }
    int32_t WaitForQuery(os::QueryHandle q, uint32_t t) override { return m_Inner.WaitForQuery(q, t); }
    void ReleaseQuery(os::QueryHandle q) override { m_Inner.ReleaseQuery(q); }
    int32_t CreateTexture(uint32_t w, uint32_t h, os::TextureFormat f, bool r, os::TextureHandle& t) override
    {
        return m_Inner.CreateTexture(w, h, f, r, t);
    }
    void ReleaseTexture(os::TextureHandle t) override { m_Inner.ReleaseTexture(t); }
    int32_t LockTexture(os::TextureHandle t, uint32_t f, os::LockedRect& r, uint32_t& w) override
    {
        return m_Inner.LockTexture(t, f, r, w);
    }
    int32_t UnlockTexture(os::TextureHandle t) override { return m_Inner.UnlockTexture(t); }
    int32_t CreateProgram(const std::string& v, const std::string& f, os::ProgramHandle& p,
                          std::string& l) override
    {
        return m_Inner.CreateProgram(v, f, p, l);
    }
    void ReleaseProgram(os::ProgramHandle p) override { m_Inner.ReleaseProgram(p); }
    int32_t SetProgramConstant(os::ProgramHandle p, const char* n, const float* v, uint32_t c) override
    {
        return m_Inner.SetProgramConstant(p, n, v, c);
    }
    bool ReadTarget(os::TextureHandle t, std::vector<uint8_t>& b, uint32_t& w, uint32_t& h) override
    {
        return m_Inner.ReadTarget(t, b, w, h);
    }

private:
    os::IRenderDevice& m_Inner;
};

// A renderer of width x height drawing through the counting backend, which it installs in the
// process-wide device context; the caller checks the context's device before drawing.
inline std::unique_ptr<ob::graphics::CRenderer> MakeCountingRenderer(CountingDevice& counting, int width,
                                                                     int height)
{
    ob::graphics::CD3D9Context& context = ob::graphics::CD3D9Context::Instance();
    // The context is given a plain address and this function never puts the previous backend back,
    // so the caller detaches it with SetBackend(nullptr) before the counting device goes away.
    context.SetBackend(&counting);
    auto renderer = std::make_unique<ob::graphics::CRenderer>(context);
    // The size is filled in before InitGraphics runs. Width and height must not be negative, since
    // the cast would turn -1 into 4294967295.
    renderer->m_Width = static_cast<uint32_t>(width);
    renderer->m_Height = static_cast<uint32_t>(height);
    renderer->SetSourceSize(width, height);
    renderer->InitGraphics();
    return renderer;
}

} // namespace bench
