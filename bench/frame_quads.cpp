// 96, 1,000 and 10,000 textured quads from 8 textures a frame drawn as image handles (CImage::Draw through
// the renderer: a transform, a rectangular clip, the state stacks and the device's batch on the OpenGL
// device), against a hand-written GL 3.3 loop that builds the same transformed vertices each frame
// and draws them with 8 draws. Both run in the same process (headless with
// SDL_VIDEODRIVER=offscreen), each with its own GL context. A frame is timed whole, through present
// and the wait for the GPU; main-thread CPU per frame is reported beside the wall time. Targets:
// wall at most 1.2, CPU at most 1.5. Both sides' pixels must be equal.

#include "bench/CountingRenderDevice.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "os/gl_device.h"
#include "os/gl_reference_quads.h"

#include "bench/Interleaved.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Size of the render target on both sides: the renderer, the reference loop and the clip quad all
// take it from here, so the read-back images have the same dimensions.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 10000; // at most
constexpr int kTextures = 8;

using namespace ob::graphics;

// Byte i is i * (index + 3) cut to its low 8 bits, so the textures differ by their step: for index
// 0, byte 86 is 258, stored as 2. Both sides upload the result for the same index, which equal
// pixels depend on.
std::vector<uint8_t> TexturePixels(int index)
{
    std::vector<uint8_t> p(32 * 32 * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<uint8_t>(i * (index + 3));
    return p;
}

// Spreads 32 x 32 quads over the upper left quarter of the target, with x from 0 to 479 and y from
// 0 to 351. Quad 13 sits at 481 % 480 = 1 and 689 % 352 = 337. After the frame's transform the far
// edges reach at most 786.5 and 584.5, inside the 1024 x 768 target.
FloatRect QuadRect(int q)
{
    return {static_cast<float>((q * 37) % (kWidth / 2 - 32)),
            static_cast<float>((q * 53) % (kHeight / 2 - 32)), 32, 32};
}

// The frame's transform: scale by 1.5, then move by (20, 10).
ob::misc::FloatMatrix FrameTransform()
{
    // The other terms keep the matrix's defaults. A point (10, 20) lands on (35, 40).
    ob::misc::FloatMatrix m;
    m.m00 = 1.5f;
    m.m11 = 1.5f;
    m.m20 = 20.0f;
    m.m21 = 10.0f;
    return m;
}

using bench::CountingDevice;

// State of the renderer's side. The counting device holds a reference to the GL device, so gl must
// stay declared before it. ok turns true only after the textures and images exist; main checks it
// before drawing anything.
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
        renderer = bench::MakeCountingRenderer(counting, kWidth, kHeight);
        if (CD3D9Context::Instance().m_Device == nullptr)
            return;
        for (int t = 0; t < kTextures; ++t)
        {
            auto texture = std::make_shared<CTexture>(new CSurface(32, 32, 0), nullptr, nullptr);
            texture->m_Surface->CreateTexture();
            const std::vector<uint8_t> pixels = TexturePixels(t);
            texture->m_Surface->UploadPixels(reinterpret_cast<const uint32_t*>(pixels.data()));
            textures.push_back(texture);
            images.emplace_back(texture);
            // 128 is the 0x80 in the baseline's diffuse colour 0x80FFFFFF; change both together or
            // the pixels differ.
            images.back().m_Color = {255, 255, 255, 128};
        }
        ok = true;
    }
    // Handed to the comparison as the renderer side's switch-over step, since the baseline has a
    // GL context of its own in the same process.
    void MakeCurrent() { CD3D9Context::Instance().CreateOrReset(nullptr, kWidth, kHeight, false); }
};

// Built on the first call and destroyed after main returns, which is why main empties it by hand
// before it ends.
Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// State of the hand-written side. gl may be null, in which case no textures are added and main
// reports the failure.
struct Baseline
{
    std::unique_ptr<os::GlReferenceQuads> gl = os::CreateGlReferenceQuads(kWidth, kHeight);
    // Room for 60,000 vertices, allocated once so that a timed frame does not pay for it. A frame
    // of more than kQuads quads would write past the end.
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

// The renderer's frame: image handles under a transform and a clip.
void DrawRendererFrame(Engine& engine, int quads)
{
    CRenderer& renderer = *engine.renderer;
    const ob::misc::FloatMatrix transform = FrameTransform();
    const ob::misc::FloatMatrix identity;
    const ob::misc::FloatVector clip[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    // The quad count must be a multiple of 8. 96 gives 12 quads a texture, so q / 12 runs from 0
    // to 7; with 100 the quotient would reach 8, past the last image, and below 8 the division
    // would be by zero.
    const int perTexture = quads / kTextures;
    renderer.BeginFrame();
    // Reset for each frame, so the figure printed after a comparison is that of the last frame
    // drawn, not a running total.
    engine.counting.m_Draws = 0;
    renderer.PushState();
    renderer.StateStack().PushClipQuad(clip);
    renderer.StateStack().MultiplyTransform(transform);
    for (int q = 0; q < quads; ++q)
        engine.images[static_cast<size_t>(q / perTexture)].Draw(renderer, QuadRect(q), identity);
    renderer.PopState();
    // Pushes out what is still batched, so the draws are counted and the target is complete before
    // it is read or presented.
    renderer.Device().Flush();
}

// The hand-written frame: the same transformed vertices built in a loop, one upload, 8 draws.
void DrawBaselineFrame(Baseline& baseline, int quads)
{
    const ob::misc::FloatMatrix m = FrameTransform();
    for (int q = 0; q < quads; ++q)
    {
        const FloatRect r = QuadRect(q);
        // Two triangles: top left, top right, bottom left, then bottom left, top right, bottom
        // right.
        const float xs[6] = {r.x, r.x + r.width, r.x, r.x, r.x + r.width, r.x + r.width};
        const float ys[6] = {r.y, r.y, r.y + r.height, r.y + r.height, r.y, r.y + r.height};
        for (int i = 0; i < 6; ++i)
        {
            os::RenderVertex& v = baseline.vertices[static_cast<size_t>(q * 6 + i)];
            const ob::misc::FloatVector p = m.Transform({xs[i], ys[i]});
            // The half pixel comes off after the transform, so it is not scaled: corner (0, 0)
            // becomes (20, 10), then (19.5, 9.5).
            v.x = p.x - 0.5f;
            v.y = p.y - 0.5f;
            v.diffuse = 0x80FFFFFF;
            v.u = (xs[i] - r.x) / r.width;
            v.v = (ys[i] - r.y) / r.height;
        }
    }
    // Vertices per texture, in texture order: 96 quads give eight runs of 72, which add up to the
    // 576 vertices uploaded.
    const std::vector<uint32_t> runs(kTextures, static_cast<uint32_t>(quads / kTextures * 6));
    baseline.gl->DrawFrame(baseline.vertices.data(), static_cast<uint32_t>(quads * 6), runs);
}

void CompareFrames(bench::Comparisons& runs, Engine& engine, Baseline& baseline, int quads)
{
    bench::Side ours{"image handles through the renderer, to Present",
                     [&]() -> uint64_t
                     {
                         // The timed frame returns a constant, as the baseline's does; the pixels
                         // are compared through the separate callable below, which keeps the
                         // read-back out of this one.
                         DrawRendererFrame(engine, quads);
                         engine.renderer->Device().Present();
                         return 1;
                     },
                     {},
                     {},
                     [&]() -> uint64_t
                     {
                         DrawRendererFrame(engine, quads);
                         std::vector<uint8_t> pixels;
                         uint32_t width = 0, height = 0;
                         // Read before Present, because a back buffer's contents are not
                         // dependable after a swap. A failed read reports 0 in place of a digest.
                         const bool read = engine.counting.ReadTarget(0, pixels, width, height);
                         engine.renderer->Device().Present();
                         return read ? bench::WordDigest(pixels.data(), pixels.size()) : 0;
                     },
                     [&] { engine.MakeCurrent(); }};
    bench::Side base{"hand-written GL: vertices, upload, 8 draws, finish, swap",
                     [&]() -> uint64_t
                     {
                         DrawBaselineFrame(baseline, quads);
                         baseline.gl->FinishFrame();
                         return 1;
                     },
                     {},
                     {},
                     [&]() -> uint64_t
                     {
                         DrawBaselineFrame(baseline, quads);
                         // Likewise read before FinishFrame, which swaps.
                         const std::vector<uint8_t> pixels = baseline.gl->ReadBackBuffer();
                         baseline.gl->FinishFrame();
                         return bench::WordDigest(pixels.data(), pixels.size());
                     },
                     [&] { baseline.gl->MakeCurrent(); }};
    runs.Compare("renderer frame, " + std::to_string(quads) + " quads", ours, base,
                 {.wall = 1.2, .cpu = 1.5, .showCpu = true});
    std::printf("  backend draws per frame: %d\n", engine.counting.m_Draws);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    {
        Engine& engine = TheEngine();
        Baseline& baseline = TheBaseline();
        if (!engine.ok || !baseline.gl)
            runs.Fail("no GL device (set SDL_VIDEODRIVER=offscreen without a display)");
        else
        {
            CompareFrames(runs, engine, baseline, 96);
            CompareFrames(runs, engine, baseline, 1000);
            CompareFrames(runs, engine, baseline, 10000);
        }
    }
    // The images go first, then the textures they were made from, then the renderer, all while the
    // GL device still exists. The shared context lets go of the backend last, before the static
    // engine destroys it.
    TheEngine().images.clear();
    TheEngine().textures.clear();
    TheEngine().renderer.reset();
    CD3D9Context::Instance().SetBackend(nullptr);
    return runs.ExitCode();
}
