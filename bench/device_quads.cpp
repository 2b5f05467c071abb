// Textured quads from 8 textures a frame pushed through the device wrapper (CD3D9Device on the
// OpenGL device), against a hand-written GL 3.3 loop that puts the same vertices into one buffer
// and draws them with 8 draws; 1,000 and 10,000 quads. Both run on the same driver (headless with
// SDL_VIDEODRIVER=offscreen), each with a GL context of its own so neither disturbs the other's
// state. A frame is timed whole, through present and the wait for the GPU on both sides; the
// main-thread CPU time per frame is reported beside the wall time (the figure a laptop feels).
// Targets: wall time at most 1.2, main-thread CPU at most 1.5. Both sides' pixels must be equal.

#include "bench/CountingRenderDevice.h"
#include "bench/Interleaved.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "os/gl_device.h"
#include "os/gl_reference_quads.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kMaxQuads = 10000;
constexpr int kTextures = 8;

using ob::graphics::CD3D9Context;
using ob::graphics::CD3D9Device;

// The frame's vertices, quad by quad, shifted by -0.5 as the renderer does.
const std::vector<os::RenderVertex>& FrameVertices()
{
    static const std::vector<os::RenderVertex> vertices = []
    {
        std::vector<os::RenderVertex> v(kMaxQuads * 6);
        for (int q = 0; q < kMaxQuads; ++q)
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
    ~Engine()
    {
        device.reset();
        CD3D9Context::Instance().SetBackend(nullptr);
    }
    void MakeCurrent() { CD3D9Context::Instance().CreateOrReset(nullptr, kWidth, kHeight, false); }

    void Draw(int quads)
    {
        const std::vector<os::RenderVertex>& vertices = FrameVertices();
        const int perTexture = quads / kTextures;
        device->BeginScene();
        counting.m_Draws = 0;
        for (int q = 0; q < quads; ++q)
        {
            device->SetPendingTexture(0, textures[q / perTexture]);
            device->PushVertices(os::kTriangleList, &vertices[q * 6], 6);
        }
    }
};

// The baseline: a hand-written GL loop with its own context (os/gl_reference_quads.h).
struct Baseline
{
    std::unique_ptr<os::GlReferenceQuads> gl = os::CreateGlReferenceQuads(kWidth, kHeight);

    Baseline()
    {
        if (gl)
            for (int t = 0; t < kTextures; ++t)
                gl->AddTexture(32, 32, TexturePixels(t).data());
    }
    void Draw(int quads)
    {
        const std::vector<uint32_t> runs(kTextures, static_cast<uint32_t>(quads / kTextures * 6));
        gl->DrawFrame(FrameVertices().data(), static_cast<uint32_t>(quads * 6), runs);
    }
};

uint64_t PixelDigest(const std::vector<uint8_t>& bgra)
{
    return bench::WordDigest(bgra.data(), bgra.size());
}

void CompareFrames(bench::Comparisons& runs, Engine& engine, Baseline& baseline, int quads)
{
    bench::Side ours{"CD3D9Device: BeginScene, pushes, Present",
                     [&]() -> uint64_t
                     {
                         engine.Draw(quads);
                         engine.device->Present();
                         return 1;
                     },
                     {},
                     {},
                     [&]() -> uint64_t
                     {
                         // One more frame, read back before it is presented.
                         engine.Draw(quads);
                         engine.device->Flush();
                         std::vector<uint8_t> pixels;
                         uint32_t width = 0, height = 0;
                         const bool read = engine.counting.ReadTarget(0, pixels, width, height);
                         engine.device->Present();
                         return read ? PixelDigest(pixels) : 0;
                     },
                     [&] { engine.MakeCurrent(); }};
    bench::Side base{"hand-written GL: clear, upload, 8 draws, finish, swap",
                     [&]() -> uint64_t
                     {
                         baseline.Draw(quads);
                         baseline.gl->FinishFrame();
                         return 1;
                     },
                     {},
                     {},
                     [&]() -> uint64_t
                     {
                         baseline.Draw(quads);
                         const uint64_t digest = PixelDigest(baseline.gl->ReadBackBuffer());
                         baseline.gl->FinishFrame();
                         return digest;
                     },
                     [&] { baseline.gl->MakeCurrent(); }};
    runs.Compare("device frame, " + std::to_string(quads) + " quads", ours, base,
                 {.wall = 1.2, .cpu = 1.5, .showCpu = true});
    std::printf("  backend draws per frame: %d\n", engine.counting.m_Draws);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    Engine engine;
    Baseline baseline;
    if (!engine.ok || !baseline.gl)
    {
        runs.Fail("no GL device (set SDL_VIDEODRIVER=offscreen without a display)");
        return runs.ExitCode();
    }
    CompareFrames(runs, engine, baseline, 1000);
    CompareFrames(runs, engine, baseline, 10000);
    return runs.ExitCode();
}
