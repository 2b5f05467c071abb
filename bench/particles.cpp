// A particle system held at 512 live particles, run each frame as its owners run it
// (UpdateParticles, Emit (16), Draw into the renderer's batch), against writing the same 512 quads'
// vertices into the device's batch directly. Both on the same renderer and OpenGL device (headless
// with SDL_VIDEODRIVER=offscreen), in the same run, in turn. Measured: a frame up to the batch flush;
// present and the GPU wait stay outside. Figure: system frame / direct quads (target at most 2);
// both must put the same draws and triangles into the backend.
// The program also counts heap allocations per frame in the steady state (expected: 0).

#include "bench/CountingRenderDevice.h"
#include "bench/Interleaved.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CParticleSystem.h"
#include "os/clock.h"
#include "os/gl_device.h"
#include "testing/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

using namespace ob::graphics;

struct Engine
{
    std::unique_ptr<os::IRenderDevice> gl = os::CreateGlRenderDevice();
    bench::CountingDevice counting{*gl};
    std::unique_ptr<CRenderer> renderer;
    std::shared_ptr<CTexture> texture;
    os::FakeClock clock{1000};
    ob::core::CTimeSystem time{clock};
    std::unique_ptr<CParticleSystem> system;
    std::vector<os::RenderVertex> direct;
    bool ok = false;

    Engine()
    {
        renderer = bench::MakeCountingRenderer(counting, kWidth, kHeight);
        if (CD3D9Context::Instance().m_Device == nullptr)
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

// One frame of the system as its owners run it, up to the batch flush.
void SystemFrame(Engine& e)
{
    e.system->UpdateParticles(16);
    e.system->Emit(16);
    e.system->Draw(*e.renderer);
    e.renderer->Device().Flush();
}

// The same 512 quads written straight into the batch: the floor a frame cannot go below.
void DirectFrame(Engine& e)
{
    CRenderer& renderer = *e.renderer;
    const Particle* particles = e.system->Particles();
    const ob::res::TexRect uv = e.texture->GetFrameRect(0);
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
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    {
        Engine& e = TheEngine();
        if (!e.ok)
            runs.Fail("no GL device (set SDL_VIDEODRIVER=offscreen without a display)");
        else
        {
            // Each unit is one frame between BeginFrame and Present, which stay outside the timed
            // window; the digest is what reached the backend: draws and triangles.
            uint64_t allocations = 0, frames = 0, before = 0;
            const auto drawn = [&e]
            { return (uint64_t(e.counting.m_Draws) << 32) | e.counting.m_Primitives; };
            bench::Side system{"UpdateParticles, Emit, Draw, flush",
                               [&]
                               {
                                   SystemFrame(e);
                                   return drawn();
                               },
                               [&]
                               {
                                   e.renderer->BeginFrame();
                                   e.counting.m_Draws = 0;
                                   e.counting.m_Primitives = 0;
                                   before = testing_support::AllocationCount();
                               },
                               [&]
                               {
                                   allocations += testing_support::AllocationCount() - before;
                                   ++frames;
                                   e.renderer->Device().Present();
                               }};
            bench::Side direct{"the same 512 quads written into the batch, flush",
                               [&]
                               {
                                   DirectFrame(e);
                                   return drawn();
                               },
                               [&]
                               {
                                   e.renderer->BeginFrame();
                                   e.counting.m_Draws = 0;
                                   e.counting.m_Primitives = 0;
                               },
                               [&] { e.renderer->Device().Present(); }};
            runs.Compare("particle system frame, 512 live particles", system, direct,
                         {.wall = 2.0, .cpu = 2.0, .showCpu = true});
            std::printf("  live particles %d; heap allocations per frame %.2f (expected 0)\n",
                        e.system->LiveCount(), frames ? double(allocations) / double(frames) : -1.0);
            if (e.system->LiveCount() != 512)
                runs.Fail("the system did not hold 512 live particles");
        }
    }
    TheEngine().system.reset();
    TheEngine().texture.reset();
    TheEngine().renderer.reset();
    CD3D9Context::Instance().SetBackend(nullptr);
    return runs.ExitCode();
}
