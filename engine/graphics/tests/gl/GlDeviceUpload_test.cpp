// The GL device's vertex upload and frame fence, driven directly. It lives with the other drawing
// tests: under the dev preset's leak checker, os_tests' process exit met a fault inside the
// checker's own thread after llvmpipe had compiled a draw, depending on the program's layout.

#include "os/gl_device.h"
#include "os/render_device.h"
#include "os/window.h"

#include <gtest/gtest.h>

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
