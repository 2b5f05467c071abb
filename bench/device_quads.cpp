// 10,000 textured quads from 8 textures a frame pushed through the device wrapper (CD3D9Device on
// the OpenGL device), against a hand-written GL 3.3 loop that puts the same vertices into one
// buffer and draws them with 8 draws. Both run on the same window and driver (headless with
// SDL_VIDEODRIVER=offscreen); each has a GL context of its own so neither disturbs the other's
// state. Measured: the CPU time of submitting a frame; the GPU wait after it is excluded.
// The baseline speaks GL directly, which is why this program (and only it) includes SDL and GL.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "os/gl_device.h"

#include <SDL.h>
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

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
    static const std::vector<os::RenderVertex> vertices = [] {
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

// Counts the draws that reach the backend, passing everything through.
class CountingDevice : public os::IRenderDevice
{
public:
    explicit CountingDevice(os::IRenderDevice& inner) : m_Inner(inner) {}
    int m_Draws = 0;

    int32_t CreateOrReset(void* w, int a, int b, bool f) override { return m_Inner.CreateOrReset(w, a, b, f); }
    bool HasDevice() const override { return m_Inner.HasDevice(); }
    void ReleaseDevice() override { m_Inner.ReleaseDevice(); }
    int32_t GetCaps(os::DeviceCaps& c) override { return m_Inner.GetCaps(c); }
    int32_t TestCooperativeLevel() override { return m_Inner.TestCooperativeLevel(); }
    std::vector<os::DisplayMode> EnumerateDisplayModes() override { return m_Inner.EnumerateDisplayModes(); }
    void SetRenderState(os::RenderState s, uint32_t v) override { m_Inner.SetRenderState(s, v); }
    void SetTextureStageState(uint32_t s, uint32_t t, uint32_t v) override { m_Inner.SetTextureStageState(s, t, v); }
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
        ++m_Draws;
        return m_Inner.DrawPrimitiveUP(t, n, v, s);
    }
    int32_t Present() override { return m_Inner.Present(); }
    int32_t CreateEventQuery(os::QueryHandle& q) override { return m_Inner.CreateEventQuery(q); }
    void IssueQuery(os::QueryHandle q) override { m_Inner.IssueQuery(q); }
    int32_t GetQueryData(os::QueryHandle q, bool f) override { return m_Inner.GetQueryData(q, f); }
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
    int32_t CreateProgram(const std::string& v, const std::string& f, os::ProgramHandle& p, std::string& l) override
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

// The baseline: its own context, its own objects, the same vertices in one buffer, 8 draws.
#define BASELINE_GL(X)                                                                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                     \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                 \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                 \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                               \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                     \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                     \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                               \
    X(PFNGLENABLEPROC, Enable)                                                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                       \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                         \
    X(PFNGLCLEARPROC, Clear)                                                                               \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                     \
    X(PFNGLFINISHPROC, Finish)

struct Baseline
{
#define BASELINE_MEMBER(type, name) type name = nullptr;
    BASELINE_GL(BASELINE_MEMBER)
#undef BASELINE_MEMBER
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint textures[kTextures] = {};
    GLuint buffer = 0;
    bool ok = false;

    Baseline()
    {
        window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
            return;
        context = SDL_GL_CreateContext(window);
        if (context == nullptr)
            return;
        bool loaded = true;
#define BASELINE_LOAD(type, name)                                                                          \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                     \
    loaded = loaded && name != nullptr;
        BASELINE_GL(BASELINE_LOAD)
#undef BASELINE_LOAD
        if (!loaded)
            return;
        const char* vs = "#version 330 core\n"
                         "layout(location=0) in vec4 p; layout(location=1) in vec4 c; layout(location=2) in vec2 t;\n"
                         "uniform vec3 target; out vec4 vc; out vec2 vt;\n"
                         "void main() { gl_Position = vec4((p.x + 0.5) * target.x - 1.0,"
                         " ((p.y + 0.5) * target.y - 1.0) * target.z, 0.0, 1.0); vc = c; vt = t; }\n";
        const char* fs = "#version 330 core\n in vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;\n"
                         "void main() { o = vc * texture(s, vt); }\n";
        const GLuint program = CreateProgram();
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}})
        {
            const GLuint shader = CreateShader(kind);
            ShaderSource(shader, 1, &text, nullptr);
            CompileShader(shader);
            AttachShader(program, shader);
        }
        LinkProgram(program);
        UseProgram(program);
        Uniform3f(GetUniformLocation(program, "target"), 2.0f / kWidth, 2.0f / kHeight, -1.0f);
        GLuint vao = 0;
        GenVertexArrays(1, &vao);
        BindVertexArray(vao);
        GenBuffers(1, &buffer);
        BindBuffer(GL_ARRAY_BUFFER, buffer);
        VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
        VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 32, reinterpret_cast<void*>(16));
        VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
        for (GLuint i = 0; i < 3; ++i)
            EnableVertexAttribArray(i);
        GenTextures(kTextures, textures);
        for (int t = 0; t < kTextures; ++t)
        {
            const std::vector<uint8_t> pixels = TexturePixels(t);
            BindTexture(GL_TEXTURE_2D, textures[t]);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        }
        Enable(GL_BLEND);
        BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
        Viewport(0, 0, kWidth, kHeight);
        SDL_GL_SetSwapInterval(0);
        ok = true;
    }
    void MakeCurrent() { SDL_GL_MakeCurrent(window, context); }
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
    Baseline& gl = TheBaseline();
    if (!gl.ok)
    {
        state.SkipWithError("no GL context");
        return;
    }
    gl.MakeCurrent();
    const std::vector<os::RenderVertex>& vertices = FrameVertices();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(os::RenderVertex)),
                      vertices.data(), GL_STREAM_DRAW);
        for (int t = 0; t < kTextures; ++t)
        {
            gl.BindTexture(GL_TEXTURE_2D, gl.textures[t]);
            gl.DrawArrays(GL_TRIANGLES, t * kQuadsPerTexture * 6, kQuadsPerTexture * 6);
        }
        const auto end = Clock::now();
        gl.Finish();
        SDL_GL_SwapWindow(gl.window);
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
    if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr)
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_DeviceSeconds > 0 && g_BaselineSeconds > 0)
        std::printf("device/hand-written GL CPU time per frame: %.3f (%.1f us against %.1f us), backend draws %d\n",
                    g_DeviceSeconds / g_BaselineSeconds, g_DeviceSeconds * 1e6, g_BaselineSeconds * 1e6,
                    g_DeviceDraws);
    CD3D9Context::Instance().SetBackend(nullptr);
    return 0;
}
