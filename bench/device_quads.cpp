// 10,000 textured quads from 8 textures a frame pushed through the device wrapper (CD3D9Device on
// the OpenGL device), against a hand-written GL 3.3 loop that puts the same vertices into one
// buffer and draws them with 8 draws. Both run on the same window and driver (headless with
// SDL_VIDEODRIVER=offscreen); each has a GL context of its own so neither disturbs the other's
// state. Measured: the CPU time of submitting a frame; the GPU wait after it is excluded.

#include "bench/CountingRenderDevice.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "os/gl_device.h"
#include "os/gl_reference_quads.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 10000;
constexpr int kTextures = 8;
constexpr int kQuadsPerTexture = kQuads / kTextures;

using ob::graphics::CD3D9Context;
using ob::graphics::CD3D9Device;

// The frame's vertices, quad by quad, shifted by -0.5 as the renderer does.
const std::vector<os::RenderVertex>& FrameVertices()
{
    static const std::vector<os::RenderVertex> vertices = []
    {
        std::vector<os::RenderVertex> v(kQuads * 6);
        for (int q = 0; q < kQuads; ++q)
        {
            const float x = static_cast<float>((q * 37) % (kWidth - 32));
            const float y = static_cast<float>((q * 53) % (kHeight - 32));
            const float xs[6] = {x, x + 32, x, x + 32, x + 32, x};
            const float ys[6] = {y, y, y + 32, y, y + 32, y + 32};
            for (int i = 0; i < 6; ++i)
            {
                os::RenderVertex& r = v[q * 6 + i];
                r.x = xs[i] - 0.5f;
                r.y = ys[i] - 0.5f;
                r.diffuse = 0x80FFFFFF;
                r.u = (xs[i] - x) / 32.0f;
                r.v = (ys[i] - y) / 32.0f;
            }
        }
        return v;
    }();
    return vertices;
}

std::vector<uint8_t> TexturePixels(int index)
{
    std::vector<uint8_t> p(32 * 32 * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * (index + 3));
    return p;
}

using bench::CountingDevice;

struct Engine
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    CountingDevice counting{*gl};
    std::unique_ptr<CD3D9Device> device;
    os::TextureHandle textures[kTextures] = {};
    bool ok = false;

    Engine()
    {
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(&counting);
        if (!context.CreateOrReset(nullptr, kWidth, kHeight, false))
            return;
        device = std::make_unique<CD3D9Device>(context);
        device->InitStates();
        for (int t = 0; t < kTextures; ++t)
        {
            const std::vector<uint8_t> pixels = TexturePixels(t);
            counting.CreateTexture(32, 32, os::TextureFormat::A8R8G8B8, false, textures[t]);
            os::LockedRect rect;
            uint32_t width = 0;
            counting.LockTexture(textures[t], os::kLockDiscard, rect, width);
            std::memcpy(rect.bits, pixels.data(), pixels.size());
            counting.UnlockTexture(textures[t]);
        }
        ok = true;
    }
    void MakeCurrent() { CD3D9Context::Instance().CreateOrReset(nullptr, kWidth, kHeight, false); }
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// The baseline: a hand-written GL loop with its own context (os/gl_reference_quads.h).
struct Baseline
{
    std::unique_ptr<os::GlReferenceQuads> gl = os::CreateGlReferenceQuads(kWidth, kHeight);
    std::vector<uint32_t> runs = std::vector<uint32_t>(kTextures, kQuadsPerTexture * 6);

    Baseline()
    {
        if (gl)
            for (int t = 0; t < kTextures; ++t)
                gl->AddTexture(32, 32, TexturePixels(t).data());
    }
};

Baseline& TheBaseline()
{
    static Baseline baseline;
    return baseline;
}

double g_DeviceSeconds = 0;
double g_BaselineSeconds = 0;
int g_DeviceDraws = 0;

using Clock = std::chrono::steady_clock;

void BM_DeviceQuads(benchmark::State& state)
{
    Engine& engine = TheEngine();
    if (!engine.ok)
    {
        state.SkipWithError("no GL device");
        return;
    }
    engine.MakeCurrent();
    const std::vector<os::RenderVertex>& vertices = FrameVertices();
    CD3D9Device& device = *engine.device;
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        device.BeginScene();
        engine.counting.m_Draws = 0;
        for (int q = 0; q < kQuads; ++q)
        {
            device.SetPendingTexture(0, engine.textures[q / kQuadsPerTexture]);
            device.PushVertices(os::kTriangleList, &vertices[q * 6], 6);
        }
        device.Flush();
        const auto end = Clock::now();
        g_DeviceDraws = engine.counting.m_Draws;
        device.Present(); // the GPU wait, outside the measured time
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    state.counters["backend_draws"] = g_DeviceDraws;
    g_DeviceSeconds = total / static_cast<double>(frames);
}

void BM_HandWrittenGl(benchmark::State& state)
{
    Baseline& baseline = TheBaseline();
    if (!baseline.gl)
    {
        state.SkipWithError("no GL context");
        return;
    }
    baseline.gl->MakeCurrent();
    const std::vector<os::RenderVertex>& vertices = FrameVertices();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        baseline.gl->DrawFrame(vertices.data(), static_cast<uint32_t>(vertices.size()), baseline.runs);
        const auto end = Clock::now();
        baseline.gl->FinishFrame();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    g_BaselineSeconds = total / static_cast<double>(frames);
}

BENCHMARK(BM_DeviceQuads)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HandWrittenGl)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_DeviceSeconds > 0 && g_BaselineSeconds > 0)
        std::printf(
            "device/hand-written GL CPU time per frame: %.3f (%.1f us against %.1f us), backend draws %d\n",
            g_DeviceSeconds / g_BaselineSeconds, g_DeviceSeconds * 1e6, g_BaselineSeconds * 1e6,
            g_DeviceDraws);
    CD3D9Context::Instance().SetBackend(nullptr);
    return 0;
}
