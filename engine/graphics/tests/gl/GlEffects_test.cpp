// A 16 x 16 sprite through the outline, blur, shadow and mask effects on the OpenGL device,
// headless, read back pixel by pixel.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/RenderEffects.h"
#include "engine/graphics/RenderServices.h"
#include "engine/res/CResourceManager.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::misc::Color;

// Side of the square target in pixels. The sprite drawn at (8, 8) covers pixels 8 to 23 on both
// axes, which leaves a margin of 8 around it for the effects to spill into.
constexpr int kSide = 32;

// What the renderer needs of the shaders factory for these draws.
struct Services : IRenderServices
{
    // Keeps a reference only, so the factory has to outlive the time this object is registered
    // with IRenderServices.
    explicit Services(ob::res::CShadersFactory& f) : factory(f) {}
    std::shared_ptr<CShader> GetTexturedShader() override { return factory.GetTexturedShader(); }
    std::shared_ptr<CShader> GetSimpleShader() override { return factory.GetSimpleShader(); }
    void RestoreShader(CShader& s) override { s.Restore(); }
    bool NeedsTexelSize(const CShader& s) override { return s.m_NeedsTexelSize; }
    bool SetTexScale(CShader& s, float x, float y) override { return SetShaderTexScale(&s, x, y); }
    ob::res::CShadersFactory& factory;
};

// Each test builds an effect, draws a sprite through it with Draw, which fills m_Pixels, and then
// checks single pixels with Expect or At. Those two read the last Draw only.
class GlEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.SetBackend(nullptr);
        m_Renderer = std::make_unique<CRenderer>(m_Context);
        m_Manager = std::make_unique<ob::res::CResourceManager>();
        m_Graphics = std::make_unique<ob::res::CGraphicsFactory>();
        m_Shaders = std::make_unique<ob::res::CShadersFactory>();
        m_Services = std::make_unique<Services>(*m_Shaders);
        IRenderServices::Set(m_Services.get());
        // Target and source size are equal, so the coordinates in the tests are device pixels
        // without scaling.
        m_Renderer->m_Width = kSide;
        m_Renderer->m_Height = kSide;
        m_Renderer->SetSourceSize(kSide, kSide);
        ASSERT_TRUE(m_Renderer->InitGraphics());
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so it must cope
        // with members that are still null.
        ASSERT_NE(m_Context.m_Device, nullptr) << "no GL device";
        m_Host = std::make_unique<CEngineRenderPipelineHost>(*m_Renderer, m_Graphics.get(), m_Shaders.get());
        m_PreviousHost = IRenderPipelineHost::Set(m_Host.get());
        ASSERT_TRUE(m_Renderer->BeginFrame());
        // On opaque blue, a pixel the effect left alone reads (0, 0, 255), and red or green above
        // zero shows that something was drawn there.
        m_Renderer->Device().Clear(Color{0, 0, 255, 255});
    }
    void TearDown() override
    {
        // The earlier host goes back in before m_Host is destroyed, so the global pointer does not
        // refer to a dead object.
        IRenderPipelineHost::Set(m_PreviousHost);
        m_Host.reset();
        m_Textures.clear();
        m_Renderer->Device().Present();
        m_Renderer->ReleaseGraphics(false);
        // Unregistered before the shaders factory goes, because Services refers to that factory.
        IRenderServices::Set(nullptr);
        m_Shaders.reset();
        m_Graphics.reset();
        m_Manager.reset();
        m_Renderer.reset();
        // The context is a singleton that outlives the fixture. Releasing its device makes the
        // next test start with one of its own.
        m_Context.ReleaseDevice(true);
    }
    // A 16 x 16 texture from a pixel function (0xAARRGGBB).
    CTexture* MakeTexture(const std::function<uint32_t(int, int)>& pixel)
    {
        auto t = std::make_shared<CTexture>(new CSurface(16, 16, 0), nullptr, nullptr);
        std::vector<uint32_t> pixels(16 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels[y * 16 + x] = pixel(x, y);
        EXPECT_EQ(t->m_Surface->CreateTexture(), 0u);
        EXPECT_TRUE(t->m_Surface->UploadPixels(pixels.data()));
        // This reference keeps the returned raw pointer valid until TearDown, also when a test
        // makes a second texture, as the mask test does.
        m_Textures.push_back(t);
        return t.get();
    }
    // The sprite at (8, 8) inside the effect.
    void Draw(CRenderPipelineControl& effect, CTexture* sprite)
    {
        m_Renderer->PushState();
        ob::misc::FloatMatrix at;
        // Sprite texel (x, y) lands on pixel (8 + x, 8 + y), which is why the tests write their
        // positions as 8 + n.
        at.SetTranslation(8, 8);
        m_Renderer->SetTransform(at);
        // Begin comes after the transform is set and End before it is popped, so the effect works
        // under the same translation as the sprite.
        effect.Begin(*m_Renderer);
        m_Renderer->DrawImage(sprite, -1, Color{255, 255, 255, 255});
        effect.End(*m_Renderer);
        m_Renderer->PopState();
        // Queued geometry has to reach the device before the target is read.
        m_Renderer->Device().Flush();
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_Context.m_Device->ReadTarget(0, m_Pixels, w, h));
        ASSERT_EQ(w, static_cast<uint32_t>(kSide));
    }
    // r, g, b of a device pixel (top-left origin).
    std::array<int, 3> At(int x, int y) const
    {
        // Four bytes per pixel in the order b, g, r, a. For (12, 1) the index is (32 + 12) * 4 =
        // 176, so red is at 178.
        const size_t i = (static_cast<size_t>(y) * kSide + x) * 4;
        return {m_Pixels[i + 2], m_Pixels[i + 1], m_Pixels[i]};
    }
    // Allows a difference of 2 per channel for rounding in blending and filtering.
    void Expect(int x, int y, std::array<int, 3> rgb) const
    {
        const auto got = At(x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - rgb[c]), 2) << "pixel (" << x << ", " << y << ") channel " << c
                                                    << ": " << got[0] << " " << got[1] << " " << got[2];
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CD3D9Context& m_Context = CD3D9Context::Instance();
    std::unique_ptr<CRenderer> m_Renderer;
    std::unique_ptr<ob::res::CResourceManager> m_Manager;
    std::unique_ptr<ob::res::CGraphicsFactory> m_Graphics;
    std::unique_ptr<ob::res::CShadersFactory> m_Shaders;
    std::unique_ptr<Services> m_Services;
    std::unique_ptr<CEngineRenderPipelineHost> m_Host;
    IRenderPipelineHost* m_PreviousHost = nullptr;
    std::vector<std::shared_ptr<CTexture>> m_Textures;
    std::vector<uint8_t> m_Pixels;
};

// Opaque white 8 x 8 block at (4, 4) on a transparent 16 x 16 sprite.
uint32_t Block(int x, int y)
{
    // Texels 4 to 11 are white on both axes, so after the translation the block covers pixels 12
    // to 19.
    return x >= 4 && x < 12 && y >= 4 && y < 12 ? 0xFFFFFFFFu : 0x00000000u;
}

// The block starts at texel 4. Texel (3, 6) is at distance 1 and takes the outline, while (3, 3)
// is about 1.41 from the corner texel (4, 4) and stays blue.
TEST_F(GlEffects, OutlineSolidRadiusOne)
{
    COutlineEffect outline;
    ASSERT_TRUE(outline.m_EffectShader);
    outline.m_OutlineColor = {0, 255, 0, 255};
    Draw(outline, MakeTexture(Block));
    Expect(8 + 6, 8 + 6, {255, 255, 255}); // the block itself
    Expect(8 + 3, 8 + 6, {0, 255, 0});     // one texel left of it: outline
    Expect(8 + 6, 8 + 12, {0, 255, 0});    // one texel below it
    Expect(8 + 3, 8 + 3, {0, 0, 255});     // the diagonal corner is outside the radius
    Expect(8 + 2, 8 + 6, {0, 0, 255});     // two texels away
}

// Texel 7 is four steps from the nearest transparent texel, and (0, 0) is four steps from the
// block on each axis, so a kernel reaching at most three texels leaves both unchanged.
TEST_F(GlEffects, BlurKeepsTheInsideAndTheFarOutside)
{
    CGaussianBlurEffect blur;
    ASSERT_TRUE(blur.m_EffectShader);
    Draw(blur, MakeTexture(Block));
    Expect(8 + 7, 8 + 7, {255, 255, 255});
    Expect(8 + 0, 8 + 0, {0, 0, 255});
    // At the block's edge the colour is between the two.
    const auto edge = At(8 + 4, 8 + 7);
    // Pure white blended over blue would keep blue at 255. A lower value shows that the
    // transparent black texels are averaged into the colour as well as the alpha.
    EXPECT_LT(edge[2], 255);
    EXPECT_GT(edge[0], 0);
}

TEST_F(GlEffects, ShadowLiesUnderTheSprite)
{
    // The sprite spans 8 to 24, so its shadow spans 8.8 to 26.4. Pixel 25 is past the sprite but
    // inside the shadow, and pixel 5 lies before both.
    CShadowEffect shadow; // scale 1.1 about the target origin, black at alpha 150
    Draw(shadow, MakeTexture([](int, int) { return 0xFFFFFFFFu; }));
    Expect(12, 12, {255, 255, 255});
    Expect(25, 25, {0, 0, 105}); // the shadow alone: blue x (1 - 150/255)
    Expect(5, 5, {0, 0, 255});
    Expect(28, 28, {0, 0, 255}); // beyond 24 x 1.1
}

TEST_F(GlEffects, MaskCutsTheSpriteInItsLocalSpace)
{
    // Both halves have white colour and differ only in alpha, so the cut can come from the mask's
    // alpha alone.
    CTexture* mask = MakeTexture([](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu; });
    CRenderMaskEffect effect(mask);
    ASSERT_TRUE(effect.m_EffectShader);
    Draw(effect, MakeTexture([](int, int) { return 0xFFFFFFFFu; }));
    // Local column 2 is device column 10. A mask laid unscaled at the target's origin would
    // already be transparent there, so this pixel shows that the mask moves with the sprite.
    Expect(8 + 2, 8 + 4, {255, 255, 255});
    Expect(8 + 12, 8 + 4, {0, 0, 255});
    Expect(8 + 7, 8 + 15, {255, 255, 255});
}

} // namespace
