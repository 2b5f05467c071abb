// 10,000 textured quads from 8 textures a frame drawn as image handles (CImage::Draw through the
// renderer: a transform, a rectangular clip, the state stacks and the device's batch on the OpenGL
// device), against a hand-written GL 3.3 loop that builds the same transformed vertices each frame
// and draws them with 8 draws. Both run in the same process (headless with
// SDL_VIDEODRIVER=offscreen), each with its own GL context. Measured: the CPU time of building and
// submitting a frame; the GPU wait after it is excluded.

#include "bench/CountingRenderDevice.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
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

using namespace ob::graphics;

std::vector<uint8_t> TexturePixels(int index)
{
    std::vector<uint8_t> p(32 * 32 * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * (index + 3));
    return p;
}

FloatRect QuadRect(int q)
{
    return {static_cast<float>((q * 37) % (kWidth / 2 - 32)),
            static_cast<float>((q * 53) % (kHeight / 2 - 32)), 32, 32};
}

// The frame's transform: scale by 1.5, then move by (20, 10).
ob::misc::FloatMatrix FrameTransform()
{
    ob::misc::FloatMatrix m;
    m.m00 = 1.5f;
    m.m11 = 1.5f;
    m.m20 = 20.0f;
    m.m21 = 10.0f;
    return m;
}

using bench::CountingDevice;

struct Engine
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    CountingDevice counting{*gl};
    std::unique_ptr<CRenderer> renderer;
    std::vector<std::shared_ptr<CTexture>> textures;
    std::vector<CImage> images;
    bool ok = false;

    Engine()
    {
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(&counting);
        renderer = std::make_unique<CRenderer>(context);
        renderer->m_Width = kWidth;
        renderer->m_Height = kHeight;
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->InitGraphics();
        if (context.m_Device == nullptr)
            return;
        for (int t = 0; t < kTextures; ++t)
        {
            auto texture = std::make_shared<CTexture>(new CSurface(32, 32, 0), nullptr, nullptr);
            texture->m_Surface->CreateTexture();
            const std::vector<uint8_t> pixels = TexturePixels(t);
            texture->m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(pixels.data()));
            textures.push_back(texture);
            images.emplace_back(texture);
            images.back().m_Color = {255, 255, 255, 128};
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

struct Baseline
{
    std::unique_ptr<os::GlReferenceQuads> gl = os::CreateGlReferenceQuads(kWidth, kHeight);
    std::vector<uint32_t> runs = std::vector<uint32_t>(kTextures, kQuadsPerTexture * 6);
    std::vector<os::RenderVertex> vertices = std::vector<os::RenderVertex>(kQuads * 6);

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

double g_RendererSeconds = 0;
double g_BaselineSeconds = 0;
int g_RendererDraws = 0;

using Clock = std::chrono::steady_clock;

void BM_FrameQuads(benchmark::State& state)
{
    Engine& engine = TheEngine();
    if (!engine.ok)
    {
        state.SkipWithError("no GL device");
        return;
    }
    engine.MakeCurrent();
    CRenderer& renderer = *engine.renderer;
    const ob::misc::FloatMatrix transform = FrameTransform();
    const ob::misc::FloatMatrix identity;
    const ob::misc::FloatVector clip[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        renderer.BeginFrame();
        engine.counting.m_Draws = 0;
        renderer.PushState();
        renderer.StateStack().PushClipQuad(clip);
        renderer.StateStack().MultiplyTransform(transform);
        for (int q = 0; q < kQuads; ++q)
            engine.images[static_cast<size_t>(q / kQuadsPerTexture)].Draw(renderer, QuadRect(q), identity);
        renderer.PopState();
        renderer.Device().Flush();
        const auto end = Clock::now();
        g_RendererDraws = engine.counting.m_Draws;
        renderer.Device().Present(); // the GPU wait, outside the measured time
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    state.counters["backend_draws"] = g_RendererDraws;
    g_RendererSeconds = total / static_cast<double>(frames);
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
    const ob::misc::FloatMatrix m = FrameTransform();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (int q = 0; q < kQuads; ++q)
        {
            const FloatRect r = QuadRect(q);
            const float xs[6] = {r.x, r.x + r.width, r.x, r.x, r.x + r.width, r.x + r.width};
            const float ys[6] = {r.y, r.y, r.y + r.height, r.y + r.height, r.y, r.y + r.height};
            for (int i = 0; i < 6; ++i)
            {
                os::RenderVertex& v = baseline.vertices[static_cast<size_t>(q * 6 + i)];
                const ob::misc::FloatVector p = m.Transform({xs[i], ys[i]});
                v.x = p.x - 0.5f;
                v.y = p.y - 0.5f;
                v.diffuse = 0x80FFFFFF;
                v.u = (xs[i] - r.x) / r.width;
                v.v = (ys[i] - r.y) / r.height;
            }
        }
        baseline.gl->DrawFrame(baseline.vertices.data(), static_cast<uint32_t>(baseline.vertices.size()),
                               baseline.runs);
        const auto end = Clock::now();
        baseline.gl->FinishFrame();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    g_BaselineSeconds = total / static_cast<double>(frames);
}

BENCHMARK(BM_FrameQuads)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HandWrittenGl)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_RendererSeconds > 0 && g_BaselineSeconds > 0)
        std::printf(
            "renderer/hand-written GL CPU time per frame: %.3f (%.1f us against %.1f us), backend draws %d\n",
            g_RendererSeconds / g_BaselineSeconds, g_RendererSeconds * 1e6, g_BaselineSeconds * 1e6,
            g_RendererDraws);
    TheEngine().images.clear();
    TheEngine().textures.clear();
    TheEngine().renderer.reset();
    CD3D9Context::Instance().SetBackend(nullptr);
    return 0;
}
