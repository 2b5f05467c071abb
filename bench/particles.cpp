// A particle system held at 512 live particles, run each frame as its owners run it
// (UpdateParticles, Emit (16), Draw into the renderer's batch), against writing the same 512 quads'
// vertices into the device's batch directly. Both on the same renderer and OpenGL device (headless
// with SDL_VIDEODRIVER=offscreen), in the same run. Measured: the CPU time of a frame up to the
// batch flush; the GPU wait is excluded. Figure: system frame / direct quads (target at most 2).
// The program also counts heap allocations per frame in the steady state (expected: 0).

#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CParticleSystem.h"
#include "os/clock.h"
#include "os/gl_device.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// The counting operators pair malloc with free; g++ cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace
{
std::atomic<uint64_t> g_Allocations{0};
}

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

using namespace ob::graphics;
using Clock = std::chrono::steady_clock;

struct Engine
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    std::unique_ptr<CRenderer> renderer;
    std::shared_ptr<CTexture> texture;
    os::FakeClock clock{1000};
    ob::core::CTimeSystem time{clock};
    std::unique_ptr<CParticleSystem> system;
    std::vector<os::RenderVertex> direct;
    bool ok = false;

    Engine()
    {
        CD3D9Context& context = CD3D9Context::Instance();
        context.SetBackend(gl.get());
        renderer = std::make_unique<CRenderer>(context);
        renderer->m_Width = kWidth;
        renderer->m_Height = kHeight;
        renderer->SetSourceSize(kWidth, kHeight);
        renderer->InitGraphics();
        if (context.m_Device == nullptr)
            return;
        texture = std::make_shared<CTexture>(new CSurface(16, 16, 0), nullptr, nullptr);
        texture->m_Surface->CreateTexture();
        std::vector<uint32_t> pixels(16 * 16, 0x80FFFFFFu);
        texture->m_Surface->UploadPixels(pixels.data());

        system = std::make_unique<CParticleSystem>(time.CreateTimer(nullptr));
        ParticleDesc& d = system->m_Desc;
        d.m_Flags = kParticleEndless | kParticleAdditive;
        d.m_Emission = 5000;
        d.m_MaxLifeParticles = 512;
        d.m_LifeTimeMax = d.m_LifeTimeMin = 60000;
        d.m_StartSpeedMax = 60;
        d.m_StartSpeedMin = 20;
        d.m_Spread = 6.28f;
        d.m_GravMax = d.m_GravMin = 5;
        d.m_EmiterSize[0] = d.m_EmiterSize[1] = 200;
        d.m_Size[0] = d.m_Size[1] = d.m_Size[2] = 1;
        d.m_Spin[1] = 1;
        d.m_Spin[2] = 2;
        system->UseTexture(texture);
        system->SetEmitterPosition(kWidth / 2.0f, kHeight / 2.0f);
        for (int i = 0; i < 20 && system->LiveCount() < 512; ++i)
            system->Update(16);
        direct.resize(512 * 6);
        ok = system->LiveCount() == 512;
    }
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

double g_SystemSeconds = 0;
double g_DirectSeconds = 0;
double g_AllocationsPerFrame = -1;

void BM_ParticleSystemFrame(benchmark::State& state)
{
    Engine& e = TheEngine();
    if (!e.ok)
    {
        state.SkipWithError("no GL device");
        return;
    }
    CRenderer& renderer = *e.renderer;
    double total = 0;
    int64_t frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        renderer.BeginFrame();
        const uint64_t before = g_Allocations.load();
        const auto start = Clock::now();
        e.system->UpdateParticles(16);
        e.system->Emit(16);
        e.system->Draw(renderer);
        renderer.Device().Flush();
        const auto end = Clock::now();
        allocations += g_Allocations.load() - before;
        renderer.Device().Present();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    state.counters["live"] = e.system->LiveCount();
    g_SystemSeconds = total / static_cast<double>(frames);
    g_AllocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_DirectQuads(benchmark::State& state)
{
    Engine& e = TheEngine();
    if (!e.ok)
    {
        state.SkipWithError("no GL device");
        return;
    }
    CRenderer& renderer = *e.renderer;
    const Particle* particles = e.system->Particles();
    const ob::res::TexRect uv = e.texture->GetFrameRect(0);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        renderer.BeginFrame();
        const auto start = Clock::now();
        for (int i = 0; i < 512; ++i)
        {
            const Particle& p = particles[i];
            const float x0 = p.m_Position.x - 8, x1 = p.m_Position.x + 8;
            const float y0 = p.m_Position.y - 8, y1 = p.m_Position.y + 8;
            const float xs[6] = {x0, x1, x0, x0, x1, x1};
            const float ys[6] = {y0, y0, y1, y1, y0, y1};
            const float us[6] = {uv.m_Left, uv.m_Right, uv.m_Left, uv.m_Left, uv.m_Right, uv.m_Right};
            const float vs[6] = {uv.m_Top, uv.m_Top, uv.m_Bottom, uv.m_Bottom, uv.m_Top, uv.m_Bottom};
            for (int k = 0; k < 6; ++k)
            {
                os::RenderVertex& v = e.direct[static_cast<size_t>(i * 6 + k)];
                v.x = xs[k] - 0.5f;
                v.y = ys[k] - 0.5f;
                v.diffuse = 0xFFFFFFFF;
                v.u = us[k];
                v.v = vs[k];
            }
        }
        renderer.PrepareTexturedDraw(e.texture->m_Surface);
        renderer.Device().SetPendingBlend(BlendAdditive);
        renderer.Device().PushVertices(os::kTriangleList, e.direct.data(),
                                       static_cast<uint32_t>(e.direct.size()));
        renderer.Device().Flush();
        const auto end = Clock::now();
        renderer.Device().Present();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    g_DirectSeconds = total / static_cast<double>(frames);
}

BENCHMARK(BM_ParticleSystemFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_DirectQuads)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_SystemSeconds > 0 && g_DirectSeconds > 0)
        std::printf("particle system frame/direct quads: %.3f (%.1f us against %.1f us); allocations per "
                    "frame %.2f\n",
                    g_SystemSeconds / g_DirectSeconds, g_SystemSeconds * 1e6, g_DirectSeconds * 1e6,
                    g_AllocationsPerFrame);
    TheEngine().system.reset();
    TheEngine().texture.reset();
    TheEngine().renderer.reset();
    CD3D9Context::Instance().SetBackend(nullptr);
    return 0;
}
