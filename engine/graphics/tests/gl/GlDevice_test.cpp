// The device wrapper on the OpenGL device, headless: what is drawn is read back with glReadPixels.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CSurface.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

using namespace ob::graphics;

// Tests index window readback as (y * kWidth + x) * 4, so this width is also the row length they
// rely on. The sides differ so that a swap of width and height shows up.
constexpr int kWidth = 16;
constexpr int kHeight = 8;

// Each test runs inside a scene that SetUp has opened. State and vertices go through the wrapper
// m_Device, which batches them, while textures, programs and readback go straight to m_Gl, the
// same device underneath. Work sent to m_Gl therefore does not wait its turn behind queued quads;
// a test that mixes the two has to flush at the right moment, as Read does.
class GlDevice : public ::testing::Test
{
protected:
    // The order matters: CreateOrReset makes the device that m_Gl borrows, and the wrapper is
    // built on the context only after that. A failed ASSERT here makes gtest skip the test body,
    // but TearDown still runs, with m_Device possibly null.
    void SetUp() override
    {
        m_Context.SetBackend(nullptr);
        ASSERT_TRUE(m_Context.CreateOrReset(nullptr, kWidth, kHeight, false)) << "no GL device";
        m_Gl = m_Context.m_Device;
        m_Device = std::make_unique<CD3D9Device>(m_Context);
        ASSERT_TRUE(m_Device->InitStates());
        ASSERT_TRUE(m_Device->BeginScene());
    }
    // The wrapper refers to the context, so it goes before the device is released. The context is
    // a singleton that outlives the fixture, hence the explicit release between tests.
    void TearDown() override
    {
        m_Device.reset();
        m_Context.ReleaseDevice(true);
    }

    // Returns a handle, or reports a failure through EXPECT, since ASSERT cannot be used in a
    // function that returns a value. With null bytes the texels are left unset, which suits
    // targets that are cleared before use.
    os::TextureHandle Texture(uint32_t w, uint32_t h, os::TextureFormat format, const void* bytes,
                              size_t size, bool target = false)
    {
        os::TextureHandle t = 0;
        EXPECT_EQ(m_Gl->CreateTexture(w, h, format, target, t), os::kRenderOk);
        if (bytes != nullptr)
        {
            os::LockedRect rect;
            uint32_t levelWidth = 0;
            EXPECT_EQ(m_Gl->LockTexture(t, os::kLockDiscard | os::kLockNoSysLock, rect, levelWidth),
                      os::kRenderOk);
            // One copy for all rows: the caller's data must have the row pitch of the locked
            // texture, for example 8 bytes for four R5G6B5 texels.
            std::memcpy(rect.bits, bytes, size);
            EXPECT_EQ(m_Gl->UnlockTexture(t), os::kRenderOk);
        }
        return t;
    }

    // A quad over (x, y, w, h) in target pixels, shifted by -0.5 as the renderer shifts.
    void PushQuad(float x, float y, float w, float h, uint32_t diffuse = 0xFFFFFFFF)
    {
        // Corner order is top left, top right, bottom left, then top right, bottom right, bottom
        // left, so the two triangles share one diagonal.
        const float xs[6] = {x, x + w, x, x + w, x + w, x};
        const float ys[6] = {y, y, y + h, y, y + h, y + h};
        os::RenderVertex v[6];
        for (int i = 0; i < 6; ++i)
        {
            v[i].x = xs[i] - 0.5f;
            v[i].y = ys[i] - 0.5f;
            v[i].diffuse = diffuse;
            // Taken from the unshifted corners, so u and v run exactly from 0 to 1 across the
            // quad; w and h must not be zero.
            v[i].u = (xs[i] - x) / w;
            v[i].v = (ys[i] - y) / h;
        }
        m_Device->PushVertices(os::kTriangleList, v, 6);
    }

    // Pushed quads may still wait in the batch, so they are flushed before the pixels are fetched.
    // The result is four bytes per pixel in the order blue, green, red, alpha; target 0 is the
    // window.
    std::vector<uint8_t> Read(os::TextureHandle target)
    {
        m_Device->Flush();
        std::vector<uint8_t> bytes;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(m_Gl->ReadTarget(target, bytes, w, h));
        return bytes;
    }

    // The target is set before the clear so that the clear lands on it and not on the one used
    // before.
    void UseTarget(os::TextureHandle target, uint32_t clearArgb)
    {
        m_Device->SetPendingRenderTarget(target);
        ob::misc::Color c;
        m_Device->Clear(ColorFromArgb(c, clearArgb));
    }

    testing_support::TempDir m_Dir;
    // Declared after m_Dir because its path is built from it; it is also destroyed first, while
    // the directory still exists.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CD3D9Context& m_Context = CD3D9Context::Instance();
    os::IRenderDevice* m_Gl = nullptr;
    std::unique_ptr<CD3D9Device> m_Device;
};

TEST_F(GlDevice, TextureDrawnOneToOneReadsBackEqualTopRowFirst)
{
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // 13 is odd, so the 64 bytes all differ modulo 256: pixel 0 is 7, 20, 33, 46 and row 1 starts
    // at 215. A swapped channel, row or column cannot go unnoticed.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 13 + 7);
    const os::TextureHandle texture =
        Texture(4, 4, os::TextureFormat::A8R8G8B8, pixels.data(), pixels.size());
    const os::TextureHandle target = Texture(4, 4, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    UseTarget(target, 0);
    // The alpha bytes vary too, so both blends are off; otherwise they would scale the colours and
    // the exact comparison would fail.
    m_Device->SetPendingBlend(BlendNone);
    m_Device->SetPendingAlphaBlend(AlphaBlendNone);
    m_Device->SetPendingTexture(0, texture);
    PushQuad(0, 0, 4, 4);
    EXPECT_EQ(Read(target), pixels);

    // The target samples upright: drawn again into the window, its top row is the window's.
    UseTarget(0, 0);
    // The texture is sampled only after the window has become the target, since GL leaves reading
    // from the texture being drawn to undefined.
    m_Device->SetPendingTexture(0, target);
    PushQuad(0, 0, 4, 4);
    const std::vector<uint8_t> window = Read(0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) // the window has no alpha to keep
                EXPECT_EQ(window[(y * kWidth + x) * 4 + c], pixels[(y * 4 + x) * 4 + c]) << x << "," << y;
}

TEST_F(GlDevice, FullTargetQuadCoversEachPixelOnce)
{
    const os::TextureHandle target = Texture(7, 5, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    struct Case
    {
        os::TextureHandle target;
        int width, height;
    };
    for (const Case& c : {Case{0, kWidth, kHeight}, Case{target, 7, 5}})
    {
        UseTarget(c.target, 0x00000000);
        m_Device->SetPendingBlend(BlendAdditive);
        // Additive with alpha 255: a pixel covered twice would read 0x80, a missed one 0.
        PushQuad(0, 0, static_cast<float>(c.width), static_cast<float>(c.height), 0xFF404040);
        const std::vector<uint8_t> bytes = Read(c.target);
        // Mismatches are counted so that a coverage error gives one failure per target, not one
        // per pixel.
        int wrong = 0;
        for (int i = 0; i < c.width * c.height; ++i)
            wrong += bytes[i * 4] != 0x40 || bytes[i * 4 + 1] != 0x40 || bytes[i * 4 + 2] != 0x40;
        EXPECT_EQ(wrong, 0) << "target " << c.target;
    }
}

TEST_F(GlDevice, NormalAndAdditiveBlends)
{
    const os::TextureHandle target = Texture(2, 1, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    UseTarget(target, 0xFF0000C8); // opaque blue 200
    m_Device->SetPendingBlend(BlendNormal);
    PushQuad(0, 0, 1, 1, 0x80FF0000); // red at alpha 128
    // The first quad may still be queued here. It must be drawn with the normal blend all the
    // same, so this change of state also tests that the batch is split.
    m_Device->SetPendingBlend(BlendAdditive);
    PushQuad(1, 0, 1, 1, 0x80FF0000);
    const std::vector<uint8_t> b = Read(target);
    // One step of tolerance for 8-bit rounding: 200 x 127/255 is 99.6, which may read as 99 or
    // 100.
    const auto near = [](int value, int expected) { return std::abs(value - expected) <= 1; };
    // Normal: red 255 x 128/255, blue 200 x 127/255; alpha additive: 128 x 128/255 + 255, saturated.
    EXPECT_TRUE(near(b[0], 100)) << int(b[0]);
    EXPECT_TRUE(near(b[1], 0)) << int(b[1]);
    EXPECT_TRUE(near(b[2], 128)) << int(b[2]);
    EXPECT_EQ(b[3], 255);
    // Additive: red 128 added to blue 200.
    EXPECT_TRUE(near(b[4], 200)) << int(b[4]);
    EXPECT_TRUE(near(b[6], 128)) << int(b[6]);
}

TEST_F(GlDevice, A8AndR5G6B5Formats)
{
    const uint8_t alpha[4] = {0, 64, 128, 255};
    const os::TextureHandle a8 = Texture(4, 1, os::TextureFormat::A8, alpha, sizeof alpha);
    const uint16_t rgb[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const os::TextureHandle r565 = Texture(4, 1, os::TextureFormat::R5G6B5, rgb, sizeof rgb);
    const os::TextureHandle target = Texture(4, 2, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    // A grey that neither row expects, so a pixel the quads miss cannot pass as drawn.
    UseTarget(target, 0x7F7F7F7F);
    m_Device->SetPendingBlend(BlendNone);
    m_Device->SetPendingAlphaBlend(AlphaBlendNone);
    m_Device->SetPendingTexture(0, a8);
    PushQuad(0, 0, 4, 1);
    m_Device->SetPendingTexture(0, r565);
    PushQuad(0, 1, 4, 1);
    const std::vector<uint8_t> b = Read(target);
    // The A8 row reads as black with the stored alpha. The R5G6B5 row reads as red, green, blue
    // and white, opaque, with blue as the first byte: 0xF800 becomes 0, 0, 255, 255.
    const uint8_t expected[32] = {0, 0, 0,   0,   0, 0,   0, 64,  0,   0, 0, 128, 0,   0,   0,   255,
                                  0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.end()), std::vector<uint8_t>(expected, expected + 32));

    // A lock without discard hands back the texels as they were uploaded.
    os::LockedRect rect;
    uint32_t levelWidth = 0;
    ASSERT_EQ(m_Gl->LockTexture(r565, 0, rect, levelWidth), os::kRenderOk);
    // The pitch is in bytes, four texels of two bytes, whereas levelWidth counts texels.
    EXPECT_EQ(rect.pitch, 8);
    EXPECT_EQ(levelWidth, 4u);
    EXPECT_EQ(std::memcmp(rect.bits, rgb, sizeof rgb), 0);
    EXPECT_EQ(m_Gl->UnlockTexture(r565), os::kRenderOk);
}

TEST_F(GlDevice, SurfacesUploadReadBackAndDxt)
{
    CSurface::ResetDeviceLimits();
    CSurface surface(3, 2, 0); // 3 texels: rows of 12 bytes
    ASSERT_EQ(surface.CreateTexture(), 0u);
    const uint32_t pixels[6] = {0xFF112233, 0x80445566, 0x00778899, 0xFFAABBCC, 0x01DDEEFF, 0x7F000000};
    ASSERT_TRUE(surface.UploadPixels(pixels));
    // ReadPixels fills m_Pixels, so the copy has to be allocated first.
    ASSERT_TRUE(surface.AllocatePixelCopy());
    surface.ReadPixels();
    EXPECT_EQ(std::memcmp(surface.m_Pixels.get(), pixels, sizeof pixels), 0);

    // One DXT1 block: colour 0 pure red (R5G6B5 0xF800), every index 0.
    CSurface dxt(4, 4, 0);
    // Set before CreateTexture, so that the texture and its memory size follow this format.
    dxt.m_Format = 11;
    ASSERT_EQ(dxt.CreateTexture(), 0u);
    // A 4 x 4 DXT1 block takes 8 bytes, against 64 for the same texels at 32 bits.
    EXPECT_EQ(dxt.m_MemorySize, 8u);
    // Colours are little-endian, so 0x00, 0xF8 is 0xF800. Colour 0 is greater than colour 1, which
    // selects the opaque four-colour mode, and index 0 gives every texel colour 0.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    ASSERT_TRUE(dxt.UploadData(block, sizeof block, 4, 4));
    const os::TextureHandle target = Texture(4, 4, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    UseTarget(target, 0);
    m_Device->SetPendingBlend(BlendNone);
    m_Device->SetPendingAlphaBlend(AlphaBlendNone);
    m_Device->SetPendingTexture(0, dxt.GetTexture());
    PushQuad(0, 0, 4, 4);
    const std::vector<uint8_t> b = Read(target);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((std::vector<uint8_t>(b.begin() + i * 4, b.begin() + i * 4 + 4)),
                  (std::vector<uint8_t>{0, 0, 255, 255}))
            << i;
    surface.ReleaseTexture();
    dxt.ReleaseTexture();
}

// A texture evicted while quads that use it still wait in the batch: they are drawn with it, not
// blank, and the texture goes once the stage moves on.
TEST_F(GlDevice, ATextureEvictedBetweenTwoQuadsOfOneBatchStillDraws)
{
    CSurface::ResetDeviceLimits();
    TextureBudget& budget = CSurface::Budget();
    // The budget is shared by the surfaces, so the marks changed below are put back from this
    // copy. The running total is not restored, as it has moved on with the new surface.
    const TextureBudget saved = budget;
    auto* red = new CSurface(4, 4, CSurface::kFlagMasterCopy); // reloadable, so the pass may take it
    ASSERT_TRUE(red->AllocatePixelCopy());
    std::fill(red->m_Pixels.get(), red->m_Pixels.get() + 16, 0xFFFF0000u);
    ASSERT_EQ(red->CreateTexture(), 0u);
    ASSERT_TRUE(red->UploadPixelCopy());

    UseTarget(0, 0xFF000000u);
    m_Device->SetPendingBlend(BlendNone);
    m_Device->SetPendingAlphaBlend(AlphaBlendNone);
    // The stage is given the handle, not the surface. Eviction sets red->m_Texture to 0, but the
    // stage still refers to the old texture.
    m_Device->SetPendingTexture(0, red->m_Texture);
    PushQuad(0, 0, 4, 4);
    budget.m_LowMark = 0;
    // One byte above the current total, so the next 4 x 4 texture is enough to start an eviction;
    // the low mark of 0 lets the pass free as much as it can.
    budget.m_HighMark = budget.m_Total + 1;
    auto* other = new CSurface(4, 4, 0);
    ASSERT_EQ(other->CreateTexture(), 0u); // crosses the high mark: the red texture is evicted
    const std::vector<uint32_t> green(16, 0xFF00FF00u);
    ASSERT_TRUE(other->UploadPixels(green.data()));
    budget.m_LowMark = saved.m_LowMark;
    budget.m_HighMark = saved.m_HighMark;
    ASSERT_EQ(red->m_Texture, 0u);
    PushQuad(4, 0, 4, 4); // the same batch: the pending texture did not change
    const std::vector<uint8_t> window = Read(0);
    // Column 1 lies in the quad pushed before the eviction, column 5 in the one pushed after it.
    for (int x : {1, 5})
    {
        const uint8_t* p = &window[(1 * kWidth + x) * 4];
        EXPECT_EQ(p[0], 0) << x;
        EXPECT_EQ(p[1], 0) << x;
        EXPECT_EQ(p[2], 255) << x;
    }

    // Bound to another texture, the stage lets the evicted one go; drawing goes on.
    m_Device->SetPendingTexture(0, other->m_Texture);
    PushQuad(8, 0, 4, 4);
    EXPECT_EQ(Read(0)[(1 * kWidth + 9) * 4 + 1], 255);
    red->Destroy();
    other->Destroy();
}

TEST_F(GlDevice, ProgramsWithConstants)
{
    os::ProgramHandle program = 0;
    std::string log;
    const char* fragment = R"(#version 330 core
in vec4 v_Color;
uniform vec4 tint;
out vec4 ob_FragColor;
void main() { ob_FragColor = tint; }
)";
    ASSERT_EQ(m_Gl->CreateProgram("", fragment, program, log), os::kRenderOk) << log;
    const float tint[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(m_Gl->SetProgramConstant(program, "tint", tint, 4), os::kRenderOk);
    EXPECT_NE(m_Gl->SetProgramConstant(program, "missing", tint, 4), os::kRenderOk);
    // The same handle variable is passed to a compile that fails, and is used again below: a
    // failed call must leave it as it was.
    EXPECT_NE(m_Gl->CreateProgram("", "not glsl", program, log), os::kRenderOk);
    EXPECT_FALSE(log.empty());

    const os::TextureHandle target = Texture(1, 1, os::TextureFormat::A8R8G8B8, nullptr, 0, true);
    UseTarget(target, 0);
    m_Device->SetPendingBlend(BlendNone);
    m_Device->SetPendingAlphaBlend(AlphaBlendNone);
    // SetProgram bypasses the wrapper and acts at once, so whatever is still queued is drawn
    // first, without this program.
    m_Device->Flush();
    m_Gl->SetProgram(program); // as a bound shader's program would be
    PushQuad(0, 0, 1, 1);
    const std::vector<uint8_t> b = Read(target);
    EXPECT_EQ(b, (std::vector<uint8_t>{0, 255, 0, 255}));
    // Unset only after Read, because the quad is not drawn until Read flushes the batch.
    m_Gl->SetProgram(0);
}

TEST_F(GlDevice, CapsAndPresent)
{
    EXPECT_GE(m_Context.m_Caps.maxTextureWidth, 2048u);
    EXPECT_EQ(m_Context.m_Caps.maxTextureWidth, m_Context.m_Caps.maxTextureHeight);
    PushQuad(0, 0, 4, 4);
    EXPECT_TRUE(m_Device->Present());
    EXPECT_TRUE(m_Device->m_UseEventQuery);
    EXPECT_EQ(m_Gl->TestCooperativeLevel(), os::kRenderOk);
    // A reset keeps the device and takes the new size.
    EXPECT_TRUE(m_Context.CreateOrReset(nullptr, 8, 4, false));
    // As in SetUp, the states are initialised and a scene is begun again after the reset. m_Gl
    // remains usable because the device object is kept.
    EXPECT_TRUE(m_Device->InitStates());
    ASSERT_TRUE(m_Device->BeginScene());
    std::vector<uint8_t> bytes;
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(m_Gl->ReadTarget(0, bytes, w, h));
    EXPECT_EQ(w, 8u);
    EXPECT_EQ(h, 4u);
}

} // namespace
