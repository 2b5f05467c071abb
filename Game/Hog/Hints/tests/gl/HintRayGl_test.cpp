// The amulet's ray cut against what the OpenGL device draws (headless: SDL's offscreen driver on
// Mesa): drawn through the ray's placement under a 30 degree rotation, nothing lands outside its
// rotated clip rectangle, read back from the device.

#include "Game/Hog/Hints/CHogHintAmuletView.h"

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace ob::graphics;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

TEST(GlAmuletRay, NothingIsDrawnOutsideTheRotatedClipRectangle)
{
    CD3D9Context& context = CD3D9Context::Instance();
    context.SetBackend(nullptr);
    auto renderer = std::make_unique<CRenderer>(context);
    renderer->m_Width = kWidth;
    renderer->m_Height = kHeight;
    renderer->SetSourceSize(kWidth, kHeight);
    ASSERT_TRUE(renderer->InitGraphics());
    ASSERT_NE(context.m_Device, nullptr) << "no GL device";

    const float angle = 0.5235988f;
    const ob::misc::FloatVector origin{400.0f, 300.0f};
    const game::AmuletRayPlacement ray = game::PlaceAmuletRay(origin, angle, 300.0f, {500.0f, 80.0f});
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->Device().Clear(ob::misc::Color{0, 0, 0, 255});
    renderer->PushState();
    renderer->StateStack().MultiplyTransform(ray.transform);
    renderer->StateStack().PushClipQuad(ray.quad);
    // The ray's image, 500 long about its clip centre: it overhangs the origin by 200.
    const ob::misc::FloatVector c = ray.clipCentre;
    const ob::misc::FloatVector quad[4] = {
        {c.x - 250.0f, -40.0f}, {c.x + 250.0f, -40.0f}, {c.x + 250.0f, 40.0f}, {c.x - 250.0f, 40.0f}};
    renderer->FillQuad(quad, ob::misc::Color{255, 0, 0, 255});
    renderer->PopState();
    renderer->Device().Flush();
    std::vector<uint8_t> bgra;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(context.m_Device->ReadTarget(0, bgra, w, h));
    ASSERT_EQ(w, static_cast<uint32_t>(kWidth));
    renderer->Device().Present();

    const float cs = std::cos(angle), sn = std::sin(angle);
    size_t inside = 0;
    size_t touchedOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - origin.x;
            const float dy = static_cast<float>(y) + 0.5f - origin.y;
            const float along = dx * cs + dy * sn;
            const float across = -dx * sn + dy * cs;
            const uint8_t red = bgra[(static_cast<size_t>(y) * kWidth + x) * 4 + 2];
            // A pixel and a half of slack for the edges' rasterisation.
            if (along < -1.5f || along > 301.5f || std::fabs(across) > 41.5f)
                touchedOutside += red != 0 ? 1 : 0;
            else if (along > 1.5f && along < 298.5f && std::fabs(across) < 38.5f)
                inside += red == 255 ? 1 : 0;
        }
    EXPECT_EQ(touchedOutside, 0u);
    EXPECT_GT(inside, 20000u) << "the ray's inside is drawn";

    renderer->ReleaseGraphics(false);
    renderer.reset();
    context.ReleaseDevice(true);
}

} // namespace
