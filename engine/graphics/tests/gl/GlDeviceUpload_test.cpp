// The GL device's vertex upload and frame fence, driven directly. It lives with the other drawing
// tests: under the dev preset's leak checker, os_tests' process exit met a fault inside the
// checker's own thread after llvmpipe had compiled a draw, depending on the program's layout.

#include "os/gl_device.h"
#include "os/render_device.h"
#include "os/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

// Quads as two triangles each, shifted by -0.5 as the engine submits them.
std::vector<os::RenderVertex> Quads(float x, float y, float w, float h, uint32_t argb, int copies)
{
    std::vector<os::RenderVertex> v;
    const float xs[6] = {x, x + w, x, x + w, x + w, x};
    const float ys[6] = {y, y, y + h, y, y + h, y + h};
    for (int c = 0; c < copies; ++c)
        for (int i = 0; i < 6; ++i)
        {
            os::RenderVertex r;
            r.x = xs[i] - 0.5f;
            r.y = ys[i] - 0.5f;
            r.diffuse = argb;
            v.push_back(r);
        }
    return v;
}

// Draws of different sizes in one frame each upload their own vertices (a small draw after a large
// one must not see the large one's), and the frame's fence is waited for without polling.
TEST(SdlWindowAndDevice, DrawsOfAnySizeAndTheFrameFence)
{
    auto ws = os::CreateSdlWindowSystem();
    ASSERT_TRUE(ws->CreateWindow("gl", 0, 0, 64, 32, false));
    auto device = os::CreateGlRenderDevice();
    ASSERT_EQ(device->CreateOrReset(ws->NativeHandle(), 64, 32, false), os::kRenderOk);
    ASSERT_EQ(device->BeginScene(), os::kRenderOk);
    device->Clear(0xFF000000);
    const auto left = Quads(0, 0, 32, 32, 0xFFFF0000, 900); // 5,400 vertices, one draw
    const auto right = Quads(32, 0, 32, 32, 0xFF00FF00, 1);
    ASSERT_EQ(device->DrawPrimitiveUP(os::kTriangleList, 1800, left.data(), sizeof(os::RenderVertex)),
              os::kRenderOk);
    ASSERT_EQ(device->DrawPrimitiveUP(os::kTriangleList, 2, right.data(), sizeof(os::RenderVertex)),
              os::kRenderOk);
    os::QueryHandle query = 0;
    ASSERT_EQ(device->CreateEventQuery(query), os::kRenderOk);
    device->IssueQuery(query);
    EXPECT_EQ(device->WaitForQuery(query, 5000), os::kRenderOk);
    device->ReleaseQuery(query);
    device->EndScene();

    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(device->ReadTarget(0, bgra, w, h));
    const auto at = [&](uint32_t x, uint32_t y) { return &bgra[(y * w + x) * 4]; };
    EXPECT_EQ(at(8, 16)[2], 0xFF) << "red on the left";
    EXPECT_EQ(at(8, 16)[1], 0x00);
    EXPECT_EQ(at(48, 16)[1], 0xFF) << "green on the right";
    EXPECT_EQ(at(48, 16)[2], 0x00);
    device->Present();
    device->ReleaseDevice();
}

} // namespace

namespace
{

// Each draw's vertices stay its own while later draws of the same frame, and of the frames after,
// fill and replace the device's vertex store: 14 columns of 5,400 vertices each (more than two stores'
// worth), then one draw larger than a store, then a frame of small draws after it.
TEST(SdlWindowAndDevice, DrawsBeyondTheVertexStoreKeepTheirOwnVertices)
{
    auto ws = os::CreateSdlWindowSystem();
    ASSERT_TRUE(ws->CreateWindow("gl", 0, 0, 56, 16, false));
    auto device = os::CreateGlRenderDevice();
    ASSERT_EQ(device->CreateOrReset(ws->NativeHandle(), 56, 16, false), os::kRenderOk);
    const auto columnColour = [](int c, int frame)
    { return 0xFF000000u | (static_cast<uint32_t>(c * 18 + frame * 7) << 16) | (255u - c * 18); };
    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    for (int frame = 0; frame < 3; ++frame)
    {
        ASSERT_EQ(device->BeginScene(), os::kRenderOk);
        device->Clear(0xFF000000);
        if (frame == 1)
        {
            // One draw of 36,000 vertices: the whole target, then nothing else.
            const auto whole = Quads(0, 0, 56, 16, 0xFF00FF00, 6000);
            ASSERT_EQ(
                device->DrawPrimitiveUP(os::kTriangleList, 12000, whole.data(), sizeof(os::RenderVertex)),
                os::kRenderOk);
        }
        else
            for (int c = 0; c < 14; ++c)
            {
                const auto column =
                    Quads(static_cast<float>(c * 4), 0, 4, 16, columnColour(c, frame), frame == 0 ? 900 : 1);
                ASSERT_EQ(device->DrawPrimitiveUP(os::kTriangleList, static_cast<uint32_t>(column.size() / 3),
                                                  column.data(), sizeof(os::RenderVertex)),
                          os::kRenderOk);
            }
        device->EndScene();
        ASSERT_TRUE(device->ReadTarget(0, bgra, w, h));
        for (int c = 0; c < 14; ++c)
        {
            const uint8_t* p = &bgra[(8 * w + static_cast<uint32_t>(c * 4 + 2)) * 4];
            const uint32_t want = frame == 1 ? 0xFF00FF00u : columnColour(c, frame);
            EXPECT_EQ(p[2], (want >> 16) & 0xFF) << "frame " << frame << ", column " << c;
            EXPECT_EQ(p[1], (want >> 8) & 0xFF) << "frame " << frame << ", column " << c;
            EXPECT_EQ(p[0], want & 0xFF) << "frame " << frame << ", column " << c;
        }
        device->Present();
    }
    device->ReleaseDevice();
}

// Sampler states reach GL whenever they change, also back to a value sent before: a texture of a red
// and a green texel stretched over u 0 to 2 repeats with wrap and holds its last texel with clamp.
TEST(SdlWindowAndDevice, SamplerStatesTakeEffectEachTimeTheyChange)
{
    auto ws = os::CreateSdlWindowSystem();
    ASSERT_TRUE(ws->CreateWindow("gl", 0, 0, 8, 2, false));
    auto device = os::CreateGlRenderDevice();
    ASSERT_EQ(device->CreateOrReset(ws->NativeHandle(), 8, 2, false), os::kRenderOk);
    os::TextureHandle texture = 0;
    ASSERT_EQ(device->CreateTexture(2, 1, os::TextureFormat::A8R8G8B8, false, texture), os::kRenderOk);
    os::LockedRect rect;
    uint32_t levelWidth = 0;
    ASSERT_EQ(device->LockTexture(texture, os::kLockDiscard, rect, levelWidth), os::kRenderOk);
    const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    std::memcpy(rect.bits, texels, sizeof texels);
    ASSERT_EQ(device->UnlockTexture(texture), os::kRenderOk);

    auto quad = Quads(0, 0, 8, 2, 0xFFFFFFFF, 1);
    for (auto& v : quad)
        v.u = (v.x + 0.5f) / 4.0f; // 0 at the left edge, 2 at the right
    device->SetTexture(0, texture);
    device->SetSamplerState(0, os::kSamplerMagFilter, os::kFilterPoint);
    device->SetSamplerState(0, os::kSamplerMinFilter, os::kFilterPoint);
    struct Case
    {
        uint32_t address;
        bool greenAtRightHalfStart;
    };
    const Case cases[] = {{os::kAddressWrap, false},
                          {os::kAddressClamp, true},
                          {os::kAddressWrap, false},
                          {os::kAddressWrap, false},
                          {os::kAddressClamp, true}};
    for (const Case& c : cases)
    {
        device->SetSamplerState(0, os::kSamplerAddressU, c.address);
        ASSERT_EQ(device->BeginScene(), os::kRenderOk);
        device->Clear(0xFF000000);
        ASSERT_EQ(device->DrawPrimitiveUP(os::kTriangleList, 2, quad.data(), sizeof(os::RenderVertex)),
                  os::kRenderOk);
        device->EndScene();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(device->ReadTarget(0, bgra, w, h));
        // Pixel 4 samples u = 1.125: the red texel again with wrap, the green one with clamp.
        const uint8_t* p = &bgra[4 * 4];
        EXPECT_EQ(p[1], c.greenAtRightHalfStart ? 0xFF : 0x00) << "address mode " << c.address;
        EXPECT_EQ(p[2], c.greenAtRightHalfStart ? 0x00 : 0xFF) << "address mode " << c.address;
        device->Present();
    }
    device->ReleaseTexture(texture);
    device->ReleaseDevice();
}

} // namespace
